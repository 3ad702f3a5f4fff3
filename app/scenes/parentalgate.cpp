/*
 * Shows a row of random digits spelled out as words and runs a listener once the same digits are
 * tapped in order. create builds the panel hidden; show stores the listener, connects the keys and
 * lets reset draw a code. Each key goes to onTapButton, which moves pCurrentNumber, counted from
 * 1, along the slots. A wrong digit leads to a delayed reset, the last right one to the listener
 * and a delayed hide. pActive shuts the keys out in between, and both delays share the single
 * pTimer.
 */
#include "app/scenes/parentalgate.h"

#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/sceneitems/simpletext.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/xmlparser.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

// The word for digit d stands at d - 1. The words serve as translation keys and, without a
// translator, as the text itself.
const std::array<std::string, ParentalGate::kKeys> kWords = {"one", "two",   "three", "four", "five",
                                                             "six", "seven", "eight", "nine"};

// The layout's `layer` under its `scene` root, with the scene's id.
XmlNodePtr readLayout(std::string& sceneId) {
  auto document = xmlparser::newParser().loadFile(ParentalGate::kLayoutFile, engine::BaseFolder::Resource);
  if (!document || !document->root) return nullptr;
  XmlNodePtr scene = document->root->name() == "scene" ? document->root : document->root->child("scene");
  if (!scene) return nullptr;
  sceneId = scene->attr("id", "");
  return scene->child("layer");
}

// Covers what lies below the gate and keeps every touch and tap from it.
void addBackdrop(engine::Group& group) {
  const auto& area = gEngine->stage().contentArea();
  auto backdrop = std::make_shared<engine::Rect>(area.width / 2, area.height / 2, ParentalGate::kBackdropWidth,
                                                 ParentalGate::kBackdropHeight);
  backdrop->fill = engine::Color{0, 0, 0, 1};
  backdrop->alpha = ParentalGate::kBackdropAlpha;
  backdrop->touch().add([](const engine::TouchEvent&) { return true; });
  backdrop->tap().add([](const engine::TapEvent&) { return true; });
  // Inserted at the bottom of the group, so the keys of the panel stay above it and still get
  // their taps.
  group.insert(0, backdrop);
}

}  // namespace

std::unique_ptr<ParentalGate> ParentalGate::create(engine::Group& parent) {
  if (!gEngine) return nullptr;
  std::unique_ptr<ParentalGate> gate(new ParentalGate());
  // A gate that fails to build is deleted here, so callers get either a complete one or null.
  if (!gate->build(parent)) return nullptr;
  return gate;
}

ParentalGate::~ParentalGate() {
  destroy();
  // The tap handlers capture this, and the keys' handlers are bound to life_; ending it cuts them
  // off from a deleted gate.
  life_.end();
}

bool ParentalGate::build(engine::Group& parent) {
  // Set before the words are translated below. They are read once, so a gate built before a change
  // of language keeps the old words.
  if (_ && gConfig) _->setLanguage(gConfig->getLanguage());
  std::string sceneId;
  XmlNodePtr layer = readLayout(sceneId);
  if (!layer) {
    engine::log::info(kTag, "Error: Login XML file doesn't exist");
    return false;
  }
  pSceneLayer = std::make_unique<SceneLayer>();
  pDisplayGroup = pSceneLayer->build(layer, sceneId, nullptr, kResourcePath, engine::BaseFolder::Resource);
  if (!pDisplayGroup) {
    engine::log::error(kTag, "the gate's layer could not be built");
    pSceneLayer.reset();
    return false;
  }
  addBackdrop(*pDisplayGroup);
  // Building centred the layer on the screen; the parent is itself a
  // centred layer, so the shift would count twice.
  const auto& area = gEngine->stage().contentArea();
  pDisplayGroup->isVisible = false;
  // Takes back half of the extra space: on an area 100 units wider than the design, x moves back
  // by 50.
  pDisplayGroup->x -= (area.actualWidth() - SceneLayer::kDesignWidth) / 2;
  pDisplayGroup->y -= (area.actualHeight() - SceneLayer::kDesignHeight) / 2;
  parent.insert(pDisplayGroup);

  pTextNumbers = textItem("textnumbers");
  for (int n = 0; n < kDigits; ++n) {
    pNumbers[n] = textItem("number" + std::to_string(n + 1));
    if (pNumbers[n] && pNumbers[n]->pDisplayGroup) pNumbers[n]->pDisplayGroup->x += kSlotShift;
  }
  for (int n = 0; n < kKeys; ++n) pStringNumbers[n] = _ ? _->t(kWords[n]) : kWords[n];
  return true;
}

engine::DisplayObjectPtr ParentalGate::itemGroup(const std::string& id) const {
  if (!pSceneLayer) return nullptr;
  auto found = pSceneLayer->getItemById(id);
  return found ? found->first->pDisplayGroup : nullptr;
}

SimpleText* ParentalGate::textItem(const std::string& id) const {
  if (!pSceneLayer) return nullptr;
  auto found = pSceneLayer->getItemById(id);
  auto* text = found ? dynamic_cast<SimpleText*>(found->first.get()) : nullptr;
  if (!text) engine::log::error(kTag, "the gate's layout has no text item " + id);
  return text;
}

// The panel becomes visible last, with a new code already in place. Showing it again while a hide
// is pending is fine, since reset cancels that timer.
void ParentalGate::show(std::function<void()> listener) {
  pListener = std::move(listener);
  connectKeys();
  reset();
  if (pDisplayGroup) pDisplayGroup->isVisible = true;
}

// Each show starts the keys afresh, so repeated shows never stack listeners.
void ParentalGate::connectKeys() {
  for (int digit = 1; digit <= kKeys; ++digit) {
    auto key = itemGroup("button" + std::to_string(digit));
    if (!key) continue;
    key->tap().clear();
    key->tap().add(
        [this, digit](const engine::TapEvent&) {
          onTapButton(digit);
          return true;
        },
        life_.watch());
  }
  if (auto close = itemGroup("closebutton")) {
    close->tap().clear();
    close->tap().add(
        [this](const engine::TapEvent&) {
          hide();
          return true;
        },
        life_.watch());
  }
}

// Digits 3 and 1 at the start give "three, one" when the words are English. A digit outside 1 to 9
// adds only its separator.
std::string ParentalGate::codeText() const {
  std::string text;
  for (int n = 0; n < kDigits; ++n) {
    const int digit = pSolution[n];
    if (n > 0) text += ", ";
    if (digit >= 1 && digit <= kKeys) text += pStringNumbers[digit - 1];
  }
  return text;
}

// Serves each show and the end of the wrong-answer delay, so a failed try always meets a newly
// drawn code. Digits may repeat within it.
void ParentalGate::reset() {
  cancelTimer();
  if (gEngine)
    for (int& digit : pSolution) digit = int(gEngine->runtime().random().range(1, kKeys));
  if (pTextNumbers) pTextNumbers->changeText(codeText());
  for (SimpleText* slot : pNumbers)
    if (slot) slot->changeText(std::string());
  colourSlots(kAnswerColor);
  pCurrentNumber = 1;
  pActive = true;
}

void ParentalGate::colourSlots(const std::array<double, 3>& colour) {
  for (SimpleText* slot : pNumbers)
    if (slot) slot->setTextColor(colour[0], colour[1], colour[2]);
}

void ParentalGate::onTapButton(int digit) {
  if (!pActive || pCurrentNumber < 1 || pCurrentNumber > kDigits) {
    engine::log::info(kTag, "returning");
    return;
  }
  const int slot = pCurrentNumber - 1;
  // Written before the check, so a wrong digit is also seen. For a code starting 3, 1, tapping 3
  // moves on to slot 2; tapping 5 there shows the 5, turns all slots to kWrongColor and locks the
  // keys until the reset.
  if (pNumbers[slot]) pNumbers[slot]->changeText(std::to_string(digit));
  if (digit != pSolution[slot]) {
    pActive = false;
    colourSlots(kWrongColor);
    if (gSoundHandlers) gSoundHandlers->play("wrong");
    startTimer(kWrongResetMs, &ParentalGate::reset);
    return;
  }
  if (gSoundHandlers) gSoundHandlers->play("tap");
  if (pCurrentNumber < kDigits) {
    ++pCurrentNumber;
    return;
  }
  // Locked first, so further taps cannot run the listener twice. The hide is set before the
  // listener is called: if the listener shows the gate again, reset cancels it, whereas a later
  // timer would close the new showing.
  pActive = false;
  startTimer(kPassedHideMs, &ParentalGate::hide);
  // A copy: the listener may show the gate again with another one.
  if (auto listener = pListener) listener();
}

void ParentalGate::hide() {
  // Closing during the wrong-answer delay must also stop the pending reset, which would make the
  // hidden gate active again.
  cancelTimer();
  if (pDisplayGroup) pDisplayGroup->isVisible = false;
  pActive = false;
}

// May run twice, from the owner and from the destructor; the second call finds no timer.
void ParentalGate::destroy() { cancelTimer(); }

void ParentalGate::cancelTimer() {
  if (pTimer && gEngine) gEngine->timers().cancel(*pTimer);
  pTimer.reset();
}

void ParentalGate::startTimer(double ms, void (ParentalGate::*action)()) {
  cancelTimer();
  if (!gEngine) return;
  pTimer = gEngine->timers().performWithDelay(
      ms,
      [this, action](const engine::Timer&) {
        // Forgotten before the action runs, because reset and hide both call cancelTimer and would
        // otherwise cancel the timer that is just firing.
        pTimer.reset();
        (this->*action)();
      },
      1, life_.watch());
}

}  // namespace zendra
