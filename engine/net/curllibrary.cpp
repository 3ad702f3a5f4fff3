/*
 * Fills a table of libcurl's functions from the shared library at run time and initialises the
 * library before anyone gets the table. The first call to curlLibrary does the work, and later
 * calls return the same result, success or failure. Callers must test for null before using a
 * function.
 */
#include "engine/net/curllibrary.h"

#include "engine/core/sharedlibrary.h"

namespace engine {
namespace {

// The file the dynamic linker would have loaded for the program.
constexpr const char* kLibraryFile = "libcurl.so.4";

LoadedFunctions<CurlLibrary> load() {
  // Each name is resolved into the field declared with that function's own type, so a new function
  // needs both a field in CurlLibrary and a line here.
  auto take = [](const SharedLibrary& library, CurlLibrary& f, std::string& missing) {
    library.resolve("curl_global_init", f.globalInit, missing);
    library.resolve("curl_multi_init", f.multiInit, missing);
    library.resolve("curl_multi_cleanup", f.multiCleanup, missing);
    library.resolve("curl_multi_add_handle", f.multiAddHandle, missing);
    library.resolve("curl_multi_remove_handle", f.multiRemoveHandle, missing);
    library.resolve("curl_multi_perform", f.multiPerform, missing);
    library.resolve("curl_multi_poll", f.multiPoll, missing);
    library.resolve("curl_multi_info_read", f.multiInfoRead, missing);
    library.resolve("curl_easy_init", f.easyInit, missing);
    library.resolve("curl_easy_cleanup", f.easyCleanup, missing);
    library.resolve("curl_easy_setopt", f.easySetopt, missing);
    library.resolve("curl_easy_getinfo", f.easyGetinfo, missing);
    library.resolve("curl_easy_strerror", f.easyStrerror, missing);
    library.resolve("curl_slist_append", f.slistAppend, missing);
    library.resolve("curl_slist_free_all", f.slistFreeAll, missing);
  };
  auto out = loadFunctions<CurlLibrary>(kLibraryFile, take);
  // globalInit is called only if loading gave no reason against it, as the pointer may otherwise
  // be null. A failed initialisation is reported the same way as a missing library.
  if (out.whyNot.empty() && out.functions.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    out.whyNot = "libcurl cannot initialise";
  }
  return out;
}

}  // namespace

const CurlLibrary* curlLibrary(std::string& whyNot) {
  // Loaded and initialised once, which curl_global_init asks for; a library
  // that failed is not tried again.
  static const LoadedFunctions<CurlLibrary> loaded = load();
  return loaded.get(whyNot);
}

}  // namespace engine
