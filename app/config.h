#pragma once
// "config": the build configuration. It fixes what the platform reads
// before the app starts: the content area for the screen, the frame rate
// and the app's metadata, and it holds the build settings (identifiers,
// addresses, store links) that start-up hands to the app-wide objects.
//
// Ad network accounts are not build settings here: they are read at run
// time from a file that is never committed (see core/ads/adsconfiguration.h).
#include <string>
#include <vector>

namespace zendra {

// The content area in design units. The app runs in landscape, so the long
// side of the screen is the content width.
struct ContentSize {
  double width = 0;
  double height = 0;
};

// With r = long side / short side in pixels: r > 1.7 gives a short side of
// 750 and a long side of ceil(750 r); r < 1.7 gives ceil(1280 / r) by 1280;
// r = 1.7 exactly gives 753 by 1275. The ratio is compared exactly, in whole
// numbers, so 1700 x 1000 is 1.7 and not a hair either side. Sizes of 0 or
// less give the 4:3 area 1280 x 960.
ContentSize contentAreaFor(int screenWidthPixels, int screenHeightPixels);

struct BuildSettings {
  // The app's metadata for the platform; nothing in the app reads it.
  std::string title = "Mibbet Zendra";
  std::string version = "81";
  std::string mode = "release";
  double frameRate = 30;

  std::string bundleId = "com.zorvane.zendra";
  std::string appName = "Mibbet - Zendra";
  // The content server; the maker's files lie below "zorvane/".
  std::string contentServer = "https://content.zorvane.example/";
  std::string marketingURL = "https://content.zorvane.example/zorvane/marketing/";
  std::string webSite = "https://www.zorvane.example";
  // Store pages per platform, for share texts.
  std::string appleAppLink = "https://apps.apple.example/app/id0000000000";
  std::string appleDeveloperLink = "https://apps.apple.example/developer/zorvane";
  double iosAppId = 0;
  std::string androidAppLink = "https://play.google.example/store/apps/details?id=com.zorvane.zendra";
  std::string androidDeveloperLink = "https://play.google.example/store/apps/dev?id=zorvane";
  std::string amazonAppLink = "https://www.amazon.example/gp/mas/dl/android?p=com.zorvane.zendra";
  std::string amazonDeveloperLink = "https://www.amazon.example/gp/mas/dl/android?s=zorvane";
  // Developer devices (32 lower-case hexadecimal digits each); only the
  // first one starts straight in the main menu. None in a shipped build.
  std::vector<std::string> developerDeviceIds;
};

// The settings of this build.
const BuildSettings& buildSettings();

}  // namespace zendra
