#include "game/shell/level/LevelUnitFiles.h"

#include "engine/core/log/Log.h"
#include "engine/file/FileSystem.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/resource/ResolveLoader.h"
#include "game/shell/shell/PCGameShell.h"

namespace zyn {

namespace {
// Room of a unit's section path: the data prefix, a unit name of a slot and ".drm".
constexpr size_t kUnitPathSize = 256;

// The completion each slot's request was made with (the loader carries two words only).
UnitFileCompletion& CompletionOf(const StreamUnit* slot) {
  static UnitFileCompletion completions[kStreamUnitSlots] = {};
  return completions[slot - GetStreamUnits()];
}

void OnUnitSectionLoaded(void* primaryData, uintptr_t requesterWord, uintptr_t slotWord, ResolveObject* object) {
  auto* slot = reinterpret_cast<StreamUnit*>(slotWord);
  // A slot unloaded while its file was read is free again (or holds another request).
  if (slot->GetState() != StreamUnit::kLoading) return;
  slot->unitDataSize = GetResolvePrimarySize(object);
  CompletionOf(slot)(static_cast<UnitData*>(primaryData), reinterpret_cast<StreamUnit*>(requesterWord), slot);
}

}  // namespace

bool LevelUnitFiles::UnitFileExists(const char* unitName) {
  FileSystem* files = GetFileSystem();
  char path[kUnitPathSize];
  return files != nullptr && MakeDrmPath(path, sizeof(path), unitName) && files->FileExists(path);
}

void LevelUnitFiles::RequestUnitFile(const char* unitName, int slot) {
  Log("[Level] Unit %s (slot %d) is not streamed yet", unitName, slot);
}

void LevelUnitSections::RequestUnitFile(StreamUnit& slot, StreamUnit* requester, UnitFileCompletion completion) {
  char path[kUnitPathSize];
  FileSystem* files = GetFileSystem();
  // Nothing arrives for a unit without a file: the load waiting for it ends empty.
  if (files == nullptr || !MakeDrmPath(path, sizeof(path), slot.name) || !files->FileExists(path)) {
    Log("[Level] Unit %s has no section file", slot.name);
    return;
  }
  CompletionOf(&slot) = completion;
  ResolveRequest request{.path = path,
                         .callback = &OnUnitSectionLoaded,
                         .user1 = reinterpret_cast<uintptr_t>(requester),
                         .user2 = reinterpret_cast<uintptr_t>(&slot),
                         .priority = 3};
  ResolveLoad(request);
}

void ReleaseUnitSection(const StreamUnit& slot) {
  char path[kUnitPathSize];
  if (!MakeDrmPath(path, sizeof(path), slot.name)) return;
  ResolveObject* object = FindResolveObject(path);
  ResolveRelease(&object);
}

void InstallLevelUnitFiles() {
  static LevelUnitFiles files;
  static LevelUnitSections sections;
  StreamUnitFilesSlot().Install(files);
  UnitFileRequestsSlot().Install(sections);
}

}  // namespace zyn
