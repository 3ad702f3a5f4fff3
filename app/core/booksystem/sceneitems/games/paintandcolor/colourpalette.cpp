/*
 * Builds the colour buttons of a game's menu and keeps track of which one is chosen. A touch runs
 * through the elastic press, and its release hands the button's id to the game's selectColor hook.
 * The palette does not select by itself, so the game must call markSelected() for the choice to
 * show. Ids start at 1, and 0 stands for no choice.
 */
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourpalette.h"

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/widgets/elasticpress.h"
#include "engine/core/log.h"

namespace zendra {

namespace {

constexpr const char* kTag = "COLOUR PALETTE";

std::shared_ptr<engine::Image> buttonImage(engine::Group& parent, const XmlNodePtr& imageXML,
                                           const std::string& resourcePath, engine::BaseFolder base) {
  ImageArgs args;
  args.parent = &parent;
  args.path = resourcePath + (imageXML ? imageXML->value() : std::string());
  args.base = base;
  // Without the element or a readable size, the width and height stay unset.
  if (imageXML) {
    args.width = toNumber(imageXML->attr("width"));
    args.height = toNumber(imageXML->attr("height"));
  }
  return newImage(args);
}

}  // namespace

void ColourPalette::build(const XmlNodePtr& menu, engine::Group& parent, const std::string& resourcePath,
                          engine::BaseFolder base, PaletteDisc disc, Hooks hooks) {
  hooks_ = std::move(hooks);
  // Ids are counted from the size of this list, so a rebuild must start with it empty.
  pButtons.clear();
  if (!menu) {
    engine::log::error(kTag, "the game has no `menu`; it has no colours to choose");
    return;
  }
  baseButton_ = menu->child("basebutton");
  baseButtonSelected_ = menu->child("basebuttonselected");
  if (!baseButton_ || !baseButtonSelected_) {
    engine::log::error(kTag, "the `menu` lacks `basebutton` or `basebuttonselected`; the buttons show only their colour");
  }
  XmlNodePtr buttons = menu->child("buttons");
  std::vector<XmlNodePtr> list = buttons ? buttons->childList("button") : std::vector<XmlNodePtr>{};
  if (list.empty()) engine::log::error(kTag, "the `menu` has no `buttons/button`; it has no colours to choose");
  pButtons.reserve(list.size());
  for (const XmlNodePtr& buttonXML : list) makeButton(*buttonXML, parent, resourcePath, base, disc);
}

void ColourPalette::makeButton(const XmlNode& buttonXML, engine::Group& parent, const std::string& resourcePath,
                               engine::BaseFolder base, PaletteDisc disc) {
  PaletteButton button;
  // The first button gets id 1 and sits at position 0, hence the index - 1 in the lookups.
  button.pId = static_cast<int>(pButtons.size()) + 1;
  button.pColor = buttonXML.attr("color", "");
  if (button.pColor.empty()) {
    engine::log::error(kTag, "palette button " + std::to_string(button.pId) + " has no `@color`");
  }
  button.color = hex2rgb(buttonXML.attr("color"));
  // The element's text names the sound that the listening games speak.
  button.sound = buttonXML.value();
  button.group = engine::make<engine::Group>(&parent);
  button.group->x = toNumber(buttonXML.attr("x")).value_or(0);
  button.group->y = toNumber(buttonXML.attr("y")).value_or(0);
  // Made before the two images, so that it lies beneath them in the group.
  button.pColorCircle = engine::make<engine::Circle>(button.group.get(), disc.dx, disc.dy, disc.radius);
  button.pColorCircle->fill = button.color;
  button.pUnSelected = buttonImage(*button.group, baseButton_, resourcePath, base);
  button.pSelected = buttonImage(*button.group, baseButtonSelected_, resourcePath, base);
  button.pSelected->isVisible = false;

  const int index = button.pId;
  // The handler keeps the id because push_back may move the button, and watches life_ so that it
  // does not touch a palette that is gone.
  button.group->touch().add(
      [this, alive = life_.watch(), index](const engine::TouchEvent& event) {
        return alive.alive() ? onSelectColor(event, index) : true;
      },
      button.group->watch());
  // Swallows the tap that follows a touch, so that it does not reach what lies under the button.
  button.group->tap().add([](const engine::TapEvent&) { return true; }, button.group->watch());
  pButtons.push_back(std::move(button));
}

bool ColourPalette::onSelectColor(const engine::TouchEvent& event, int index) {
  if (!contains(index)) return true;
  PaletteButton& button = pButtons[static_cast<std::size_t>(index - 1)];
  const bool locked = hooks_.isLocked && hooks_.isLocked();
  // A press under way always ends, so that no button stays squashed or
  // keeps the finger; only a new press is held back.
  if (event.phase == engine::TouchPhase::Began && (locked || button.pIsSelected)) return true;
  elasticpress::Options options;
  options.springMs = kSpringMs;
  // The lock is read again here, because the game may have finished between the press and its
  // release.
  options.onRelease = [this, alive = life_.watch(), index] {
    if (!alive.alive()) return;
    const bool lockedNow = hooks_.isLocked && hooks_.isLocked();
    if (!lockedNow && hooks_.selectColor) hooks_.selectColor(index);
  };
  return elasticpress::handleTouch(button.group, button.focused, event, options);
}

bool ColourPalette::markSelected(int index) {
  // An unknown id is refused and the present choice stays as it was.
  if (index != 0 && !contains(index)) {
    engine::log::error(kTag, "there is no palette button " + std::to_string(index) + " among " +
                                 std::to_string(pButtons.size()));
    return false;
  }
  for (PaletteButton& button : pButtons) {
    // With 0 no id matches, so all buttons show their unselected image.
    button.pIsSelected = button.pId == index;
    button.pSelected->isVisible = button.pIsSelected;
    button.pUnSelected->isVisible = !button.pIsSelected;
  }
  const PaletteButton* chosen = button(index);
  pSelectedColor = chosen ? chosen->pColor : std::string();
  pSelectedColorId = chosen ? index : 0;
  return true;
}

const PaletteButton* ColourPalette::button(int index) const {
  // The pointer leads into pButtons and is valid only until the next build().
  return contains(index) ? &pButtons[static_cast<std::size_t>(index - 1)] : nullptr;
}

std::optional<engine::Color> ColourPalette::colorOf(int index) const {
  const PaletteButton* b = button(index);
  // An empty result, and not some default colour, tells the caller that no such button exists.
  if (!b) return std::nullopt;
  return b->color;
}

}  // namespace zendra
