#pragma once
// "core.booksystem.libs.localize": the app's translated texts (the global
// `_`). Texts written in the code in their source wording are looked up in
// the translation table "resource/strings.lan" with t(); elements of data
// files that carry their own `translation` children are read with
// getTranslationFromXML(). The two fall back differently: t() to the text it
// was given, getTranslationFromXML() to the empty text.
#include <map>
#include <optional>
#include <string>

#include "app/core/libs/xmlnode.h"
#include "engine/io/folders.h"

namespace zendra {

class Localize {
 public:
  std::string pDefaultLanguage = "en";
  std::string pCurrentLanguage;
  engine::BaseFolder pFilePath = engine::BaseFolder::Resource;
  std::string pFileName = "resource/strings.lan";
  // source text -> (language code -> translated text)
  std::map<std::string, std::map<std::string, std::string>> pStrings;

  // Takes the current language from gConfig; without gConfig it says so and
  // starts in the default language.
  Localize();
  Localize(const Localize&) = delete;
  Localize& operator=(const Localize&) = delete;

  void setLanguage(std::string code) { pCurrentLanguage = std::move(code); }
  void setDefaultLanguage(std::string code) { pDefaultLanguage = std::move(code); }
  void setPath(engine::BaseFolder folder, std::string filePath);

  // Loads the translation table; a table that is missing or cannot be read
  // is logged and leaves every text untranslated.
  void init();

  // The translation of a source text into the language (default: the current
  // one), else into the default language, else the text itself.
  std::string t(const std::string& text, const std::optional<std::string>& language = std::nullopt) const;
  // Nothing without a `translation` child; the text of a single one whatever
  // its language; of several, the one for the language, the current
  // language or the default language, in this order, else "".
  std::optional<std::string> getTranslationFromXML(const XmlNode& node,
                                                   const std::optional<std::string>& language = std::nullopt) const;
  std::optional<std::string> getTranslationFromXML(const XmlNodePtr& node,
                                                   const std::optional<std::string>& language = std::nullopt) const;

 private:
  void addEntry(const XmlNode& string, const std::string& sourceLanguage);
};

}  // namespace zendra
