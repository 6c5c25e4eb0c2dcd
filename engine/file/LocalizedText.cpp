#include "engine/file/LocalizedText.h"

#include "engine/file/Language.h"
#include "platform/registry/SettingsFile.h"

namespace zyn {
namespace {
constexpr const char* kLanguageKey = "SOFTWARE\\Orrelund\\Vallorn";
int32_t g_currentLanguage = -1;

int32_t ReadLanguageValue(const char* name) {
  const platform::SettingsFile store(platform::SettingsFile::DefaultPath());
  uint32_t value = 0;
  return store.ReadDword(kLanguageKey, name, &value) ? static_cast<int32_t>(value) : -1;
}
}  // namespace

int32_t ReadTextLanguageSetting() { return ReadLanguageValue("TextLanguage"); }

int32_t ReadJapaneseVoiceSetting() { return ReadLanguageValue("JapaneseVOLanguage"); }

void SetLanguages(int32_t, int32_t, int32_t display) {
  g_currentLanguage = display >= 0 && display < kLanguageCount ? display : GetDefaultLanguage();
}

int32_t GetCurrentLanguage() { return g_currentLanguage; }

bool LoadLocalizationTable() { return false; }

const char* GetLocalizedString(int32_t index, bool* found) {
  if (found != nullptr) *found = false;
  return index == -1 ? kInvalidStringIdText : kOutOfTableRangeText;
}

const char* GetLocalizedStringByKey(int32_t) { return kOutOfTableRangeText; }

const char* GetLocalizedStringForDisplay(int32_t key) { return GetLocalizedStringByKey(key); }

}  // namespace zyn
