/*
 * Builds a sprite from image sheets and named sequences, and starts those sequences at once, after
 * a delay or periodically. build() must load the sheets before the sequences, which refer to them
 * by id, and create the sprite last. Both play actions end in startAnimation(), directly or
 * through a timer, and spriteEvent() uses pNextSequence to start the follow-up. Timers and the
 * sprite listener hold the bare item pointer, so they are tied to life_, and destroy() cancels the
 * timers before it drops the sprite.
 */
#include "app/core/booksystem/sceneitems/animation.h"

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

const char* const kTag = "AnimationItem";

// A path that cannot be resolved becomes the empty string.
std::string fullPath(const std::string& name, engine::BaseFolder base) { return pathForFile(name, base).value_or(""); }

}  // namespace

AnimationItem::~AnimationItem() { cancelTimers(); }

engine::GroupPtr AnimationItem::build(const std::string& id, const XmlNodePtr& itemXML,
                                      const std::string& resourcePath, engine::BaseFolder basePath,
                                      SceneItem* parentItem) {
  baseClassBuild(id, itemXML, resourcePath, basePath, parentItem);
  // Without XML or an engine the item is just its group; the playback methods test pMainSprite and
  // then do nothing.
  if (!itemXML || !gEngine) {
    afterBuild();
    return pDisplayGroup;
  }
  // Read before the sequences, because createSequence() falls back to this rate. Zero, negative or
  // unreadable values keep the earlier one.
  if (auto fps = toNumber(itemXML->attr("framessecond")); fps && *fps > 0) pFramesSecond = *fps;
  if (XmlNodePtr sheets = itemXML->child("spritesheets")) {
    for (const XmlNodePtr& sheet : sheets->childList("spritesheet")) createImageSheet(*sheet, pResourcePath);
  }
  std::vector<engine::SpriteSequence> sequences;
  if (XmlNodePtr list = itemXML->child("sequences")) {
    for (const XmlNodePtr& sequence : list->childList("sequence")) {
      sequences.push_back(createSequence(*sequence));
      // The first sequence with a known sheet supplies the default; one without a sheet leaves it
      // empty for the next to fill.
      if (!pDefaultImageSheet) pDefaultImageSheet = sequences.back().sheet;
      pSequencesName.push_back(sequences.back().name);
    }
  }
  if (!pDefaultImageSheet) {
    engine::log::error(kTag, "the animation " + id + " has no sequence with a known sheet");
    // An empty sheet stands in, so the sprite is still created with a sheet object.
    pDefaultImageSheet = std::make_shared<engine::ImageSheet>();
  }
  pMainSprite = std::make_shared<engine::Sprite>(gEngine->runtime(), pDefaultImageSheet, std::move(sequences));
  pDisplayGroup->insert(pMainSprite);
  pMainSprite->events().addEventListener(
      "sprite",
      [this](const engine::AppEvent& event) {
        spriteEvent(event);
        return false;
      },
      life_.watch());
  // Comes after the sprite and its listener exist, since startAnimation() does nothing without a
  // sprite.
  if (auto autoplay = itemXML->attr("autoplay")) startAnimation(*autoplay);
  afterBuild();
  return pDisplayGroup;
}

void AnimationItem::createImageSheet(const XmlNode& sheet, const std::string& resourcePath) {
  const std::string image = fullPath(resourcePath + sheet.attr("image", ""), pBasePath);
  // The extension is added to the data name only; the image attribute must carry its own.
  const std::string data = fullPath(resourcePath + sheet.attr("sheetdata", "") + ".json", pBasePath);
  auto loaded = engine::ImageSheet::load(image, data);
  pImageSheets.push_back(loaded);
  // A repeated id replaces the earlier sheet in this map, while pImageSheets keeps both.
  pImageSheetsById[sheet.attr("id", "")] = loaded;
}

engine::SpriteSequence AnimationItem::createSequence(const XmlNode& sequence) {
  engine::SpriteSequence record;
  record.name = sequence.attr("name", "");
  record.start = engine::clampToInt(toNumber(sequence.attr("start")).value_or(1));
  record.count = engine::clampToInt(toNumber(sequence.attr("framecount")).value_or(0));
  // Loop count and direction are set only when given; otherwise the defaults of SpriteSequence
  // stay.
  if (auto loops = toNumber(sequence.attr("loopcount"))) record.loopCount = engine::clampToInt(*loops);
  if (auto direction = sequence.attr("loopdirection")) record.loopDirection = engine::loopDirectionFromName(*direction);
  auto sheet = pImageSheetsById.find(sequence.attr("sheet", ""));
  if (sheet != pImageSheetsById.end()) {
    record.sheet = sheet->second;
  } else {
    engine::log::error(kTag, "the sequence " + record.name + " names no known sheet");
  }
  double fps = toNumber(sequence.attr("framessecond")).value_or(pFramesSecond);
  // A rate of 0 or less falls back to the item's, for which build() accepts only positive values.
  // 30 frames at 15 per second then give a pass of 2000 ms.
  if (fps <= 0) fps = pFramesSecond;
  record.framesPerSecond = fps;
  record.time = engine::SpriteSequence::timeFor(record.count, fps);
  return record;
}

void AnimationItem::startAnimation(const std::string& name, const std::optional<std::string>& next) {
  if (!pMainSprite || name.empty()) return;
  // If the sprite refuses the name, the method leaves before play() and before pNextSequence
  // changes, so an earlier follow-up stays in place.
  if (!pMainSprite->setSequence(name)) return;
  pMainSprite->play();
  // Assigned even when empty, so a plain start drops the follow-up of the sequence before it.
  pNextSequence = next;
}

void AnimationItem::spriteEvent(const engine::AppEvent& event) {
  if (event.params.value("phase", "") != "ended" || !pNextSequence) return;
  // The chain runs one step: the next sequence has no next of its own.
  std::string next = *pNextSequence;
  // The name is passed from a copy because this call clears pNextSequence, the string it came
  // from. For "open" with next "idle", the end of "open" starts "idle" and the end of "idle"
  // starts nothing.
  startAnimation(next);
}

void AnimationItem::playAnimation(const ActionRecord& record) {
  // Tested when the action arrives, not when a delayed start fires, so that start can take over a
  // sprite that began playing in the meantime.
  if (!pMainSprite || pMainSprite->isPlaying() || !gEngine) return;
  const std::string name = paramText(record.params, 0).value_or("");
  const auto delay = toNumber(paramText(record.params, 1));
  const auto next = paramText(record.params, 2);
  // Only a missing or unreadable delay starts at once; a delay of 0 still goes through the timer.
  if (!delay) {
    startAnimation(name, next);
    return;
  }
  // One pending start at a time: a newer "play" replaces the older one.
  if (pTimer) gEngine->timers().cancel(*pTimer);
  pTimer = gEngine->timers().performWithDelay(
      *delay,
      [this, name, next](const engine::Timer&) {
        // Cleared first, so pTimer names a timer only while its start is pending.
        pTimer.reset();
        startAnimation(name, next);
      },
      1, life_.watch());
}

void AnimationItem::playAnimationRandomLoop(const ActionRecord& record) {
  if (!gEngine) return;
  const std::string name = paramText(record.params, 0).value_or("");
  const double shortest = toNumber(paramText(record.params, 1)).value_or(0);
  const double longest = toNumber(paramText(record.params, 2)).value_or(0);
  const auto next = paramText(record.params, 3);
  // Used as it is when the shortest period is not below the longest: 5000 and 2000 give 2000.
  double period = longest;
  if (shortest < longest) {
    auto low = static_cast<long long>(shortest) + 1;
    auto high = static_cast<long long>(longest);
    // For 1000 and 3000 the draw runs from 1001 to 3000. Fractions can cross the limits: 1.2 and
    // 1.8 give low 2 and high 1, and max() lifts high to 2 so the range is not reversed.
    period = static_cast<double>(gEngine->runtime().random().range(low, std::max(low, high)));
  }
  // Catches missing periods too, since both default to 0.
  if (period <= 0) {
    engine::log::error(kTag, "playRandomLoop needs a period above 0 ms, not " + std::to_string(period));
    return;
  }
  pRandomTimer = gEngine->timers().performWithDelay(
      period, [this, name, next](const engine::Timer&) { startAnimation(name, next); }, 0, life_.watch());
  // Another call adds a loop beside the running ones. pRandomTimer remembers only the latest, so
  // the list is what allows all of them to be cancelled.
  randomTimers_.push_back(*pRandomTimer);
}

// Pending timers are left alone, so a delayed start still takes place after the pause.
void AnimationItem::stopAnimation() {
  if (pMainSprite) pMainSprite->pause();
}

void AnimationItem::seekToFrame(int frame) {
  if (pMainSprite) pMainSprite->setFrame(frame);
}

// Can run twice, from destroy() and then from the destructor: the ids are forgotten after the
// first run.
void AnimationItem::cancelTimers() {
  if (!gEngine) return;
  if (pTimer) gEngine->timers().cancel(*pTimer);
  for (engine::TimerId timer : randomTimers_) gEngine->timers().cancel(timer);
  pTimer.reset();
  pRandomTimer.reset();
  randomTimers_.clear();
}

void AnimationItem::destroy() {
  cancelTimers();
  if (pMainSprite) pMainSprite->removeSelf();
  pMainSprite.reset();
  pImageSheets.clear();
  pImageSheetsById.clear();
  pDefaultImageSheet.reset();
  baseClassDestroy();
}

void registerAnimationItem(ItemRegistry& registry) {
  registry.addItemType(AnimationItem::kType, [] { return std::make_shared<AnimationItem>(); });
}

}  // namespace zendra
