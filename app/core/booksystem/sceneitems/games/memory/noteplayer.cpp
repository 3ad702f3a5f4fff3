/*
 * Plays a single note through the engine's audio and logs the file name of each note that gets a
 * channel.
 */
#include "app/core/booksystem/sceneitems/games/memory/noteplayer.h"

#include "app/core/globals.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {

std::string noteFileName(engine::SoundHandle note) {
  if (!gEngine) return {};
  const std::string path = gEngine->audio().path(note);
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<int> playNote(engine::SoundHandle note, const std::string& tag,
                            std::function<void(const engine::AudioCompletion&)> onEnd, engine::LifeWatch owner) {
  // Without an engine or a sound the caller gets nothing back and onEnd is dropped without being
  // called.
  if (!gEngine || !note) return std::nullopt;
  engine::PlayOptions options;
  options.onComplete = std::move(onEnd);
  options.owner = owner;
  auto channel = gEngine->audio().play(note, std::move(options));
  // Logged only once a channel is given, so the log lists started notes, not attempts.
  if (channel) engine::log::info(tag, "note " + noteFileName(note));
  return channel;
}

}  // namespace zendra
