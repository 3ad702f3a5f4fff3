#pragma once
// The common opening of a screen of the app: the texts take the current
// language and the screen's layer is built from its layout file.
#include <memory>
#include <string>

#include "app/core/booksystem/scenelayer.h"

namespace zendra {

// The layer's group, with the layer kept in `layer`; nothing (and the
// screen's tagged message) when the layout file cannot be read.
engine::GroupPtr buildScreenLayer(std::unique_ptr<SceneLayer>& layer, const std::string& layoutFile,
                                  const std::string& resourcePath, const std::string& tag);

}  // namespace zendra
