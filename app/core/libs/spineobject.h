#pragma once
// The app's skeletal character: a display group (type "spineobject") around
// the engine's skeleton, advanced every frame, that reports what its
// animations do as "spine" events on itself:
//   phase "start" | "end" | "complete" (with loopCount) | "animationEvent"
//   (with data: name, intValue, floatValue, stringValue), each with
//   animationName (the track's current animation at that moment) and
//   trackIndex.
// An animation event named "playFX" also plays the effect
// "resource/common/sound/" + its text + ".mp3" once on a free channel.
//
// Files that cannot be read leave the character empty (logged by the
// skeleton runtime): it shows nothing and its animation calls do nothing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/skeleton/skeletonobject.h"

namespace zendra {

struct SpineParams {
  std::string atlasFile;     // resource folder
  std::string skeletonFile;  // resource folder
  std::string imagesPath;    // prefix of the atlas page images
  double x = 0, y = 0;
  std::string skin;          // empty: none
  engine::Group* parent = nullptr;
};

class SpineObject : public engine::Group {
 public:
  explicit SpineObject(std::shared_ptr<engine::SkeletonObject> skeleton);

  std::string typeName() const override { return "spineobject"; }

  // An empty name does nothing; a name the skeleton lacks is logged and
  // leaves the track as it was.
  void setAnimation(int track, const std::string& name, bool loop);
  void addAnimation(int track, const std::string& name, bool loop, double delaySeconds);
  void setMix(const std::string& from, const std::string& to, double seconds);
  std::string getCurrentAnimation(int track = 0) const;
  // Seconds, or nothing for an animation the skeleton lacks.
  std::optional<double> getAnimationDuration(const std::string& name) const;
  // Back to the setup pose, then the skin.
  void setSkin(const std::string& name);
  void setToSetupPose();
  void updateWorldTransform();
  engine::Bone* findBone(const std::string& name);
  // The attachment a slot shows ("" for none or an unknown slot).
  std::string getAttachment(const std::string& slot) const;
  bool setAttachment(const std::string& slot, const std::string& attachment);
  // The posed skeleton (null when empty), whose slots the colouring games
  // tint.
  engine::Skeleton* getSkeleton();
  // Fills leftTop with the left and top edges and size with the width and
  // height of the attachments in the current pose (the group's frame).
  void getBounds(std::vector<double>& leftTop, std::vector<double>& size) const;
  void pause();
  void resume();
  bool isPaused() const;

  engine::SkeletonObject& skeletonObject() { return *skeleton_; }
  const engine::SkeletonObject& skeletonObject() const { return *skeleton_; }

 private:
  void onNotice(const engine::AnimationNotice& notice);
  void playEffect(const engine::AnimationNotice& notice);

  std::shared_ptr<engine::SkeletonObject> skeleton_;
};

using SpineObjectPtr = std::shared_ptr<SpineObject>;

// Reads the files from the resource folder, places the group at x, y, sets
// the setup pose, applies the skin and starts the per-frame update; the
// group goes into parent when one is given. Never null.
SpineObjectPtr newSpineObject(const SpineParams& params);

}  // namespace zendra
