#include "engine/navigation/NavTemporaryBlockers.h"

#include "engine/collision/PlannerObstacles.h"

namespace zyn {

namespace {

// The cube's centre stands this share of its half size above the given point.
constexpr float kBlockerRaise = 0.33f;
// The cube is turned this much about the vertical past the given heading (45 degrees).
constexpr float kBlockerTurn = 0.7853982f;
// Every agent class keeps off a blocker.
constexpr uint32_t kBlockerClassMask = 0xFFFF;

}  // namespace

bool NavBlockerPool::Place(const Vector3& position, const Euler& angles, float halfSize, uint32_t untilMs,
                           const NavObstacleSetup* setup) {
  if (!(halfSize > 0.0f) || setup == nullptr || count_ >= kCapacity) return false;
  PlannerObstacles& planner = GetPlannerObstacles();
  NavAgentGlue* glue = planner.CreateBoxGlue();
  if (glue == nullptr) return false;
  blockers_[count_] = {untilMs, glue};
  ++count_;
  const Vector3 centre = {position.x, position.y, position.z + halfSize * kBlockerRaise, 0.0f};
  Euler turned = angles;
  turned.z += kBlockerTurn;
  planner.PlaceBoxObstacle(*glue, centre, turned, {halfSize, halfSize, halfSize, 0.0f}, setup, kBlockerClassMask);
  return true;
}

void NavBlockerPool::RemoveExpired(uint32_t nowMs) {
  uint32_t i = 0;
  while (i < count_) {
    if (nowMs < blockers_[i].untilMs) {
      ++i;
      continue;
    }
    GetPlannerObstacles().ReleaseGlue(blockers_[i].glue);
    --count_;
    blockers_[i] = blockers_[count_];
    blockers_[count_] = {};
  }
}

void NavBlockerPool::RemoveAll() {
  for (uint32_t i = 0; i < count_; ++i) GetPlannerObstacles().ReleaseGlue(blockers_[i].glue);
  for (Blocker& blocker : blockers_) blocker = {};
  count_ = 0;
}

ServiceSlot<NavTemporaryBlockers>& NavTemporaryBlockersSlot() {
  static NavBlockerPool pool;
  static ServiceSlot<NavTemporaryBlockers> slot(pool);
  return slot;
}

NavTemporaryBlockers& GetNavTemporaryBlockers() { return NavTemporaryBlockersSlot().Get(); }

}  // namespace zyn
