#pragma once
// The application-wide objects, reached by name from every module. Start-up
// creates them in its fixed order; each is defined in the module of its
// class. Tests create and reset them with tests/support/appenvironment.h.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Engine;
}  // namespace engine

namespace zendra {

class Config;
class Localize;
class SoundManager;
class SoundHandlers;
class BackButton;
class BookManager;
class UsersManager;
class ProgressManager;
class AdsManager;

// The engine the app runs on; owned by main (or by a test's environment).
extern engine::Engine* gEngine;

extern std::unique_ptr<Config> gConfig;
extern std::unique_ptr<Localize> _;
extern std::unique_ptr<SoundManager> gSoundManager;
extern std::unique_ptr<SoundHandlers> gSoundHandlers;
extern std::unique_ptr<UsersManager> gUsersManager;
extern std::unique_ptr<ProgressManager> gProgressManager;
extern std::unique_ptr<BackButton> gBackButton;
extern std::unique_ptr<BookManager> gBookManager;
extern std::unique_ptr<AdsManager> gAdsManager;

// Width of the black bar on each side of a screen wider than 1332 units.
extern double gWideScreenCorrection;
extern std::string gAppBundleId;
extern std::string gAppName;
// One mark per screen whose instruction voice plays only once.
extern std::set<std::string> gSoundInstructions;

// One book of a theme's world map: its label (the name of its icon and the
// book id under which the progress store keeps its games) and its games.
struct ThemeBook {
  std::string label;
  std::vector<std::string> gamenames;
};
// The books of each theme's world map ("scenes.submenu"), by theme key.
extern std::map<std::string, std::vector<ThemeBook>> gBooks;
// "justfinished" asks the world map for the finishing animation.
extern std::string gMenuState;

}  // namespace zendra
