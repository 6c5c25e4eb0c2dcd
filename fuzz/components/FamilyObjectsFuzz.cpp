// Fuzzed records of object families 5, 6 and 21/48, each followed by its init and frames: the
// input is the object data record of a fired object (launched at an aim, flown a few frames,
// touched and hit), of a prop, and of a checkpoint whose placement record is the input too;
// then the rest of the input comes back to the checkpoint as its saved data
// ("evControlSaveData", of any size), as a saved-order switch and as an activation. Every
// record copy has exactly the input's size, so a read past it is caught.
//
// Input: one byte picking the frame count and the saved data's length, then the record bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/components/families/CheckpointFamily.h"
#include "game/components/families/CheckpointParts.h"
#include "game/components/families/FamilyMessages.h"
#include "game/components/families/PlacedFamilyParts.h"
#include "game/components/families/PropFamily.h"
#include "game/components/projectiles/ProjectileLaunchParts.h"
#include "game/components/projectiles/ProjectileObjectFamily.h"
#include "game/components/projectiles/ProjectileObjectImpact.h"
#include "game/components/projectiles/ThrownObjectContacts.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/families/thrown/ThrownObjectParts.h"

namespace {

constexpr uint32_t kFiredId = 4700;
// Frame counts are the first input byte modulo this, so they run from 0 to 15.
constexpr uint32_t kMaxFrames = 16;
// Counts the leading byte too, so the longest record is 16383 bytes.
constexpr size_t kMaxInput = 1u << 14;

/// Births the fired object in the fuzz world; rays meet a wall at x = 6.
class FuzzLaunchParts final : public zyn::ProjectileLaunchParts {
 public:
  // Only a ray that crosses the wall in the +x direction hits; one starting at x = 6 or beyond, or
  // heading back, misses. The hit keeps the start's y and z instead of interpolating them: from
  // (0, 1, 0) to (20, 5, 0) it is reported at (6, 1, 0). The instance reported is the post,
  // although that stands at x = 10.
  bool CastRay(const zyn::Vector3& from, const zyn::Vector3& to, uint32_t, zyn::Instance*,
               zyn::ProjectileRayHit* hit) override {
    if (!(from.x < 6.0f && to.x >= 6.0f)) return false;
    hit->point = {6.0f, from.y, from.z, 0.0f};
    hit->instance = target;
    return true;
  }
  zyn::Vector3 BonePosition(zyn::Instance& instance, int32_t) override { return instance.position; }
  // The bone index is ignored and the object is born at the instance's own position. The record of
  // objectId must already be in the object table, because the lookup is dereferenced unchecked;
  // FlyFiredObject registers it before spawning. Object data and position are filled in before the
  // init runs.
  zyn::Instance* BirthAtBone(zyn::Instance& at, int32_t, uint32_t objectId) override {
    zyn::Instance* born = zyn::AllocateInstance();
    born->uniqueId = 9000;
    zyn::InsertUniqueId(*born);
    zyn::CreateObjectComponent(*born)->handlers.message = &zyn::ForwardFamilyEvent;
    born->objectData = &zyn::FindObjectRecord(objectId)->facts;
    born->position = at.position;
    zyn::ProjectileObjectInit(born, nullptr);
    return born;
  }
  float LaunchHeading(zyn::Instance& launcher) override { return launcher.rotation.z; }
  zyn::Vector3 LauncherVelocity(zyn::Instance&) override { return {}; }
  void Explode(zyn::Instance&, float, int32_t, int32_t) override {}
  void RemoveBodies(zyn::Instance&) override {}
  // Set anew for each input before the flight: this object is static, while the instances are
  // freed at the end of every input.
  zyn::Instance* target = nullptr;
};

class FuzzIntroRecords final : public zyn::PlacedFamilyParts {
 public:
  // A view of the current input's record, not a copy. It has to be assigned again for each input,
  // before the checkpoint's init.
  std::span<const std::byte> IntroFamilyRecord(zyn::Instance&) override { return intro; }
  std::span<const std::byte> ObjectFamilyRecord(zyn::Instance&) override { return {}; }
  bool UnitMarker(zyn::Instance&, uint16_t, zyn::Vector3*) override { return false; }
  zyn::PhysicsBody* PieceBody(zyn::Instance&, uint8_t) override { return nullptr; }
  void* AcquireMarkupEntry(zyn::Instance&, uint32_t) override { return nullptr; }
  void ReleaseMarkupEntry(void*) override {}
  void SetModelVariant(zyn::Instance&, uint8_t) override {}
  void SetColourParameter(zyn::Instance&, const float*) override {}
  void AdvanceAnimation(zyn::Instance&, float) override {}
  void ClearEffectFlag(zyn::Instance&, uint32_t) override {}
  void ReleasePhysics(zyn::Instance&) override {}
  std::span<const std::byte> intro;
};

// Makes an instance that can be found by its id and takes messages through the family handler.
// Only the pointer to the data is kept, so the data must outlive the instance; null is accepted
// for the launcher and the post, which have no record.
zyn::Instance* Placed(uint32_t uniqueId, const zyn::ObjectData* data) {
  zyn::Instance* instance = zyn::AllocateInstance();
  instance->uniqueId = uniqueId;
  zyn::InsertUniqueId(*instance);
  zyn::CreateObjectComponent(*instance)->handlers.message = &zyn::ForwardFamilyEvent;
  instance->objectData = data;
  return instance;
}

// Registers the bytes as the fired object's record, launches it through the spawn request, which
// takes its ray and birth from FuzzLaunchParts, and then steps it by hand. The frame count also
// selects the blast radius and whether there is a target.
void FlyFiredObject(const std::vector<std::byte>& record, uint32_t frames, zyn::Instance& launcher,
                    zyn::Instance& post) {
  zyn::ObjectRecord* object = zyn::FindObjectRecord(kFiredId);
  if (object == nullptr) object = zyn::CreateObjectRecord(kFiredId);
  object->state = zyn::kObjectResident;
  object->facts.objectId = kFiredId;
  // The table borrows the bytes, so the vector has to stay alive and unchanged until the record is
  // erased.
  object->facts.familyRecord = record.data();
  object->facts.familyRecordSize = static_cast<uint32_t>(record.size());
  // Lies beyond the wall at x = 6, so a ray from the launcher's side to this point meets it.
  const zyn::Vector3 aim = {20.0f, 0.0f, 0.0f, 0.0f};
  zyn::ProjectileSpawnRequest request;
  request.launcher = &launcher;
  request.objectId = kFiredId;
  request.launchSpeed = 4.0f;
  request.damage = 5.0f;
  request.blastRadius = static_cast<int32_t>(frames);
  request.aimPoint = &aim;
  // Odd counts launch at the post, even ones at the aim point alone.
  request.target = (frames & 1) != 0 ? &post : nullptr;
  zyn::Instance* fired = zyn::SpawnProjectile(request);
  if (fired == nullptr) return;
  // Each frame makes a contact, handles the contacts, and then processes the object. Any of these
  // may start its removal, so dying is tested again before each later step that needs a live
  // object. With a count of 0 the object is launched but never stepped.
  for (uint32_t i = 0; i < frames && !fired->IsDying(); ++i) {
    zyn::ThrownContact touch;
    touch.toucher = &post;
    touch.kind = static_cast<uint8_t>(i);
    // The last frame index is 14, so materials run from 0 to 42 in steps of three.
    touch.material = static_cast<uint8_t>(i * 3);
    touch.vector = {0.0f, 0.0f, static_cast<float>(i), 0.0f};
    zyn::ThrownObjectContact(fired, &touch);
    zyn::ThrownObjectAfterContacts(fired, nullptr);
    if (!fired->IsDying()) zyn::ProjectileObjectProcess(fired, nullptr);
    // The hit is sent once, in the third frame, so counts below 3 never send it.
    if (!fired->IsDying() && i == 2) zyn::Instance::SendMessage(fired, zyn::projectile_message::kHit, &post);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Done once per process; the component and hierarchy tables are rebuilt at the end of each input
  // instead.
  static const bool ready = [] {
    zyn::InitEventSystem();
    zyn::InitInstanceArray();
    zyn::ConstructInstanceComponentTables();
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
    return true;
  }();
  (void)ready;
  if (size < 1 || size > kMaxInput) return 0;
  static FuzzLaunchParts launch;
  static FuzzIntroRecords intros;
  static zyn::LeastCheckpointParts checkpoints;
  // The parts are put in their slots before any object is made, so that births and inits already
  // find them.
  zyn::ScopedService<zyn::ProjectileLaunchParts> useLaunch(zyn::ProjectileLaunchPartsSlot(), launch);
  zyn::ScopedService<zyn::ProjectileObjectParts> useImpacts(zyn::ProjectileObjectPartsSlot(),
                                                            zyn::ProjectileObjectImpactParts());
  zyn::ScopedService<zyn::ThrownObjectParts> useThrown(zyn::ThrownObjectPartsSlot(), zyn::ProjectileThrownObjectParts());
  zyn::ScopedService<zyn::PlacedFamilyParts> useIntros(zyn::PlacedFamilyPartsSlot(), intros);
  zyn::ScopedService<zyn::CheckpointParts> useCheckpoints(zyn::CheckpointPartsSlot(), checkpoints);

  const uint32_t frames = data[0] % kMaxFrames;
  // An input of one byte gives an empty record, which still goes through every family below.
  const std::vector<std::byte> record(reinterpret_cast<const std::byte*>(data) + 1,
                                      reinterpret_cast<const std::byte*>(data) + size);
  zyn::Instance* launcher = Placed(1, nullptr);
  zyn::Instance* post = Placed(2, nullptr);
  post->position = {10.0f, 0.0f, 0.0f, 0.0f};
  launch.target = post;
  FlyFiredObject(record, frames, *launcher, *post);

  // Shared by the prop and the checkpoint. It lives until the end of this call, past the point
  // where the instances pointing at it are freed.
  zyn::ObjectData placed;
  placed.familyRecord = record.data();
  placed.familyRecordSize = static_cast<uint32_t>(record.size());
  zyn::Instance* prop = Placed(3, &placed);
  zyn::Family6Init(prop, nullptr);
  for (uint32_t i = 0; i < frames && !prop->IsDying(); ++i) zyn::Family6Process(prop, nullptr);

  // The checkpoint gets the same bytes twice, as its object record and as its placement record.
  intros.intro = record;
  zyn::Instance* checkpoint = Placed(4, &placed);
  zyn::Family5Init(checkpoint, nullptr);
  // The + 1 lets the length reach the whole record and keeps the divisor above zero when the
  // record is empty. With a first byte of 200 and a record of 63 bytes, the length is 200 % 64 =
  // 8. As the length comes from one byte, it never exceeds 255.
  zyn::ApplySavedData(*checkpoint, record.data(), static_cast<uint32_t>(data[0] % (record.size() + 1)), nullptr, 0);
  // Gives orders from -8 to 7, so negative ones are tried as well.
  checkpoints.SetSavedOrder(static_cast<int32_t>(frames) - 8);
  // Bits 1 and 2 of the frame count choose the two flags: 6 sets both, 8 neither.
  zyn::ActivateCheckpoint(*checkpoint, launcher, (frames & 2) != 0, (frames & 4) != 0);
  for (uint32_t i = 0; i < frames; ++i) zyn::Family5Process(checkpoint, nullptr);
  zyn::Family5Query(checkpoint, zyn::kQueryStateBlob);

  // The record points into this call's vector, so it must leave the table before the call returns.
  // The tables are then rebuilt and the instances freed, which lets the next input use the same
  // ids again.
  zyn::EraseObjectRecord(kFiredId);
  zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
  zyn::FreeAllInstances();
  zyn::ConstructInstanceComponentTables();
  return 0;
}
