/*
 * Turns file names, screen-edge distances and XML attributes into display objects, and carries out
 * the app's scene change. Building an item is recursive: the registry creates it, a group's
 * children are built and inserted, and only then is the placement applied and the result put into
 * its parent. Skeletal characters built this way are also noted in a shared weak list, which the
 * next scene change empties. The engine pointer is read at each use, so without an engine the edge
 * arithmetic falls back to the design size, while path lookups and scene changes log an error.
 */
#include "app/core/libs/displayextensions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/core/globals.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "engine/core/log.h"
#include "engine/io/imagesize.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "DISPLAY EXTENSIONS";
constexpr double kDesignWidth = 1332;
constexpr double kDesignHeight = 960;

// The characters newObjectFromXML made, oldest first. Weak: a character
// removed by its owner simply drops out.
std::vector<std::weak_ptr<SpineObject>>& spineRegistry() {
  static std::vector<std::weak_ptr<SpineObject>> registry;
  return registry;
}

// Drops a character whose owner released it and also one that is still held but already removed,
// so expiry of the weak pointer alone is not the test.
void pruneSpineRegistry() {
  std::erase_if(spineRegistry(), [](const std::weak_ptr<SpineObject>& w) {
    auto s = w.lock();
    return !s || s->isRemoved();
  });
}

double visibleWidth() { return gEngine ? gEngine->stage().contentArea().actualWidth() : kDesignWidth; }
double visibleHeight() { return gEngine ? gEngine->stage().contentArea().actualHeight() : kDesignHeight; }

std::string sizeText(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// The skeletal character of a spineobject item: its group, or the one
// child of the wrapper a floating item puts around it.
SpineObjectPtr spineOf(const engine::GroupPtr& group) {
  // A direct match wins; otherwise only the immediate children are searched, and the first
  // character found is returned, or null when there is none.
  if (auto spine = std::dynamic_pointer_cast<SpineObject>(group)) return spine;
  for (const auto& child : group->children()) {
    if (auto spine = std::dynamic_pointer_cast<SpineObject>(child)) return spine;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> pathForFile(const std::string& name, engine::BaseFolder base) {
  if (!gEngine) {
    engine::log::error(kTag, "no engine to find " + name + " in");
    return std::nullopt;
  }
  auto full = gEngine->folders().resolve(name, base);
  if (!full) return std::nullopt;
  return full->string();
}

std::string pathPrefixFor(const std::string& prefix, engine::BaseFolder base) {
  std::string folder = pathForFile("", base).value_or("");
  if (!folder.empty() && folder.back() != '/') folder += '/';
  if (prefix.empty()) return folder;
  if (!engine::isSafeRelativeName(prefix)) {
    engine::log::error(kTag, "refused the unsafe path prefix " + prefix);
    return folder;
  }
  return folder + prefix;
}

std::shared_ptr<engine::Image> newImage(const ImageArgs& args) {
  auto full = pathForFile(args.path, args.base);
  std::string path = full.value_or("");
  double w = args.width.value_or(0), h = args.height.value_or(0);
  // One missing dimension discards the other too: a width of 100 without a height on a 640 x 480
  // file gives 640 x 480. If the file cannot be read, both become 0, even the one that was given.
  if (!args.width || !args.height) {
    auto size = full ? engine::readImageSize(path) : std::nullopt;
    if (size) {
      w = size->width;
      h = size->height;
    } else {
      engine::log::error(kTag, "cannot read the size of the image " + args.path);
      w = h = 0;
    }
    engine::log::info(kTag, args.path + " " + sizeText(w) + " " + sizeText(h));
  }
  auto image = std::make_shared<engine::Image>(path, w, h);
  if (args.parent) args.parent->insert(image);
  return image;
}

std::shared_ptr<engine::Image> newImage(engine::Group* parent, const std::string& path, std::optional<double> width,
                                        std::optional<double> height) {
  return newImage(ImageArgs{parent, path, engine::BaseFolder::Resource, width, height});
}

std::shared_ptr<engine::Image> newImage(engine::Group* parent, const std::string& path, engine::BaseFolder base,
                                        std::optional<double> width, std::optional<double> height) {
  return newImage(ImageArgs{parent, path, base, width, height});
}

// The visible area is centred on the design area, so half the difference lies beyond each edge.
// With 1000 visible units of height, a top distance of 10 gives 10 + (960 - 1000) / 2 = -10, and
// the same distance from the bottom gives 960 + 20 - 10 = 970.
double fromDeviceTopValue(double d) { return d + (kDesignHeight - visibleHeight()) / 2; }
double fromDeviceBottomValue(double d) { return kDesignHeight - (kDesignHeight - visibleHeight()) / 2 - d; }
// The correction is added here and subtracted on the right, so a positive one moves both edges
// inwards. With a visible width of 1432 and no correction, a distance of 10 gives -40 here and
// 1372 from the right.
double fromDeviceLeftValue(double d) { return gWideScreenCorrection + d + (kDesignWidth - visibleWidth()) / 2; }
double fromDeviceRightValue(double d) {
  return -gWideScreenCorrection + kDesignWidth - (kDesignWidth - visibleWidth()) / 2 - d;
}

void fromDeviceTop(engine::DisplayObject& object, double d) { object.y = fromDeviceTopValue(d); }
void fromDeviceBottom(engine::DisplayObject& object, double d) { object.y = fromDeviceBottomValue(d); }
void fromDeviceLeft(engine::DisplayObject& object, double d) { object.x = fromDeviceLeftValue(d); }
void fromDeviceRight(engine::DisplayObject& object, double d) { object.x = fromDeviceRightValue(d); }

std::optional<double> toNumber(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const char* begin = text->c_str();
  char* end = nullptr;
  // The call sets errno on a range error but does not clear it on success, so a stale ERANGE would
  // otherwise reject a good number.
  errno = 0;
  double value = std::strtod(begin, &end);
  // Rejects text without a leading number, values out of range, and the "inf" and "nan" spellings
  // that strtod itself accepts.
  if (end == begin || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  // Anything left after the trailing blanks fails the whole text, so "12px" gives nothing rather
  // than 12.
  if (*end != '\0') return std::nullopt;
  return value;
}

ItemPlacement readItemPlacement(const XmlNode& item) {
  const engine::ContentArea* area = gEngine ? &gEngine->stage().contentArea() : nullptr;
  ItemPlacement p;
  // Without a readable value the item goes half the content area to the left and up, for example
  // to -666, -480 at the design size.
  p.left = toNumber(item.attr("left")).value_or(-(area ? area->width : kDesignWidth) / 2);
  p.top = toNumber(item.attr("top")).value_or(-(area ? area->height : kDesignHeight) / 2);
  // A device-edge attribute replaces the plain left or top only if it reads as a number; an
  // unreadable one leaves the earlier value standing.
  if (auto d = toNumber(item.attr("fromdevicetop"))) p.top = fromDeviceTopValue(*d);
  if (auto d = toNumber(item.attr("fromdevicebottom"))) p.top = fromDeviceBottomValue(*d);
  if (auto d = toNumber(item.attr("fromdeviceleft"))) p.left = fromDeviceLeftValue(*d);
  if (auto d = toNumber(item.attr("fromdeviceright"))) p.left = fromDeviceRightValue(*d);
  p.rotation = toNumber(item.attr("rotation")).value_or(0);
  p.xScale = toNumber(item.attr("xscale")).value_or(1);
  p.yScale = toNumber(item.attr("yscale")).value_or(1);
  p.anchorX = toNumber(item.attr("anchorx")).value_or(0.5);
  p.anchorY = toNumber(item.attr("anchory")).value_or(0.5);
  p.blend = item.attr("blend", "normal");
  // Shown only when the value reads as the number 1; "true" hides.
  auto visible = item.attr("visible");
  // A missing attribute shows the item. Unreadable text gives an empty optional, which never
  // equals 1.0.
  p.visible = !visible || toNumber(visible) == 1.0;
  p.alpha = toNumber(item.attr("alpha")).value_or(1);
  return p;
}

void applyItemPlacement(engine::DisplayObject& object, const ItemPlacement& p) {
  object.isVisible = p.visible;
  object.anchorX = p.anchorX;
  object.anchorY = p.anchorY;
  object.x = p.left;
  object.y = p.top;
  object.alpha = p.alpha;
  object.rotation = p.rotation;
  object.xScale = p.xScale;
  object.yScale = p.yScale;
  object.blendMode = engine::blendModeFromName(p.blend);
}

// Children go before the item whose group holds them. Everything is cleared on the way, so a
// second call finds nothing to do and the object then tests as false.
void ObjectFromXML::destroy() {
  for (auto it = children.rbegin(); it != children.rend(); ++it) it->destroy();
  children.clear();
  if (item) item->destroy();
  item.reset();
  displayGroup.reset();
}

ObjectFromXML newObjectFromXML(const XmlNodePtr& element, const std::string& resourcesPath, engine::Group* parent) {
  if (!element) return {};
  ObjectFromXML result;
  result.item = itemRegistry().createFor(*element);
  if (!result.item) return {};
  std::string id = element->attr("id", "id");
  result.displayGroup =
      result.item->build(id, element, resourcesPath, engine::BaseFolder::Resource, nullptr);
  if (!result.displayGroup) {
    // The item already exists when its build fails, so it is destroyed here; the caller gets an
    // empty result with nothing to release.
    result.item->destroy();
    return {};
  }
  std::string type = element->attr("type", "");
  if (type == "group") {
    for (const XmlNodePtr& childXml : element->childList("item")) {
      // The child is built without a parent and inserted below, once its own placement is set. A
      // child that fails is skipped and its siblings are still built.
      ObjectFromXML child = newObjectFromXML(childXml, resourcesPath, nullptr);
      if (!child) continue;
      result.displayGroup->insert(child.displayGroup);
      result.children.push_back(std::move(child));
    }
  }
  // Runs after the build, so the attributes override any position, scale or alpha the build gave
  // the group.
  applyItemPlacement(*result.displayGroup, readItemPlacement(*element));
  if (parent) parent->insert(result.displayGroup);
  if (type == "spineobject") {
    if (SpineObjectPtr spine = spineOf(result.displayGroup)) {
      spine->setAnimation(0, "idle", true);
      // Pruning at each addition keeps dead entries from piling up while the app stays on one
      // scene.
      pruneSpineRegistry();
      spineRegistry().push_back(spine);
    }
  }
  return result;
}

std::size_t registeredSpineObjects() {
  // Pruned first, because the list may still hold characters removed since the last addition.
  pruneSpineRegistry();
  return spineRegistry().size();
}

void gotoScene(const std::string& sceneName, const std::optional<engine::SceneOptions>& options, bool addToHistory) {
  // Taken out first: removing a character must not touch the list walked.
  auto characters = std::move(spineRegistry());
  // A moved-from vector has no guaranteed content, so it is emptied explicitly before new
  // characters can register.
  spineRegistry().clear();
  for (auto it = characters.rbegin(); it != characters.rend(); ++it) {
    // The lock fails for a character its owner has already released, which is then passed over.
    // This loop comes before the engine check, so the characters go even when no scene change can
    // follow.
    if (auto spine = it->lock()) spine->removeSelf();
  }
  if (!gEngine) {
    engine::log::error(kTag, "no engine to go to the scene " + sceneName);
    return;
  }
  gEngine->scenes().gotoScene(sceneName, options.value_or(engine::SceneOptions{}));
  if (gBackButton) {
    // The history receives the options as they were passed, still empty if none were given, while
    // the scene manager gets a default set.
    if (addToHistory) gBackButton->addHistory(sceneName, options);
    // Done for each change with a back button on display, whether or not the change was recorded.
    if (gBackButton->pDisplayGroup) gBackButton->pDisplayGroup->toFront();
  }
}

}  // namespace zendra
