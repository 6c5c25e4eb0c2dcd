// Fuzzed collision models of an object given to a collide component: the input's first 16
// bytes are a saved component state (flags and filter) read back with LoadState; the rest is
// an ObjectCollisionModels layout placed in one low block, where a word with its top bit set
// becomes an address in (or a little past) the block. The component validates and builds its
// tables, then markers are looked up, added and removed, primitives switched and rules run,
// and one model's table rebuilt.

#include <cstdint>
#include <cstring>

#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/collision/components/InstanceMarkers.h"
#include "engine/collision/components/MarkerRecords.h"
#include "engine/collision/ObjectCollisionModels.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/streaming/StateStreams.h"
#include "fuzz/LowBlock.h"

namespace {

constexpr size_t kStateBytes = 16;
constexpr size_t kMaxLayout = 1 << 16;
constexpr uint32_t kSegments = 4;

/// The object's models come from the input; the skeleton has four segments.
class FuzzedParts final : public zyn::CollideInstanceParts {
 public:
  zyn::CollisionModelSource GetCollisionModels(const zyn::Instance&) override { return source; }
  uint32_t CurrentCollisionModel(const zyn::Instance&) override { return currentModel; }
  void CreateTriggerComponent(zyn::Instance&) override {}
  bool IsCompositeObject(const zyn::Instance&) override { return false; }
  zyn::SegmentMatrices GetSegmentMatrices(zyn::Instance&, bool) override {
    return {matrices, kSegments, kSegments + 1};
  }
  int32_t FindCarrierMarker(zyn::Instance&, uint32_t, bool, zyn::Matrix&, bool) override { return 0; }
  void MarkDrawableDirty(zyn::Instance&) override {}

  zyn::CollisionModelSource source;
  uint32_t currentModel = 0;
  zyn::Matrix matrices[kSegments + 1];
};

FuzzedParts& Parts() {
  static FuzzedParts parts;
  return parts;
}

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  zyn::InitEventSystem();
  zyn::InitInstanceArray();
  zyn::InitCollideComponentArray();
  for (zyn::Matrix& m : Parts().matrices) m.SetIdentity();
  zyn::CollideInstancePartsSlot().Install(Parts());
}

void Exercise(zyn::Instance& instance, const uint8_t* bytes, size_t size) {
  zyn::CollideComponent* collide = zyn::FindCollideComponent(&instance);
  const uint16_t key = size > 1 ? static_cast<uint16_t>(bytes[0] | bytes[1] << 8) : 0;
  for (uint32_t model = 0; model < 3; ++model) {
    Parts().currentModel = model;
    zyn::Matrix out;
    zyn::FindMarkerId(&instance, key);
    zyn::GetInstanceMarkerMatrix(&instance, key, &out, false);
    zyn::GetInstanceMarkerMatrixByKey(&instance, key, &out, true);
    zyn::ResolveMarkerMatrix(&instance, {static_cast<uint8_t>(key % 3), 0, key}, &out, false);
    zyn::FindPrimByGroup(&instance, key & 0xff);
    if (const zyn::CollisionPrimRef* ref = zyn::FindPrimByKindAndSubGroup(&instance, key % 14, key >> 8)) {
      zyn::ClassifyPrimAlongDirection(&instance, ref, {0, 0, 1, 0});
    }
    uint32_t count = 0;
    collide->CountPrimsInGroup(key & 0xff, &count);
    const uint32_t id = zyn::AddWorldMarker(&instance, {1, 2, 3, 0});
    zyn::MoveWorldMarker(&instance, id, {3, 2, 1, 0});
    zyn::GetInstanceMarkerMatrix(&instance, zyn::kFirstWorldMarkerId, &out, false);
    zyn::DisableCollidePrims(instance, key % 5 - 1, -1);
    zyn::EnableCollidePrims(instance, -1, key & 0xff);
    collide->AddGroupRule(false, -1);
    collide->AddKindRule(true, key % 14, key >> 8);
    collide->ApplyPrimRules();
    zyn::RemoveMarker(&instance, id);
  }
  collide->BuildModelPrimTable(key % 3);
  zyn::ClearMarkers(&instance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kStateBytes + sizeof(zyn::ObjectCollisionModels) || size > kStateBytes + kMaxLayout) return 0;
  SetUpOnce();
  const size_t layoutSize = (size - kStateBytes) & ~size_t{3};
  const fuzz::LowBlock block(data + kStateBytes, layoutSize);
  block.RelocateMarkedWords(layoutSize);
  const auto* models = reinterpret_cast<const zyn::ObjectCollisionModels*>(block.get());
  Parts().source = {models, block.get(), layoutSize};

  zyn::Instance* instance = zyn::AllocateInstance();
  zyn::ObjectData object;
  instance->objectData = &object;
  zyn::CollideComponent* collide =
      zyn::CreateCollideComponent(instance->handle.slotIndex, instance->handle.uniqueId, nullptr);
  zyn::StateReader state(data, kStateBytes);
  collide->LoadState(state);
  if (collide->primTables != nullptr) Exercise(*instance, data + kStateBytes, layoutSize);
  zyn::RemoveCollideComponent(instance->handle.slotIndex, instance->handle.uniqueId);
  zyn::ReleaseConvexGeometries(*models);
  instance->objectData = nullptr;
  zyn::FreeInstanceSlot(instance->handle.slotIndex);
  // The component's listener left at removal: its unregistration runs at the event step.
  zyn::UpdateEventSystem(0.0f, 0.0f);
  return 0;
}
