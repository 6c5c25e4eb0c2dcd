#pragma once
// The unit birth pass: each loaded unit awaiting it (after relocation or a part activation)
// hands the unborn intros of its active parts to the birth queues, and the queues birth what
// they can within the frame's budget.
//
//   zyn::RunUnitBirthPasses(zyn::TimeBudget(2000));   // the in-game frame, the level loads
//
// Not yet: the far IMF model release and the model streaming-in of distance-activated units,
// part unloads in the pass, and the saved placement records (every intro is scheduled as
// unborn).

namespace zyn {

struct StreamUnit;
class TimeBudget;

/// Schedules the unit's unborn intros of active parts; false while a sub-unit waits.
bool BirthUnitIntros(StreamUnit* unit);
/// The pass over every awaiting unit, then the pending births; true when the budget ran out.
bool RunUnitBirthPasses(const TimeBudget& budget);

}  // namespace zyn
