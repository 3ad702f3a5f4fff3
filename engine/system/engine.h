#pragma once
// The engine assembled: one runtime with its stage, timers, transitions,
// input and scenes, and the window or headless surface they draw on. The app
// creates one Engine and reaches every service through it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/timers.h"
#include "engine/audio/audio.h"
#include "engine/anim/transitions.h"
#include "engine/core/runtime.h"
#include "engine/display/fonts.h"
#include "engine/display/mask.h"
#include "engine/display/stage.h"
#include "engine/input/inputsystem.h"
#include "engine/io/folders.h"
#include "engine/native/textinput.h"
#include "engine/physics/physicsworld.h"
#include "engine/render/renderer.h"
#include "engine/scene/scenemanager.h"

namespace engine {

struct EngineSettings {
  bool headless = true;       // virtual clock, no window, no sound device
  int screenWidth = 1332;     // pixels of the window or the simulated screen
  int screenHeight = 960;
  double contentWidth = 1332;  // design units
  double contentHeight = 960;
  std::string title = "zendra";
  std::uint64_t seed = 1;
  // Empty folders take their defaults (see engine/io/folders.h).
  std::string resourceFolder;
  std::string documentsFolder;
  std::string temporaryFolder;
  // Whether to draw at all; unit tests of the app run without a renderer.
  bool render = true;
};

class Window;

class Engine {
 public:
  explicit Engine(const EngineSettings& settings);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineSettings& settings() const { return settings_; }
  Runtime& runtime() { return *runtime_; }
  Stage& stage() { return *stage_; }
  Timers& timers() { return *timers_; }
  // The app's transitions; the scene manager keeps its own.
  Transitions& transitions() { return *transitions_; }
  InputSystem& input() { return *input_; }
  // Keyboard text for the focused text field.
  TextInputRouter& textInput() { return *textInput_; }
  const std::shared_ptr<TextInputRouter>& textInputPtr() { return textInput_; }
  SceneManager& scenes() { return *scenes_; }
  const std::shared_ptr<FontRegistry>& fonts() { return fonts_; }
  Folders& folders() { return folders_; }
  // Mask images of the run, read once each.
  MaskCache& masks() { return masks_; }
  // Sound: the device in a window (the virtual backend when none opens),
  // the virtual backend headless.
  Audio& audio() { return *audio_; }
  // The one physics world; games start and stop it.
  PhysicsWorld& physics() { return *physics_; }
  // Null until open(), and when drawing is off.
  Renderer* renderer();

  // Opens the window or the headless surface; false (logged) when neither
  // OpenGL nor the software renderer can be had. Without drawing it does
  // nothing and succeeds.
  bool open();
  // Draws the stage as it is now and writes it to a PNG file.
  bool screenshot(const std::string& pngPath);

  // Window: runs frames on the real clock until quit is asked for or the
  // window is closed; returns the exit code.
  int run();
  void requestQuit(int code = 0);
  bool quitRequested() const { return quitRequested_; }

 private:
  EngineSettings settings_;
  Folders folders_;
  MaskCache masks_;
  std::unique_ptr<Runtime> runtime_;
  StagePtr stage_;
  std::unique_ptr<Timers> timers_;
  std::unique_ptr<Transitions> transitions_;
  std::unique_ptr<InputSystem> input_;
  std::shared_ptr<TextInputRouter> textInput_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Audio> audio_;
  std::shared_ptr<FontRegistry> fonts_;
  std::unique_ptr<Window> window_;
  bool quitRequested_ = false;
  int exitCode_ = 0;
};

}  // namespace engine
