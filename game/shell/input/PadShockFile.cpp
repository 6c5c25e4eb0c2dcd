/*
 * Reads a named pad-shock bank whole from the game's file system and hands the buffer to the
 * caller.
 */
#include "game/shell/input/PadShockFile.h"

#include "engine/file/FileSystem.h"
#include "game/shell/shell/PCGameShell.h"

namespace zyn {
namespace {

class GameDataPadShockFiles final : public PadShockFileSource {
 public:
  bool ReadBank(const char* name, uint8_t** bytes, size_t* size) override {
    FileSystem* top = GetFileSystem();
    char path[kMaxPathLength + 1];
    // The path must be built before it is looked up, hence the order of the tests. On failure
    // neither output is written.
    if (top == nullptr || !MakePadShockPath(path, sizeof path, name) || !top->FileExists(path)) return false;
    const uint32_t length = top->GetFileSize(path);
    uint8_t* read = ReadWholeFile(path);  // null for an empty file
    if (read == nullptr) return false;
    *bytes = read;
    *size = length;
    return true;
  }
};

}  // namespace

PadShockFileSource& GetGameDataPadShockFiles() {
  static GameDataPadShockFiles files;
  return files;
}

}  // namespace zyn
