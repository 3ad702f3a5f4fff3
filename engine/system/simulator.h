#pragma once
// Whether the app runs in the platform's desktop simulator. The desktop
// build is the simulator: a window (or a headless run) stands in for the
// device, and development aids that only make sense there check this.
namespace engine {

constexpr bool isSimulator() { return true; }

}  // namespace engine
