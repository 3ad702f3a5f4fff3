/*
 * Turns the argument list into checked options or an exit code. CLI11 fills the fields first; then
 * the screen size and the remote link's switch, which arrive as plain text, go through their own
 * parsers, and last an unset resource folder gets its default. Both parsers write their outputs
 * only once the whole text has passed, so a refused text leaves the caller's values as they were.
 */
#include "app/runner/commandline.h"

#include <CLI/CLI.hpp>

namespace zendra {

bool parseScreenSize(const std::string& text, int& width, int& height) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  try {
    std::size_t usedW = 0, usedH = 0;
    int w = std::stoi(text.substr(0, x), &usedW);
    int h = std::stoi(text.substr(x + 1), &usedH);
    // std::stoi stops quietly at the first character it cannot use, so the used counts must cover
    // each half in full: in "1920x1080p" it reads 1080 but uses 4 of the 5 characters, and the
    // text is refused.
    if (usedW != x || usedH != text.size() - x - 1 || w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
  } catch (...) {
    // std::stoi throws on an empty half, as in "x960", and on a number too large for int.
    return false;
  }
}

bool parseRemoteSwitch(const std::string& text, std::uint16_t defaultPort, RemoteSwitch& out) {
  auto colon = text.find(':');
  // Without a colon find gives npos, and substr then takes the whole text as the protocol.
  std::string protocol = text.substr(0, colon);
  if (protocol != "tcp" && protocol != "udp") return false;
  std::uint16_t port = defaultPort;
  if (colon != std::string::npos) {
    std::string digits = text.substr(colon + 1);
    // A colon with nothing after it is refused rather than given the default port. At most five
    // digits keep std::stoi from overflowing; 99999 still passes here and fails the range test
    // below.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    int value = std::stoi(digits);
    if (value < 1 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
  }
  out = RemoteSwitch{protocol, port};
  return true;
}

CommandLineResult parseCommandLine(int argc, char** argv) {
  CLI::App cli{"zendra: a children's book of games"};
  CommandLine opts;
  std::string size;
  cli.add_flag("--headless", opts.headless, "No window and no sound device; time runs on a virtual clock");
  cli.add_option("--script", opts.script, "Play a script of timed touches, keys and checkpoints");
  cli.add_option("--out", opts.outDir, "Folder for the script's screenshots and dumps");
  cli.add_option("--size", size, "Simulated screen size in pixels, as WIDTHxHEIGHT");
  cli.add_option("--seed", opts.seed, "Seed of the random generator");
  cli.add_option("--resources", opts.resources, "The app's resource folder (default: the bundled assets)");
  cli.add_option("--documents", opts.documents, "Folder for the app's options, players and progress");
  cli.add_option("--scene", opts.scene,
                 "Open this scene of the bundled book first (by its game id), or a screen no scene opens: "
                 "scenes.parentsarea, scenes.submenu or scenes.submenu/THEME");
  cli.add_flag("--log", opts.log, "Keep printing the app's own log after start-up, in any build");
  cli.add_option("--content-server", opts.contentServer,
                 "Address of the content server (flags file, more-apps lists), e.g. http://127.0.0.1:8088/");
  cli.add_option("--remote", opts.remote,
                 "Development aid: serve the device remote link, as tcp|udp[:PORT] (port 1974 by default)");
  cli.add_option("--remote-bind", opts.remoteBind,
                 "Address the remote link listens on (default 127.0.0.1, this machine only)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, cli.exit(e)};
  }
  if (!size.empty() && !parseScreenSize(size, opts.screenWidth, opts.screenHeight)) {
    std::cerr << "--size: expected WIDTHxHEIGHT (64 to 16384 pixels each), got '" << size << "'\n";
    return {std::nullopt, 2};
  }
  RemoteSwitch remote;
  // The parsed switch is dropped: this is only a check, so that a bad value ends the program
  // before the engine opens. main parses the same text again when it starts the link.
  if (!opts.remote.empty() && !parseRemoteSwitch(opts.remote, 1974, remote)) {
    std::cerr << "--remote: expected tcp or udp, optionally with :PORT (1 to 65535), got '" << opts.remote << "'\n";
    return {std::nullopt, 2};
  }
  if (opts.resources.empty()) opts.resources = ZENDRA_ASSETS_DIR;
  return {opts, 0};
}

}  // namespace zendra
