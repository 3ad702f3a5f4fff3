#pragma once
// libcurl, loaded by the first request rather than with the program: it
// brings TLS, Kerberos, LDAP and SSH libraries with it, which a run that
// fetches nothing (headless, most tests, a window before its first
// request) would load for nothing.
#include <curl/curl.h>

#include <string>

namespace engine {

// The functions of libcurl the web client calls.
struct CurlLibrary {
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_multi_init) multiInit = nullptr;
  decltype(&curl_multi_cleanup) multiCleanup = nullptr;
  decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&curl_multi_perform) multiPerform = nullptr;
  decltype(&curl_multi_poll) multiPoll = nullptr;
  decltype(&curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;
};

// libcurl's functions, loaded and globally initialised on the first call
// and kept until the process ends; null, with the reason in whyNot, when
// the library or one of its functions is missing.
const CurlLibrary* curlLibrary(std::string& whyNot);

}  // namespace engine
