#pragma once
// "core.libs.particledesigner": particle effects for code. The games mark a
// right answer with "resource/particles/stars.json", the progress bar bursts
// stars and the magic-move objects trail "resource/particles/drag.json".
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/folders.h"
#include "engine/particles/emitter.h"

namespace zendra::particledesigner {

// A new particle emitter from the description file (a JSON object of
// emitter parameters) in the base folder. With a colour ("#RRGGBB") the red,
// green and blue of both the start and finish colours become that colour's,
// their alphas stay. With a prefix the texture is prefix + textureFileName;
// without one textureFileName is used as stored, relative to the base
// folder. A missing or malformed file logs an error and gives an emitter
// that draws nothing; null only without an engine. The caller places and
// inserts it.
engine::EmitterPtr newEmitter(const std::string& file, engine::BaseFolder folder = engine::BaseFolder::Resource,
                              const std::optional<std::string>& color = std::nullopt,
                              const std::optional<std::string>& prefix = std::nullopt);

// What the loader and the emitter item share.
//
// The decoded description (a JSON object) of a data-given file name in the
// base folder; nothing, logged, when the name is unsafe or the file is
// missing, unreadable or not an object.
std::optional<nlohmann::json> readDescription(const std::string& file, engine::BaseFolder folder);
// The folder part of a file name, up to and including its last "/"; empty
// without one.
std::string folderOf(const std::string& file);
// An emitter from a decoded description whose textureFileName is a name in
// the base folder; a texture name that could reach outside it is refused
// (logged) and the emitter draws no texture.
engine::EmitterPtr emitterFromDescription(nlohmann::json description, engine::BaseFolder folder,
                                          const std::string& where,
                                          const std::optional<std::string>& color = std::nullopt);

}  // namespace zendra::particledesigner
