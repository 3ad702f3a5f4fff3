#pragma once
// "memory.memory": pairs. Face-down cards lie on a `@columns` x `@rows`
// grid of the round's puzzle; the child turns two at a time and keeps the
// pairs that match. A round ends when every pair is found.
//
// Taps on a card that is down, by state:
//   ALLDOWN  it goes up as the first card                          -> ONEUP
//   ONEUP    it goes up as the second card; the two are judged     -> TWOUP
//   TWOUP    the two up are turned down at once (matched ones stay
//            up, a pending turn-down is cancelled); it goes up as
//            the first card                                        -> ONEUP
// A match sends "gameOK" (the last pair of the round instead ends the
// round with goodAnswer(3000), which sends the game's one "gameCompleted"
// after the last round); a mismatch sends "gameKO" and turns both down
// 1200 ms later.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/memory/picturename.h"
#include "engine/anim/transitions.h"

namespace zendra {

struct MemoryCard {
  engine::GroupPtr group;  // named "card_" + its picture's file name
  std::shared_ptr<engine::Image> pBack;
  engine::GroupPtr pFront;  // face background and picture, hidden while down
  int pId = 0;              // the pair number, from 1
  int place = 0;            // 1-based place in the deal order
  bool pIsUp = false;
  bool pIsOK = false;
  engine::TransitionId flip = 0;
};
using MemoryCardPtr = std::shared_ptr<MemoryCard>;

class Memory : public GameAbstract {
 public:
  static constexpr double kGap = 20;
  static constexpr double kDefaultMaxSize = 500;
  static constexpr double kPictureMargin = 10;
  static constexpr double kAppearStepMs = 100;
  static constexpr double kAppearMs = 700;
  static constexpr double kHalfFlipMs = 100;
  static constexpr double kStarsDelayMs = 200;
  static constexpr double kTurnDownDelayMs = 1200;
  static constexpr double kWiggleAngle = 20;
  static constexpr double kWiggleDelayMs = 300;
  static constexpr double kWiggleMs = 800;
  static constexpr double kRoundWonDelayMs = 3000;

  enum class State { ALLDOWN, ONEUP, TWOUP };

  Memory() { pGameModule = "memory.memory"; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;

  void createPuzzle(const XmlNodePtr& puzzle);
  MemoryCardPtr createCard(int pairNumber, const XmlNodePtr& item);
  void onTapCard(const MemoryCardPtr& card);
  void flipCard(const MemoryCardPtr& card);
  void unFlipCards(const MemoryCardPtr& a, const MemoryCardPtr& b);
  void makeStars(const MemoryCardPtr& a, const MemoryCardPtr& b);

  std::vector<XmlNodePtr> pXMLObjects;
  engine::GroupPtr pCardsGroup;
  std::vector<MemoryCardPtr> pCards;
  bool pIsAnimating = false;
  MemoryCardPtr pCard1, pCard2;
  State pState = State::ALLDOWN;

 private:
  void judge();
  void layOut(int columns);
  void appear();
  void wiggle(const MemoryCard& card, double fromAngle);
  // Half a flip to edge-on, the faces swapped, and back; up or down.
  void turn(const MemoryCardPtr& card, bool up);

  PictureElement back_, front_;
  double maxWidth_ = kDefaultMaxSize, maxHeight_ = kDefaultMaxSize;
};

}  // namespace zendra
