// zendra: the children's book app. In a window the mouse is the child's
// finger and Escape the back key; headless, a script drives it on a virtual
// clock.
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/config.h"
#include "app/desktopplatform.h"
#include "app/entryscript.h"
#include "app/runner/commandline.h"
#include "app/runner/scripthost.h"
#include "app/runner/stopsignal.h"
#include "app/core/globals.h"
#include "app/core/libs/crossselling/crossselling.h"
#include "app/core/remote/remoter.h"
#include "engine/io/atomicwrite.h"
#include "engine/system/engine.h"

namespace {

// Reads and checks a script before anything runs; exit code 2 on failure.
bool loadScript(const std::string& file, std::vector<engine::ScriptCommand>& commands) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "zendra: cannot open script " << file << "\n";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = engine::parseInputScript(text.str());
  if (parsed.error) {
    std::cerr << "zendra: " << file << ":" << parsed.error->line << ": " << parsed.error->message << "\n";
    return false;
  }
  commands = std::move(parsed.commands);
  return true;
}

int runHeadless(engine::Engine& engine, const zendra::CommandLine& cl,
                const std::vector<engine::ScriptCommand>& commands) {
  zendra::EngineScriptHost host(engine, cl.outDir);
  if (commands.empty()) {
    engine.runtime().advance(1000);
    return 0;
  }
  return engine::playInputScript(commands, host) ? 0 : 1;
}

engine::EngineSettings engineSettings(const zendra::CommandLine& cl) {
  engine::EngineSettings settings;
  settings.headless = cl.headless;
  settings.screenWidth = cl.screenWidth;
  settings.screenHeight = cl.screenHeight;
  // The content area follows the build configuration's rule for the screen.
  const zendra::ContentSize content = zendra::contentAreaFor(cl.screenWidth, cl.screenHeight);
  settings.contentWidth = content.width;
  settings.contentHeight = content.height;
  settings.title = zendra::buildSettings().title;
  settings.seed = cl.seed;
  settings.resourceFolder = cl.resources;
  settings.documentsFolder = cl.documents;
  return settings;
}

// The development remote link of --remote; a link that cannot start is
// reported and the app runs without it.
std::unique_ptr<remoter::Remoter> startRemoteLink(engine::Engine& engine, const zendra::CommandLine& cl) {
  zendra::RemoteSwitch link;
  if (!zendra::parseRemoteSwitch(cl.remote, remoter::kServicePort, link)) return nullptr;
  auto remote = std::make_unique<remoter::Remoter>(engine);
  std::string why;
  if (!remote->startService(link.protocol, link.port, &why, cl.remoteBind)) {
    std::cerr << "zendra: the remote link cannot listen on " << cl.remoteBind << ":" << link.port << ": " << why
              << "\n";
    return nullptr;
  }
  std::cerr << "zendra: remote link (" << link.protocol << ") listening on " << cl.remoteBind << ":"
            << remote->servicePort() << "\n";
  return remote;
}

}  // namespace

int main(int argc, char** argv) {
  auto result = zendra::parseCommandLine(argc, argv);
  if (!result.options) return result.exitCode;
  const zendra::CommandLine& cl = *result.options;

  std::vector<engine::ScriptCommand> commands;
  if (!cl.script.empty() && !loadScript(cl.script, commands)) return 2;
  // Headless, a signal ends the run at its next step; a window hears it as
  // a request to close.
  if (cl.headless) zendra::stopsignal::catchStopSignals();

  engine::Engine engine(engineSettings(cl));
  if (!engine.open()) return 1;
  zendra::gEngine = &engine;
  // Writes cut short by a kill leave their temporary files behind.
  engine::removeStaleTemporaryFiles(engine.folders().path(engine::BaseFolder::Documents));

  int code = 0;
  {
    zendra::DesktopPlatform platform(engine);
    zendra::StartupOptions options;
#ifndef NDEBUG
    options.debugMode = true;  // a debug build prints its diagnostics
#endif
    if (cl.log) options.debugMode = true;
    if (!cl.scene.empty()) options.firstBookScene = cl.scene;
    if (!cl.contentServer.empty()) zendra::useContentServer(options.build, cl.contentServer);
    zendra::AppServices services;
    const bool started = zendra::runEntryScript(engine, platform.services(), options, services);
    if (!started) code = 2;  // --scene named no scene of the book
    std::unique_ptr<remoter::Remoter> remote;
    if (started && !cl.remote.empty()) remote = startRemoteLink(engine, cl);
    if (started) code = cl.headless ? runHeadless(engine, cl, commands) : engine.run();
    engine.runtime().notifyApplicationExit();
    remote.reset();
    zendra::shutdownApp(services);
  }
  zendra::gEngine = nullptr;
  if (int signal = zendra::stopsignal::requested()) {
    std::cerr << "zendra: stopped by signal " << signal << "; the app was shut down and its files are whole\n";
    return 128 + signal;
  }
  return code;
}
