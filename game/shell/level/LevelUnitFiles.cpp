#include "game/shell/level/LevelUnitFiles.h"

#include "engine/core/log/Log.h"
#include "engine/file/FileSystem.h"
#include "game/shell/shell/PCGameShell.h"

namespace zyn {

namespace {
// Room of a unit's section path: the data prefix, a unit name of a slot and ".drm".
constexpr size_t kUnitPathSize = 256;
}  // namespace

bool LevelUnitFiles::UnitFileExists(const char* unitName) {
  FileSystem* files = GetFileSystem();
  char path[kUnitPathSize];
  return files != nullptr && MakeDrmPath(path, sizeof(path), unitName) && files->FileExists(path);
}

void LevelUnitFiles::RequestUnitFile(const char* unitName, int slot) {
  Log("[Level] Unit %s (slot %d) is not streamed yet", unitName, slot);
}

int32_t LevelUnitFiles::LoadLevelUnitFile(const char* unitName) {
  if (!UnitFileExists(unitName)) return -1;
  return 0;  // the unit's own id is in its data, which the least world does not read yet
}

void InstallLevelUnitFiles() {
  static LevelUnitFiles files;
  StreamUnitFilesSlot().Install(files);
}

}  // namespace zyn
