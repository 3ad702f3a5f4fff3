/*
 * Defines the plain shared globals, which start null, zero or empty until other code fills them.
 */
#include "app/core/globals.h"

namespace zendra {

engine::Engine* gEngine = nullptr;
double gWideScreenCorrection = 0;
std::string gAppBundleId;
std::string gAppName;
std::set<std::string> gSoundInstructions;
std::map<std::string, std::vector<ThemeBook>> gBooks;
std::string gMenuState;

}  // namespace zendra
