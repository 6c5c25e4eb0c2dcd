/*
 * Keeps one record per stream-unit slot and answers from it while the data pointer, serial, origin
 * record and tree count all match those it was made from. On a mismatch CheckTrees rewrites the
 * whole record, so verdicts of old and new data never mix.
 */
#include "engine/collision/portals/PortalTreeVerdicts.h"

#include <vector>

#include "engine/collision/CollisionModel.h"
#include "engine/core/log/Log.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"

namespace zyn {
namespace {

struct SlotVerdicts {
  uint32_t dataSerial = 0;
  const UnitData* data = nullptr;  // null: nothing checked yet
  const UnitOriginRecord* origin = nullptr;
  std::vector<uint8_t> usable;  // one per tree of `origin`
};

SlotVerdicts g_verdicts[kStreamUnitSlots];  // frame thread only

bool SameData(const SlotVerdicts& verdicts, const StreamUnit& unit, const UnitOriginRecord& origin) {
  // The pointer alone is not enough, since new data can land at the address of the old; the size
  // test keeps the array as long as the caller's loop over the trees.
  return verdicts.data == unit.unitData && verdicts.dataSerial == unit.dataSerial && verdicts.origin == &origin &&
         verdicts.usable.size() == origin.portalTreeCount;
}

void CheckTrees(SlotVerdicts& verdicts, const StreamUnit& unit, const UnitOriginRecord& origin) {
  verdicts.data = unit.unitData;
  verdicts.dataSerial = unit.dataSerial;
  verdicts.origin = &origin;
  verdicts.usable.assign(origin.portalTreeCount, 0);
  const Ptr32<const void>* trees = UnitPortalTrees(&origin);
  for (uint32_t t = 0; t < origin.portalTreeCount; ++t) {
    const auto* tree = static_cast<const CollisionModel*>(trees[t].Get());
    // This text stands for a null tree, because the && then skips the check that could replace it.
    const char* reason = "the tree is missing";
    if (tree != nullptr && ValidateCollisionModel(*tree, &reason)) {
      verdicts.usable[t] = 1;
    } else {
      Log("Portal tree %u of unit %s (%d) refused: %s", t, unit.name, unit.unitId, reason);
    }
  }
}

}  // namespace

// The returned pointer holds until the slot's next recheck, which refills the vector. `slot`
// indexes the table with no range test.
const uint8_t* GetPortalTreeVerdicts(int slot, const StreamUnit& unit, const UnitOriginRecord& origin) {
  SlotVerdicts& verdicts = g_verdicts[slot];
  if (!SameData(verdicts, unit, origin)) CheckTrees(verdicts, unit, origin);
  return verdicts.usable.data();
}

}  // namespace zyn
