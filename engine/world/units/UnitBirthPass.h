#pragma once
// The unit birth pass: each loaded unit awaiting it (after relocation or a part activation)
// hands the unborn intros of its active parts to the birth queues, and the queues birth what
// they can within the frame's budget.
//
//   zyn::RunUnitBirthPasses(zyn::TimeBudget(2000));   // the in-game frame, the level loads
//
// An intro the saved state keeps a placed-instance record of comes back from that record
// (one of another unit waits for its own).
//
// Not yet: the far IMF model release and the model streaming-in of distance-activated units,
// and part unloads in the pass.

namespace zyn {

struct StreamUnit;
class TimeBudget;

/// Schedules the unit's unborn intros of active parts; false while a sub-unit waits.
bool BirthUnitIntros(StreamUnit* unit);
/// The pass over every awaiting unit, then the pending births; true when the budget ran out.
bool RunUnitBirthPasses(const TimeBudget& budget);

}  // namespace zyn
