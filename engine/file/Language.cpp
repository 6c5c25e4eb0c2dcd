/*
 * Turns wanted languages into usable ones, where a language counts as available when its BIGFILE
 * archive is on disk. SetLanguages settles text and voice through FindAvailableLanguage, has the
 * file-system stack remount, passes the masks to a hook and ends in SetTextLanguage, which loads
 * the string table and saves the choice. The string table's language is tracked apart from the
 * archive languages, so they may differ.
 */
#include "engine/file/Language.h"

#include <cstdio>

#include "engine/file/FileSystem.h"
#include "engine/file/FileSystemStack.h"
#include "engine/file/LocalizedText.h"

namespace zyn {
namespace {
// The position is the language id, and the upper-cased name becomes part of an archive's file
// name, so neither order nor spelling can change alone.
const char* const kLanguageNames[kLanguageCount] = {
    "english", "french",    "german", "italian", "spanish",   "japanese", "portuguese", "polish",
    "ukenglish", "russian", "czech",  "dutch",   "hungarian", "arabic",   "korean",     "chinese",
};
// Kept for archive-mask flags: bits 30 and 31 of the language mask.
constexpr uint32_t kLanguageFlagBits = 0xC0000000u;
constexpr uint32_t kFlagsWithoutFileSystem = 0x40000000u;

int32_t g_defaultLanguage = 0;
int32_t g_currentLanguage = kDefaultLanguage;
// The archive languages SetLanguages settled on: -1 until it first runs.
int32_t g_dataLanguage = kDefaultLanguage;
int32_t g_voiceLanguage = kDefaultLanguage;
LanguageHooks g_hooks;

// Languages without their own voice recordings: their voice defaults to english.
bool HasNoVoice(int32_t id) { return id == 6 || id == 10 || id == 11 || id == 14 || id == 15; }

}  // namespace

const char* GetLanguageName(int32_t id) {
  if (id == kDefaultLanguage) return "default";
  return id >= 0 && id < kLanguageCount ? kLanguageNames[id] : nullptr;
}

uint32_t LanguageBit(int32_t id) { return id >= 0 && id < kLanguageCount ? 1u << id : 0u; }

void SetDefaultLanguage(int32_t id) { g_defaultLanguage = id; }
int32_t GetDefaultLanguage() { return g_defaultLanguage; }
int32_t GetCurrentLanguage() { return g_currentLanguage; }
int32_t GetDataLanguage() { return g_dataLanguage; }
int32_t GetVoiceLanguage() { return g_voiceLanguage; }
LanguageHooks& GetLanguageHooks() { return g_hooks; }

bool HasVoiceArchive(int32_t id) {
  const char* language = GetLanguageName(id);
  FileSystem* top = GetFileSystem();
  // GetLanguageName answers "default" for -1, so negative ids need their own test.
  if (language == nullptr || id < 0 || top == nullptr) return false;
  char name[64];
  snprintf(name, sizeof(name), "BIGFILE_%s.000", language);
  // Starts after the 8 characters of "BIGFILE_": id 1 gives "BIGFILE_french.000", which becomes
  // "BIGFILE_FRENCH.000".
  for (char* c = name + 8; *c != '\0'; ++c)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - ('a' - 'A'));
  char file[80];
  snprintf(file, sizeof(file), "%s.verod", name);
  top->Pause(kPauseBypassArchives, 0);
  const bool exists = top->FileExists(file);
  top->Unpause(kPauseBypassArchives);
  return exists;
}

// Only the substitutes are tested for voice, not id itself. If id 5 has no archive but 6 and 8 do,
// text gets 6 and voice gets 8.
int32_t FindAvailableLanguage(int32_t id, bool voice) {
  if (HasVoiceArchive(id)) return id;
  for (int32_t i = 0; i < kLanguageCount; ++i) {
    if (i == id || (voice && HasNoVoice(i))) continue;
    if (HasVoiceArchive(i)) return i;
  }
  return kDefaultLanguage;
}

void SetLanguages(int32_t text, int32_t voice, int32_t display) {
  if (text == kDefaultLanguage) text = g_defaultLanguage;
  // Goes by the text language as wanted, before availability is checked: text 10 has no voice, so
  // voice becomes english.
  if (voice == kDefaultLanguage) voice = HasNoVoice(text) ? kLanguageEnglish : text;
  if (display == kDefaultLanguage) display = g_defaultLanguage;

  const int32_t textLanguage = FindAvailableLanguage(text, false);
  const int32_t voiceLanguage = FindAvailableLanguage(voice, true);
  g_dataLanguage = textLanguage;
  g_voiceLanguage = voiceLanguage;
  FileSystem* top = GetFileSystem();
  // The two flag bits are carried into the new masks: without a file system, text language 1 gives
  // 0x40000002.
  const uint32_t flags = top != nullptr ? top->GetLanguageMask() & kLanguageFlagBits : kFlagsWithoutFileSystem;
  SetArchiveLanguages(textLanguage, voiceLanguage);
  if (g_hooks.setResolveLanguage != nullptr)
    g_hooks.setResolveLanguage(LanguageBit(textLanguage) | flags, LanguageBit(voiceLanguage) | flags);
  SetTextLanguage(display);
}

void SetTextLanguageOrDefault(int32_t id) { SetTextLanguage(id == kDefaultLanguage ? g_defaultLanguage : id); }

void SetTextLanguage(int32_t id) {
  // Japanese stays only if it is the default language: with default 0, id 5 becomes 0.
  if (id == kDefaultLanguage || id == kLanguageJapanese) id = g_defaultLanguage;
  if (id == kDefaultLanguage) id = kLanguageEnglish;
  g_currentLanguage = id;
  LoadLocalizationTable();
  if (g_hooks.textLanguageChanged != nullptr) g_hooks.textLanguageChanged();
  // Storing -1 for the default lets the setting follow a default language that changes later.
  WriteTextLanguageSetting(g_currentLanguage == g_defaultLanguage ? kDefaultLanguage : g_currentLanguage);
}

// The current language as LoadLocalizationTable settles it: -1 becomes the default
// language, and english when that is -1 too.
int32_t SettleCurrentLanguage() {
  if (g_currentLanguage == kDefaultLanguage) g_currentLanguage = g_defaultLanguage;
  if (g_currentLanguage == kDefaultLanguage) g_currentLanguage = kLanguageEnglish;
  return g_currentLanguage;
}

}  // namespace zyn
