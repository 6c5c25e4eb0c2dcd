#include "game/shell/probes/ProbeQueries.h"

namespace zyn {

namespace {

class LeastProbeQueries final : public ProbeQueries {
 public:
  ProbeHit Ray(const Vector3&, const Vector3&, uint32_t) override { return {}; }
  ProbeHit SweptSphere(const Vector3&, const Vector3&, float, uint32_t) override { return {}; }
  ProbeHit InstanceCollisionRay(const Vector3&, const Vector3&, uint32_t) override { return {}; }
  NavigationRayResult NavigationRay(int32_t, const Vector3&, const Vector3&) override { return {}; }
  void StepNavigation() override {}
};

}  // namespace

ServiceSlot<ProbeQueries>& ProbeQueriesSlot() {
  static LeastProbeQueries least;
  static ServiceSlot<ProbeQueries> slot(least);
  return slot;
}

}  // namespace zyn
