/*
 * Splits comma lists, draws colours and whole numbers from the runtime's generator, places star
 * emitters and holds a step back until the speech button's event arrives. Without an engine the
 * draws give fixed results: black for a colour and lo for a number. AfterSpeechButton registers
 * its listener at the first wait and keeps it, so later waits only swap the step.
 */
#include "app/core/booksystem/sceneitems/games/language/wordgameparts.h"

#include <algorithm>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/particledesigner.h"
#include "app/core/libs/tablehelper.h"
#include "engine/system/engine.h"

namespace zendra::wordgames {

std::vector<std::string> commaList(const std::string& text) {
  std::vector<std::string> out = tablehelper::explode(text, ",").value_or(std::vector<std::string>{});
  std::erase(out, std::string());
  return out;
}

std::vector<std::string> languageList(const XmlNodePtr& element, const std::string& attribute) {
  if (!element) return {};
  const std::string language = gConfig ? gConfig->getLanguage() : std::string();
  // The first child in the current language wins, even when its list turns out empty; the
  // attribute is read only when no child matches.
  for (const XmlNodePtr& own : element->childList(attribute)) {
    if (own->attr("lang") == language) return commaList(own->value());
  }
  return commaList(element->attr(attribute, ""));
}

engine::Color randomColour(const std::vector<std::string>& colours) {
  if (colours.empty() || !gEngine) return {0, 0, 0, 1};
  // The draw counts from 1, hence the pick - 1 below: with three colours, a pick of 3 reads index
  // 2.
  const auto pick = static_cast<std::size_t>(gEngine->runtime().random().upTo(static_cast<long long>(colours.size())));
  return hex2rgb(colours[pick - 1]);
}

void starBurst(engine::Group& group, engine::Point at) {
  engine::EmitterPtr stars = particledesigner::newEmitter(kStarsFile);
  if (!stars) return;
  stars->x = at.x;
  stars->y = at.y;
  group.insert(stars);
}

bool holds(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

int drawBetween(int lo, int hi) {
  // A reversed or single-value range gives lo without using up a draw.
  if (!gEngine || hi <= lo) return lo;
  return static_cast<int>(gEngine->runtime().random().range(lo, hi));
}

AfterSpeechButton::~AfterSpeechButton() {
  life_.end();
  if (listener_ && gEngine) gEngine->runtime().events().app.removeEventListener("soundManager", *listener_);
}

void AfterSpeechButton::wait(std::function<void()> step) {
  step_ = std::move(step);
  if (!listener_) listen();
}

void AfterSpeechButton::listen() {
  if (!gEngine) return;
  listener_ = gEngine->runtime().events().app.addEventListener(
      "soundManager",
      [this](const engine::AppEvent& event) {
        const auto id = event.params.find("id");
        if (step_ && id != event.params.end() && *id == "speechbutton") {
          // Moved out and cleared before the call, so a step that itself calls wait keeps the new
          // step it sets.
          auto step = std::move(step_);
          step_ = {};
          step();
        }
        return false;
      },
      life_.watch());
}

}  // namespace zendra::wordgames
