#pragma once
// "memory.simon": the sound sequence. Buttons that each play a note stand
// on the board; the game plays a sequence of notes, lighting each button
// while its note sounds, and the child repeats it. Every time the child
// repeats the whole sequence so far it grows by one note, until it has its
// full length (`@numiterations` of the puzzle).
//
// The whole game is one round of the base, judged here: each sequence
// repeated sends "gameIterationOK" {iteration, maxiterations}; a wrong note
// "gameKO" and, 2500 ms later, the same sequence again; the full length
// repeated plays "completed" and sends "gameCompleted" {hasSticker: false}
// 2500 ms later. Notes start `@delaybetweennotes` ms apart (default 300)
// whatever their length, so long notes overlap.
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"

namespace zendra {

struct SimonButton {
  engine::GroupPtr group;  // named "simon_" + its number
  std::shared_ptr<engine::Image> muted, playing;  // muted named after its picture
  int pId = 0;
  engine::SoundHandle sound;
};
using SimonButtonPtr = std::shared_ptr<SimonButton>;

class Simon : public GameAbstract {
 public:
  static constexpr double kDefaultDelayBetweenNotesMs = 300;
  static constexpr double kReplayDelayMs = 2500;
  static constexpr double kCompletedDelayMs = 2500;

  Simon() { pGameModule = "memory.simon"; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void destroy() override;

  void playSequenceNote(int note = 1);
  bool onTapButton(const SimonButtonPtr& button);

  std::vector<XmlNodePtr> pXMLButtons;
  std::vector<SimonButtonPtr> pButtons;
  std::vector<int> pSequence;
  int pIndex = 0;  // the length the child must repeat now
  std::vector<int> pUserSequence;
  bool pPlaying = false;
  double pDelayBetweenNotes = kDefaultDelayBetweenNotesMs;

 private:
  void clearButtons();
  void makeButtons();
  void sound(const SimonButtonPtr& button);
  void completeStep();

  engine::TimerId completionTimer_ = 0;
};

}  // namespace zendra
