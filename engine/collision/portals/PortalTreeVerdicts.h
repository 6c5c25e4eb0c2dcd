#pragma once
// Which portal trees of each loaded unit the collision check passed. A tree is walked with a
// fixed stack that only the check makes safe, and the check walks the whole tree, so each
// slot's data is checked once, when it is first asked about, and its verdicts kept until the
// slot holds other data (a new `StreamUnit::dataSerial` or data pointer). A refused tree is
// logged then, once, naming its unit and the fault. Frame thread only, as the slots are.
//
//   const uint8_t* usable = zyn::GetPortalTreeVerdicts(slot, unit, *origin);
//   for (uint32_t t = 0; t < origin->portalTreeCount; ++t) if (usable[t] != 0) ...

#include <cstdint>

namespace zyn {

struct StreamUnit;
struct UnitOriginRecord;

/// One byte per portal tree of `origin` (the origin record of the data in stream-unit slot
/// `slot`, which is `unit`): non-zero for a tree the collision check passed.
const uint8_t* GetPortalTreeVerdicts(int slot, const StreamUnit& unit, const UnitOriginRecord& origin);

}  // namespace zyn
