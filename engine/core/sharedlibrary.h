#pragma once
// Libraries loaded when first needed instead of with the program. A library
// the program links is loaded, with everything it links in turn, before
// main() runs; one that only some runs use (the sound device's, the web
// client's) is cheaper opened by the code that needs it.
//
// A library opened here stays loaded until the process ends: the functions
// taken from it may be kept anywhere.
#include <string>

namespace engine {

class SharedLibrary {
 public:
  // Loads the library of that file name (as the dynamic linker finds it);
  // an unloaded library, with the reason in whyNot, on failure.
  static SharedLibrary open(const char* file, std::string& whyNot);

  bool loaded() const { return handle_ != nullptr; }

  // Sets function to the library's symbol of that name; null when it has
  // none, and the first missing name goes into missing.
  template <typename F>
  void resolve(const char* name, F& function, std::string& missing) const {
    function = reinterpret_cast<F>(symbol(name));
    if (!function && missing.empty()) missing = name;
  }

 private:
  void* symbol(const char* name) const;
  void* handle_ = nullptr;
};

// A set of functions taken from a library, or why they could not be.
template <typename Functions>
struct LoadedFunctions {
  Functions functions;
  std::string whyNot;  // empty when every function was found

  // The functions; null, with the reason in why, when loading failed.
  const Functions* get(std::string& why) const {
    if (whyNot.empty()) return &functions;
    why = whyNot;
    return nullptr;
  }
};

// Opens the library of that file and lets take(library, functions, missing)
// resolve each function; the first function the library lacks, or why it
// could not be opened, goes into whyNot.
template <typename Functions, typename Take>
LoadedFunctions<Functions> loadFunctions(const char* file, Take take) {
  LoadedFunctions<Functions> out;
  const SharedLibrary library = SharedLibrary::open(file, out.whyNot);
  if (!library.loaded()) return out;
  std::string missing;
  take(library, out.functions, missing);
  if (!missing.empty()) out.whyNot = std::string(file) + " has no " + missing;
  return out;
}

}  // namespace engine
