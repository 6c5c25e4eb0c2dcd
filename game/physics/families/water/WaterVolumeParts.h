#pragma once
// What a water volume needs of the game around it: the placement's water data, the markers of
// its stream unit, the floating-body code's surface record, the set-up steps of
// the family's owner code and the swimmer's object data. The least parts find no data and no
// markers, make no surface, and read a swimmer's object data record from
// the object table; the gameplay layer installs the real ones.
//
//   zyn::WaterVolumeParts& parts = zyn::WaterVolumePartsSlot().Get();
//   for (const zyn::UnitMarkerPoint& marker : parts.UnitMarkers(owner)) ...

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct WaterVolume;

/// A marker of a stream unit: its id and position.
struct UnitMarkerPoint {
  int32_t id;
  Vector3 position;
};

class WaterVolumeParts {
 public:
  virtual ~WaterVolumeParts() = default;
  /// The placement's water data (its intro's); empty without one.
  virtual std::span<const std::byte> WaterData(Instance& instance) = 0;
  /// The markers of the owner's stream unit, in the unit's order.
  virtual std::span<const UnitMarkerPoint> UnitMarkers(Instance& owner) = 0;
  /// Applies the instance's model fragment (birth).
  virtual void ApplyModelFragment(Instance& instance) = 0;
  /// Makes the volume's surface record when it has none.
  virtual void CreateSurface(WaterVolume& volume) = 0;
  /// The family's second set-up step (water data +96 bit 0).
  virtual void SecondSetup(WaterVolume& volume) = 0;
  /// The swimmer's object data, up to the end of the data that holds it; empty without one.
  virtual std::span<const std::byte> SwimmerObjectData(Instance& swimmer) = 0;
};

class LeastWaterVolumeParts final : public WaterVolumeParts {
 public:
  std::span<const std::byte> WaterData(Instance&) override { return {}; }
  std::span<const UnitMarkerPoint> UnitMarkers(Instance&) override { return {}; }
  void ApplyModelFragment(Instance&) override {}
  void CreateSurface(WaterVolume&) override {}
  void SecondSetup(WaterVolume&) override {}
  std::span<const std::byte> SwimmerObjectData(Instance& swimmer) override;
};

ServiceSlot<WaterVolumeParts>& WaterVolumePartsSlot();

}  // namespace zyn
