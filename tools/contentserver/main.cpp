// Serves a folder of content fixtures on the loopback address, for running
// the app against by hand:
//   zendra_contentserver [--root FOLDER] [--port N]
// and then zendra --content-server http://127.0.0.1:N/
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "tools/contentserver/contentserver.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }
}  // namespace

int main(int argc, char** argv) {
  std::string root = ZENDRA_CONTENT_FIXTURES;
  int port = 8088;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--root" && i + 1 < argc) root = argv[++i];
    else if (arg == "--port" && i + 1 < argc) port = std::atoi(argv[++i]);
    else {
      std::cerr << "usage: zendra_contentserver [--root FOLDER] [--port N]\n";
      return 2;
    }
  }
  if (port < 0 || port > 65535) {
    std::cerr << "zendra_contentserver: no such port " << port << "\n";
    return 2;
  }
  zendra::contentserver::ContentServer server(root);
  std::string error;
  if (!server.start(static_cast<std::uint16_t>(port), &error)) {
    std::cerr << "zendra_contentserver: cannot listen: " << error << "\n";
    return 1;
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::cout << "serving " << root << " at " << server.baseUrl() << " (Ctrl-C ends)" << std::endl;
  while (!gStop && server.running()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.stop();
  return 0;
}
