#pragma once
// The display operations the whole app builds on: files by their names in
// the app's folders, the auto-sized image, placing objects from the visible
// screen edges, one item built from an `item` element outside a scene
// layer, and the one way the app changes scenes (which also clears the
// skeletal characters of the screen it leaves and feeds the back button's
// history).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/libs/itemregistry.h"
#include "app/core/libs/spineobject.h"
#include "app/core/libs/xmlnode.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/io/folders.h"
#include "engine/scene/scenemanager.h"

namespace zendra {

// The full path of a data-given name in a base folder; nothing (logged)
// when the name could reach outside it.
std::optional<std::string> pathForFile(const std::string& name,
                                       engine::BaseFolder base = engine::BaseFolder::Resource);
// A name prefix ("resource/x/" or "resource/x/pic_") as a full-path prefix
// in the base folder; the folder itself (with "/") for an unsafe prefix.
std::string pathPrefixFor(const std::string& prefix, engine::BaseFolder base = engine::BaseFolder::Resource);

// The arguments of image making: an optional parent, the file, its base
// folder and the size; a missing width or height takes both from the file.
struct ImageArgs {
  engine::Group* parent = nullptr;
  std::string path;
  engine::BaseFolder base = engine::BaseFolder::Resource;
  std::optional<double> width, height;
};

// Every image of the app is made here. Never null: a file that cannot be
// found or read gives an image that draws nothing (logged).
std::shared_ptr<engine::Image> newImage(const ImageArgs& args);
std::shared_ptr<engine::Image> newImage(engine::Group* parent, const std::string& path,
                                        std::optional<double> width = {}, std::optional<double> height = {});
std::shared_ptr<engine::Image> newImage(engine::Group* parent, const std::string& path, engine::BaseFolder base,
                                        std::optional<double> width = {}, std::optional<double> height = {});

// Distances from the visible screen edges in design coordinates (1332 x 960
// design space; left and right count from the inner edge of a side bar).
void fromDeviceTop(engine::DisplayObject& object, double d);
void fromDeviceBottom(engine::DisplayObject& object, double d);
void fromDeviceLeft(engine::DisplayObject& object, double d);
void fromDeviceRight(engine::DisplayObject& object, double d);
double fromDeviceTopValue(double d);
double fromDeviceBottomValue(double d);
double fromDeviceLeftValue(double d);
double fromDeviceRightValue(double d);

// A number read from text as the data writes it ("12", " -3.5 ", "1e2");
// nothing for anything else, infinities and NaN included.
std::optional<double> toNumber(const std::optional<std::string>& text);

// The common placement attributes of an `item` element with their
// defaults; the device-edge attributes are applied top, bottom, left,
// right, so bottom wins over top and right over left.
struct ItemPlacement {
  double left = 0, top = 0;
  double rotation = 0;
  double xScale = 1, yScale = 1;
  double anchorX = 0.5, anchorY = 0.5;
  std::string blend = "normal";
  bool visible = true;
  double alpha = 1;
};
ItemPlacement readItemPlacement(const XmlNode& item);
void applyItemPlacement(engine::DisplayObject& object, const ItemPlacement& placement);

// One item built from an `item` element, owned by the caller: destroy()
// destroys the children of a group item, last first, then the item.
struct ObjectFromXML {
  engine::GroupPtr displayGroup;
  SceneItemPtr item;
  std::vector<ObjectFromXML> children;
  explicit operator bool() const { return displayGroup != nullptr; }
  void destroy();
};

// Builds the item of `@type` (or the game of `@gamemodule`) from the item
// registry with the id (default "id"), the element and the resources path
// from the resource folder, builds the children of a "group" item the same
// way into its group, applies the placement, inserts the group into parent
// and, for a "spineobject", starts "idle" looping on track 0 and lets the
// next scene change remove the character. Nothing when the type is unknown
// or the build gives nothing.
ObjectFromXML newObjectFromXML(const XmlNodePtr& item, const std::string& resourcesPath,
                               engine::Group* parent = nullptr);

// How many characters made by newObjectFromXML are still on screen.
std::size_t registeredSpineObjects();

// The app's scene change: removes the characters newObjectFromXML made
// (newest first), goes to the scene, records it in the back button's
// history unless addToHistory is false, and brings the back button to the
// front.
void gotoScene(const std::string& sceneName, const std::optional<engine::SceneOptions>& options = std::nullopt,
               bool addToHistory = true);

}  // namespace zendra
