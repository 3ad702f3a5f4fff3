#include "engine/core/sharedlibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary SharedLibrary::open(const char* file, std::string& whyNot) {
  SharedLibrary library;
  // Bound lazily, as the libraries the program links are: a function is
  // looked up when first called.
  library.handle_ = dlopen(file, RTLD_LAZY | RTLD_LOCAL);
  if (!library.handle_) {
    const char* error = dlerror();
    whyNot = std::string("cannot load ") + file + (error ? std::string(": ") + error : std::string());
  }
  return library;
}

void* SharedLibrary::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace engine
