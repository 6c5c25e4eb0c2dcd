#pragma once
// The language ids of the game and the questions the archive mounting asks about them.
//
//   const char* name = zyn::GetLanguageName(1);       // "french"
//   if (zyn::HasVoiceArchive(5)) ...                   // BIGFILE_JAPANESE.000.verod on disk

#include <cstdint>

namespace zyn {

constexpr int32_t kDefaultLanguage = -1;
constexpr int32_t kLanguageCount = 16;
constexpr int32_t kLanguageJapanese = 5;

/// "english" ... "chinese" for 0 to 15, "default" for -1, null otherwise.
const char* GetLanguageName(int32_t id);
/// The default language (the store's game language; 0 until the start-up sets it).
void SetDefaultLanguage(int32_t id);
int32_t GetDefaultLanguage();
/// Whether the per-language main archive of the language exists on disk (asked of the top
/// file system with the archives bypassed).
bool HasVoiceArchive(int32_t id);

}  // namespace zyn
