// zendra_remote: plays a script (see scriptclient.h) against the remote
// link of a desktop build started with --remote, e.g.
//   zendra_remote script.txt
// or the script on standard input. Received files go to the working folder.
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "tools/remote/scriptclient.h"

int main(int argc, char** argv) {
  remotetool::ScriptClient client(std::cout);
  auto pump = [&client](int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
      client.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(33));
    } while (std::chrono::steady_clock::now() < end);
  };
  bool ok;
  if (argc > 1) {
    std::ifstream script(argv[1]);
    if (!script) {
      std::cerr << "cannot read " << argv[1] << "\n";
      return 2;
    }
    ok = client.runScript(script, pump);
  } else {
    ok = client.runScript(std::cin, pump);
  }
  engine::Folders here(".", ".", ".");
  for (const auto& f : client.files()) whnet::saveReceivedFile(f, here);
  return ok ? 0 : 1;
}
