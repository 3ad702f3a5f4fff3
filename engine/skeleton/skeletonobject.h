#pragma once
// A skeleton on the display: it owns a posed skeleton and its animation
// state, advances them each frame (or when its owner calls update) and
// draws its region and mesh attachments with slot colours and blending.
// The file's y-up frame is flipped to the display's y-down by default.
//
// When the files cannot be used the object is empty: it draws nothing and
// every animation call does nothing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/display/displayobject.h"
#include "engine/skeleton/animationstate.h"
#include "engine/skeleton/skeleton.h"

namespace engine {

class SkeletonObject : public DisplayObject {
 public:
  struct Options {
    std::string skeletonFile;
    std::string atlasFile;
    std::string imagesPath;  // prefix of the atlas page names
    std::string skin;        // empty: the default skin
    bool flipY = true;
  };

  static std::shared_ptr<SkeletonObject> create(const Options& options);
  // A null `data` makes an empty object.
  explicit SkeletonObject(std::shared_ptr<const SkeletonData> data, std::string imagesPath = "", bool flipY = true);

  std::string typeName() const override { return "skeleton"; }
  bool empty() const { return !skeleton_; }

  // Null when empty.
  Skeleton* skeleton() { return skeleton_.get(); }
  AnimationState& state() { return state_; }
  Signal<AnimationNotice>& notices() { return state_.notices(); }

  TrackEntry* setAnimation(int track, const std::string& name, bool loop);
  TrackEntry* addAnimation(int track, const std::string& name, bool loop, double delaySeconds);
  void setMix(const std::string& from, const std::string& to, double seconds);
  void setDefaultMix(double seconds);
  std::string currentAnimation(int track = 0) const;
  std::optional<double> animationDuration(const std::string& name) const;

  bool setSkin(const std::string& name);
  void setToSetupPose();
  void updateWorldTransform();
  Bone* findBone(const std::string& name);
  Slot* findSlot(const std::string& name);
  std::string getAttachment(const std::string& slot) const;
  bool setAttachment(const std::string& slot, const std::string& attachment);
  std::optional<Color> slotColor(const std::string& slot) const;
  bool setSlotColor(const std::string& slot, const Color& color);

  // Box of the attachments in the current pose, in the object's frame.
  Bounds poseBounds() const;
  Bounds selfBounds() const override { return poseBounds(); }

  // Advances the animations by dt seconds and poses the skeleton; nothing
  // while paused.
  void update(double dtSeconds);
  // Updates on the runtime's skeleton step, by the time between frames,
  // until the object is removed. The first frame after attaching or
  // resuming advances by 0, so paused time never shows as a jump.
  void attach(Runtime& runtime);
  void pause();
  void resume();
  bool isPaused() const { return paused_; }

 protected:
  void drawSelf(RenderContext& ctx, const Matrix& m, double alpha) override;

 private:
  void onFrame(double timeMs);
  void flush(RenderContext& ctx);

  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
  AnimationState state_;
  std::vector<std::string> pagePaths_;
  bool paused_ = false;
  bool attached_ = false;
  std::optional<double> lastFrameMs_;

  // Drawing scratch, kept to reuse its memory.
  std::vector<Point> points_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  const Texture* batchTexture_ = nullptr;
  BlendMode batchBlend_ = BlendMode::Normal;
};

}  // namespace engine
