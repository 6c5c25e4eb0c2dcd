/*
 * Calls condition handlers directly on the rig's state control and looks up which handler a
 * controller has bound to an entry. ExpectBindings runs that lookup over every controller set for
 * each entry of its rows.
 */
#include "tests/game/player/conditions/StatusConditionRig.h"

#include <gtest/gtest.h>

#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"

namespace test_conditions {

zyn::StateControlCondition Cond(int16_t entry, uint32_t selector, bool negate, uint32_t kind) {
  return test::ConditionRecord(entry, selector, negate, kind);
}

zyn::ConditionHandler BoundCondition(uint32_t controller, int32_t entry) {
  zyn::ConditionHandler bound = nullptr;
  for (const zyn::ConditionHandlerRecord* r = zyn::PlayerHandlerLists(controller).conditions; r->id != 0; ++r) {
    // No early exit: if an id is repeated, the last record wins. An entry that is not listed gives
    // null.
    if (r->id == entry) bound = r->condition;
  }
  return bound;
}

StatusConditionRig::StatusConditionRig(const test_activities::Tuning& tuning)
    : ActivityRig(tuning), useReads_(zyn::PlayerStatusReadsSlot(), reads) {
  sc->checkStamp = 1;
}

// Leaves the check stamp alone, so repeated calls share one transition check and may see kept
// results.
bool StatusConditionRig::Check(zyn::ConditionHandler handler, const zyn::StateControlCondition& cond) {
  return handler(sc, &sc->Entry(cond.HandlerEntry()).cache, &cond);
}

void ExpectBindings(const std::vector<Binding>& rows) {
  for (const Binding& row : rows) {
    for (int32_t entry : row.entries) {
      for (uint32_t c = 0; c < zyn::kPlayerControllerSets; ++c) {
        // Comparing the two truths also catches a handler bound in a controller the row does not
        // name.
        EXPECT_EQ(BoundCondition(c, entry) == row.handler, row.controllers.count(c) != 0)
            << "entry " << entry << " controller " << c;
      }
    }
  }
}

}  // namespace test_conditions
