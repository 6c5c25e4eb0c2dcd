// Water volumes: the family's birth (the placement's water data through its reader and the
// set-up with up to eight unit markers), then operations from the input: level changes in any
// mode, current changes, electrify, relocation, saved-state restores of any size, the current
// force at points, the wave sampler over a wave set from the input, the swim value over
// swimmer data of any length and frames of level movement; then the family's teardown.
//
// Input: a marker count byte (mod 9), a byte b giving the water data's length (300 + b, so
// short data occurs), the markers (16 bytes each: int32 id, three float32), the water data,
// then operations of 1 + 64 bytes (an operation byte and its payload).
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/physics/families/water/WaterVolumeFamily.h"
#include "game/physics/families/water/WaterVolumeParts.h"
#include "game/physics/families/water/WaveSet.h"

namespace {

constexpr size_t kMarker = 16;
constexpr uint32_t kMaxMarkers = 8;
constexpr size_t kLeastWaterData = 300;
constexpr size_t kOperation = 1 + 64;
constexpr uint32_t kMaxOperations = 48;

class FuzzWaterParts final : public zyn::WaterVolumeParts {
 public:
  std::span<const std::byte> WaterData(zyn::Instance&) override { return water; }
  std::span<const zyn::UnitMarkerPoint> UnitMarkers(zyn::Instance&) override { return markers; }
  void ApplyModelFragment(zyn::Instance&) override {}
  void CreateSurface(zyn::WaterVolume&) override {}
  void SecondSetup(zyn::WaterVolume&) override {}
  std::span<const std::byte> SwimmerObjectData(zyn::Instance&) override { return swimmer; }

  std::span<const std::byte> water;
  std::vector<zyn::UnitMarkerPoint> markers;
  std::span<const std::byte> swimmer;
};

struct WaterFuzzWorld {
  WaterFuzzWorld() {
    zyn::WaterVolumePartsSlot().Install(parts);
    zyn::InitWaterVolumeArray();
    pool = world.NewInstance(960, zyn::Vector3{0.0f, 0.0f, 50.0f, 0.0f}, false);
    swimmer = world.NewInstance(961, zyn::Vector3{}, false);
    zyn::ObjectComponent* object = zyn::CreateObjectComponent(*pool);
    object->handlers.message = &zyn::WaterVolumeMessage;
    object->handlers.query = &zyn::WaterVolumeQuery;
  }
  fuzz::ComponentWorld world;
  FuzzWaterParts parts;
  zyn::Instance* pool;
  zyn::Instance* swimmer;
};

void Operate(WaterFuzzWorld& fuzz, zyn::WaterVolume& volume, uint8_t op, const uint8_t* input) {
  // Message payloads arrive aligned (pooled records), as here.
  alignas(16) uint8_t args[64];
  std::memcpy(args, input, sizeof(args));
  float f[16];
  std::memcpy(f, args, sizeof(f));
  const auto send = [&](const char* name, const void* payload) {
    zyn::Instance::SendMessage(fuzz.pool, zyn::MakeEventId(name), payload);
  };
  switch (op % 11) {
    case 0: send("evObjectWaterChangeLevel", args); break;
    case 1: send("evObjectWaterChangeCurrent", args); break;
    case 2: send("evObjectElectrify", args); break;
    case 3: send("evControlRelocateLocal", f); break;
    case 4: zyn::RestoreWaterVolume(volume, args, op >> 2); break;
    case 5: volume.ComputeForce(zyn::Vector3{f[0], f[1], f[2], 0.0f}, zyn::Vector3{f[3], f[4], f[5], 0.0f}); break;
    case 6: {
      zyn::WaveSet set{};
      std::memcpy(&set, args, 64);
      std::memcpy(reinterpret_cast<uint8_t*>(&set) + 64, args, 64);
      std::memcpy(reinterpret_cast<uint8_t*>(&set) + 128, args, 64);
      std::memcpy(reinterpret_cast<uint8_t*>(&set) + 192, args, 48);
      set.displacementScale = f[15];
      zyn::WaveSet::SampleHeight(set, zyn::Vector3{f[0], f[1], 0.0f, 0.0f}, f[2]);
      break;
    }
    case 7:
      fuzz.parts.swimmer = std::as_bytes(std::span(args, 64)).first(op % 64);
      zyn::GetSwimParameter(*fuzz.swimmer, *fuzz.pool);
      break;
    case 8: send(op & 0x80 ? "evObjectDisable" : "evObjectEnable", nullptr); break;
    case 9:
      // The level moves towards its target and never past it.
      for (uint32_t frame = 0; frame <= (op >> 4); ++frame) {
        const float before = volume.level;
        const float target = volume.targetLevel;
        zyn::WaterVolumeFamily::Process(fuzz.pool, nullptr);
        const bool between = before <= target ? (volume.level >= before && volume.level <= target)
                                              : (volume.level <= before && volume.level >= target);
        if (!between && before == before && target == target) __builtin_trap();
      }
      break;
    default:
      for (uint32_t query : {1u, 23u, 98u, 243u, 244u, 245u, 246u}) zyn::Instance::Query(fuzz.pool, query);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static WaterFuzzWorld fuzz;
  if (size < 2) return 0;
  const uint32_t markers = data[0] % (kMaxMarkers + 1);
  const size_t waterBytes = kLeastWaterData + data[1];
  size_t at = 2;
  if (size < at + markers * kMarker + waterBytes) return 0;
  fuzz.parts.markers.clear();
  for (uint32_t i = 0; i < markers; ++i, at += kMarker) {
    zyn::UnitMarkerPoint marker{};
    std::memcpy(&marker.id, data + at, sizeof(int32_t));
    std::memcpy(&marker.position, data + at + 4, 3 * sizeof(float));
    marker.position.w = 0.0f;
    fuzz.parts.markers.push_back(marker);
  }
  fuzz.parts.water = std::as_bytes(std::span(data + at, waterBytes));
  at += waterBytes;

  zyn::WaterVolumeFamily::Init(fuzz.pool, nullptr);
  zyn::WaterVolume* volume = zyn::FindWaterVolume(fuzz.pool);
  if (volume == nullptr) __builtin_trap();
  // Short data must be refused (a repeated set-up is harmless: the volume is counted once).
  if (zyn::SetUpWaterVolume(*fuzz.pool) && waterBytes < zyn::kWaterVolumeDataBytes) __builtin_trap();
  uint32_t done = 0;
  for (; at + kOperation <= size && done < kMaxOperations; at += kOperation, ++done)
    Operate(fuzz, *volume, data[at], data + at + 1);
  zyn::ObjectComponent* object = zyn::GetObjectComponent(fuzz.pool);
  object->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
  zyn::WaterVolumeFamily::Init(fuzz.pool, nullptr);
  object->stateFlags &= ~zyn::ObjectComponent::kBeingRemoved;
  if (zyn::FindWaterVolume(fuzz.pool) != nullptr || zyn::FlaggedWaterVolumeCount() != 0) __builtin_trap();
  zyn::DestroyUserDataComponent(*fuzz.pool);
  fuzz.world.Finish();
  return 0;
}
