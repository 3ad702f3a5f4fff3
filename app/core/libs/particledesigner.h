#pragma once
// "core.libs.particledesigner": particle effects for code. The games mark a
// right answer with "resource/particles/stars.json", the progress bar bursts
// stars and the magic-move objects trail "resource/particles/drag.json".
#include <optional>
#include <string>

#include "engine/io/folders.h"
#include "engine/particles/emitter.h"

namespace zendra::particledesigner {

// A new particle emitter from the description file (a JSON object of
// emitter parameters) in the base folder. With a colour ("#RRGGBB") the red,
// green and blue of both the start and finish colours become that colour's,
// their alphas stay. With a prefix the texture is prefix + textureFileName;
// without one textureFileName is used as stored, relative to the base
// folder. A missing or malformed file logs an error and gives an emitter
// that draws nothing; never null. The caller places and inserts it.
engine::EmitterPtr newEmitter(const std::string& file, engine::BaseFolder folder = engine::BaseFolder::Resource,
                              const std::optional<std::string>& color = std::nullopt,
                              const std::optional<std::string>& prefix = std::nullopt);

}  // namespace zendra::particledesigner
