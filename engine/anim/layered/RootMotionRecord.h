#pragma once
// The root-motion record an animated character keeps: sampled for a frame step with the
// character's instance and a mode bit, it gives the offset the animation moves the instance
// by this frame and, apart from it, a vertical amount. The sampling is the animation's: the
// layered animation does not drive whole characters yet, so its least source gives no motion.
//
//   zyn::RootMotionSample step = record.Sample(instance, modeBit, frameSeconds);
//   instance.position += step.offset (and step.vertical on z)

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

struct RootMotionSample {
  Vector3 offset = {};
  float vertical = 0.0f;
};

struct RootMotionRecord {
  /// The owner's airborne bit, copied in before each sample.
  bool airborne = false;

  /// This frame's motion of the instance (through the root-motion source in force).
  RootMotionSample Sample(Instance& instance, bool modeBit, float frameSeconds) const;
};

class RootMotionSource {
 public:
  virtual ~RootMotionSource() = default;
  virtual RootMotionSample Sample(const RootMotionRecord& record, Instance& instance, bool modeBit,
                                  float frameSeconds) = 0;
};

class LeastRootMotionSource final : public RootMotionSource {
 public:
  RootMotionSample Sample(const RootMotionRecord&, Instance&, bool, float) override { return {}; }
};

ServiceSlot<RootMotionSource>& RootMotionSourceSlot();
inline RootMotionSource& GetRootMotionSource() { return RootMotionSourceSlot().Get(); }

}  // namespace zyn
