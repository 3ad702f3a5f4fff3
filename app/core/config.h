#pragma once
// "core.config": the one configuration of the app (gConfig). Build settings
// are fixed for a build and never stored; the user's options (language,
// music, voice and text switches) live in "options.cfg" in the documents
// folder, rewritten whole on every change.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zendra {

// The bare language code of a POSIX locale name: "fr_FR.UTF-8" -> "fr",
// "pt_BR" -> "pt", "de" -> "de"; lower case; "" for an empty name.
std::string languageOfLocale(std::string_view locale);
// The system's language code, from LC_ALL, LC_MESSAGES or LANG (the first
// that is set and not empty, as the C library picks them); "" when none is.
std::string systemLanguageCode();

class Config {
 public:
  // Build settings.
  std::string pPlatform = "android";
  bool pDebugMode = false;
  std::vector<std::string> pAvailableLanguages = {"en", "es", "la", "de", "fr", "it", "pt", "ru", "ca"};
  bool pAnalyticsEnabled = true;
  bool pAdsEnabled = true;
  bool pCrossPromotionEnabled = true;
  bool pEditingMode = false;

  // Options.
  std::string pFileName = "options.cfg";
  std::string pLanguage;
  bool pMusicOn = true;
  bool pVoiceOn = true;
  bool pTextOn = true;
  // Set only through their setters; the options file does not hold them.
  std::optional<std::string> pTextLanguage;
  std::optional<std::string> pVoiceLanguage;

  // pLanguage starts as the system's code as reported, before init() maps
  // it; tests pass the system language they need.
  explicit Config(std::string systemLanguage = systemLanguageCode());
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

  // Chooses the language from the system's, then reads the options file;
  // a missing file is a first run and is written. A malformed or oversized
  // one is kept beside it as "<name>.bad" ("<name>.bad.1", ... when earlier
  // copies are kept) and also counts as a first run.
  void init();
  // Writes the options file; false (logged) when it cannot be written, the
  // fields keeping their values for the next try.
  bool save();

  const std::string& getLanguage() const { return pLanguage; }
  void setLanguage(std::string code);
  bool getMusicOn() const { return pMusicOn; }
  void setMusicOn(bool on);
  bool getVoiceOn() const { return pVoiceOn; }
  void setVoiceOn(bool on);
  bool getTextOn() const { return pTextOn; }
  void setTextOn(bool on);
  const std::optional<std::string>& getTextLanguage() const { return pTextLanguage; }
  void setTextLanguage(std::string code);
  const std::optional<std::string>& getVoiceLanguage() const { return pVoiceLanguage; }
  void setVoiceLanguage(std::string code);
  // setLanguage, setTextLanguage, setVoiceLanguage, in this order.
  void forceLanguage(const std::string& code);
  // Does not save.
  void setFileName(std::string name) { pFileName = std::move(name); }
  const std::vector<std::string>& getAvailableLanguages() const { return pAvailableLanguages; }

  // The options file's text for the current values.
  std::string optionsText() const;

 private:
  std::string chooseLanguage(const std::string& system) const;
  bool readOptions();
  void keepBadFile();

  std::string systemLanguage_;
};

}  // namespace zendra
