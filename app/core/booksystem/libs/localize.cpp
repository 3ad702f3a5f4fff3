/*
 * Loads a table of source texts with their translations and answers lookups by language. init()
 * parses the file named by setPath() and passes each string element to addEntry(), which fills
 * pStrings; t() then reads that map. getTranslationFromXML() does not use the table, only the
 * current and default language, so it works before init() too. A new path takes effect at the next
 * init().
 */
#include "app/core/booksystem/libs/localize.h"

#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/xmlparser.h"
#include "engine/core/log.h"

namespace zendra {

std::unique_ptr<Localize> _;

namespace {
constexpr std::string_view kTag = "LOCALIZE MODULE";
}  // namespace

// The member initialisers have run by now, so pDefaultLanguage already holds "en" when the
// fallback copies it.
Localize::Localize() {
  if (gConfig) {
    pCurrentLanguage = gConfig->getLanguage();
  } else {
    engine::log::info(kTag, "ERROR: Necessary dependency not defined: CONFIG");
    pCurrentLanguage = pDefaultLanguage;
  }
}

void Localize::setPath(engine::BaseFolder folder, std::string filePath) {
  pFilePath = folder;
  pFileName = std::move(filePath);
}

void Localize::init() {
  auto doc = xmlparser::newParser().loadFile(pFileName, pFilePath);
  // One null here stands for three failures: no document, no root, or no strings element. The
  // message below tells them apart, testing doc first because it reads doc->error.
  XmlNodePtr strings = doc && doc->root ? doc->root->child("strings") : nullptr;
  if (!strings) {
    std::string why = !doc ? "it cannot be opened" : !doc->error.empty() ? doc->error : "no strings element";
    engine::log::error(kTag, "cannot read the translation table " + pFileName + " (" + why +
                                 "); texts stay in their source wording");
    return;
  }
  // The source language is fixed at load: changing the default language later does not move texts
  // already stored.
  const std::string source = strings->attr("originallanguage", pDefaultLanguage);
  for (const auto& entry : strings->childList("string")) addEntry(*entry, source);
}

void Localize::addEntry(const XmlNode& string, const std::string& sourceLanguage) {
  auto original = string.child("original");
  if (!original || !original->hasValue()) {
    engine::log::warning(kTag, "a string of " + pFileName + " has no original text; it is left out");
    return;
  }
  const std::string& key = original->value();
  // The first of equal originals wins, whole.
  auto [entry, added] = pStrings.try_emplace(key);
  if (!added) return;
  // The source wording is stored as a translation too, so asking for the source language finds it.
  // A translation element with the same lang replaces it below, and of repeated languages the last
  // one wins.
  entry->second[sourceLanguage] = key;
  for (const auto& translations : string.childList("translations")) {
    for (const auto& translation : translations->childList("translation")) {
      auto lang = translation->attr("lang");
      if (lang && translation->hasValue()) entry->second[*lang] = translation->value();
    }
  }
}

std::string Localize::t(const std::string& text, const std::optional<std::string>& language) const {
  auto entry = pStrings.find(text);
  if (entry == pStrings.end()) return text;
  const auto& texts = entry->second;
  // An explicit language skips the current one. With current "de" and default "en", a text that
  // has only "de" is translated by t(text), but t(text, "fr") tries "fr" and "en" and returns the
  // text itself.
  for (const std::string& lang : {language.value_or(pCurrentLanguage), pDefaultLanguage}) {
    if (auto found = texts.find(lang); found != texts.end()) return found->second;
  }
  return text;
}

std::optional<std::string> Localize::getTranslationFromXML(const XmlNode& node,
                                                           const std::optional<std::string>& language) const {
  const auto translations = node.childList("translation");
  if (translations.empty()) return std::nullopt;
  if (translations.size() == 1) return translations.front()->value();
  std::map<std::string, std::string> byLanguage;
  for (const auto& translation : translations) {
    auto lang = translation->attr("lang");
    if (lang && translation->hasValue()) byLanguage[*lang] = translation->value();
  }
  // The current language is tried here even when another was asked for: with "fr" requested,
  // current "de" and children "en" and "de", the result is the "de" text.
  for (const std::string& lang : {language.value_or(pCurrentLanguage), pCurrentLanguage, pDefaultLanguage}) {
    if (auto found = byLanguage.find(lang); found != byLanguage.end()) return found->second;
  }
  // An empty string, not nullopt, tells the caller that translations exist but none fits.
  return std::string();
}

std::optional<std::string> Localize::getTranslationFromXML(const XmlNodePtr& node,
                                                           const std::optional<std::string>& language) const {
  if (!node) return std::nullopt;
  return getTranslationFromXML(*node, language);
}

}  // namespace zendra
