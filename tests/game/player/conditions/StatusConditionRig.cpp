#include "tests/game/player/conditions/StatusConditionRig.h"

#include "game/player/statecontrol/PlayerHandlerLists.h"

namespace test_conditions {

zyn::StateControlCondition Cond(int16_t entry, uint32_t selector, bool negate, uint32_t kind) {
  zyn::StateControlCondition c{};
  c.operandKind = kind;
  c.entryId = entry;
  c.operand = selector;
  c.flags = negate ? zyn::StateControlCondition::kNegate : 0;
  return c;
}

zyn::ConditionHandler BoundCondition(uint32_t controller, int32_t entry) {
  zyn::ConditionHandler bound = nullptr;
  for (const zyn::ConditionHandlerRecord* r = zyn::PlayerHandlerLists(controller).conditions; r->id != 0; ++r) {
    if (r->id == entry) bound = r->condition;
  }
  return bound;
}

StatusConditionRig::StatusConditionRig() : useReads_(zyn::PlayerStatusReadsSlot(), reads) { sc->checkStamp = 1; }

bool StatusConditionRig::Check(zyn::ConditionHandler handler, const zyn::StateControlCondition& cond) {
  return handler(sc, &sc->Entry(cond.HandlerEntry()).cache, &cond);
}

}  // namespace test_conditions
