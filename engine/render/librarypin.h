#pragma once
// Keeps every shared library loaded so far in memory until the process ends.
//
// The GL driver unloads itself when its last window closes. A leak checker
// that runs at exit then cannot name the system library an allocation came
// from, so suppressions by library name miss. Pinning the drivers once a
// renderer is open keeps the names; a driver is loaded only once a run
// either way.
namespace engine {

void pinLoadedLibraries();

}  // namespace engine
