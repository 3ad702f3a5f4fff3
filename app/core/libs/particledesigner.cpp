/*
 * Builds particle emitters from JSON descriptions on disk. newEmitter reads the description, puts
 * an optional prefix before the stored texture name and passes the object to
 * emitterFromDescription, which resolves that name to a path and creates the emitter. A
 * description that cannot be used gives an emitter with a default configuration and no texture.
 */
#include "app/core/libs/particledesigner.h"

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/system/engine.h"

namespace zendra::particledesigner {
namespace {

const char* const kTag = "ParticleDesigner";
const char* const kTexture = "textureFileName";

// Dereferences gEngine, so it may be called only after the check in newEmitter.
engine::EmitterPtr emptyEmitter() {
  return std::make_shared<engine::Emitter>(gEngine->runtime(), engine::EmitterConfig{}, std::string{});
}

}  // namespace

std::optional<nlohmann::json> readDescription(const std::string& file, engine::BaseFolder folder) {
  auto path = pathForFile(file, folder);
  if (!path) return std::nullopt;
  auto text = engine::files::readText(*path);
  if (!text) {
    engine::log::error(kTag, "cannot read the emitter description " + file);
    return std::nullopt;
  }
  // With exceptions switched off, malformed text comes back as a discarded value, which the next
  // test catches together with valid JSON that is not an object.
  nlohmann::json description = nlohmann::json::parse(*text, nullptr, false);
  if (description.is_discarded() || !description.is_object()) {
    engine::log::error(kTag, "the emitter description " + file + " is not a JSON object");
    return std::nullopt;
  }
  return description;
}

// "a/b/c.json" gives "a/b/", and "c.json" gives an empty string.
std::string folderOf(const std::string& file) {
  auto slash = file.rfind('/');
  return slash == std::string::npos ? std::string{} : file.substr(0, slash + 1);
}

// Needs gEngine to be set. A description whose texture is absent or not a string goes on to the
// emitter unchanged.
engine::EmitterPtr emitterFromDescription(nlohmann::json description, engine::BaseFolder folder,
                                          const std::string& where, const std::optional<std::string>& color) {
  auto texture = description.find(kTexture);
  if (texture != description.end() && texture->is_string()) {
    // The name comes from data: only a name inside the folder is taken.
    auto full = pathForFile(texture->get<std::string>(), folder);
    if (!full) engine::log::error(kTag, "refused the texture of " + where);
    *texture = full.value_or("");
  }
  engine::EmitterOptions options;
  if (color) options.color = hex2rgb(*color);
  return engine::Emitter::fromJson(gEngine->runtime(), description, "", options, where);
}

engine::EmitterPtr newEmitter(const std::string& file, engine::BaseFolder folder,
                              const std::optional<std::string>& color, const std::optional<std::string>& prefix) {
  if (!gEngine) {
    engine::log::error(kTag, "no engine to make the emitter " + file + " in");
    return nullptr;
  }
  auto description = readDescription(file, folder);
  if (!description) return emptyEmitter();
  auto texture = description->find(kTexture);
  // The prefix is joined on before emitterFromDescription resolves the name, so the path check
  // there covers the combined name.
  if (prefix && texture != description->end() && texture->is_string()) {
    *texture = *prefix + texture->get<std::string>();
  }
  return emitterFromDescription(std::move(*description), folder, file, color);
}

}  // namespace zendra::particledesigner
