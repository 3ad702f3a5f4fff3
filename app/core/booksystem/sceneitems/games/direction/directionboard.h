#pragma once
// Drawing helpers of the direction games' boards.
#include <memory>
#include <string>

#include "app/core/libs/xmlparser.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/io/folders.h"

namespace zendra {

// The image an element names in its text, from the resource path, at the
// element's `@width` x `@height` (the file's own size when either is
// missing), put in parent. A missing element gives an image of no file
// (logged by the image maker).
std::shared_ptr<engine::Image> boardImage(engine::Group* parent, const XmlNodePtr& element,
                                          const std::string& resourcePath, engine::BaseFolder base);

// Moves a drawing so that its content, as drawn now, is centred on its
// parent's origin. Done once after drawing, so that figures moving later
// never shift the board under them.
void centreDrawing(engine::Group& drawing);

}  // namespace zendra
