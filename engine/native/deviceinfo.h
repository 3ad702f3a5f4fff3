#pragma once
// What the app may ask about the device it runs on. The desktop answers from
// settings and the environment's locale; its identifier is made once and
// kept in a file, so that it stays the same from run to run.
#include <functional>
#include <optional>
#include <string>

namespace engine {

class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;
  virtual std::string platformName() const = 0;
  virtual std::string model() const = 0;
  // 32 lower-case hexadecimal digits.
  virtual std::string deviceId() const = 0;
  virtual int screenWidthPixels() const = 0;
  virtual int screenHeightPixels() const = 0;
  virtual double displayWidthInches() const = 0;
  virtual double displayHeightInches() const = 0;
  // "pt", "pt_BR" and "BR" for a Brazilian Portuguese system.
  virtual std::string language() const = 0;
  virtual std::string locale() const = 0;
  virtual std::string country() const = 0;
};

struct DeviceSettings {
  std::string platformName = "Linux";
  std::string model = "Desktop";
  int screenWidthPixels = 1024;
  int screenHeightPixels = 768;
  double displayWidthInches = 13.3;
  double displayHeightInches = 10.0;
  // Set to override what the environment says.
  std::optional<std::string> language;
  std::optional<std::string> country;
};

struct LocaleParts {
  std::string language;  // lower case, "en" when unknown
  std::string country;   // upper case, empty when unknown
  std::string locale;    // language, and "_" country when known
};

// Reads a POSIX locale name such as "pt_BR.UTF-8@euro"; "C", "POSIX" and
// anything unreadable give English with no country.
LocaleParts parseLocale(const std::string& name);

// True for exactly 32 lower-case hexadecimal digits.
bool isDeviceId(const std::string& text);

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment, read through getenv.
std::optional<std::string> processEnvironment(const std::string& name);

class DesktopDeviceInfo : public DeviceInfo {
 public:
  // The identifier lives in idFolder/"device-id". env is asked for LC_ALL
  // first, then LANG.
  DesktopDeviceInfo(DeviceSettings settings, const std::string& idFolder,
                    EnvironmentLookup env = processEnvironment);

  std::string platformName() const override { return settings_.platformName; }
  std::string model() const override { return settings_.model; }
  std::string deviceId() const override { return id_; }
  int screenWidthPixels() const override { return settings_.screenWidthPixels; }
  int screenHeightPixels() const override { return settings_.screenHeightPixels; }
  double displayWidthInches() const override { return settings_.displayWidthInches; }
  double displayHeightInches() const override { return settings_.displayHeightInches; }
  std::string language() const override { return locale_.language; }
  std::string locale() const override { return locale_.locale; }
  std::string country() const override { return locale_.country; }

 private:
  DeviceSettings settings_;
  LocaleParts locale_;
  std::string id_;
};

// A device that says whatever the test sets.
class FixedDeviceInfo : public DeviceInfo {
 public:
  DeviceSettings settings;
  std::string id = "0123456789abcdef0123456789abcdef";
  std::string localeName = "en_US";

  std::string platformName() const override { return settings.platformName; }
  std::string model() const override { return settings.model; }
  std::string deviceId() const override { return id; }
  int screenWidthPixels() const override { return settings.screenWidthPixels; }
  int screenHeightPixels() const override { return settings.screenHeightPixels; }
  double displayWidthInches() const override { return settings.displayWidthInches; }
  double displayHeightInches() const override { return settings.displayHeightInches; }
  std::string language() const override { return parseLocale(localeName).language; }
  std::string locale() const override { return parseLocale(localeName).locale; }
  std::string country() const override { return parseLocale(localeName).country; }
};

}  // namespace engine
