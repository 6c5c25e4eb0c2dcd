/*
 * Layers up to two language archives over a base archive by mounting them all in one
 * priority-ordered inner file system, through which the base class reads. Opening the base archive
 * keeps its name without the ".000" ending, and a reload builds the language archive names from
 * it, so reloading does nothing until an open has succeeded. Instances link themselves into a
 * global list for as long as they live.
 */
#include "engine/file/MultiLanguageVerodArchiveFileSystem.h"

#include <cstdio>
#include <cstring>

#include "engine/file/FileSystemStack.h"
#include "engine/file/Language.h"

namespace zyn {
namespace {
MultiLanguageVerodArchiveFileSystem* g_archives = nullptr;
}  // namespace

MultiLanguageVerodArchiveFileSystem* GetMultiLanguageArchives() { return g_archives; }

MultiLanguageVerodArchiveFileSystem::MultiLanguageVerodArchiveFileSystem(FileSystem* lower)
    : ArchiveFileSystemBase(&inner_), realLower_(lower), base_(lower) {
  // Mounted without promotion, so serving a path never moves the base ahead of the language
  // archives.
  inner_.Mount(&base_, false, false);
  next_ = g_archives;
  g_archives = this;
}

MultiLanguageVerodArchiveFileSystem::~MultiLanguageVerodArchiveFileSystem() {
  MultiLanguageVerodArchiveFileSystem** link = &g_archives;
  while (*link != nullptr && *link != this) link = &(*link)->next_;
  if (*link != nullptr) *link = next_;
  for (VerodArchiveFileSystem*& archive : languageArchives_) {
    if (archive == nullptr) continue;
    // Unmounted before the delete, as the inner file system holds a plain pointer to it.
    inner_.Unmount(archive);
    delete archive;
    archive = nullptr;
  }
}

bool MultiLanguageVerodArchiveFileSystem::OpenArchive(const char* name) {
  const char* cut = strstr(name, ".000");
  const size_t length = cut != nullptr ? static_cast<size_t>(cut - name) : strlen(name);
  if (length >= sizeof(baseName_)) return false;
  memcpy(baseName_, name, length);
  baseName_[length] = '\0';
  opened_ = base_.OpenArchive(name);
  ReloadLanguageArchives();
  return opened_;
}

void MultiLanguageVerodArchiveFileSystem::ReloadLanguageArchives() {
  if (!opened_) return;
  for (int slot = 0; slot < 2; ++slot) {
    if (VerodArchiveFileSystem* old = languageArchives_[slot]) {
      inner_.Unmount(old);
      delete old;
      languageArchives_[slot] = nullptr;
    }
    const char* language = GetLanguageName(GetArchiveLanguage(slot));
    // A slot set to the default language gets no archive; its paths fall through to the base.
    if (GetArchiveLanguage(slot) == kDefaultLanguage || language == nullptr) continue;
    char name[kBaseNameSize + 32];
    if (snprintf(name, sizeof(name), "%s_%s.000", baseName_, language) >= static_cast<int>(sizeof(name))) continue;
    // Upper-case the file name (after the last "/").
    const char* slash = strrchr(name, '/');
    for (char* c = slash != nullptr ? const_cast<char*>(slash) + 1 : name; *c != '\0'; ++c)
      if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - ('a' - 'A'));
    auto* archive = new VerodArchiveFileSystem(realLower_);
    if (!archive->OpenArchive(name)) {
      delete archive;
      continue;
    }
    archive->SetDirectRecordFlag(false);
    archive->SetLanguageMask(base_.GetLanguageMask());
    languageArchives_[slot] = archive;
    // Mounting at the front in slot order gives slot 1, slot 0, base.
    inner_.Mount(archive, false, true);
  }
}

}  // namespace zyn
