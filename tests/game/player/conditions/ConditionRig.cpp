/*
 * Builds condition records and evaluates them through the rig's state control, and compares the
 * player's handler lists with expected rows. Check starts a new transition check by raising the
 * check stamp and then hands over to Again, which evaluates under the current stamp. A test
 * therefore calls Check first and Again for a second look inside the same check.
 */
#include "tests/game/player/conditions/ConditionRig.h"

#include <algorithm>

#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"

namespace test_conditions {

zyn::StateControlCondition Condition(int16_t entry, int32_t operand, bool negate, uint32_t kind) {
  // The cast keeps the bits of a negative operand: -1 is stored as 0xFFFFFFFF.
  return test::ConditionRecord(entry, static_cast<uint32_t>(operand), negate, kind);
}

zyn::StateControlCondition Selector(int16_t entry, int32_t selector, bool negate) {
  return Condition(entry, selector, negate, 0);
}

bool ConditionRig::Check(const zyn::StateControlCondition& cond) {
  ++sc->checkStamp;
  return Again(cond);
}

bool ConditionRig::Again(const zyn::StateControlCondition& cond) { return sc->EvaluateCondition(&cond, cond.HandlerEntry()); }

void ConditionRig::Press(int32_t control, bool down, uint32_t changeTime, uint32_t previousChangeTime) {
  zyn::PlayerControlRecord& r = controls.records[control];
  r.flags = down ? zyn::PlayerControlRecord::kDown : 0;
  r.changeTime = changeTime;
  r.previousChangeTime = previousChangeTime;
}

void ExpectBound(std::initializer_list<BoundRow> rows) {
  for (const BoundRow& row : rows) {
    for (uint32_t set = 0; set < zyn::kPlayerControllerSets; ++set) {
      const zyn::ConditionHandlerRecord* found = nullptr;
      // A record with id 0 ends the list. The loop runs on after a match, so the last record of a
      // repeated id counts.
      for (const zyn::ConditionHandlerRecord* r = zyn::PlayerHandlerLists(set).conditions; r->id != 0; ++r) {
        if (r->id == row.entry) found = r;
      }
      const bool listed = std::find(row.sets.begin(), row.sets.end(), set) != row.sets.end();
      if (!listed) {
        // A set the row leaves out may still bind the entry, but to another handler.
        EXPECT_TRUE(found == nullptr || found->condition != row.handler)
            << "entry " << row.entry << " is bound in controller " << set;
        continue;
      }
      ASSERT_NE(found, nullptr) << "entry " << row.entry << " in controller " << set;
      EXPECT_EQ(found->condition, row.handler) << "entry " << row.entry << " in controller " << set;
      EXPECT_EQ(found->group, set == 1 && row.group1 != 0 ? row.group1 : row.group) << "entry " << row.entry << " in controller " << set;
    }
  }
}

}  // namespace test_conditions
