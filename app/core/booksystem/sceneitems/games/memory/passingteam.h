#pragma once
// The characters and the ball of the passing games: characters stand in
// the game area, each with the place where the ball lies while it holds
// it and the voice that says its name; a passing order names characters by
// their place in the element (from 1) and never names one twice in a row.
//
// The game element's `characters`/`item` (picture, `@width`, `@height`,
// `@left`, `@top`, `@ballleft`, `@balltop`, `@audio`) and `ball` (picture,
// size, place) are read once; the ball starts hidden.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/libs/xmlnode.h"
#include "engine/core/lifetime.h"
#include "engine/core/random.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/io/folders.h"

namespace zendra {

struct PassingCharacter {
  std::shared_ptr<engine::Image> image;  // named "character_" + its picture's name
  double pBallX = 0, pBallY = 0;
  std::string pAudio;
};

// A sequence of `length` numbers from 1 to `choices`, each drawn evenly
// among the numbers other than the one before it. With a single choice no
// second member exists, so the sequence stops at one; with none it is empty.
std::vector<int> drawWithoutRepeats(int choices, int length, engine::Random& random);

class PassingTeam {
 public:
  static constexpr double kBounceScale = 0.6;
  static constexpr double kBounceMs = 400;

  // Builds the characters and the hidden ball into the area; a game without
  // characters is logged under the game's tag.
  void build(const XmlNode& gameXML, engine::Group& area, const std::string& resourcePath, engine::BaseFolder base,
             const std::string& tag);

  // A passing order of `length` characters (at least 1). What the
  // characters cannot give (a second member with a single character) is
  // logged under the tag and left out, so that the order can still be
  // played.
  std::vector<int> drawOrder(int length, engine::Random& random, const std::string& tag) const;

  // Hands each tap on a player's picture to onTap with the player's number
  // (from 1), while owner is alive.
  void listenToTaps(std::function<bool(int)> onTap, const engine::LifeWatch& owner);

  int size() const { return static_cast<int>(pCharacters.size()); }
  const PassingCharacter* character(int number) const;
  // The number of the character whose picture this is, or nothing.
  std::optional<int> numberOf(const engine::DisplayObject* picture) const;

  // The ball at a character's ball place at once, shown.
  void placeBall(int number);
  // The ball flies to a character's ball place (out-quad); onArrive runs at
  // the end unless the owner has ended.
  void passBall(int number, double ms, std::function<void()> onArrive = {}, engine::LifeWatch owner = {});
  // The character squeezes to 0.6 and springs back to 1 (out-elastic).
  void bounce(int number);
  // Says the character's name from the speech folder, stopping the voice
  // before.
  void sayName(int number, const std::string& speechFolder) const;

  std::vector<PassingCharacter> pCharacters;
  std::shared_ptr<engine::Image> pBall;
};

}  // namespace zendra
