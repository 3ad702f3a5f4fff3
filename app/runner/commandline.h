#pragma once
// The command line of zendra (desktop build only: the app itself has none).
#include <cstdint>
#include <optional>
#include <string>

namespace zendra {

struct CommandLine {
  bool headless = false;
  std::string script;        // a script of timed input and checkpoints
  std::string outDir = ".";  // where the script's files go
  int screenWidth = 1332;
  int screenHeight = 960;
  std::uint64_t seed = 1;
  std::string resources;  // the app's resource folder; empty: the bundled assets
  std::string documents;  // where the app keeps its files; empty: the user's data folder
  std::string scene;      // a scene of the bundled book to open first; empty: the splashes
  bool log = false;       // keep the app's own log printing in any build
  std::string contentServer;  // the content server's address; empty: the build's own
  // The development remote link: "tcp" or "udp", with ":PORT" or not; empty:
  // not started. It listens on remoteBind (loopback unless given).
  std::string remote;
  std::string remoteBind = "127.0.0.1";
};

// The remote link's switch: "tcp" or "udp", optionally ":PORT" (1 to
// 65535; default defaultPort). False for anything else.
struct RemoteSwitch {
  std::string protocol;
  std::uint16_t port = 0;
};
bool parseRemoteSwitch(const std::string& text, std::uint16_t defaultPort, RemoteSwitch& out);

struct CommandLineResult {
  std::optional<CommandLine> options;  // none: exit with exitCode
  int exitCode = 0;
};

CommandLineResult parseCommandLine(int argc, char** argv);

// "1920x1080" -> 1920, 1080; false for anything else.
bool parseScreenSize(const std::string& text, int& width, int& height);

}  // namespace zendra
