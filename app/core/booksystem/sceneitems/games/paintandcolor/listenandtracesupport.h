#pragma once
// What the listen-and-colour games and tracing share beside the colouring
// games' palette and characters: the common effects they play, a colour's
// spoken name, and a reaction that ends on its last pose.
#include <functional>
#include <memory>
#include <string>

#include "app/core/booksystem/sceneitems/games/paintandcolor/colouringcharacter.h"
#include "app/core/libs/xmlnode.h"
#include "engine/display/displayobject.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/touchevent.h"

namespace zendra {

class GameAbstract;

// The effects the games play by file, kept among the game's sounds under
// these ids, so that the base disposes of them with the game.
inline const std::string kEffectRight = "listenandtrace.gameok";
inline const std::string kEffectWrong = "listenandtrace.gamewrong";
void loadCommonEffects(GameAbstract& game);

// Speaks a colour's name: stops the voice-over and says the file from the
// current language's folder of "books/common/speech/" (common) or of the
// game's resource path + "speech/". Nothing without a file.
void speakColourName(const std::string& file, bool common, const std::string& resourcePath);

// A spot that speaks: an invisible, touchable rectangle at the element's
// `@left`, `@top`, `@width`, `@height` in parent, seen half-transparent in
// debug.
std::shared_ptr<engine::Rect> newListeningSpot(engine::Group& parent, const XmlNode& element, bool debug);

// A touch on a spot that speaks: one that begins on the object takes the
// focus (focused remembers it); its end or cancellation releases the focus
// and runs speak.
void listenTouch(const engine::TouchEvent& event, engine::DisplayObject& object, bool& focused,
                 const std::function<void()>& speak);

// Plays the animation once on track 0 and leaves the character on its last
// pose; an empty name does nothing.
void playAndRest(const ColouringCharacter& character, const std::string& animation);

}  // namespace zendra
