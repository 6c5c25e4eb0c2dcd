/*
 * Asks the DLC manager about the content named by the entry's record, which must be set.
 */
#include "game/shell/scenario/CampContent.h"

#include "online/DLCManager.h"

namespace zyn {

bool IsCampContentAvailable(const BaseCampEntry& entry) {
  return GetDLCManager().IsContentAvailable(entry.campRecord->contentName.Get(), entry.campRecord->contentFlag);
}

}  // namespace zyn
