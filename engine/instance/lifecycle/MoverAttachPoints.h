#pragma once
// The attach points of a physics object's movers, as effects reach them: each point carries an
// effect that plays on a carrier instance born at the point (with the point's sub-points as its
// extra positions) and kept while it lives. The physics layer installs its movers; the least
// one knows none and births no carrier.
//
//   zyn::Mover* mover = zyn::GetMoverAttachPoints().FindMover(point.moverKey);
//   zyn::Instance* carrier = zyn::GetMoverAttachPoints().BirthCarrier(*mover, point, at);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"

namespace zyn {

/// One attach point of a mover's model (runtime record).
struct MoverAttachPoint {
  uint32_t moverKey = 0;               ///< the mover it belongs to
  Vector3 position = {};               ///< in the mover's space
  const Vector3* subPoints = nullptr;  ///< offsets from the position
  uint32_t subPointCount = 0;
  int32_t effectId = 0;  ///< 0: none
  float radius = 0.0f;   ///< the carrier's draw distance
  InstanceHandle carrier = {0, 0};
  uint32_t carrierSerial = 0;  ///< the carrier's birth serial when it was born
};

/// A mover with its model's attach points.
struct Mover {
  uint32_t key = 0;
  Vector3 offset = {};  ///< added to a point's position where its carrier is born
  MoverAttachPoint* points = nullptr;
  uint32_t pointCount = 0;
};

class MoverAttachPoints {
 public:
  virtual ~MoverAttachPoints() = default;
  /// The mover of the key, or null.
  virtual Mover* FindMover(uint32_t key) = 0;
  /// Births a carrier instance at `at` with an extra position per sub-point (the point's
  /// position plus the sub-point), its draw distance the point's radius and shown; null when
  /// none could be born.
  virtual Instance* BirthCarrier(const Mover& mover, const MoverAttachPoint& point, const Vector3& at) = 0;
};

class LeastMoverAttachPoints final : public MoverAttachPoints {
 public:
  Mover* FindMover(uint32_t) override { return nullptr; }
  Instance* BirthCarrier(const Mover&, const MoverAttachPoint&, const Vector3&) override { return nullptr; }
};

ServiceSlot<MoverAttachPoints>& MoverAttachPointsSlot();
inline MoverAttachPoints& GetMoverAttachPoints() { return MoverAttachPointsSlot().Get(); }

}  // namespace zyn
