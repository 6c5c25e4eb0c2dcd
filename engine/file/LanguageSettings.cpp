// The player's language choices in the settings file that stands in for the registry.
#include <string>

#include "engine/file/Language.h"
#include "platform/registry/SettingsFile.h"

namespace zyn {
namespace {

constexpr const char* kLanguageKey = "SOFTWARE\\Orrelund\\Vallorn";

int32_t ReadSetting(const char* name) {
  const std::string path = platform::SettingsFile::DefaultPath();
  if (path.empty()) return kDefaultLanguage;
  const platform::SettingsFile settings(path);
  uint32_t value = 0;
  if (!settings.ReadDword(kLanguageKey, name, &value)) return kDefaultLanguage;
  return static_cast<int32_t>(value);
}

void WriteSetting(const char* name, int32_t id) {
  const std::string path = platform::SettingsFile::DefaultPath();
  if (path.empty()) return;
  platform::SettingsFile settings(path);
  settings.WriteDword(kLanguageKey, name, static_cast<uint32_t>(id));
}

}  // namespace

int32_t ReadTextLanguageSetting() { return ReadSetting("TextLanguage"); }
void WriteTextLanguageSetting(int32_t id) { WriteSetting("TextLanguage", id); }
int32_t ReadJapaneseVoiceSetting() { return ReadSetting("JapaneseVOLanguage"); }
void WriteJapaneseVoiceSetting(int32_t id) { WriteSetting("JapaneseVOLanguage", id); }

}  // namespace zyn
