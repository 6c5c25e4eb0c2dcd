#pragma once
// Localized text: the string table "locals.bin" of the current language and the language
// settings the start-up reads. The least slice the shell needs so far: the lookups answer
// as they do while no table is loaded, so callers see "ERROR OUT OF TABLE RANGE" (or
// "INVALID STRING ID" for index -1) and can show their own text instead.
//
//   zyn::SetLanguages(defaultLanguage, voiceLanguage, zyn::ReadTextLanguageSetting());
//   zyn::LoadLocalizationTable();
//   const char* caption = zyn::GetLocalizedStringForDisplay(0);

#include <cstdint>

namespace zyn {

/// The texts of the failed lookups.
constexpr const char* kOutOfTableRangeText = "ERROR OUT OF TABLE RANGE";
constexpr const char* kInvalidStringIdText = "INVALID STRING ID";

/// The "TextLanguage" value under "SOFTWARE\Orrelund\Vallorn"; -1 when absent.
int32_t ReadTextLanguageSetting();
/// The "JapaneseVOLanguage" value; -1 when absent.
int32_t ReadJapaneseVoiceSetting();
/// Sets the text, voice and display languages (-1: the default language).
void SetLanguages(int32_t text, int32_t voice, int32_t display);
/// The language of the string table (-1 before SetLanguages).
int32_t GetCurrentLanguage();
/// (Re)loads the string table of the current language; false while there is none.
bool LoadLocalizationTable();
/// Text of a string index; found (optional) tells whether the table had it.
const char* GetLocalizedString(int32_t index, bool* found = nullptr);
/// Text of a key.
const char* GetLocalizedStringByKey(int32_t key);
/// Text of a key in display order.
const char* GetLocalizedStringForDisplay(int32_t key);

}  // namespace zyn
