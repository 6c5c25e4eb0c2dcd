/*
 * Walks the fixed pack order, mounting each archive and marking its pack's content only once the
 * mount has succeeded. A pack whose path does not fit or whose archive does not mount is skipped,
 * and the pass is finished whatever the count.
 */
#include "game/shell/data/ContentMountPass.h"

#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/file/FileSystemStack.h"
#include "online/DLCManager.h"

namespace zyn {

namespace {

constexpr uint32_t kPackNameSize = 16;
constexpr uint32_t kArchiveNameSize = 32;

}  // namespace

bool FormatPackArchiveName(uint32_t pack, char* out, uint32_t size) {
  const int written = std::snprintf(out, size, "DLC\\PACK%u.000.verod", pack);
  // snprintf returns the length it wanted without the terminator, so a result equal to size
  // already means cut text: the 19 characters for pack 8 need 20 bytes.
  return written > 0 && static_cast<uint32_t>(written) < size;
}

uint32_t RunContentMountPass() {
  DLCManager& content = GetDLCManager();
  uint32_t mounted = 0;
  for (uint32_t pack : kArchivePacksInMountOrder) {
    char archive[kArchiveNameSize];
    if (!FormatPackArchiveName(pack, archive, sizeof archive) || MountArchive(archive, false) == nullptr) continue;
    char name[kPackNameSize];
    std::snprintf(name, sizeof name, "PACK%u", pack);
    content.MarkContentMounted(name);
    ++mounted;
  }
  content.FinishMountPass();
  Log("[DLC] Mount pass: %u pack archives mounted; the object lists and the outfit and progression data read again",
      mounted);
  return mounted;
}

}  // namespace zyn
