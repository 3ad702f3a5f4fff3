#pragma once
// What the counting games share: the character of an object built from a
// scene item description, the spoken file of a number, and the animation
// every shown object plays on a right answer.
#include <string>
#include <vector>

#include "app/core/libs/displayextensions.h"
#include "app/core/libs/spineobject.h"

namespace zendra::maths {

// The character an object shows, or null when the description built
// something else (a floating character is reached through its wrapper).
SpineObject* characterOf(const ObjectFromXML& built);

// "ES_05_0" + n + ".mp3": the spoken number, played from the current
// language's folder under kNumberVoices.
std::string numberVoice(int n);
inline const std::string kNumberVoices = "books/common/speech/";

// Every built object plays "finish" once on track 0.
void playFinish(const std::vector<ObjectFromXML>& objects);

}  // namespace zendra::maths

namespace zendra {
class GameAbstract;
}

namespace zendra::maths {

// Once every place of the first round is filled: a tap hint on the check
// button, kept as the game's hint, and the button pulsing to 1.2 until it
// is pressed (a press cancels the button's own transitions).
void pointAtCheckButton(GameAbstract& game);

}  // namespace zendra::maths
