#include "app/core/config.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/core/globals.h"
#include "app/core/libs/xmlparser.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/storedfile.h"
#include "engine/system/engine.h"

namespace zendra {

std::unique_ptr<Config> gConfig;

namespace {

constexpr std::string_view kTag = "CONFIG";

std::string flagText(bool on) { return on ? "true" : "false"; }

}  // namespace

std::string languageOfLocale(std::string_view locale) {
  // "ll_CC.charset@modifier": the language is what stands before the first
  // separator.
  std::size_t end = locale.find_first_of("_.@-");
  std::string code(locale.substr(0, end));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return code;
}

std::string systemLanguageCode() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return languageOfLocale(value);
  }
  return {};
}

Config::Config(std::string systemLanguage) : pLanguage(systemLanguage), systemLanguage_(std::move(systemLanguage)) {}

std::string Config::chooseLanguage(const std::string& system) const {
  // "uk" (British English) and "la" (Latin American Spanish) are this app's
  // own codes: a system in Ukrainian or Latin reports the same letters but
  // is offered neither, so it gets the default like any language not offered.
  if (system == "uk" || system == "la") return "en";
  std::string code = system == "ca" ? "es" : system;
  const auto& offered = pAvailableLanguages;
  if (std::find(offered.begin(), offered.end(), code) == offered.end()) code = "en";
  return code;
}

void Config::init() {
  pLanguage = chooseLanguage(systemLanguage_);
  if (!readOptions()) save();
}

bool Config::readOptions() {
  // A first run is no failure: the file is simply not there yet.
  auto path = gEngine ? gEngine->folders().resolve(pFileName, engine::BaseFolder::Documents) : std::nullopt;
  if (!path || !engine::files::exists(*path)) return false;
  if (engine::storedfile::isOversized(*path)) {
    engine::log::error(kTag, "the options file " + pFileName + " is far larger than any options file; starting with the default options");
    keepBadFile();
    return false;
  }
  auto doc = xmlparser::newParser().loadFile(pFileName, engine::BaseFolder::Documents);
  if (!doc) return false;  // cannot be opened: written anew like on a first run
  XmlNodePtr config = doc->root ? doc->root->child("config") : nullptr;
  if (!config) {
    engine::log::error(kTag, "the options file " + pFileName + " cannot be read (" +
                                 (doc->error.empty() ? "no config element" : doc->error) +
                                 "); starting with the default options");
    keepBadFile();
    return false;
  }
  // The file always holds all four; should one be missing, its option keeps
  // the value it has.
  if (auto language = config->child("language"); language && language->hasValue()) pLanguage = language->value();
  auto flag = [&](const char* name, bool& field) {
    if (auto node = config->child(name)) field = node->valueOpt() == "true";
  };
  flag("music", pMusicOn);
  flag("voice", pVoiceOn);
  flag("text", pTextOn);
  return true;
}

void Config::keepBadFile() {
  auto from = gEngine->folders().resolve(pFileName, engine::BaseFolder::Documents);
  if (!from) return;
  if (auto kept = engine::storedfile::keepAside(*from, kTag)) {
    engine::log::error(kTag, "the bad options file is kept as " + kept->filename().string());
  }
}

std::string Config::optionsText() const {
  // The writer's own escaping, so that any code set reads back unchanged;
  // the app's codes and flags need none.
  auto element = [](const char* name, const std::string& value) {
    return std::string("  <") + name + ">" + xmlparser::escapeMarkup(value) + "</" + name + ">\n";
  };
  return "<?xml version=\"1.0\"?>\n<config>\n" + element("language", pLanguage) + element("music", flagText(pMusicOn)) +
         element("voice", flagText(pVoiceOn)) + element("text", flagText(pTextOn)) + "</config>";
}

bool Config::save() {
  if (!gEngine) {
    engine::log::error(kTag, "no engine to save the options file with");
    return false;
  }
  return xmlparser::newParser().saveFile(optionsText(), pFileName, engine::BaseFolder::Documents);
}

void Config::setLanguage(std::string code) {
  pLanguage = std::move(code);
  save();
}

void Config::setMusicOn(bool on) {
  pMusicOn = on;
  save();
}

void Config::setVoiceOn(bool on) {
  pVoiceOn = on;
  save();
}

void Config::setTextOn(bool on) {
  pTextOn = on;
  save();
}

void Config::setTextLanguage(std::string code) {
  pTextLanguage = std::move(code);
  save();
}

void Config::setVoiceLanguage(std::string code) {
  pVoiceLanguage = std::move(code);
  save();
}

void Config::forceLanguage(const std::string& code) {
  setLanguage(code);
  setTextLanguage(code);
  setVoiceLanguage(code);
}

}  // namespace zendra
