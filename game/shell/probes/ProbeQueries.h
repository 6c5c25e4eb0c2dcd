#pragma once
// The collision and navigation queries probes run: rays and swept spheres of the
// multibody client, rays of the instance-collision world and navigation rays. The default
// casts rays through the collision world; the other queries never hit until their
// subsystems install theirs.
//
//   zyn::ScopedService<zyn::ProbeQueries> use(zyn::ProbeQueriesSlot(), fake);

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

/// What a query answers.
struct ProbeHit {
  /// Result kinds: a body, an instance (the handle is set), a navigation result.
  static constexpr uint32_t kBody = 1;
  static constexpr uint32_t kInstance = 2;
  bool hit = false;
  Vector3 point = {};
  Vector3 normal = {};
  bool hasNormal = false;
  uint32_t resultKind = 0;
  InstanceHandle instance = {0, 0};
  int16_t surfaceClass = 0;  ///< the hit material's class
  bool surfaceFlag = false;  ///< the hit material's flag
  uint32_t flags = 0;        ///< the hit surface's flag word (ProbeState::kCrawlable)
  uint32_t material = 0;     ///< the hit surface's material, 0 for none
};

/// A navigation ray's answer.
struct NavigationRayResult {
  bool blocked = false;
  float reachable = 0.0f;  ///< the distance reached along the ray
  Vector3 normal = {};
  bool hasNormal = false;
  InstanceHandle instance = {0, 0};  ///< an instance the ray ended on, or {0, 0}
};

class ProbeQueries {
 public:
  virtual ~ProbeQueries() = default;
  virtual ProbeHit Ray(const Vector3& start, const Vector3& end, uint32_t mask) = 0;
  virtual ProbeHit SweptSphere(const Vector3& start, const Vector3& end, float radius, uint32_t mask) = 0;
  virtual ProbeHit InstanceCollisionRay(const Vector3& start, const Vector3& end, uint32_t collisionClass) = 0;
  virtual NavigationRayResult NavigationRay(int32_t layer, const Vector3& start, const Vector3& end) = 0;
  /// Steps the navigation queries of the layers in use.
  virtual void StepNavigation() = 0;
};

/// The queries in force.
ServiceSlot<ProbeQueries>& ProbeQueriesSlot();

}  // namespace zyn
