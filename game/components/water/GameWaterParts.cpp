// The water volumes' parts in the game: a volume's definition is its object's family record,
// its box is the definition's box about the owner, and swimmers' data is their own record.
#include "engine/instance/Instance.h"
#include "game/components/water/WaterFrame.h"
#include "game/physics/families/FamilyRecordBytes.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/physics/families/water/WaterVolumeParts.h"

namespace zyn {

namespace {

class GameWaterVolumeParts final : public WaterVolumeParts {
 public:
  std::span<const std::byte> WaterData(Instance& instance) override { return FamilyRecordBytes(instance); }
  // The sample units place no flow markers yet.
  std::span<const UnitMarkerPoint> UnitMarkers(Instance&) override { return {}; }
  void ApplyModelFragment(Instance&) override {}
  // The box bodies are gathered from, centred on the owner.
  void CreateSurface(WaterVolume& volume) override {
    if (volume.owner == nullptr) return;
    volume.boxCentre = volume.owner->position;
    volume.boxCentre.w = 0.0f;
    const float* half = volume.data.boxHalfExtents;
    volume.boxHalfExtents = {half[0], half[1], half[2], 0.0f};
  }
  void SecondSetup(WaterVolume&) override {}
  std::span<const std::byte> SwimmerObjectData(Instance& swimmer) override { return FamilyRecordBytes(swimmer); }
};

}  // namespace

void InstallWaterVolumeParts() {
  static GameWaterVolumeParts parts;
  WaterVolumePartsSlot().Install(parts);
}

}  // namespace zyn
