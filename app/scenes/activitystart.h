#pragma once
// How the shell starts a game of the bundled book: the book file is read
// again, then an interstitial is asked for at "startgame" and its
// completion opens the game's scene. Without an ads manager nothing starts.
#include <string>

namespace zendra {

inline const std::string kStartGamePlacement = "startgame";

// Reads the bundled book into gBookManager; false, logged, when it fails.
bool loadBundledBook();

// Asks for the interstitial and opens the book scene when it completes;
// logged and nothing else without gAdsManager.
void startBookGame(const std::string& gameId, const std::string& tag);

}  // namespace zendra
