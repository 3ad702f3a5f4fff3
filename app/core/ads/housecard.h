#pragma once
// The house ad of the local network stand-ins: a full-screen card above
// every scene and overlay, which keeps every touch from the screen beneath
// and closes with its close button in the top right corner.
#include <functional>
#include <string>

namespace zendra {

inline const std::string kHouseCardName = "adsHouseCard";
inline const std::string kHouseCardCloseName = "adsHouseCardClose";

// Puts the card on the stage's top layer; closed runs once, when the child
// taps the close button. Without an engine it closes at once.
void presentHouseCard(const std::string& provider, const std::string& type, std::function<void()> closed);

}  // namespace zendra
