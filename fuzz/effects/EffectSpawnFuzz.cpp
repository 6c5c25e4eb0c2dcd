// Effect references spawned on an instance whose default effect set is the input's bytes as
// loaded data (pointer words relocated into the set or a little past it): emitter effects,
// flashes, rumble, light effects, timed winds, FX instances playing the same bytes as an
// effect resource, stops and kills, then twenty frames: the frame's begin, the effect update,
// both emitter passes with a camera on the owner (the emitters' job updates, path trails and
// collision passes, and the commands they post), then the screen flash pass; and a forced
// drain. Ground lies under the owner, so particle collisions and the emitters' own surface
// probes (their descriptors and surface entries from the same bytes) hit it. The same bytes
// serve as a probe's surface entries looked up for each reference's material, and the effect
// resource's copy of them, when it ends as a fragment command list within itself (as the object
// loader requires), as the owner's object effect list whose birth entry starts its default
// effects (seeds: fuzz/seeds/effect-spawn-*.bin); the effect resource's command list is played
// as an effect sequence, and the owner's emitters take an intensity and a fire scale. The
// runtime words of the set's emitter records start at 0, as the packer leaves them.
//   cmake --build build/fuzz --target fuzz_effect_spawn
//   build/fuzz/fuzz/fuzz_effect_spawn -max_total_time=300 -timeout=10 -detect_leaks=0

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/fx/EffectInstance.h"
#include "engine/fx/EmitterProcess.h"
#include "engine/camera/CameraState.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/fx/FXComponent.h"
#include "engine/fx/flash/ScreenFlash.h"
#include "engine/fx/FXView.h"
#include "engine/fx/process/EffectSpawnParams.h"
#include "engine/fx/process/EffectsFrame.h"
#include "engine/fx/process/EmitterPasses.h"
#include "engine/fx/process/SurfaceLookup.h"
#include "engine/fx/spawn/DefaultEffects.h"
#include "engine/fx/spawn/EffectReference.h"
#include "engine/fx/spawn/EffectRequests.h"
#include "engine/fx/spawn/EffectUpdate.h"
#include "engine/fx/spawn/InstanceEffects.h"
#include "engine/fx/spawn/SpawnEffect.h"
#include "engine/fx/spawn/StopEffects.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/events/FragmentCommands.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/resource/ResolveSection.h"
#include "engine/resource/SectionFormat.h"
#include "engine/world/emitters/EffectSetRecord.h"
#include "engine/world/emitters/SurfaceHit.h"
#include "engine/world/lights/DynamicLights.h"
#include "engine/world/lights/WorldLightManager.h"
#include "fuzz/LowBlock.h"
#include "tests/support/StaticItemFixture.h"

namespace {

constexpr uint32_t kDesignDataType = 7;
constexpr uint32_t kSetId = 0x4200;
constexpr uint32_t kEffectId = 0x4201;
constexpr size_t kMostBytes = 1 << 16;
constexpr size_t kMostReferences = 16;
constexpr int kFrames = 20;

/// The bytes under `id` as a constructed design-data block, relocated; null when too short.
uint8_t* PlaceBlock(zyn::DTPDataSection& designData, uint32_t id, const uint8_t* data, size_t size) {
  bool existed = false;
  designData.AllocateTyped(id, 0, 0, static_cast<uint32_t>(size), &existed);
  auto* bytes = static_cast<uint8_t*>(designData.GetData(static_cast<zyn::ResolveHandle>(id)));
  std::memcpy(bytes, data, size);
  fuzz::LowBlock::RelocateMarkedWordsIn(bytes, size);
  designData.Construct(static_cast<zyn::ResolveHandle>(id), zyn::ResolveSectionRecord{});
  return bytes;
}

/// The runtime word of every emitter record inside the set is 0, as the packer writes it.
void ClearRuntimeWords(const zyn::EffectSetRecord& set, uint8_t* bytes, size_t size) {
  const auto begin = reinterpret_cast<uintptr_t>(bytes);
  for (uint16_t i = 0; i < set.emitterCount; ++i) {
    const uintptr_t at = set.emitters.Word() + uintptr_t{i} * sizeof(zyn::EmitterDataRecord);
    if (at < begin || at + sizeof(zyn::EmitterDataRecord) > begin + size || at % 4 != 0) continue;
    reinterpret_cast<zyn::EmitterDataRecord*>(at)->runtime = nullptr;
  }
}

/// Both passes look along +y from 500 units before the owner.
void LookAtOwner() {
  zyn::Matrix camera;
  camera.SetRows({1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, -500.0f, 0.0f, 1.0f});
  zyn::Matrix identity;
  identity.SetIdentity();
  for (int pass = 0; pass < zyn::kEffectsPasses; ++pass)
    zyn::SetEffectsView(pass, 1.0f, 0.8f, 1.7777778f, 0.0f, identity, camera, identity);
}

zyn::Instance& FiledOwner() {
  zyn::InitInstanceArray();
  zyn::Instance* owner = zyn::AllocateInstance();
  owner->uniqueId = 77;
  zyn::InsertUniqueId(*owner);
  return *owner;
}

/// A square of ground 50 units under the owner.
zyn::CollisionWorld& Ground() {
  static zyn::CollisionWorld world({64, 8, 16});
  static std::unique_ptr<::test::StaticItemFixture> ground;
  if (ground == nullptr) {
    packer::StaticMeshSource mesh;
    mesh.vertices = {{-2000, -2000, -50}, {2000, -2000, -50}, {2000, 2000, -50}, {-2000, 2000, -50}};
    mesh.triangles = {{{0, 1, 2}, 0, 0xff}, {{0, 2, 3}, 0, 0xff}};
    ground = std::make_unique<::test::StaticItemFixture>(mesh);
    world.AddStaticItem(ground->item);
  }
  return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t references = data[0] % (kMostReferences + 1);
  const size_t head = 1 + references * sizeof(zyn::EffectReference);
  if (size < head + sizeof(zyn::EffectSetRecord) || size - head > kMostBytes) return 0;
  static bool tablesMade = false;
  if (!tablesMade) {
    zyn::FXComponentTable().Construct("FXComponentArray");
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
    zyn::CreateWorldLightManager();  // light effects make dynamic lights
    zyn::InstallDefaultEffectHandlers();
    tablesMade = true;
  }
  static zyn::DTPDataSection designData;
  zyn::ResolveSection* previous = zyn::GetResolveSection(kDesignDataType);
  zyn::SetResolveSection(kDesignDataType, &designData);
  zyn::UseGameCollisionWorld(&Ground());
  uint8_t* set = PlaceBlock(designData, kSetId, data + head, size - head);
  auto* setRecord = reinterpret_cast<zyn::EffectSetRecord*>(set);
  setRecord->dtpId = kSetId;
  ClearRuntimeWords(*setRecord, set, size - head);
  const uint8_t* effect = PlaceBlock(designData, kEffectId, data + head, size - head);

  static zyn::ObjectData object;
  object.defaultEffectSet = reinterpret_cast<const zyn::EffectSetRecord*>(set);
  // A filed instance, so the emitters' owner handles resolve (their probes cast from it).
  static zyn::Instance& owner = FiledOwner();
  owner.objectData = &object;
  zyn::CreateFXComponent(owner, nullptr, &object);
  for (size_t i = 0; i < references; ++i) {
    zyn::EffectReference reference;
    std::memcpy(&reference, data + 1 + i * sizeof reference, sizeof reference);
    if (reference.kind == zyn::EffectReference::kFXInstance && (reference.third & 1) != 0) {
      const int32_t id = static_cast<int32_t>(kEffectId);
      std::memcpy(&reference.second, &id, sizeof id);
    }
    zyn::EffectSpawnParams params;
    params.mask = static_cast<uint32_t>(reference.third);
    zyn::SpawnEffect(&owner, &object, nullptr, reference, (i & 1) != 0, &params, 0, 0);
    zyn::SurfaceHit hit;
    const int32_t material = reference.first != 0 ? reference.first : static_cast<int32_t>(kSetId);
    zyn::LookUpProbeSurface(material, reinterpret_cast<const zyn::SurfaceEntry*>(set),
                            static_cast<uint32_t>((size - head) / sizeof(zyn::SurfaceEntry)), hit);
  }
  // The loader takes an effect list only when it ends inside its section.
  const auto* list = reinterpret_cast<const uint16_t*>(effect);
  if (zyn::FXComponent* fx = zyn::FXComponent::Of(&owner);
      fx != nullptr && zyn::FragmentListWords(list, (size - head) / sizeof(uint16_t)) != 0) {
    fx->objectEffectList = list;
    zyn::StartDefaultEffects(fx, &object, (data[0] & 0x80) != 0);
  }
  zyn::SpawnedInstanceEffects& effects = static_cast<zyn::SpawnedInstanceEffects&>(zyn::GetInstanceEffects());
  zyn::EffectOverrides overrides;
  overrides.flags = data[0];
  effects.PlayEffectSequence(owner, effects.FindEffectSequence(kEffectId), 0, kFrames, data[0] & 3, 0, &overrides);
  effects.SetIntensity(owner, 0.5f);
  effects.SetFireEmitterScale(owner, data[0] & 7, 2.0f);
  static zyn::CameraState camera;
  for (int frame = 0; frame < kFrames; ++frame) {
    zyn::BeginEffectsFrame(&owner);
    zyn::UpdateEffects(1.0f);
    LookAtOwner();
    zyn::StartEmitterPass0(0, 1.0f, &owner.position, 0);
    zyn::StartEmitterPass1();
    zyn::FinishEmitterProcess();
    zyn::FinishScreenFlashes(camera);
  }
  zyn::KillEffects(nullptr, -1);
  zyn::DrainEffectRequests(true);
  zyn::ReleaseOrphanEffects(false, true);
  for (zyn::EffectInstance* e = zyn::GetEffectList(); e != nullptr; e = zyn::GetEffectList()) zyn::EndEffectNow(e, true);
  zyn::ShutdownEmitters();
  zyn::ClearDynamicLights();
  zyn::DestroyFXComponent(owner);
  designData.ReleaseResource(static_cast<zyn::ResolveHandle>(kEffectId));
  designData.ReleaseResource(static_cast<zyn::ResolveHandle>(kSetId));
  zyn::UseGameCollisionWorld(nullptr);
  zyn::SetResolveSection(kDesignDataType, previous);
  return 0;
}
