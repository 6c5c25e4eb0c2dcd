/*
 * Holds the fire's state machine as constant data and answers lookups by state and event number. A
 * cell pairs a set of action bits with the state that follows, and the lookup itself changes
 * nothing: carrying out the actions and storing the next state is left to the caller.
 */
#include "game/components/fire/FireEventTable.h"

namespace zyn {

namespace {

namespace A = FireAction;
// The next state has to be kFireStateStays here, because 0 is a real state and would turn the fire
// cold.
constexpr FireEventCell kNone = {0, kFireStateStays};
// The move to state 1 belongs to the heat action, which can be suppressed, so this cell itself
// names no next state; the quiet cell works the same way.
constexpr FireEventCell kHeatCell = {A::kHeat, kFireStateStays};
constexpr FireEventCell kQuietCell = {A::kQuietHeat, kFireStateStays};
constexpr FireEventCell kResetCell = {A::kReset, FireStateNumber::kCold};

// A cell may have no actions and still change the state, as Go(0, 6) does for state 4 and event 9,
// so `next` matters even when `actions` is 0.
constexpr FireEventCell Go(uint16_t actions, int8_t next) { return {actions, next}; }

// Rows: fire states 0-9; columns: events 0-10 (event 5 does nothing but reset a pending fire).
constexpr FireEventCell kTable[FireStateNumber::kCount][FireEvent::kCount] = {
    {kHeatCell, kQuietCell, Go(A::kIgnite, kFireStateStays), kNone, kNone, kNone, kNone, kNone,
     Go(A::kDousedStimulus, kFireStateStays), kNone, kNone},
    {kNone, kNone, Go(A::kIgnite, 2), Go(A::kIgnite, 2), Go(A::kIgnite | A::kNotice, 3), kNone, Go(A::kBurnOut, 4),
     kNone, Go(A::kDouse, 7), kNone, Go(A::kExtinguish, 0)},
    {kNone, kNone, kNone, kNone, Go(A::kNotice, 3), kNone, Go(A::kBurnOut, 4), kNone, Go(A::kDouse, 7), kNone,
     Go(A::kExtinguish, 0)},
    {kNone, kNone, kNone, kNone, Go(A::kNotice, kFireStateStays), kNone, Go(A::kBurnOut, 4), kNone,
     Go(A::kDouse, 7), kNone, Go(A::kExtinguish, 0)},
    {Go(A::kIgnite, 2), Go(A::kIgnite, 2), Go(A::kIgnite, 2), kNone, Go(A::kNotice, kFireStateStays), kNone,
     Go(A::kBurnOut, 5), Go(A::kExtinguish, 6), Go(A::kDouse, 5), Go(0, 6), Go(A::kExtinguish, 5)},
    {kHeatCell, kQuietCell, kNone, kNone, kNone, kNone, Go(A::kBurnOut, 6), Go(A::kExtinguish, 6), Go(A::kDouse, 8),
     Go(A::kDouse, 8), Go(A::kExtinguish, 6)},
    {kHeatCell, kQuietCell, kNone, kNone, kNone, kNone, kNone, kNone, Go(A::kDouse, 8), Go(A::kDouse, 8), kNone},
    {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, Go(0, 8), Go(A::kExtinguish, 8)},
    {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    {kResetCell, kResetCell, kResetCell, kResetCell, kResetCell, kResetCell, kResetCell, kResetCell, kResetCell,
     kResetCell, kResetCell},
};

}  // namespace

FireEventCell LookUpFireEvent(int32_t state, int32_t event) {
  // Both numbers are signed, so negative values are refused as well as those past the end.
  if (state < 0 || state >= FireStateNumber::kCount || event < 0 || event >= FireEvent::kCount) return kNone;
  // State 1 with event 4 gives ignite and notice together (0x4 | 0x8 = 0xC) and state 3; the same
  // event in state 3 gives notice alone and the state stays.
  return kTable[state][event];
}

}  // namespace zyn
