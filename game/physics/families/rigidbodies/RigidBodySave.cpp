// The saved pose of rigid-body objects: query 23's blob and its restore through
// evControlSaveData. The blob's record words hold offsets from its start, so a blob copied
// anywhere (or written to disk) restores the same.
#include <cstring>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/GameFlagRequests.h"
#include "game/physics/families/ObjectSplineParts.h"
#include "game/physics/families/rigidbodies/RigidBodyAtomParts.h"
#include "game/physics/families/rigidbodies/RigidBodyObject.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectState.h"

namespace zyn {

namespace {

/// A blob this big or bigger is not written.
constexpr uint64_t kSaveLimit = 64ull << 20;

// One buffer for query 23's answers and one for the copies restores work on (words, so
// the records inside are aligned).
std::vector<uint32_t>& SaveBuffer() {
  static std::vector<uint32_t> buffer;
  return buffer;
}
// Restores need a buffer of their own because the bytes handed in may be the very blob a query
// just returned. Resizing the save buffer would wipe that source before it is copied.
std::vector<uint32_t>& RestoreBuffer() {
  static std::vector<uint32_t> buffer;
  return buffer;
}
std::byte* ResizedBlob(std::vector<uint32_t>& buffer, uint64_t bytes) {
  // The size is rounded up to whole words: 10 bytes take 3 words. Every word is set to zero, and
  // the writers rely on that, since they OR flags into the records and leave the fields of absent
  // ones untouched. Resizing can move the storage, so pointers from an earlier call must not be
  // kept.
  buffer.assign((bytes + 3) / 4, 0u);
  return reinterpret_cast<std::byte*>(buffer.data());
}

PhysicsBody* SavedAtomBody(Instance* atom) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(atom);
  return rigid != nullptr ? rigid->body : nullptr;
}

float PrimarySplinePosition(Instance& object) {
  ObjectSplineParts& splines = ObjectSplinePartsSlot().Get();
  // The first channel present, in this order, supplies the one position that is saved; 0 stands
  // for an object with no spline.
  for (SplineChannel channel : {SplineChannel::kTranslation, SplineChannel::kRotation, SplineChannel::kThird}) {
    if (splines.Has(object, channel)) return splines.Position(object, channel);
  }
  return 0.0f;
}

void WriteAtom(const RigidBodyObjectState& state, Instance* atom, RigidBodyAtomSave* out) {
  const PhysicsBody* body = SavedAtomBody(atom);
  if (body == nullptr) {
    // An atom without a body still gets a record, so record i always belongs to slot i.
    out->flags = RigidBodyAtomSave::kAbsent;
    return;
  }
  std::memcpy(out->orientation, &body->orientation, sizeof(out->orientation));
  // Positions are stored relative to the object's origin and RestoreSave adds the origin back.
  // With an origin x of 100, a body at 130 is saved as 30.
  out->position[0] = body->position.x - state.origin.x;
  out->position[1] = body->position.y - state.origin.y;
  out->position[2] = body->position.z - state.origin.z;
  if (RigidBodyAtomPartsSlot().Get().AtomHidden(*atom)) out->flags |= RigidBodyAtomSave::kHidden;
  if (!body->IsAsleep()) out->flags |= RigidBodyAtomSave::kAwake;
}

void WriteJoint(const PhysicsJoint* joint, RigidBodyJointSave* out) {
  if (joint == nullptr) {
    out->flags = RigidBodyJointSave::kAbsent;
    return;
  }
  for (uint32_t k = 0; k < kJointAxes; ++k) {
    // The joint holds its speeds and forces already multiplied by these factors, so they are
    // divided out: a speed of 6 with a factor of 2 is saved as 3. A zero factor gives 0 instead of
    // a division by zero.
    out->motorSpeed[k] = joint->factor2 != 0.0f ? joint->motorSpeed[k] / joint->factor2 : 0.0f;
    out->motorMaxForce[k] = joint->factor1 != 0.0f ? joint->motorMaxForce[k] / joint->factor1 : 0.0f;
    joint->GetLimits(k, &out->limitLow[k], &out->limitHigh[k]);
    // Each axis has its own bit, counted up from the bit of axis 0.
    if (joint->IsAxisFlagSet(k)) out->flags |= static_cast<uint16_t>(RigidBodyJointSave::kMotorEnabled0 << k);
    if (joint->IsLimitEnabled(k)) out->flags |= static_cast<uint16_t>(RigidBodyJointSave::kLimitEnabled0 << k);
  }
}

int32_t EngagementIndex(const RigidBodyObjectState& state) {
  if (state.engagement == nullptr || state.data.EngagementCount() == 0) return -1;
  // The engagement is a byte pointer, so the difference is in bytes and is divided by the record
  // size: two records past the first gives 2. This holds only while the pointer lies inside the
  // object's own family data.
  return static_cast<int32_t>((state.engagement - state.data.EngagementAt(0)) / sizeof(RigidBodyEngagement));
}

}  // namespace

// Lays out the header, then one record per atom slot, then one per joint in the family data. The
// returned pointer is valid until the next call, as all objects share the buffer, and the byte
// count is written only on success.
const void* RigidBodyObject::WriteSave(Instance& object, RigidBodyObjectState& state, uint32_t* byteCount) {
  const uint32_t atoms = static_cast<uint32_t>(state.atomCount);
  const uint32_t joints = state.data.JointCount();
  const uint64_t size = RigidBodySaveSize(atoms, joints);
  // The limit also keeps the later casts of the size and the offsets to 32 bits from losing
  // anything.
  if (size >= kSaveLimit) return nullptr;
  std::byte* blob = ResizedBlob(SaveBuffer(), size);
  auto* header = reinterpret_cast<RigidBodySaveHeader*>(blob);
  header->stateFlags = state.stateFlags;
  header->splinePosition = PrimarySplinePosition(object);
  if ((state.stateFlags & FamilyState::kDisabled) != 0) header->flags |= RigidBodySaveHeader::kDisabled;
  if (object.gameFlags != nullptr && (object.gameFlags->gameFlags & kTargetingDisabledGameFlag) != 0) {
    header->flags |= RigidBodySaveHeader::kTargetingDisabled;
  }
  header->atomRecords = sizeof(RigidBodySaveHeader);
  header->jointRecords = static_cast<uint32_t>(sizeof(RigidBodySaveHeader) + sizeof(RigidBodyAtomSave) * atoms);
  header->engagementIndex = EngagementIndex(state);
  auto* atomRecords = reinterpret_cast<RigidBodyAtomSave*>(blob + header->atomRecords);
  for (uint32_t i = 0; i < atoms; ++i) WriteAtom(state, state.atoms[i], &atomRecords[i]);
  auto* jointRecords = reinterpret_cast<RigidBodyJointSave*>(blob + header->jointRecords);
  for (uint32_t i = 0; i < joints; ++i) WriteJoint(state.joints[i], &jointRecords[i]);
  *byteCount = static_cast<uint32_t>(size);
  return blob;
}

bool RigidBodyObject::RestoreSaveData(Instance& object, RigidBodyObjectState& state, const void* bytes,
                                      uint32_t byteCount) {
  const uint32_t atoms = static_cast<uint32_t>(state.atomCount);
  const uint64_t expected = RigidBodySaveSize(atoms, state.data.JointCount());
  // The size must match this object's own atom and joint counts exactly, so every record read
  // later lies inside the copy. A blob from an object with other counts is refused before any
  // state changes.
  if (bytes == nullptr || byteCount != expected) {
    Log("rigid-body object: saved state of %u bytes refused: %d atoms and %u joints take %llu", byteCount,
        static_cast<int>(state.atomCount), state.data.JointCount(), static_cast<unsigned long long>(expected));
    return false;
  }
  // Working on a copy leaves the caller's bytes untouched while the header is rewritten, and gives
  // the records word alignment wherever the source lay.
  std::byte* copy = ResizedBlob(RestoreBuffer(), byteCount);
  std::memcpy(copy, bytes, byteCount);
  auto* header = reinterpret_cast<RigidBodySaveHeader*>(copy);
  // Whatever the record words held, the records sit where the counts put them.
  header->atomRecords = sizeof(RigidBodySaveHeader);
  header->jointRecords = static_cast<uint32_t>(sizeof(RigidBodySaveHeader) + sizeof(RigidBodyAtomSave) * atoms);
  RestoreSave(object, state, *header);
  return true;
}

// Works in passes: joints, poses and removals, splines, sleep state, visibility, engagement. The
// records are found through the header's offsets, so the header must be the start of a complete
// blob whose offsets are already set, as RestoreSaveData arranges.
void RigidBodyObject::RestoreSave(Instance& object, RigidBodyObjectState& state, const RigidBodySaveHeader& save) {
  RigidBodyAtomParts& parts = RigidBodyAtomPartsSlot().Get();
  MultibodySystem& physics = GetMultibodyClient();
  state.stateFlags = save.stateFlags;
  RecreateJoints(object, state, save);
  const auto* atomRecords = reinterpret_cast<const RigidBodyAtomSave*>(reinterpret_cast<const std::byte*>(&save) +
                                                                       save.atomRecords);
  for (int32_t i = 0; i < state.atomCount; ++i) {
    const RigidBodyAtomSave& saved = atomRecords[i];
    PhysicsBody* body = SavedAtomBody(state.atoms[i]);
    // A pose is applied only if the atom has a body both now and in the save. If either is
    // missing, an atom still in its slot is removed; a slot that is already empty stays empty even
    // when the save has a pose for it.
    if (body != nullptr && (saved.flags & RigidBodyAtomSave::kAbsent) == 0) {
      body->SetPosition(Vector3{state.origin.x + saved.position[0], state.origin.y + saved.position[1],
                                state.origin.z + saved.position[2], 0.0f});
      body->SetOrientation(Quaternion{saved.orientation[0], saved.orientation[1], saved.orientation[2],
                                      saved.orientation[3]});
    } else if (Instance* atom = state.atoms[i]) {
      // The slot is emptied first, so the state no longer leads to an atom that is being taken
      // apart; the local pointer serves the calls below. RemoveAtomInstance comes last because the
      // others still use the instance.
      state.atoms[i] = nullptr;
      parts.FadeOutAtom(*atom);
      state.atomModes[i].mode = RigidBodyAtomMode::kRemoved;
      physics.RemoveInstance(*atom);
      parts.RemoveAtomInstance(*atom);
    }
  }
  ObjectSplineParts& splines = ObjectSplinePartsSlot().Get();
  for (SplineChannel channel : {SplineChannel::kTranslation, SplineChannel::kRotation, SplineChannel::kThird}) {
    // The single saved position goes to each channel the object has, not just the one it was read
    // from.
    if (splines.Has(object, channel)) splines.SetPosition(object, channel, save.splinePosition);
  }
  for (int32_t i = 0; i < state.atomCount; ++i) {
    Instance* atom = state.atoms[i];
    PhysicsBody* body = SavedAtomBody(atom);
    if (body == nullptr) continue;
    // Sleep or wake is set in a second pass, once all bodies have their poses and the splines
    // their position.
    if ((atomRecords[i].flags & RigidBodyAtomSave::kAwake) != 0) body->Wake();
    else body->Sleep();
    physics.SyncInstanceToBody(*atom);
    TransformComponent* transform = TransformComponent::Of(atom);
    // The previous matrix is made equal to the current one, so the jump to the saved pose doesn't
    // look like movement between two frames.
    if (transform != nullptr && transform->PreviousRootMatrix() != nullptr && transform->RootMatrix() != nullptr) {
      *transform->PreviousRootMatrix() = *transform->RootMatrix();
    }
  }
  for (int32_t i = 0; i < state.atomCount; ++i) {
    if (state.atoms[i] != nullptr) {
      // Called for visible atoms too, so one that is hidden now but was visible when saved is
      // shown again.
      parts.HideAtom(object, state, static_cast<uint32_t>(i), (atomRecords[i].flags & RigidBodyAtomSave::kHidden) != 0);
    }
  }
  // A saved index of -1 means there was none, and the current engagement is kept. An index past
  // the count is logged and also leaves it as it is, while the rest of the restore stands.
  if (save.engagementIndex >= 0) {
    if (static_cast<uint32_t>(save.engagementIndex) < state.data.EngagementCount()) {
      state.engagement = state.data.EngagementAt(static_cast<uint32_t>(save.engagementIndex));
    } else {
      Log("rigid-body object: saved engagement %d refused: the object has %u", static_cast<int>(save.engagementIndex),
          state.data.EngagementCount());
    }
  }
}

}  // namespace zyn
