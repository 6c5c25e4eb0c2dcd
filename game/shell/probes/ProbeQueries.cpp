#include "game/shell/probes/ProbeQueries.h"

#include "engine/collision/CollisionModel.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/instance/InstanceArray.h"

namespace zyn {

namespace {

// Rays go through the collision world (a static hit is a body, a shape's hit names its
// instance); a static hit's surface flags are its collision model's flag word, which marks a
// crawlable wall. Swept spheres, instance-collision rays and navigation rays never hit until
// their worlds answer them.
class WorldProbeQueries final : public ProbeQueries {
 public:
  ProbeHit Ray(const Vector3& start, const Vector3& end, uint32_t mask) override {
    ProbeHit answer;
    CollisionWorld& world = GetCollisionWorld();
    if (!world.IsInitialised()) return answer;
    RayQuery query{};
    query.start = start;
    query.end = end;
    world.RayCastQuery(mask, &query, nullptr);
    if (query.kind == RayQuery::kNothing) return answer;
    answer.hit = true;
    answer.point = query.end;
    answer.normal = query.normal;
    answer.hasNormal = true;
    answer.instance = query.instance != nullptr ? HandleOf(query.instance) : InstanceHandle{0, 0};
    answer.resultKind = query.instance != nullptr ? ProbeHit::kInstance : ProbeHit::kBody;
    if (query.kind == RayQuery::kStatic && query.staticItem != nullptr && query.staticItem->model != nullptr) {
      answer.flags = query.staticItem->model->filterFlags;
    }
    return answer;
  }
  ProbeHit SweptSphere(const Vector3&, const Vector3&, float, uint32_t) override { return {}; }
  ProbeHit InstanceCollisionRay(const Vector3&, const Vector3&, uint32_t) override { return {}; }
  NavigationRayResult NavigationRay(int32_t, const Vector3&, const Vector3&) override { return {}; }
  void StepNavigation() override {}
};

}  // namespace

ServiceSlot<ProbeQueries>& ProbeQueriesSlot() {
  static WorldProbeQueries world;
  static ServiceSlot<ProbeQueries> slot(world);
  return slot;
}

}  // namespace zyn
