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
    if (usedW != x || usedH != text.size() - x - 1 || w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
  } catch (...) {
    return false;
  }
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
  cli.add_option("--scene", opts.scene, "Open this scene of the bundled book first (by its game id)");
  cli.add_flag("--log", opts.log, "Keep printing the app's own log after start-up, in any build");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, cli.exit(e)};
  }
  if (!size.empty() && !parseScreenSize(size, opts.screenWidth, opts.screenHeight)) {
    std::cerr << "--size: expected WIDTHxHEIGHT (64 to 16384 pixels each), got '" << size << "'\n";
    return {std::nullopt, 2};
  }
  if (opts.resources.empty()) opts.resources = ZENDRA_ASSETS_DIR;
  return {opts, 0};
}

}  // namespace zendra
