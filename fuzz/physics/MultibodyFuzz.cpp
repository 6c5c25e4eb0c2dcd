// The multibody client over fuzzed object data: collision sets of fuzzed primitives (kind and
// segment bytes, then the record's bytes at the kind's stored size), body parameters and a
// mass override, then CreateBody, CreateBoneBody and CreateStaticShapes, a frame of the step,
// the instance sync, a removal of one primitive and of the instance; then the rigid-body
// component's LoadState from the input's tail. Nothing may be left in the world afterwards.
//
// Input: byte 0 picks the calls (bit 0 body, bit 1 bone body, bit 2 static shapes, bit 3
// physics-only), byte 1 the bone, bytes 2-5 the mass override, then 60 bytes of BodyParams,
// then primitives until the input ends; the last 33 bytes also feed LoadState.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "fuzz/LowBlock.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/physics/collision/BodyParams.h"
#include "game/physics/collision/CollisionSet.h"
#include "game/physics/multibody/MultibodyInstanceLinks.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/collision/StaticShapeList.h"
#include "game/physics/multibody/VN9MultibodyClient.h"

namespace {

constexpr size_t kHead = 6 + sizeof(zyn::BodyParams);
constexpr uint32_t kMaxPrimitives = 256;

class FuzzLinks final : public zyn::MultibodyInstanceLinks {
 public:
  const zyn::CollisionSet* FindCollisionSet(zyn::Instance&, uint32_t index) override {
    return index == 0 ? set : nullptr;
  }
  bool GetGroupMasks(zyn::Instance&, uint32_t masks[3]) override {
    masks[0] = 1;
    masks[1] = 2;
    masks[2] = 4;
    return true;
  }
  zyn::StaticShapeList** StaticShapesField(zyn::Instance&) override { return &staticShapes; }
  zyn::Vector3 BoneRestPosition(zyn::Instance&, uint32_t bone) override {
    return zyn::Vector3{0.0f, 0.0f, static_cast<float>(bone), 0.0f};
  }
  bool GetSegmentMatrix(zyn::Instance&, uint32_t, zyn::Matrix*) override { return false; }
  bool GetPreviousSegmentMatrix(zyn::Instance&, uint32_t, zyn::Matrix*) override { return false; }
  zyn::Matrix* MatricesToMove(zyn::Instance&, uint32_t* count) override {
    *count = 0;
    return nullptr;
  }
  bool GetUberSectionPosition(zyn::Instance&, zyn::Vector3*) override { return false; }
  const zyn::FamilyMarker* ModelMarkers(zyn::Instance&, uint32_t, uint32_t* count) override {
    *count = 0;
    return nullptr;
  }
  bool ResolveMarkerMatrix(zyn::Instance&, uint32_t, zyn::Matrix*) override { return false; }
  bool GetPlayerAnchorMatrix(zyn::Instance&, zyn::Matrix*) override { return false; }
  bool InAlternateStance(zyn::Instance&) override { return false; }
  bool NpcStatePropertyHolds(zyn::Instance&) override { return false; }
  void RunNpcProxyHooks(zyn::Instance&) override {}
  bool SetSoundParameter(zyn::Instance&, uint32_t, float) override { return false; }
  zyn::Vector3 WindAt(zyn::Instance&, const zyn::Vector3&) override { return zyn::Vector3{1.0f, 0.0f, 0.0f, 0.0f}; }

  const zyn::CollisionSet* set = nullptr;
  zyn::StaticShapeList* staticShapes = nullptr;
};

uint32_t RecordSize(uint8_t kind) {
  switch (kind) {
    case zyn::kPrimSphere: return zyn::kSphereRecordSize;
    case zyn::kPrimBox: return zyn::kBoxRecordSize;
    case zyn::kPrimCapsule: return zyn::kCapsuleRecordSize;
    case zyn::kPrimConvex: return zyn::kConvexRecordSize;
    default: return zyn::kMarkerRecordSize;
  }
}

struct Fixture {
  Fixture() {
    zyn::InitInstanceArray();
    zyn::ConstructInstanceComponentTables();
    zyn::ConstructRigidbodyComponentArray();
    zyn::MultibodyInstanceLinksSlot().Install(links);
    client.Initialise();
  }
  FuzzLinks links;
  zyn::VN9MultibodyClient client;
};

uint64_t StillClock() { return 1000; }

void Trap(bool broken) {
  if (broken) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  if (size < kHead) return 0;
  zyn::VN9MultibodyClient& client = fixture.client;
  client.SetClock(&StillClock);
  const uint8_t calls = data[0];
  const uint8_t bone = data[1];
  float massOverride;
  std::memcpy(&massOverride, data + 2, sizeof(massOverride));
  zyn::BodyParams params;
  std::memcpy(&params, data + 6, sizeof(params));

  // The primitives: kind, segment, the record's bytes (zero-filled past the input's end).
  std::vector<std::unique_ptr<fuzz::LowBlock>> records;
  std::vector<zyn::CollisionPrimRef> refs;
  size_t at = kHead;
  while (at + 2 <= size && refs.size() < kMaxPrimitives) {
    const uint8_t kind = data[at] & zyn::CollisionPrimRef::kKindMask;
    const uint8_t segment = data[at + 1];
    at += 2;
    const uint32_t recordSize = RecordSize(kind);
    uint8_t record[zyn::kConvexRecordSize] = {};
    const size_t taken = size - at < recordSize ? size - at : recordSize;
    std::memcpy(record, data + at, taken);
    records.emplace_back(new fuzz::LowBlock(record, recordSize));
    at += taken;
    // Loaded data's geometry words are fixed up by the loader: a fuzzed one is left unbuilt.
    if (kind == zyn::kPrimConvex) std::memset(records.back()->get() + zyn::kConvexRecordGeomOffset, 0, 4);
    refs.push_back(zyn::CollisionPrimRef{1, 0, kind, segment, records.back()->get()});
  }
  const fuzz::LowBlock tableBlock(refs.data(), refs.size() * sizeof(zyn::CollisionPrimRef));
  auto* table = reinterpret_cast<zyn::CollisionPrimRef*>(tableBlock.get());
  zyn::CollisionSet set{table, static_cast<uint32_t>(refs.size()), {}};
  fixture.links.set = &set;

  zyn::Instance* instance = zyn::AllocateInstance();
  instance->uniqueId = 77;
  zyn::InsertUniqueId(*instance);
  zyn::RigidbodyComponent* rigid = zyn::CreateRigidbodyComponent(*instance, nullptr);
  zyn::PhysicsWorld& world = *client.World();

  if (calls & 1) client.CreateBody(*instance, 0, &params, nullptr, massOverride);
  zyn::PhysicsBody* boneBody = nullptr;
  if (calls & 2) boneBody = client.CreateBoneBody(*instance, 0, bone, (calls & 16) ? &params : nullptr, nullptr);
  if (calls & 4) client.CreateStaticShapes(*instance, 0, nullptr, (calls & 8) != 0);
  client.BeginFrame();
  client.AdvanceStepPhases(1.0f, 2);
  client.AdvanceStepPhase(1.0f);
  client.AdvanceStepPhase(1.0f);
  client.FinishStep();
  client.ApplyWind();
  client.SyncAllInstancesToBodies();
  if (size >= kHead + sizeof(zyn::RigidbodySaveRecord)) {
    zyn::StateReader reader(data + size - sizeof(zyn::RigidbodySaveRecord), sizeof(zyn::RigidbodySaveRecord));
    zyn::ScopedService<zyn::MultibodySystem> use(zyn::MultibodyClientSlot(), client);
    rigid->LoadState(reader);
  }
  if (!refs.empty()) client.RemoveInstanceShape(*instance, &table[0]);
  client.RemoveInstance(*instance);
  client.DestroyBody(boneBody);
  Trap(fixture.links.staticShapes != nullptr || rigid->body != nullptr);
  Trap(world.BodyCount() != 0 || world.ShapeCount() != 0);
  zyn::RemoveRigidbodyComponent(*instance);
  zyn::EraseUniqueId(*instance);
  zyn::FreeInstanceSlot(instance->handle.slotIndex);
  fixture.links.set = nullptr;
  return 0;
}
