#pragma once
// "core.booksystem.sceneitems.games.language.wordgameparts": small pieces
// the drop, tap and ordering word games share: comma lists that each
// language may replace with its own, the star burst of a right answer, a
// random colour of a list, draws of whole numbers and the wait for the
// speech button's narration.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/libs/xmlnode.h"
#include "engine/core/lifetime.h"
#include "engine/core/signal.h"
#include "engine/display/color.h"
#include "engine/display/geometry.h"
#include "engine/display/group.h"

namespace zendra::wordgames {

inline const std::string kStarsFile = "resource/particles/stars.json";

// The non-empty entries of a comma list.
std::vector<std::string> commaList(const std::string& text);
// The comma list of an element's attribute, unless a child element of the
// attribute's name carries the current language in its `@lang`: then that
// child's text. So each alphabet deals its own letters:
//   <optionspositions letters="B,C,M"><letters lang="ru">Б,К,М</letters>
std::vector<std::string> languageList(const XmlNodePtr& element, const std::string& attribute);
// A colour of the comma list drawn at random; black for an empty list.
engine::Color randomColour(const std::vector<std::string>& colours);
// A burst of stars at the point of the group.
void starBurst(engine::Group& group, engine::Point at);
// Whether the list holds the text.
bool holds(const std::vector<std::string>& list, const std::string& text);
// A whole number from lo to hi drawn with the runtime's generator.
int drawBetween(int lo, int hi);


// Runs a step once the scene's speech button has ended its narration (the
// "soundManager" event with id "speechbutton"), so that a game's first
// voice never talks over the instructions.
class AfterSpeechButton {
 public:
  AfterSpeechButton() = default;
  ~AfterSpeechButton();
  AfterSpeechButton(const AfterSpeechButton&) = delete;
  AfterSpeechButton& operator=(const AfterSpeechButton&) = delete;

  // Replaces a step still waiting.
  void wait(std::function<void()> step);
  void cancel() { step_ = {}; }
  bool waiting() const { return static_cast<bool>(step_); }

 private:
  void listen();

  std::function<void()> step_;
  std::optional<engine::ListenerId> listener_;
  engine::LifeGuard life_;
};

}  // namespace zendra::wordgames
