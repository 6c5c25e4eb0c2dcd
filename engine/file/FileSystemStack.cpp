/*
 * Keeps the file systems in one global record and decides which of them is the top.
 * MountBaseFileSystems has to come first, because it creates the disk and the base that
 * MountGameArchives uses. Layers are pushed after both, since each is built over the current top
 * and MountGameArchives makes the base the top again. ShutdownFileSystems restores the initial
 * values, so the sequence can start anew.
 */
#include "engine/file/FileSystemStack.h"

#include <cstring>
#include <vector>

#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"
#include "engine/file/ArchiveFileSystem.h"
#include "engine/file/FileSystemHooks.h"
#include "engine/file/Language.h"
#include "engine/file/MSThreadedFileSystem.h"
#include "engine/file/MultiLanguageVerodArchiveFileSystem.h"

namespace zyn {
namespace {

constexpr int kMaxPushedLayers = 8;

struct Stack {
  MSFileSystem* native = nullptr;
  MultiFileSystem* base = nullptr;
  ArchiveFileSystemBase* mainArchive = nullptr;
  // This and the next three are extra references to entries of mountedArchives: shutdown only
  // nulls them, because deleting them as well would free the archives twice.
  ArchiveFileSystemBase* titleArchive = nullptr;
  ArchiveFileSystemBase* patchArchive = nullptr;
  ArchiveFileSystemBase* secondPatchArchive = nullptr;
  ArchiveFileSystemBase* japaneseContentArchive = nullptr;
  // Every archive MountArchive mounted, the named ones above included, in mount order: the
  // stack owns them all, so shutdown leaves none behind on a freed native file system.
  std::vector<ArchiveFileSystemBase*> mountedArchives;
  FileSystem* pushed[kMaxPushedLayers] = {};
  int pushedCount = 0;
  bool archiveMode = true;
  int32_t archiveLanguages[2] = {kDefaultLanguage, kDefaultLanguage};
};
Stack g_stack;

void DestroyArchive(ArchiveFileSystemBase*& archive) {
  delete archive;
  archive = nullptr;
}

}  // namespace

bool IsArchiveMode() { return g_stack.archiveMode; }
MSFileSystem* GetNativeFileSystem() { return g_stack.native; }
MultiFileSystem* GetBaseFileSystem() { return g_stack.base; }
ArchiveFileSystemBase* GetMainArchive() { return g_stack.mainArchive; }
int32_t GetArchiveLanguage(int slot) { return g_stack.archiveLanguages[slot]; }

void MountBaseFileSystems() {
  if (g_stack.base == nullptr) g_stack.base = new MultiFileSystem;
  g_stack.native = new MSFileSystem;
  g_stack.native->AddSource("native", "");
  g_stack.native->AddSource("local", "");
  g_stack.native->SetDefaultSource("local");
  SetFileSystem(g_stack.base);
}

ArchiveFileSystemBase* CreateArchiveFileSystem(FileSystem* lower) {
  if (g_stack.archiveMode) return new MultiLanguageVerodArchiveFileSystem(lower);
  return new ArchiveFileSystem(lower);
}

// Looks for the file on disk under its full name but opens it without the suffix:
// "TITLE.000.verod" is opened as "TITLE.000". Only an archive that opened reaches the base and
// mountedArchives.
ArchiveFileSystemBase* MountArchive(const char* fileName, bool alreadyPaused) {
  char name[MultiLanguageVerodArchiveFileSystem::kBaseNameSize];
  const char* cut = strstr(fileName, ".verod");
  const size_t length = cut != nullptr ? static_cast<size_t>(cut - fileName) : strlen(fileName);
  // Before the stack is made there is no disk to find the archive on.
  if (!g_stack.archiveMode || g_stack.native == nullptr || length >= sizeof(name)) return nullptr;
  memcpy(name, fileName, length);
  name[length] = '\0';

  FileSystem* top = GetFileSystem();
  // With alreadyPaused the caller holds the archive bypass, and an Unpause here would end it too
  // early.
  if (!alreadyPaused) top->Pause(kPauseBypassArchives, 0);
  const bool exists = g_stack.native->FileExists(fileName);
  if (!alreadyPaused) top->Unpause(kPauseBypassArchives);
  if (!exists) return nullptr;

  ArchiveFileSystemBase* archive = CreateArchiveFileSystem(g_stack.native);
  if (!archive->OpenArchive(name)) {
    // Not mounted: nothing else holds it.
    delete archive;
    return nullptr;
  }
  Log("Mounted %s", name);
  g_stack.base->Mount(archive, false, true);
  g_stack.base->SetMountName(archive, "%s", name);
  g_stack.mountedArchives.push_back(archive);
  return archive;
}

void MountGameArchives() {
  // Has to be settled before the next line, where CreateArchiveFileSystem picks the class by it.
  if (g_stack.archiveMode) g_stack.archiveMode = g_stack.native->FileExists("BIGFILE.000.verod");
  // The main archive doesn't go through MountArchive, which returns null outside archive mode and
  // treats a failure as normal. It is therefore absent from mountedArchives, and shutdown frees it
  // separately.
  g_stack.mainArchive = CreateArchiveFileSystem(g_stack.native);
  if (!g_stack.mainArchive->OpenArchive("BIGFILE.000")) FatalError("Unable to open bigfile BIGFILE.000!");
  g_stack.base->Mount(g_stack.mainArchive, false, true);
  g_stack.base->SetMountName(g_stack.mainArchive, "%s", "BIGFILE.000");
  g_stack.titleArchive = MountArchive("TITLE.000.verod", false);
  g_stack.patchArchive = MountArchive("PATCH.000.verod", false);
  // One or the other, never both: with japanese as the default language and its archive on disk,
  // PATCH2 isn't tried even if JCONTENT fails to mount.
  if (HasVoiceArchive(kLanguageJapanese) && GetDefaultLanguage() == kLanguageJapanese)
    g_stack.japaneseContentArchive = MountArchive("JCONTENT.000.verod", false);
  else
    g_stack.secondPatchArchive = MountArchive("PATCH2.000.verod", false);
  SetFileSystem(g_stack.base);
  const char* root = g_stack.mainArchive->GetArchiveName();
  CallDataRootHandler(root != nullptr ? root : "");
}

void SetArchiveLanguages(int32_t textLanguage, int32_t voiceLanguage) {
  // The lock covers both the slots and the reloads, so code that takes it never meets new
  // languages with old archives.
  LockFileSystem();
  if (textLanguage != g_stack.archiveLanguages[0] || voiceLanguage != g_stack.archiveLanguages[1]) {
    g_stack.archiveLanguages[0] = textLanguage;
    // The same language is kept in one slot only: (1, 1) is stored as 1 and -1, while (1, 0) is
    // stored as it is.
    g_stack.archiveLanguages[1] = voiceLanguage == textLanguage ? kDefaultLanguage : voiceLanguage;
    for (MultiLanguageVerodArchiveFileSystem* archive = GetMultiLanguageArchives(); archive != nullptr;
         archive = archive->GetNext())
      archive->ReloadLanguageArchives();
  }
  UnlockFileSystem();
}

// The layer must already sit on the current top, since this only records it and makes it the new
// top. Slots 0 to 7 fill up, and a ninth push is fatal.
void PushFileSystemLayer(FileSystem* layer) {
  if (g_stack.pushedCount == kMaxPushedLayers)
    FatalError("Too many file-system layers pushed (at most %d)\n", kMaxPushedLayers);
  g_stack.pushed[g_stack.pushedCount++] = layer;
  SetFileSystem(layer);
}

void PushThreadedFileSystem() {
  auto* threaded = new MSThreadedFileSystem(GetFileSystem());
  SetThreadedFileSystem(threaded);
  PushFileSystemLayer(threaded);
}

void ShutdownFileSystems() {
  // The top first: nothing is ever left on top of a freed layer.
  SetFileSystem(nullptr);
  while (g_stack.pushedCount > 0) {
    FileSystem* layer = g_stack.pushed[--g_stack.pushedCount];
    // Cleared before the delete, so that the global pointer never refers to a freed layer.
    if (layer == GetThreadedFileSystem()) SetThreadedFileSystem(nullptr);
    delete layer;
  }
  // The last mounted first, the main archive last.
  for (auto archive = g_stack.mountedArchives.rbegin(); archive != g_stack.mountedArchives.rend(); ++archive) {
    if (g_stack.base != nullptr) g_stack.base->Unmount(*archive);
    delete *archive;
  }
  g_stack.mountedArchives.clear();
  g_stack.japaneseContentArchive = g_stack.secondPatchArchive = g_stack.patchArchive = g_stack.titleArchive = nullptr;
  if (g_stack.base != nullptr && g_stack.mainArchive != nullptr) g_stack.base->Unmount(g_stack.mainArchive);
  DestroyArchive(g_stack.mainArchive);
  delete g_stack.native;
  g_stack.native = nullptr;
  delete g_stack.base;
  g_stack.base = nullptr;
  // MountGameArchives tests the disk only while this is true, so without the reset a later start
  // would stay in the older format.
  g_stack.archiveMode = true;
  g_stack.archiveLanguages[0] = g_stack.archiveLanguages[1] = kDefaultLanguage;
}

}  // namespace zyn
