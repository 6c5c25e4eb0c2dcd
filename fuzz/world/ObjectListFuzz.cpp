// "objectlist.txt" and "objlist.dat" from the data folder: any file is read into a list
// (or stops with a fatal error, an expected answer to a broken list) whose lookups stay in
// bounds, and a re-read (an id beyond the list) leaves the names read before it readable.
// Input: 1 byte choosing the file, then its bytes.
#include <cstdint>
#include <vector>

#include "engine/core/FatalError.h"
#include "engine/file/FileSystem.h"
#include "engine/instance/objects/ObjectList.h"
#include "tests/engine/resource/MemoryFileSystem.h"

namespace {
struct FatalThrown {};
void ThrowFatal(const char*) { throw FatalThrown{}; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    zyn::SetFatalErrorHandler(&ThrowFatal);
    zyn::SetObjectDataFolder("data");
    return true;
  }();
  (void)ready;
  if (size < 1) return 0;
  const bool unitNames = (data[0] & 1) != 0;
  zyn::test::MemoryFileSystem files;
  files.Add(unitNames ? "data\\objlist.dat" : "data\\objectlist.txt", std::vector<uint8_t>(data + 1, data + size));
  zyn::SetFileSystem(&files);
  uint64_t total = 0;
  if (unitNames) {
    zyn::LoadUnitNameList();
    for (uint32_t i = 0; i <= zyn::GetUnitNameCount(); ++i) total += zyn::GetObjectListName(i)[0];
    total += zyn::GetObjectListIndex("den") + zyn::GetObjectListIndex("a_b");
    if (const char* entry = zyn::FindObjectListEntry(zyn::GetObjectListName(0))) total += entry[0];
    zyn::FreeUnitNameList();
  } else {
    try {
      zyn::ReadObjectList();
      for (uint32_t id = 0; id <= zyn::GetObjectListMaxId() && id < 100000; ++id) {
        if (const char* name = zyn::PeekObjectName(id)) total += name[0];
      }
      total += zyn::FindObjectIDByName("generalbank");
      const char* held = zyn::PeekObjectName(1);
      total += zyn::GetObjectName(zyn::GetObjectListMaxId() + 1) != nullptr;  // reads the file again
      if (held != nullptr) total += held[0];
    } catch (const FatalThrown&) {
    }
    zyn::FreeObjectNames();  // nothing holds a name now: the pool starts empty again
  }
  zyn::SetFileSystem(nullptr);
  return total == 0xFFFFFFFFFFFFull ? 1 : 0;
}
