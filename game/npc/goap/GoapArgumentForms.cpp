#include "game/npc/goap/GoapArgumentForms.h"

#include <cstring>

namespace GOAP {

void MoveRequirement::Reset() {
  const uint8_t kept = static_cast<uint8_t>(flags3 & kKeptByReset);
  *this = MoveRequirement{};
  flags3 = static_cast<uint8_t>(flags3 | kept);
}

void FillInstanceGoal(GoapActionParams& params, const zyn::InstanceHandle& subject, const zyn::InstanceHandle& second) {
  // The argument block only: the record's world-state key and value stay the planner's.
  std::memset(static_cast<void*>(&params), 0, kGoapArgumentBytes);
  InstanceGoal& goal = InstanceGoalOf(params);
  goal = InstanceGoal{};
  goal.subject = subject;
  goal.second = second;
}

}  // namespace GOAP
