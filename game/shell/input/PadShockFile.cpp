#include "game/shell/input/PadShockFile.h"

#include "engine/file/FileSystem.h"
#include "game/shell/shell/PCGameShell.h"

namespace zyn {

bool ReadPadShockFile(const char* name, uint8_t** bytes, size_t* size) {
  FileSystem* top = GetFileSystem();
  char path[kMaxPathLength + 1];
  if (top == nullptr || !MakePadShockPath(path, sizeof path, name) || !top->FileExists(path)) return false;
  const uint32_t length = top->GetFileSize(path);
  uint8_t* read = ReadWholeFile(path);  // null for an empty file
  if (read == nullptr) return false;
  *bytes = read;
  *size = length;
  return true;
}

}  // namespace zyn
