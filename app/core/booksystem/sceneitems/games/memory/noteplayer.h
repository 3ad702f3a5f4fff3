#pragma once
// The notes of the music games: a loaded sound played on a free channel,
// with a line in the log ("note <file>") for every note that starts, so
// that a scripted run can tell which notes sounded and in what order.
#include <functional>
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/lifetime.h"

namespace zendra {

// Plays the note; onEnd hears whether it played to its end, unless the
// owner has ended. The channel, or nothing when it cannot play.
std::optional<int> playNote(engine::SoundHandle note, const std::string& tag,
                            std::function<void(const engine::AudioCompletion&)> onEnd = {},
                            engine::LifeWatch owner = {});

// The note's file without its folders ("notes/do.mp3" -> "do.mp3").
std::string noteFileName(engine::SoundHandle note);

}  // namespace zendra
