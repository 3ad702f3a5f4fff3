#pragma once
// "music.pianola": the piano score. A row of keys, a mark and the notes of
// a song laid out in a row, spaced by their lengths. In autoplay mode the
// score scrolls towards the mark by `@tempo` units a frame and the child
// presses each note's key as it passes; in step mode the current note
// waits on the mark and a good press glides the next one there
// (|distance| / 10 x `@tempo` ms). A press is judged by the nearest note
// within 150 units of the mark: the right key within 70 plays, scores
// 10 - |d| / 10 points on the bar and says "Perfect!", "Well Done!" or
// "Not Bad!"; the right key farther off says "Too Soon!" or "Too Late!";
// no note near says "Wrong Note!". At the end the score is shown, the song
// is played back, and the game is completed when the bar reached 70 % or
// starts again a level lower.
//
// The songs are "pianola/partitures.json" under the game's resources: an
// object of song name -> [[key, beats], ...], walked in the file's order
// (shuffled once with `@random` "1"). The score and the pass are judged on
// the bar's final level, with every increment counted in full, even while
// the bar is still moving towards it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/progressbar.h"
#include "engine/display/color.h"

namespace zendra {

struct PianoKey {
  std::shared_ptr<engine::Image> image;  // named "key_" + its id
  int pId = 0;
  engine::SoundHandle sound;
};

struct ScoreNote {
  engine::GroupPtr group;  // named "note_" + its place in the song
  std::shared_ptr<engine::Image> pImg;
  int pId = 0;
  double beats = 1;
  bool pPlayed = false;
};

struct SongNote {
  int id = 0;
  double beats = 1;
};

class Pianola : public GameAbstract {
 public:
  static inline const std::string kSongFile = "pianola/partitures.json";
  static inline const std::string kTryAgainVoice = "gamebetter.mp3";
  static constexpr double kReach = 150;
  static constexpr double kGoodReach = 70;
  static constexpr double kPerfectReach = 10;
  static constexpr double kWellDoneReach = 30;
  static constexpr double kMissedBehind = 200;
  static constexpr double kEndBehind = 300;
  static constexpr double kPassLevel = 0.7;
  static constexpr double kBeatMs = 400;
  static constexpr double kKeySpringMs = 700;
  static constexpr double kFinalMessageMs = 4000;

  Pianola() { pGameModule = "music.pianola"; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  bool onTouchPlayButton(const engine::TouchEvent& event) override;
  void destroy() override;

  bool onTouchKey(const PianoKey& key, const engine::TouchEvent& event);
  void onEnterFrame();
  struct CurrentNote {
    ScoreNote* note = nullptr;
    double distance = 0;  // the note's x less the mark's
  };
  std::optional<CurrentNote> getCurrentNote();
  void scaleNotes();
  void movePartiture(double distance);
  void showScoreMessage(const std::string& text, const std::string& colourKey, std::optional<double> x = {},
                        std::optional<double> y = {});
  void showFinalMessage();
  void endGame();
  void playSong(const std::vector<SongNote>& song, bool passed);
  void killTimers();

  // The bar's level once every increment so far has been added.
  double scoreLevel() const { return pScore; }
  const std::vector<SongNote>* currentSong() const;

  std::vector<PianoKey> pKeys;
  std::shared_ptr<engine::Image> pPartitureMark;
  std::vector<std::pair<std::string, std::vector<SongNote>>> pPartitures;
  std::vector<std::string> pPartituresOrder;
  std::size_t pSongCursor = 1;
  std::vector<ScoreNote> pPartitureNotes;
  std::size_t pNoteCursor = 1;
  double pTempo = 1;
  bool pAutoplay = false;
  std::shared_ptr<ProgressBar> pProgressBar;
  std::vector<engine::TimerId> pTimers;

 private:
  struct Score {
    double left = 0, top = 0, blackDistance = 100;
    std::vector<XmlNodePtr> notes;
  };
  struct Message {
    std::string font;
    double size = 40;
    std::map<std::string, engine::Color> colours;
  };

  void readSongs();
  void buildProgressBar(const XmlNodePtr& node);
  void layOutSong(const std::vector<SongNote>& song);
  void addPoints(double points);
  double markX() const;
  void playKey(int id);

  Score score_;
  Message message_;
  Message final_;
  double finalStroke_ = 0;
  double pScore = 0;
  bool playFocused_ = false;
};

}  // namespace zendra
