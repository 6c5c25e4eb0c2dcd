#pragma once
// What a bike tells its rider's record: the height it left the ground at, and a landing
// harder than its tuning takes. The rider's record belongs to the player character, above
// this layer, which installs the real notices; the least ones tell no one.
//
//   zyn::BikeRiderNoticesSlot().Get().TookOff(*driver, chassis->position.z);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class BikeRiderNotices {
 public:
  virtual ~BikeRiderNotices() = default;
  /// The bike the driver rides left the ground with its chassis at `height`.
  virtual void TookOff(Instance& driver, float height) = 0;
  /// The bike came down from a fall higher than its tuning takes.
  virtual void LandedHard(Instance& driver) = 0;
};

class LeastBikeRiderNotices final : public BikeRiderNotices {
 public:
  void TookOff(Instance&, float) override {}
  void LandedHard(Instance&) override {}
};

ServiceSlot<BikeRiderNotices>& BikeRiderNoticesSlot();

}  // namespace zyn
