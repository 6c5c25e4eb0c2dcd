#include "engine/file/Language.h"

#include <cstdio>

#include "engine/file/FileSystem.h"

namespace zyn {
namespace {
const char* const kLanguageNames[kLanguageCount] = {
    "english", "french",    "german", "italian", "spanish",   "japanese", "portuguese", "polish",
    "ukenglish", "russian", "czech",  "dutch",   "hungarian", "arabic",   "korean",     "chinese",
};
int32_t g_defaultLanguage = 0;
}  // namespace

const char* GetLanguageName(int32_t id) {
  if (id == kDefaultLanguage) return "default";
  return id >= 0 && id < kLanguageCount ? kLanguageNames[id] : nullptr;
}

void SetDefaultLanguage(int32_t id) { g_defaultLanguage = id; }
int32_t GetDefaultLanguage() { return g_defaultLanguage; }

bool HasVoiceArchive(int32_t id) {
  const char* language = GetLanguageName(id);
  FileSystem* top = GetFileSystem();
  if (language == nullptr || id < 0 || top == nullptr) return false;
  char name[64];
  snprintf(name, sizeof(name), "BIGFILE_%s.000", language);
  for (char* c = name + 8; *c != '\0'; ++c)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - ('a' - 'A'));
  char file[80];
  snprintf(file, sizeof(file), "%s.verod", name);
  top->Pause(kPauseBypassArchives, 0);
  const bool exists = top->FileExists(file);
  top->Unpause(kPauseBypassArchives);
  return exists;
}

}  // namespace zyn
