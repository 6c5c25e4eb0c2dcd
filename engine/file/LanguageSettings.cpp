// The player's language choices in the settings file that stands in for the registry.
#include <string>

#include "engine/core/log/Log.h"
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
  // The file is the user's to edit: a number that names no language means the default.
  const int32_t id = static_cast<int32_t>(value);
  return id >= 0 && id < kLanguageCount ? id : kDefaultLanguage;
}

void WriteSetting(const char* name, int32_t id) {
  const std::string path = platform::SettingsFile::DefaultPath();
  if (path.empty()) return;
  platform::SettingsFile settings(path);
  if (!settings.WriteDword(kLanguageKey, name, static_cast<uint32_t>(id))) {
    Log("[Language] Can't store %s in \"%s\"%s", name, path.c_str(),
        settings.IsReadOnly() ? ": the file is read-only and is left as it is" : "");
  }
}

}  // namespace

int32_t ReadTextLanguageSetting() { return ReadSetting("TextLanguage"); }
void WriteTextLanguageSetting(int32_t id) { WriteSetting("TextLanguage", id); }
int32_t ReadJapaneseVoiceSetting() { return ReadSetting("JapaneseVOLanguage"); }
void WriteJapaneseVoiceSetting(int32_t id) { WriteSetting("JapaneseVOLanguage", id); }

}  // namespace zyn
