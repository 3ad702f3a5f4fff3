#pragma once
// An image sheet: one image file holding many frames, and the table that
// says where each frame lies (docs/sprite-sheet-format.md). Frames are
// numbered from 1 in the order of the table. A sheet whose table is missing
// or malformed is empty: it has no frames and sprites of it draw nothing.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct SheetFrame {
  // The frame's rectangle in the image, in pixels.
  double x = 0, y = 0, width = 0, height = 0;
  // A trimmed frame: where the stored rectangle lies inside the untrimmed
  // picture, and that picture's size. Untrimmed: 0, 0, width, height.
  double sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
  friend bool operator==(const SheetFrame&, const SheetFrame&) = default;
};

class ImageSheet {
 public:
  // An empty sheet of an image.
  explicit ImageSheet(std::string imagePath = "");

  // Reads the frame table from a JSON file; an empty sheet (and a logged
  // error) when it is missing or malformed.
  static std::shared_ptr<const ImageSheet> load(const std::string& imagePath, const std::string& dataPath);
  // The same from a decoded table; `origin` names it in error messages.
  static std::shared_ptr<const ImageSheet> fromJson(const std::string& imagePath, const nlohmann::ordered_json& data,
                                                    const std::string& origin);

  const std::string& imagePath() const { return imagePath_; }
  bool empty() const { return frames_.empty(); }
  int frameCount() const { return static_cast<int>(frames_.size()); }
  // Frame n, counted from 1; null when there is no such frame.
  const SheetFrame* frame(int n) const;
  // The image's size in pixels as the table gives it (or the image file's
  // header says); 0 when unknown, and the texture's own size is used.
  double width() const { return width_; }
  double height() const { return height_; }

 private:
  std::string imagePath_;
  std::vector<SheetFrame> frames_;
  double width_ = 0, height_ = 0;
};

using ImageSheetPtr = std::shared_ptr<const ImageSheet>;

}  // namespace engine
