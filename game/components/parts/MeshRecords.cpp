/*
 * Bounds-checks a mesh record list against its section, head first and masks second, before
 * handing the masks to the segment code.
 */
#include "game/components/parts/MeshRecords.h"

#include <span>

#include "engine/instance/objects/LoadedSpan.h"
#include "game/components/parts/SegmentMasks.h"

namespace zyn {

bool ApplyMeshRecords(Instance& instance, const MeshRecordList* list, const void* section, size_t size) {
  if (list == nullptr || !ElementsInsideSection(list, 1, section, size)) return false;
  const uint32_t* masks = MeshRecordMasks(*list);
  // The count may be read only because the head passed its check above.
  if (!ElementsInsideSection(masks, list->count, section, size)) return false;
  ShowOneSegmentOfEachMask(instance, list->type, std::span<const uint32_t>(masks, list->count));
  return true;
}

}  // namespace zyn
