#pragma once
// "specialgames.paint.paintmenu": the paint studio's column of tools, built
// from the `tools` element of the studio's layout. Choosing a tool or an
// option sets the canvas's brush, colour or background; the sticker lists
// let the child drag pictures onto the drawing; optional save and share
// buttons save the drawing or share it (the share behind the parental gate,
// through the studio's handler).
//
// The menu's group takes every touch that reaches it, so a stroke never
// starts on the menu. The option lists lie under the tools background and
// show beside it; the background and sticker lists scroll upright.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/libs/xmlnode.h"
#include "app/specialgames/paint/paintbackground.h"
#include "app/specialgames/paint/paintcanvas.h"
#include "app/specialgames/paint/stickers.h"
#include "engine/core/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/audio/audio.h"
#include "engine/native/scrollview.h"

namespace zendra {

class SceneItem;

class PaintMenu : public PaintCanvasMenu {
 public:
  static inline const std::string kTag = "PaintMenu";
  static inline const std::string kSelectedBack = "#c13c96";
  static inline const std::string kPlainBack = "#ffffff";
  static inline const std::string kSpeechFolder = "specialgames/paint/speech/";
  static constexpr double kListWidth = 150;
  static constexpr double kListBottomSpace = 50;
  static constexpr double kSwatchBack = 90;
  static constexpr double kSwatchFront = 78;
  static constexpr double kPressScale = 0.8;
  static constexpr double kSpringMs = 500;

  // One entry of a tool's option list.
  struct Option {
    std::string pType;   // the list's `@type`
    std::string pValue;  // `@value`
    int pId = 0;         // 1-based place in the list
    int toolId = 0;      // the tool whose list holds it
    engine::GroupPtr group;
    XmlNodePtr pXML;
    BackgroundChoice background;                             // "vectorialbg"
    engine::ScrollView* pScrollView = nullptr;               // "stickers"
    double pictureWidth = 0, pictureHeight = 0;              // "stickers"
    std::shared_ptr<engine::Image> pBack;                    // swatches
    std::shared_ptr<engine::Image> normal, selected;         // "specialbrush"
    bool focused = false;
    stickers::DragDirection drag;
    engine::Point lastPoint;
  };
  struct Tool {
    std::string pType;
    std::shared_ptr<engine::Image> pButton, pSelectedButton;
    bool pSelected = false;
    std::vector<std::unique_ptr<Option>> pOptions;
    std::optional<int> pSelectedOption;
    // The tool's option list; null for a tool without options.
    engine::DisplayObjectPtr optionGroup;
  };

  // resourcesPath: the menu's image folder in the resource folder
  // ("specialgames/paint/images/"); basePath: the resource folder's name.
  PaintMenu(PaintCanvas& canvas, std::string resourcesPath, std::string basePath);
  ~PaintMenu() override;
  PaintMenu(const PaintMenu&) = delete;
  PaintMenu& operator=(const PaintMenu&) = delete;

  // Builds every tool and list and makes the initial choice: tool 1 with
  // its first option.
  void build(const XmlNodePtr& tools);
  // The share button's handler: the studio's gated share.
  void setShareHandler(std::function<void()> share) { share_ = std::move(share); }

  void chooseTool(int id);
  void chooseOption(Option& option, bool sound);
  // The reset entries' request: asks first, and only on a drawing.
  void onResetCanvas();
  void hide();
  void hideToolOptions();
  void showToolOptions();
  void afterChooseBackground() override {}
  // Removes a placed sticker from the screen and the canvas's list.
  void removeSticker(Sticker& sticker);
  void destroy();

  const engine::GroupPtr& displayGroup() const { return pDisplayGroup; }
  const std::vector<std::unique_ptr<Tool>>& tools() const { return pTools; }
  int selectedTool() const { return pSelectedTool; }
  Option* currentOption() const { return pCurrentOption; }
  // Stickers lifted and not yet closed.
  const std::vector<std::unique_ptr<Sticker>>& liftedStickers() const { return stickers_; }
  // The right edge of what the menu covers, in content coordinates.
  double coveredRight() const;

  engine::GroupPtr pDisplayGroup;
  std::shared_ptr<engine::Image> pOptionsBackground;

 private:
  std::shared_ptr<engine::Image> image(engine::Group* parent, const XmlNodePtr& element) const;
  void buildTool(const XmlNodePtr& element, double optionsLeft);
  static std::unique_ptr<Option> newOption(const std::string& type, const XmlNodePtr& element, int id,
                                           engine::Group& list);
  engine::DisplayObjectPtr buildScrollList(Tool& tool, const XmlNodePtr& options, double x, bool stickers);
  engine::DisplayObjectPtr buildPlainList(Tool& tool, const XmlNodePtr& options, double x);
  void buildButtons(const XmlNodePtr& tools);
  bool onSelectableToolTouch(Option& option, const engine::TouchEvent& event);
  bool createSticker(Option& option, const engine::TouchEvent& event);
  void liftSticker(Option& option, const engine::TouchEvent& event);
  void dropSticker(Sticker& sticker);
  void markSwatches(Tool& tool, Option& chosen);
  void markBrushes(Tool& tool, Option& chosen);
  Option* chosenOrFirst(Tool& tool);
  void playSnap() const;

  PaintCanvas& canvas_;
  std::string resourcesPath_, basePath_;
  std::vector<std::unique_ptr<Tool>> pTools;
  std::shared_ptr<engine::Image> background_;
  int pSelectedTool = 1;
  Option* pCurrentOption = nullptr;
  engine::GroupPtr pOptionButtons;
  std::vector<std::shared_ptr<SceneItem>> buttons_;
  std::vector<std::unique_ptr<Sticker>> stickers_;
  std::function<void()> share_;
  engine::SoundHandle resetVoice_{};
  engine::LifeGuard life_;
};

// The module's own name for the class.
using paintmenu = PaintMenu;

}  // namespace zendra
