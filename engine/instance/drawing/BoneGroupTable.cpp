/*
 * Holds the shared bone group slot, which starts with the empty table.
 */
#include "engine/instance/drawing/BoneGroupTable.h"

namespace zyn {

ServiceSlot<BoneGroupTable>& BoneGroupTableSlot() {
  static LeastBoneGroupTable least;
  static ServiceSlot<BoneGroupTable> slot(least);
  return slot;
}

}  // namespace zyn
