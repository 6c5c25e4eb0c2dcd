/*
 * Implements anchors that find an instance or placement record again by intro id and answer
 * position, rotation and unit queries or attach a child there. Instance and model marker anchors
 * go through IntroInstanceCache, which trusts its pointer only while the birth serial matches;
 * bone and placement anchors look the id up on each call. A query whose target is gone falls back
 * to a neutral value, so callers get no failure signal. The instance and bone anchors pass the
 * child through AttachableChild before the hierarchy component makes the link.
 */
#include "engine/instance/hierarchy/InstanceAnchor.h"

#include <cstring>

#include "engine/core/math/Matrix.h"
#include "engine/instance/hierarchy/HierarchyAttachParts.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/IntroRecordLookups.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/units/IntroRecord.h"

namespace zyn {

namespace {

// Object component state flag under which an instance is never attached by an anchor.
constexpr uint32_t kObjectStateRefusesAnchors = HierarchyComponent::kObjectStateKeepsSiblingLink;

bool HasCurrentMatrices(const Instance* instance) {
  const TransformComponent* transform = TransformComponent::Of(instance);
  return transform != nullptr && transform->current != nullptr;
}

// The child's hierarchy component when child and target may be attached: both live with
// current matrices and the child not refusing anchors; else null.
HierarchyComponent* AttachableChild(Instance* child, Instance* target) {
  // Null is tested first because the checks below read through both pointers. Callers can
  // therefore hand over whatever the lookup returned.
  if (child == nullptr || target == nullptr) return nullptr;
  if (!HasCurrentMatrices(child) || !HasCurrentMatrices(target)) return nullptr;
  const ObjectComponent* object = GetObjectComponent(child);
  if (object != nullptr && (object->stateFlags & kObjectStateRefusesAnchors) != 0) return nullptr;
  return HierarchyComponent::Of(child);
}

// 0 stands both for no instance and for an instance without a stream component, so callers cannot
// tell the two apart.
uint32_t UnitOf(const Instance* instance) {
  if (instance == nullptr) return 0;
  const StreamComponent* stream = GetStreamComponent(instance);
  return stream != nullptr ? stream->currentUnitId : 0;
}

// The current matrix of a bone, or null when the instance has no matrices or the bone lies
// outside them.
const Matrix* BoneMatrix(const Instance* instance, int32_t bone) {
  const TransformComponent* transform = TransformComponent::Of(instance);
  if (transform == nullptr || transform->current == nullptr) return nullptr;
  // The sign is tested before the cast, since -1 would turn into 4294967295. With a matrixCount of
  // 40, bones 0 to 39 pass and 40 is refused.
  if (bone < 0 || static_cast<uint32_t>(bone) >= transform->matrixCount) return nullptr;
  return &transform->current[bone];
}

}  // namespace

// The serial is read through the instance member, which works because members are initialised in
// declaration order: introId, instance, birthSerial. Moving birthSerial ahead of instance in the
// struct would read an unset pointer.
IntroInstanceCache::IntroInstanceCache(uint32_t id)
    : introId(id), instance(FindInstanceByIntroID(id)), birthSerial(instance != nullptr ? instance->birthSerial : 0) {}

Instance* IntroInstanceCache::Resolve() const {
  // A pointer match is not enough, as the storage may hold a later birth; the serial tells them
  // apart. The test reads through the cached pointer, so it relies on that storage staying
  // readable after the instance has gone.
  if (instance != nullptr && instance->birthSerial == birthSerial) return instance;
  // Also reached when nothing was cached, so an anchor made before its target's birth finds it
  // later. Being const, the method stores nothing, and a stale anchor repeats this lookup on each
  // call.
  return FindInstanceByIntroID(introId);
}

BaseInstanceAnchor::BaseInstanceAnchor(uint32_t id) : target(id) {}

// The copy comes from new and belongs to the caller, who must delete it.
IAnchor* BaseInstanceAnchor::Clone() const { return new BaseInstanceAnchor(*this); }

void BaseInstanceAnchor::GetPosition(Vector3* out) {
  const Instance* instance = Resolve();
  *out = instance != nullptr ? instance->position : Vector3{};
}

void BaseInstanceAnchor::GetRotation(Euler* out) {
  const Instance* instance = Resolve();
  *out = instance != nullptr ? instance->rotation : Euler{};
}

uint32_t BaseInstanceAnchor::GetStreamUnitID() { return UnitOf(Resolve()); }

void BaseInstanceAnchor::AttachKeepingPosition(Instance* child) {
  Instance* target = Resolve();
  if (HierarchyComponent* links = AttachableChild(child, target)) {
    links->AttachAtBoneKeepingOffset(target, 0, kSegmentBone, 0);
  }
}

void BaseInstanceAnchor::Attach(Instance* child) {
  Instance* target = Resolve();
  HierarchyComponent* links = AttachableChild(child, target);
  if (links == nullptr) return;
  // The child is dereferenced here, which is allowed only because a non-null links has already
  // shown that the child exists.
  const uint8_t parentKind = HierarchyAttachPartsSlot().Get().HasCollisionTable(*child) ? kSegmentModel : kSegmentBone;
  links->AttachTo(target, parentKind, 0, kSegmentBone, 0);
}

IAnchor* BaseInstanceBoneAnchor::Clone() const { return new BaseInstanceBoneAnchor(*this); }

void BaseInstanceBoneAnchor::GetPosition(Vector3* out) {
  // The matrix pointer leads into the instance's current matrices, so it is read at once and not
  // kept between calls.
  const Matrix* matrix = BoneMatrix(FindInstanceByIntroID(introId), bone);
  *out = matrix != nullptr ? matrix->GetTranslation() : Vector3{};
}

void BaseInstanceBoneAnchor::GetRotation(Euler* out) {
  const Matrix* matrix = BoneMatrix(FindInstanceByIntroID(introId), bone);
  *out = Euler{};
  if (matrix != nullptr) out->FromMatrix(*matrix);
}

uint32_t BaseInstanceBoneAnchor::GetStreamUnitID() { return UnitOf(FindInstanceByIntroID(introId)); }

void BaseInstanceBoneAnchor::AttachKeepingPosition(Instance* child) {
  Instance* target = FindInstanceByIntroID(introId);
  if (HierarchyComponent* links = AttachableChild(child, target)) {
    links->AttachAtBoneKeepingOffset(target, bone, kSegmentBone, 0);
  }
}

void BaseInstanceBoneAnchor::Attach(Instance* child) {
  Instance* target = FindInstanceByIntroID(introId);
  HierarchyComponent* links = AttachableChild(child, target);
  // The bone is held in 32 bits but attached as 16. Without the upper limit, bone 40000 would be
  // cast to -25536.
  if (links == nullptr || bone < 0 || bone > INT16_MAX) return;
  links->AttachTo(target, kSegmentBone, static_cast<int16_t>(bone), kSegmentBone, 0);
}

ModelMarkerAnchor::ModelMarkerAnchor(uint32_t id, int16_t markerSegment) : target(id), segment(markerSegment) {}

IAnchor* ModelMarkerAnchor::Clone() const { return new ModelMarkerAnchor(*this); }

void ModelMarkerAnchor::GetPosition(Vector3* out) {
  Matrix matrix;
  // Identity stands in for a missing segment. Its translation carries w = 1, unlike the all-zero
  // vector the other anchors give.
  if (!FindInstanceSegmentMatrix(Resolve(), kSegmentModel, segment, matrix)) matrix.SetIdentity();
  *out = matrix.GetTranslation();
}

void ModelMarkerAnchor::GetRotation(Euler* out) {
  Matrix matrix;
  if (!FindInstanceSegmentMatrix(Resolve(), kSegmentModel, segment, matrix)) matrix.SetIdentity();
  out->FromMatrix(matrix);
}

uint32_t ModelMarkerAnchor::GetStreamUnitID() { return UnitOf(Resolve()); }

void ModelMarkerAnchor::AttachKeepingPosition(Instance*) {}

void ModelMarkerAnchor::Attach(Instance* child) {
  Instance* target = Resolve();
  if (child == nullptr || target == nullptr || !HasCurrentMatrices(child) || !HasCurrentMatrices(target)) return;
  if (HierarchyComponent* links = HierarchyComponent::Of(child)) links->AttachTo(target, kSegmentModel, segment, kSegmentBone, 0);
}

IAnchor* MarkerAnchor::Clone() const { return new MarkerAnchor(*this); }

void MarkerAnchor::GetPosition(Vector3* out) {
  const IntroRecord* record = FindIntroInLoadedUnits(introId, nullptr);
  *out = Vector3{};
  // The vector is cleared beforehand, so a missing record gives zero, as does any component the
  // record's array does not cover.
  if (record != nullptr) std::memcpy(&out->x, record->position, sizeof(record->position));
}

void MarkerAnchor::GetRotation(Euler* out) {
  const IntroRecord* record = FindIntroInLoadedUnits(introId, nullptr);
  *out = Euler{};
  if (record != nullptr) std::memcpy(static_cast<void*>(out), record->rotation, sizeof(record->rotation));
}

uint32_t MarkerAnchor::GetStreamUnitID() {
  int32_t unitId = 0;
  // The lookup reports the holding unit through its second argument, which is used only when a
  // record was found.
  return FindIntroInLoadedUnits(introId, &unitId) != nullptr ? static_cast<uint32_t>(unitId) : 0;
}

void MarkerAnchor::AttachKeepingPosition(Instance*) {}

void MarkerAnchor::Attach(Instance*) {}

}  // namespace zyn
