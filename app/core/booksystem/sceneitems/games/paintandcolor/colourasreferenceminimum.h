#pragma once
// "paintandcolor.colourasreferenceminimum": colouring after a reference
// whose check button stays out of sight and out of reach until the child
// has painted six times on the drawing; from the sixth paint on, every
// paint grows it back to full size. Each drawing restarts the count and
// hides the button again.
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourasreference.h"

namespace zendra {

class ColourAsReferenceMinimum : public ColourAsReference {
 public:
  static constexpr int kPaintsBeforeCheck = 5;
  static constexpr double kHiddenScale = 0.001;
  static constexpr double kGrowMs = 600;

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;

  // Paints on the current drawing, the same area again included.
  int pPaints = 0;

 protected:
  void onAreaPainted() override;

 private:
  engine::GroupPtr checkButtonGroup() const;
  void hideCheckButton();
};

}  // namespace zendra
