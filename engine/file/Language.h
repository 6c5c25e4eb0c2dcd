#pragma once
// The language state of the game: the default language the store reports, the text and
// voice languages of the archives, and the language of the loaded string table.
//
//   zyn::SetDefaultLanguage(storeLanguage);
//   int32_t text = zyn::ReadTextLanguageSetting();       // -1: the player chose none
//   zyn::SetLanguages(zyn::GetDefaultLanguage(), -1, text);
//   const char* name = zyn::GetLanguageName(1);          // "french"
//
// The player's choices live in the settings file under "SOFTWARE\Orrelund\Vallorn" as the
// values "TextLanguage" and "JapaneseVOLanguage". Main thread only.

#include <cstdint>

namespace zyn {

constexpr int32_t kDefaultLanguage = -1;
constexpr int32_t kLanguageCount = 16;
constexpr int32_t kLanguageEnglish = 0;
constexpr int32_t kLanguageJapanese = 5;
constexpr int32_t kLanguageArabic = 13;

/// "english" ... "chinese" for 0 to 15, "default" for -1, null otherwise.
const char* GetLanguageName(int32_t id);
/// Bit `id` of a language mask; 0 for -1 and ids outside 0 to 15.
uint32_t LanguageBit(int32_t id);
/// The default language (the store's game language; 0 until the start-up sets it).
void SetDefaultLanguage(int32_t id);
int32_t GetDefaultLanguage();
/// The language of the loaded string table (-1 before the first load).
int32_t GetCurrentLanguage();
/// The language of the mounted localized data, as the last SetLanguages settled it (-1
/// before the first call, or when no language archive exists).
int32_t GetDataLanguage();
/// The language of spoken dialogue and movies, as the last SetLanguages settled it (-1
/// before the first call, or when no voiced archive exists).
int32_t GetVoiceLanguage();
/// Settles the current language for a string-table load: -1 becomes the default language,
/// and english when that is -1 too; returns it.
int32_t SettleCurrentLanguage();
/// Whether the per-language main archive of the language exists on disk (asked of the top
/// file system with the archives bypassed).
bool HasVoiceArchive(int32_t id);
/// The language to use for archives: id when its archive exists, else the first language
/// with an archive (with `voice`, skipping those without voice: 6, 10, 11, 14, 15); -1 for none.
int32_t FindAvailableLanguage(int32_t id, bool voice);

/// Chooses the archive languages (text and voice, -1 = from the default language), hands
/// their masks to the archives and the section loader, and switches the string table to
/// `display` (-1 = the default language).
void SetLanguages(int32_t text, int32_t voice, int32_t display);
/// SetTextLanguage with -1 meaning the default language.
void SetTextLanguageOrDefault(int32_t id);
/// Makes id (-1 and japanese: the default language) the current language, loads its string
/// table and stores the choice in the settings (-1 when it is the default language).
void SetTextLanguage(int32_t id);

/// The "TextLanguage" setting; -1 when it cannot be read.
int32_t ReadTextLanguageSetting();
/// Writes "TextLanguage"; nothing when the settings file cannot be written.
void WriteTextLanguageSetting(int32_t id);
/// The "JapaneseVOLanguage" setting; -1 when it cannot be read.
int32_t ReadJapaneseVoiceSetting();
/// Writes "JapaneseVOLanguage"; nothing when the settings file cannot be written.
void WriteJapaneseVoiceSetting(int32_t id);

/// What language selection tells the layers above the file systems. The game installs the
/// hooks at start-up; without them nothing is told.
struct LanguageHooks {
  /// The section loader's text and voice language masks (flags bits included).
  void (*setResolveLanguage)(uint32_t textMask, uint32_t voiceMask) = nullptr;
  /// The string table was switched: restarts the debug text with the language's font.
  void (*textLanguageChanged)() = nullptr;
};
LanguageHooks& GetLanguageHooks();

}  // namespace zyn
