/*
 * Wraps the engine's skeleton in a display group and reports its animations as "spine" events.
 * newSpineObject resolves the file names, builds the skeleton and the group around it, poses it
 * and attaches it to the runtime. Notices from the skeleton arrive in onNotice, which turns each
 * into a JSON record, starts a sound for a "playFX" event and then dispatches the record on the
 * group. Most other methods forward to skeleton_, which must not be null.
 */
#include "app/core/libs/spineobject.h"

#include <utility>

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "SPINE OBJECT";
const std::string kEffectsFolder = "resource/common/sound/";

nlohmann::json eventData(const engine::SkeletonEvent& e) {
  return {{"name", e.name}, {"intValue", e.intValue}, {"floatValue", e.floatValue}, {"stringValue", e.stringValue}};
}

}  // namespace

SpineObject::SpineObject(std::shared_ptr<engine::SkeletonObject> skeleton) : skeleton_(std::move(skeleton)) {
  insert(skeleton_);
  // Bound to the group: no notice reaches a removed character.
  skeleton_->notices().add(
      [this](const engine::AnimationNotice& n) {
        onNotice(n);
        return false;
      },
      watch());
}

void SpineObject::setAnimation(int track, const std::string& name, bool loop) {
  if (name.empty()) return;
  // The duration lookup serves as the test for existence: it is the optional that is checked, not
  // its value, so an animation of zero length passes.
  if (!skeleton_->animationDuration(name)) {
    engine::log::error(kTag, "No existing animation: " + name);
    return;
  }
  skeleton_->setAnimation(track, name, loop);
}

// Names are checked as in setAnimation, so an unknown one is logged and never reaches the
// skeleton.
void SpineObject::addAnimation(int track, const std::string& name, bool loop, double delaySeconds) {
  if (name.empty()) return;
  if (!skeleton_->animationDuration(name)) {
    engine::log::error(kTag, "No existing animation: " + name);
    return;
  }
  skeleton_->addAnimation(track, name, loop, delaySeconds);
}

void SpineObject::setMix(const std::string& from, const std::string& to, double seconds) {
  skeleton_->setMix(from, to, seconds);
}

std::string SpineObject::getCurrentAnimation(int track) const { return skeleton_->currentAnimation(track); }

std::optional<double> SpineObject::getAnimationDuration(const std::string& name) const {
  return skeleton_->animationDuration(name);
}

void SpineObject::setSkin(const std::string& name) { skeleton_->setSkin(name); }
void SpineObject::setToSetupPose() { skeleton_->setToSetupPose(); }
void SpineObject::updateWorldTransform() { skeleton_->updateWorldTransform(); }
engine::Bone* SpineObject::findBone(const std::string& name) { return skeleton_->findBone(name); }
std::string SpineObject::getAttachment(const std::string& slot) const { return skeleton_->getAttachment(slot); }

bool SpineObject::setAttachment(const std::string& slot, const std::string& attachment) {
  return skeleton_->setAttachment(slot, attachment);
}

engine::Skeleton* SpineObject::getSkeleton() { return skeleton_->skeleton(); }

// Both vectors are overwritten, whatever they held. The pose bounds are in the skeleton's own
// frame, so its position is added: an xMin of -20 with the skeleton at x 5 gives a left edge of
// -15.
void SpineObject::getBounds(std::vector<double>& leftTop, std::vector<double>& size) const {
  engine::Bounds b = skeleton_->poseBounds();
  // An empty pose is turned into a zero-sized box, so the caller gets the skeleton's position and
  // a size of 0 by 0.
  if (b.empty()) b = {0, 0, 0, 0};
  leftTop = {b.xMin + skeleton_->x, b.yMin + skeleton_->y};
  size = {b.width(), b.height()};
}

void SpineObject::pause() { skeleton_->pause(); }
void SpineObject::resume() { skeleton_->resume(); }
bool SpineObject::isPaused() const { return skeleton_->isPaused(); }

void SpineObject::onNotice(const engine::AnimationNotice& n) {
  // Read when the notice arrives, so the reported name can differ from the animation that caused
  // it. The notice's own name is used only when the track has no current animation.
  std::string current = skeleton_->currentAnimation(n.track);
  nlohmann::json params = {{"phase", n.kind == engine::AnimationNotice::Kind::Event
                                         ? "animationEvent"
                                         : engine::noticeKindName(n.kind)},
                           {"animationName", current.empty() ? n.animation : current},
                           {"trackIndex", n.track}};
  if (n.kind == engine::AnimationNotice::Kind::Complete) params["loopCount"] = n.loopCount;
  if (n.kind == engine::AnimationNotice::Kind::Event) {
    params["data"] = eventData(n.event);
    // The effect is started before the event is dispatched, so it comes ahead of whatever the
    // listeners do. An event without text still gets dispatched, but plays nothing.
    if (n.event.name == "playFX" && !n.event.stringValue.empty()) playEffect(n);
  }
  dispatchEvent("spine", std::move(params));
}

void SpineObject::playEffect(const engine::AnimationNotice& n) {
  // A negative track time is raised to 0 first, even if no sound can be played afterwards.
  if (engine::TrackEntry* entry = skeleton_->state().current(n.track); entry && entry->trackTime < 0) {
    entry->trackTime = 0;
  }
  if (!gEngine) return;
  // The event's text is the bare file name: "step" plays "resource/common/sound/step.mp3". A name
  // that does not resolve is skipped without a log entry.
  auto path = pathForFile(kEffectsFolder + n.event.stringValue + ".mp3");
  if (!path) return;
  engine::Audio& audio = gEngine->audio();
  engine::SoundHandle sound = audio.loadSound(*path);
  if (!sound) return;
  // The callback copies the handle, since the local one is gone by then, but refers to the
  // engine's audio, which must still exist when the sound completes.
  engine::PlayOptions options;
  // Each effect is loaded for its one play and freed when it ends.
  options.onComplete = [&audio, sound](const engine::AudioCompletion&) { audio.dispose(sound); };
  // If playing does not start, the sound is freed here instead of waiting for a completion.
  if (!audio.play(sound, std::move(options))) audio.dispose(sound);
}

SpineObjectPtr newSpineObject(const SpineParams& params) {
  engine::SkeletonObject::Options options;
  // A name that cannot be resolved becomes an empty path, so creation goes on and leads to an
  // empty character instead of null.
  options.skeletonFile = pathForFile(params.skeletonFile).value_or("");
  options.atlasFile = pathForFile(params.atlasFile).value_or("");
  options.imagesPath = pathPrefixFor(params.imagesPath);
  options.flipY = true;
  auto skeleton = engine::SkeletonObject::create(options);
  auto spine = std::make_shared<SpineObject>(skeleton);
  spine->x = params.x;
  spine->y = params.y;
  // Posing at once gives the bones their places without waiting for a frame update.
  skeleton->setToSetupPose();
  skeleton->updateWorldTransform();
  if (!params.skin.empty()) spine->setSkin(params.skin);
  // Without an engine the character is still built and returned, but it is not attached to a
  // runtime.
  if (gEngine) skeleton->attach(gEngine->runtime());
  // Inserted last, so the parent receives a character that is already placed and has its skin.
  if (params.parent) params.parent->insert(spine);
  return spine;
}

}  // namespace zendra
