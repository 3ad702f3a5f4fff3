#include "app/runner/stopsignal.h"

#include <csignal>

namespace zendra::stopsignal {
namespace {

// The one thing a signal handler may safely touch.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void noteStop(int signal) { gStopSignal = signal; }

}  // namespace

void catchStopSignals() {
  std::signal(SIGTERM, noteStop);
  std::signal(SIGINT, noteStop);
}

int requested() { return gStopSignal; }

void reset() { gStopSignal = 0; }

}  // namespace zendra::stopsignal
