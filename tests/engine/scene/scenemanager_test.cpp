/*
 * Drives a SceneManager through scene changes, overlays, effects and removals, and checks the
 * exact order in which scenes hear of them. The scenes made by the fixture write each event they
 * receive into one shared log, and a test reads and empties that log with take(). Tests step
 * through an effect with runtime.advance(), so a log read between two steps shows what had
 * happened by then. The expected strings are compared whole, which makes a missing, extra or
 * misplaced event fail the test.
 */
#include "engine/scene/scenemanager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/input/inputsystem.h"
#include "support/testbox.h"

namespace engine {
namespace {

using testing::Journal;
using testing::TestBox;

// Writes "scene:phase" lines, with the parent of overlays and a param "n"
// when given, and covers its view with a box named "<scene>.box".
class RecordingScene : public Scene {
 public:
  RecordingScene(std::vector<std::string>& log, std::function<void(RecordingScene&, const SceneEvent&)> hook)
      : log_(log), hook_(std::move(hook)) {}

  // The box is made before note() runs, so a hook called for the create event can already use it.
  void create(const SceneEvent& e) override {
    box = make<TestBox>(&view(), 1332, 960);
    box->anchorX = box->anchorY = 0;
    box->name = name() + ".box";
    note(e);
  }
  void show(const SceneEvent& e) override { note(e); }
  void hide(const SceneEvent& e) override { note(e); }
  void destroy(const SceneEvent& e) override { note(e); }

  // Empty until the create event has arrived.
  std::shared_ptr<TestBox> box;

 private:
  // An event without a phase, such as create, gives "a:create"; a show of overlay "o" over "a"
  // with n = 5 gives "o:show will(over a)[5]".
  void note(const SceneEvent& e) {
    std::string line = name() + ":" + e.name + (e.phase.empty() ? "" : " " + e.phase);
    if (e.parent) line += "(over " + e.parent->name() + ")";
    if (e.params.contains("n")) line += "[" + e.params["n"].dump() + "]";
    // Logged before the hook runs, so the event is on record even when the hook throws, and stands
    // ahead of whatever the hook sets off.
    log_.push_back(line);
    if (hook_) hook_(*this, e);
  }
  std::vector<std::string>& log_;
  std::function<void(RecordingScene&, const SceneEvent&)> hook_;
};

class SceneTest : public ::testing::Test {
 protected:
  // The input system and the manager are built from the runtime and the stage, so those two must
  // stay declared before them.
  Runtime runtime;
  StagePtr stage = makeStage();
  InputSystem input{runtime, *stage};
  SceneManager scenes{runtime, *stage};
  std::vector<std::string> log;
  // Counts factory calls, which tells a scene that was shown again from one that was made again.
  int made = 0;

  // Registers a factory only; no scene exists until the manager calls it. The hook is captured by
  // value because that call comes after add() has returned.
  void add(const std::string& name, std::function<void(RecordingScene&, const SceneEvent&)> hook = nullptr) {
    scenes.registerScene(name, [this, hook] {
      ++made;
      return std::make_unique<RecordingScene>(log, hook);
    });
  }
  void addAll() {
    for (const char* n : {"a", "b", "c", "o"}) add(n);
  }
  // Joins the lines and clears the log, so each check sees only what came since the last take(). A
  // call whose result is dropped throws away the events of the set-up.
  std::string take() {
    std::string out;
    for (const auto& l : log) out += (out.empty() ? "" : ", ") + l;
    log.clear();
    return out;
  }
  // Null when the manager holds no scene of that name, as after a removal.
  RecordingScene* scene(const std::string& name) { return dynamic_cast<RecordingScene*>(scenes.getScene(name)); }
  // Does not check for null: the named scene must have been created and not yet destroyed.
  Group& view(const std::string& name) { return scenes.getScene(name)->view(); }
};

// Without an effect the whole change is over when gotoScene returns, so no time has to pass. The
// params reach the scene going out as well as the one coming in.
TEST_F(SceneTest, GotoSceneRunsThePhasesOfBothScenesInOrder) {
  addAll();
  scenes.gotoScene("a");
  EXPECT_EQ(take(), "a:create, a:show will, a:show did");
  scenes.gotoScene("b", "", 0, {{"n", 1}});
  EXPECT_EQ(take(), "b:create[1], b:show will[1], a:hide will[1], b:show did[1], a:hide did[1]");
  EXPECT_TRUE(view("b").isVisible);
  EXPECT_FALSE(view("a").isVisible);

  // A hidden scene is kept: its next visit shows it without creating it.
  scenes.gotoScene("a");
  EXPECT_EQ(take(), "a:show will, b:hide will, a:show did, b:hide did");
  // Three visits but two factory calls, since the second visit to "a" used the kept scene.
  EXPECT_EQ(made, 2);
}

TEST_F(SceneTest, AnEffectRunsBetweenTheWillAndTheDidPhases) {
  addAll();
  scenes.gotoScene("a");
  take();
  // The two halves of the 400 ms follow each other: "a" fades out in the first 200 and "b" fades
  // in during the last 200. So 100 ms is the middle of the first half and 300 ms the middle of the
  // second.
  scenes.gotoScene("b", "fade", 400);
  EXPECT_EQ(take(), "b:create, b:show will, a:hide will");
  EXPECT_TRUE(scenes.isChanging());
  runtime.advance(100);  // the old one fades out first
  // The bounds are wide so that the check does not hang on the exact curve of the fade.
  EXPECT_GT(view("a").alpha, 0.2);
  EXPECT_LT(view("a").alpha, 0.8);
  EXPECT_DOUBLE_EQ(view("b").alpha, 0);
  runtime.advance(200);  // then the new one fades in
  EXPECT_DOUBLE_EQ(view("a").alpha, 0);
  EXPECT_GT(view("b").alpha, 0.2);
  EXPECT_EQ(take(), "");
  runtime.advance(100);
  EXPECT_EQ(take(), "b:show did, a:hide did");
  EXPECT_FALSE(scenes.isChanging());
  EXPECT_DOUBLE_EQ(view("b").alpha, 1);
  EXPECT_FALSE(view("a").isVisible);
  EXPECT_DOUBLE_EQ(view("a").alpha, 1) << "a hidden view rests for its next visit";
}

TEST_F(SceneTest, EveryEffectMovesBothViewsAndEndsAtRest) {
  struct Case {
    const char* effect;
    double at;  // fraction of the time where the check is made
    std::function<bool(const Group& out, const Group& in)> midway;
  };
  const double w = stage->contentArea().actualWidth();
  // Strict at both ends: a view that has not moved yet, or has already arrived, does not count as
  // midway.
  auto inside = [](double v, double lo, double hi) { return v > lo && v < hi; };
  // Effects that run one view after the other are checked at a quarter or three quarters of the
  // time, inside one of the halves; at one half they would be between the two. Those that move
  // both views together, or only the new one, are checked at one half.
  const Case cases[] = {
      {"fade", 0.25, [&](auto& o, auto& i) { return inside(o.alpha, 0, 1) && i.alpha == 0; }},
      {"crossFade", 0.5, [&](auto& o, auto& i) { return inside(o.alpha, 0, 1) && inside(i.alpha, 0, 1); }},
      {"zoomOutIn", 0.25, [&](auto& o, auto& i) { return inside(o.xScale, 0, 1) && i.xScale == 0 && o.alpha == 1; }},
      {"zoomOutInFade", 0.75, [&](auto& o, auto& i) { return o.xScale == 0 && inside(i.alpha, 0, 1); }},
      {"slideLeft", 0.5, [&](auto& o, auto& i) { return inside(o.x, -w, 0) && inside(i.x, 0, w); }},
      {"slideRight", 0.5, [&](auto& o, auto& i) { return inside(o.x, 0, w) && inside(i.x, -w, 0); }},
      {"slideUp", 0.5, [&](auto& o, auto& i) { return inside(o.y, -2000, 0) && inside(i.y, 0, 2000); }},
      {"slideDown", 0.5, [&](auto& o, auto& i) { return inside(o.y, 0, 2000) && inside(i.y, -2000, 0); }},
      {"fromRight", 0.5, [&](auto& o, auto& i) { return o.x == 0 && inside(i.x, 0, w); }},
      {"fromLeft", 0.5, [&](auto& o, auto& i) { return o.x == 0 && inside(i.x, -w, 0); }},
      {"fromTop", 0.5, [&](auto& o, auto& i) { return o.y == 0 && inside(i.y, -2000, 0); }},
      {"fromBottom", 0.5, [&](auto& o, auto& i) { return o.y == 0 && inside(i.y, 0, 2000); }},
  };
  addAll();
  const double time = 600;
  for (const auto& c : cases) {
    // From the second case on, this goes back from "b" at once, so each effect starts with "a" on
    // screen and at rest.
    scenes.gotoScene("a");
    take();
    scenes.gotoScene("b", c.effect, time);
    take();
    runtime.advance(time * c.at);
    EXPECT_TRUE(c.midway(view("a"), view("b"))) << c.effect << ": a at " << view("a").x << "," << view("a").y
                                                << " scale " << view("a").xScale << " alpha " << view("a").alpha
                                                << "; b at " << view("b").x << "," << view("b").y << " scale "
                                                << view("b").xScale << " alpha " << view("b").alpha;
    // Runs exactly the rest of the time: for 0.25 of 600 ms, 150 ms have passed and 450 remain.
    runtime.advance(time * (1 - c.at));
    EXPECT_EQ(take(), "b:show did, a:hide did") << c.effect;
    const Group& b = view("b");
    EXPECT_TRUE(b.x == 0 && b.y == 0 && b.xScale == 1 && b.yScale == 1 && b.alpha == 1) << c.effect;
    EXPECT_FALSE(view("a").isVisible) << c.effect;
  }
}

TEST_F(SceneTest, ZoomingKeepsTheCentreOfTheContentInPlace) {
  addAll();
  scenes.gotoScene("a");
  scenes.gotoScene("b", "zoomOutIn", 400);
  runtime.advance(100);
  const ContentArea& area = stage->contentArea();
  // "a" is partly shrunk here. The middle of its view must still map to the middle of the content,
  // which scaling about the view's origin alone would not give; the effect has to shift the view
  // as well.
  Point centre = view("a").localToContent({area.width / 2, area.height / 2});
  EXPECT_NEAR(centre.x, area.width / 2, 1e-6);
  EXPECT_NEAR(centre.y, area.height / 2, 1e-6);
}

TEST_F(SceneTest, TheEffectTimeIs500MsWhenNotGiven) {
  addAll();
  scenes.gotoScene("a");
  scenes.gotoScene("b", "crossFade");
  take();
  // 466 ms is still short of the end, and the 34 ms that follow make up the full 500.
  runtime.advance(466);
  EXPECT_EQ(take(), "");
  runtime.advance(34);
  EXPECT_EQ(take(), "b:show did, a:hide did");
}

TEST_F(SceneTest, UnknownNamesAreLoggedAndChangeNothing) {
  addAll();
  scenes.gotoScene("a");
  take();
  LogCapture captured;
  scenes.gotoScene("nowhere", "fade", 300);
  scenes.showOverlay("nowhere", true);
  scenes.removeScene("nowhere");
  EXPECT_TRUE(captured.contains("[Scene Manager] - Error: gotoScene: no scene named \"nowhere\""));
  EXPECT_TRUE(captured.contains("[Scene Manager] - Error: showOverlay: no scene named \"nowhere\""));
  EXPECT_TRUE(captured.contains("[Scene Manager] - Error: removeScene: no scene named \"nowhere\""));
  // The refused calls sent no event to any scene, and the current scene stays as it was.
  EXPECT_EQ(take(), "");
  EXPECT_EQ(scenes.currentSceneName(), "a");
  EXPECT_FALSE(scenes.isChanging());

  // An unknown effect still changes the scene, at once.
  scenes.gotoScene("b", "spin", 300);
  EXPECT_TRUE(captured.contains("unknown effect \"spin\""));
  EXPECT_EQ(take(), "b:create, b:show will, a:hide will, b:show did, a:hide did");
}

TEST_F(SceneTest, GoingToTheCurrentSceneAgainReloadsIt) {
  addAll();
  scenes.gotoScene("a");
  // Fetched before the reload, because view("a") gives the new scene's view afterwards.
  auto oldView = scenes.getScene("a")->viewPtr();
  take();
  // The old and the new scene share one name in the log: create and show belong to the new one,
  // hide and destroy to the old. The fade and its 300 ms are not used here, as everything is
  // finished without advancing the time.
  scenes.gotoScene("a", "fade", 300, {{"n", 2}});
  EXPECT_EQ(take(), "a:create[2], a:show will[2], a:hide will[2], a:show did[2], a:hide did[2], a:destroy[2]");
  EXPECT_EQ(made, 2);
  EXPECT_TRUE(oldView->isRemoved());
  EXPECT_TRUE(view("a").isVisible);
  EXPECT_EQ(scenes.currentSceneName(), "a");
  EXPECT_FALSE(scenes.isChanging());
}

TEST_F(SceneTest, SceneNamesFollowTheChanges) {
  addAll();
  // Gives "current/previous/overlay" with an empty part where there is none, so "//" means no
  // scene at all.
  auto names = [&] {
    return scenes.getSceneName("current") + "/" + scenes.getSceneName("previous") + "/" +
           scenes.getSceneName("overlay");
  };
  EXPECT_EQ(names(), "//");
  scenes.gotoScene("a");
  EXPECT_EQ(names(), "a//");
  scenes.gotoScene("b", "slideLeft", 300);
  EXPECT_EQ(names(), "b/a/") << "the new scene is current from the start of the change";
  runtime.advance(300);
  scenes.showOverlay("o");
  EXPECT_EQ(names(), "b/a/o");
  scenes.hideOverlay();
  EXPECT_EQ(names(), "b/a/");
  // Back to the previous scene, by the name the manager itself holds.
  scenes.gotoScene(scenes.previousSceneName());
  EXPECT_EQ(names(), "a/b/");
  EXPECT_TRUE(view("a").isVisible);
  LogCapture captured;
  // A kind other than the three above gives an empty name and an error in the log.
  EXPECT_EQ(scenes.getSceneName("next"), "");
  EXPECT_TRUE(captured.contains("Error"));
}

TEST_F(SceneTest, AnOverlayComesOverTheSceneWithoutHidingItAndReachesItsParent) {
  addAll();
  scenes.gotoScene("a");
  take();
  // The create and will events come within the call, and the did event waits for the 300 ms. Scene
  // "a" gets no event at all, since it is not hidden.
  scenes.showOverlay("o", true, "fromBottom", 300, {{"n", 5}});
  EXPECT_EQ(take(), "o:create(over a)[5], o:show will(over a)[5]");
  runtime.advance(300);
  EXPECT_EQ(take(), "o:show did(over a)[5]");
  EXPECT_EQ(scenes.getScene("o")->overlayParent(), scenes.getScene("a"));
  EXPECT_TRUE(scenes.getScene("o")->isOverlay());
  EXPECT_TRUE(view("a").isVisible);

  // The hide events name the parent but lack the [5]: the params given to showOverlay are not
  // repeated when the overlay closes.
  scenes.hideOverlay("slideDown", 300);
  EXPECT_EQ(take(), "o:hide will(over a)");
  runtime.advance(300);
  EXPECT_EQ(take(), "o:hide did(over a), o:destroy(over a)");
  EXPECT_EQ(scenes.getScene("o"), nullptr) << "a hidden overlay is gone";
  EXPECT_EQ(scenes.currentSceneName(), "a");
  EXPECT_TRUE(view("a").isVisible);
}

TEST_F(SceneTest, OneOverlayAtATimeAndAChangeOfSceneClosesIt) {
  addAll();
  scenes.gotoScene("a");
  scenes.showOverlay("o");
  take();
  // The open overlay is hidden and destroyed completely before the next one is created.
  scenes.showOverlay("c");
  EXPECT_EQ(take(), "o:hide will(over a), o:hide did(over a), o:destroy(over a), c:create(over a), "
                    "c:show will(over a), c:show did(over a)");
  // The overlay closes first, so it still has "a" as its parent in its last events.
  scenes.gotoScene("b");
  EXPECT_EQ(take(), "c:hide will(over a), c:hide did(over a), c:destroy(over a), b:create, b:show will, "
                    "a:hide will, b:show did, a:hide did");
  EXPECT_EQ(scenes.overlaySceneName(), "");
  LogCapture captured;
  scenes.showOverlay("b");
  EXPECT_TRUE(captured.contains("is the current scene"));
  EXPECT_EQ(take(), "");
}

TEST_F(SceneTest, AModalOverlaySwallowsTouchesAndTapsMeantForTheSceneBeneath) {
  struct Case {
    bool modal;
    const char* reached;
  };
  // Each case makes two taps: x = 50 hits the overlay's small box, and x = 500 misses it but lies
  // over the box of "a". Under a modal overlay the second tap reaches nobody.
  const Case cases[] = {{true, "o.small:began o.small:ended o.small:tap1"},
                        {false, "o.small:began o.small:ended o.small:tap1 a.box:began a.box:ended a.box:tap1"}};
  addAll();
  scenes.gotoScene("a");
  Journal journal;
  journal.listen(*scene("a")->box);
  for (const auto& c : cases) {
    scenes.showOverlay("o", c.modal);
    scene("o")->box->removeSelf();  // the overlay covers only a small box
    auto small = make<TestBox>(&view("o"), 100, 100);
    small->name = "o.small";
    small->anchorX = small->anchorY = 0;
    journal.listen(*small);
    journal.lines.clear();
    for (double x : {50.0, 500.0}) {
      input.touchNow(TouchPhase::Began, x, 50);
      input.touchNow(TouchPhase::Ended, x, 50);
      runtime.advance(1000);
    }
    EXPECT_EQ(journal.joined(), c.reached) << "modal " << c.modal;
    scenes.hideOverlay();
  }
  journal.lines.clear();
  input.touchNow(TouchPhase::Began, 500, 50);
  EXPECT_EQ(journal.joined(), "a.box:began") << "the scene is reached again once the overlay is gone";
}

TEST_F(SceneTest, ScenesGetNoInputWhileAnEffectRuns) {
  addAll();
  scenes.gotoScene("a");
  Journal journal;
  journal.listen(*scene("a")->box);
  // Covers only the corner up to 100, 100. The touch at 500, 500 therefore has nothing but scenes
  // under it, while the one at 50, 50 has this box above them.
  auto above = make<TestBox>(&stage->topLayer(), 100, 100);
  above->name = "top";
  above->anchorX = above->anchorY = 0;
  journal.listen(*above);

  scenes.gotoScene("b", "crossFade", 300);
  journal.listen(*scene("b")->box);
  runtime.advance(100);
  input.touchNow(TouchPhase::Began, 500, 500);
  input.touchNow(TouchPhase::Began, 50, 50, 1);
  EXPECT_EQ(journal.joined(), "top:began") << "the top layer stays reachable";
  // Completes the 300 ms, after which the new scene gets touches.
  runtime.advance(200);
  journal.lines.clear();
  input.touchNow(TouchPhase::Began, 500, 500, 2);
  EXPECT_EQ(journal.joined(), "b.box:began");
}

TEST_F(SceneTest, ScenesLieBelowTheTopLayerAndBelowLooseObjectsAddedLater) {
  addAll();
  scenes.gotoScene("a");
  auto loose = make<TestBox>(stage.get(), 10, 10);
  // The scene layer, the loose object and the top layer at the least. Children with a higher index
  // lie above those with a lower one, so the top layer has to be the last child.
  ASSERT_GE(stage->numChildren(), 3u);
  EXPECT_EQ(stage->child(stage->numChildren() - 1), stage->topLayerPtr());
  EXPECT_LT(stage->indexOf(&scenes.layer()), stage->indexOf(loose.get()));
  scenes.showOverlay("o");
  scenes.gotoScene("b", "slideUp", 300);
  // Looked at while the slide is still running, so the order must hold during a change too.
  EXPECT_EQ(stage->child(stage->numChildren() - 1), stage->topLayerPtr());
}

TEST_F(SceneTest, RemoveSceneDestroysItSoThatItsNextVisitCreatesItAnew) {
  addAll();
  scenes.gotoScene("a");
  scenes.gotoScene("b");
  take();
  // The scene was already hidden when "b" came, so destroy is the only event left for it.
  scenes.removeScene("a");
  EXPECT_EQ(take(), "a:destroy");
  EXPECT_EQ(scenes.getScene("a"), nullptr);
  // Removal drops the scene but not its factory, so the name can still be visited.
  scenes.gotoScene("a");
  EXPECT_EQ(take(), "a:create, a:show will, b:hide will, a:show did, b:hide did");
  scenes.removeScene("b");
  scenes.removeScene("b");  // no longer there: nothing happens
  EXPECT_EQ(take(), "b:destroy");

  // The scene on screen is hidden first, its overlay closed before it.
  scenes.showOverlay("o");
  take();
  scenes.removeScene("a");
  EXPECT_EQ(take(), "o:hide will(over a), o:hide did(over a), o:destroy(over a), a:hide will, a:hide did, "
                    "a:destroy");
  // No other scene takes the place of the removed one; its name moves to the previous scene.
  EXPECT_EQ(scenes.currentSceneName(), "");
  EXPECT_EQ(scenes.previousSceneName(), "a");
}

TEST_F(SceneTest, RemovingASceneThatAnEffectMovesWaitsForTheEffectsEnd) {
  addAll();
  // Visited first so that "c" exists but is hidden, with no part in the slide from "a" to "b".
  scenes.gotoScene("c");
  scenes.gotoScene("a");
  scenes.gotoScene("b", "slideLeft", 300);
  take();
  scenes.removeScene("c");  // hidden, not in this change: at once
  EXPECT_EQ(take(), "c:destroy");
  scenes.removeScene("a");  // going out
  EXPECT_EQ(take(), "");
  runtime.advance(300);
  EXPECT_EQ(take(), "b:show did, a:hide did, a:destroy");

  // The scene coming in is current by then: it is hidden and destroyed.
  scenes.gotoScene("c", "fade", 300);
  take();
  scenes.removeScene("c");
  runtime.advance(300);
  // The scene hears the end of its show before its hide begins, so each will event still gets its
  // did event.
  EXPECT_EQ(take(), "c:show did, b:hide did, c:hide will, c:hide did, c:destroy");
  EXPECT_EQ(scenes.currentSceneName(), "");
}

TEST_F(SceneTest, RemoveHiddenDestroysEverySceneNotOnScreen) {
  addAll();
  // Leaves "c" on screen with "a" and "b" hidden behind it.
  for (const char* n : {"a", "b", "c"}) scenes.gotoScene(n);
  scenes.showOverlay("o");
  take();
  scenes.removeHidden();
  EXPECT_EQ(take(), "a:destroy, b:destroy");
  EXPECT_NE(scenes.getScene("c"), nullptr);
  EXPECT_NE(scenes.getScene("o"), nullptr);
}

TEST_F(SceneTest, RemoveHiddenWhileShowingKeepsTheSceneThatIsGoingOut) {
  add("a");
  add("b");
  // Calls back into the manager in the middle of a change: "b" is about to go out but has not had
  // its first hide event yet. Only "a", hidden earlier, may be destroyed at this point.
  add("loading", [this](RecordingScene&, const SceneEvent& e) {
    if (e.name == "show" && e.phase == "will") scenes.removeHidden();
  });
  scenes.gotoScene("a");
  scenes.gotoScene("b");
  take();
  scenes.gotoScene("loading", "fade", 200);
  EXPECT_EQ(take(), "loading:create, loading:show will, a:destroy, b:hide will");
  runtime.advance(200);
  EXPECT_EQ(take(), "loading:show did, b:hide did");
  // With the effect over, "b" is a hidden scene like any other and goes at once.
  scenes.removeHidden();
  EXPECT_EQ(take(), "b:destroy");
}

TEST_F(SceneTest, ChangesAskedForDuringAnEffectRunInOrderAfterIt) {
  addAll();
  scenes.gotoScene("a");
  scenes.gotoScene("b", "crossFade", 300);
  take();
  runtime.advance(100);
  // Both requests come 100 ms into a change of 300 and send no event yet.
  scenes.gotoScene("c", "slideLeft", 300);
  scenes.showOverlay("o");
  EXPECT_EQ(take(), "");
  runtime.advance(200);
  // The step that ends the first effect also starts the queued slide. The overlay goes on waiting,
  // and opens over "c" only when that slide has ended.
  EXPECT_EQ(take(), "b:show did, a:hide did, c:create, c:show will, b:hide will");
  runtime.advance(300);
  EXPECT_EQ(take(), "c:show did, b:hide did, o:create(over c), o:show will(over c), o:show did(over c)");
}

TEST_F(SceneTest, AChangeAskedForByAHandlerWaitsForTheChangeUnderWay) {
  // This gotoScene is called from within another one. It starts after "a" has had its show did,
  // and is finished before the outer call returns.
  add("a", [this](RecordingScene&, const SceneEvent& e) {
    if (e.name == "show" && e.phase == "will") scenes.gotoScene("b");
  });
  add("b");
  scenes.gotoScene("a");
  EXPECT_EQ(take(), "a:create, a:show will, a:show did, b:create, b:show will, a:hide will, b:show did, a:hide did");
}

TEST_F(SceneTest, AThrowingHandlerIsLoggedAndTheChangeGoesOn) {
  add("a", [](RecordingScene&, const SceneEvent& e) {
    if (e.name == "create") throw std::runtime_error("broken scene");
  });
  add("b");
  LogCapture captured;
  scenes.gotoScene("a");
  EXPECT_TRUE(captured.contains("broken scene"));
  // The scene whose create handler threw is still shown, with both phases.
  EXPECT_EQ(take(), "a:create, a:show will, a:show did");
  scenes.gotoScene("b", "fade", 100);
  runtime.advance(100);
  EXPECT_EQ(scenes.currentSceneName(), "b");
  EXPECT_FALSE(scenes.isChanging());
}

TEST_F(SceneTest, AFactoryThatMakesNothingIsLogged) {
  scenes.registerScene("empty", [] { return std::unique_ptr<Scene>(); });
  LogCapture captured;
  // The change is given up before it begins: the 300 ms effect does not start and no scene becomes
  // current.
  scenes.gotoScene("empty", "fade", 300);
  EXPECT_TRUE(captured.contains("[Scene Manager] - Error: the factory of \"empty\" made no scene"));
  EXPECT_EQ(scenes.currentSceneName(), "");
  EXPECT_FALSE(scenes.isChanging());
}

TEST_F(SceneTest, CancellingTheAppsTransitionsLeavesSceneEffectsRunning) {
  addAll();
  // Runs on the same runtime as the manager's own transitions, yet is a separate set, so
  // cancelling here, whether for everything or for one view, must not touch the slide.
  Transitions appTransitions(runtime);
  scenes.gotoScene("a");
  take();
  scenes.gotoScene("b", "slideLeft", 300);
  take();
  runtime.advance(100);
  // The view slides in from the right, so its x falls towards 0; a smaller value 100 ms later
  // shows that it kept moving.
  const double x = view("b").x;
  appTransitions.cancelAll();
  appTransitions.cancel(&view("b"));
  runtime.advance(100);
  EXPECT_LT(view("b").x, x) << "the slide goes on";
  EXPECT_GT(scenes.transitions().count(), 0u);
  runtime.advance(100);
  EXPECT_EQ(take(), "b:show did, a:hide did");
  EXPECT_DOUBLE_EQ(view("b").x, 0);
}

TEST_F(SceneTest, RecyclingOnChangeDestroysTheSceneThatWentOut) {
  addAll();
  // Now a scene is destroyed right after its hide did, where it would otherwise be kept for its
  // next visit.
  scenes.setRecycleOnSceneChange(true);
  scenes.gotoScene("a");
  take();
  scenes.gotoScene("b");
  EXPECT_EQ(take(), "b:create, b:show will, a:hide will, b:show did, a:hide did, a:destroy");
}

}  // namespace
}  // namespace engine
