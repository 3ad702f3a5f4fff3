#pragma once
// SIGTERM and SIGINT during a headless run: the handler only notes the
// request, and the run stops at its next step, shuts the app down as at
// its end and exits, so no stored file is left half-written.
namespace zendra::stopsignal {

// Installs the handlers (after the engine has opened, so that they replace
// the windowing library's, which a headless run never reads).
void catchStopSignals();
// The signal that asked to stop; 0 while none has.
int requested();
// Forgets a request (tests).
void reset();

}  // namespace zendra::stopsignal
