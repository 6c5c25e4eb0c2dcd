// The player's link to another instance (a platform, a vehicle, a partner): parented to one
// of its bones, keeping the player's world orientation, suspended and restored around the
// moves that place the player; and the hair object, a separate instance attached by name.

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/player/Player.h"

namespace zyn {

namespace {
// The hierarchy's attach flags that keep the player's offset.
constexpr uint8_t kKeepOffsetFlags = 0x6;

// True when `player` is `instance` or anywhere up its parent chain (a link there would loop).
bool IsAncestorOrSelf(const Instance* player, const Instance* instance) {
  for (const Instance* up = instance; up != nullptr; up = HierarchyParentOf(up))
    if (up == player) return true;
  return false;
}

HierarchyComponent* LinksOf(Instance& instance) {
  HierarchyComponent* links = HierarchyComponent::Of(&instance);
  return links != nullptr ? links : HierarchyComponent::Create(instance);
}

void AttachToLink(Player& player, Instance& linked) {
  if (HierarchyComponent* links = LinksOf(*player.instance)) {
    links->AttachKeepingOffset(&linked, kSegmentBone, static_cast<int16_t>(player.link.bone), kSegmentBone, kNoSegment);
    links->linkedPlacementId = linked.uniqueId;
  }
}

// Bit 0 of the flags: already on its way out (killing it again would queue it twice).
bool IsKept(const Instance& instance) { return (instance.flags & Instance::kQueuedForRemoval) != 0; }

const ObjectData* LoadedObject(uint16_t objectId) {
  const ObjectRecord* record = IsObjectResident(objectId);
  return record != nullptr && record->state == kObjectResident ? &record->facts : nullptr;
}

void AttachHair(Player& player, Instance& hair) {
  HierarchyComponent* links = LinksOf(hair);
  if (links == nullptr) return;
  NamedAttachRequest request;
  request.parent = player.instance;
  request.parentMarker = player.data.Marker(PlayerRecordField::kHairParentMarker);
  request.ownMarker = player.data.Marker(PlayerRecordField::kHairOwnMarker);
  request.hasOwnMarker = true;
  request.boneAllowed = true;
  links->AttachToNamed(request);
}

void SpawnHair(Player& player, const ObjectData& object) {
  Instance& owner = *player.instance;
  const StreamComponent* stream = GetStreamComponent(&owner);
  const uint16_t unit = stream != nullptr ? stream->currentUnitId : 0;
  player.hairObject =
      BirthObjectInstanceAt(unit, owner.position, owner.rotation, nullptr, &object, 0, true, true, nullptr);
  if (player.hairObject != nullptr) AttachHair(player, *player.hairObject);
}
}  // namespace

bool Player::IsLinkedInstanceValid() const {
  // GetInstance refuses {0, 0}, an index beyond the array and a stale unique id.
  return link.flag && GetInstance(link.handle) != nullptr;
}

Instance* Player::GetLinkedInstance() const { return link.flag ? GetInstance(link.handle) : nullptr; }

void Player::LinkTo(Instance* linked, int32_t bone, uint8_t keepsOffset) {
  if (linked == nullptr || IsAncestorOrSelf(instance, linked)) return;
  // Linking again to the same instance keeps the bone it hangs from.
  if (!(link.flag && link.handle == linked->handle)) {
    link.handle = linked->handle;
    link.bone = bone;
  }
  link.flag = true;
  link.object = linked;
  link.keepsOffset = keepsOffset;
  UpdateLinkOffset();
  if (link.attachSuppressed == 0) AttachToLink(*this, *linked);
  if (HierarchyComponent* links = HierarchyComponent::Of(instance)) {
    links->attachFlags =
        keepsOffset == 1 ? links->attachFlags | kKeepOffsetFlags : links->attachFlags & ~kKeepOffsetFlags;
    links->linkedPlacementId = linked->uniqueId;
  }
}

void Player::ReleaseLinkedInstance() {
  if (!IsLinkedInstanceValid()) return;
  if (HierarchyComponent* links = HierarchyComponent::Of(instance)) {
    links->Detach();
    links->linkedPlacementId = 0;
  }
  link.handle = {0, 0};
  link.bone = 0;
  link.keepsOffset = 0;
  link.flag = false;
  link.object = nullptr;
}

void Player::DetachFromLinkedInstance() {
  if (!IsLinkedInstanceValid()) return;
  if (HierarchyComponent* links = HierarchyComponent::Of(instance)) links->Detach();
}

void Player::ReattachToLinkedInstance() {
  Instance* linked = GetLinkedInstance();
  if (linked == nullptr || link.attachSuppressed != 0) return;
  UpdateLinkOffset();
  AttachToLink(*this, *linked);
}

void Player::UpdateLinkOffset() {
  Instance* linked = GetLinkedInstance();
  HierarchyComponent* links = linked != nullptr ? LinksOf(*instance) : nullptr;
  if (links == nullptr) return;
  Matrix bone;
  if (!FindInstanceSegmentMatrix(linked, kSegmentBone, static_cast<int16_t>(link.bone), bone))
    linked->GetWorldMatrix(bone);
  Matrix own;
  instance->GetWorldMatrix(own);
  Matrix boneInverse;
  MatrixTranspose(&boneInverse, bone);
  // The 3x3 part only: the player keeps its world orientation under the bone.
  MatrixMultiply3x3(&links->offset, boneInverse, own);
}

bool Player::LimbLockAllowed(int32_t controllerMode) const {
  constexpr int32_t kLocksOnMovingGround = 1;
  if (controllerMode != kLocksOnMovingGround) return true;
  return link.follow != 0 && IsLinkedInstanceValid();
}

void Player::SetHairObject(const uint16_t* nodeObjectId) {
  const uint16_t objectId = nodeObjectId != nullptr ? *nodeObjectId : data.U16(PlayerRecordField::kHairObjectId);
  const ObjectData* object = LoadedObject(objectId);
  if (object == nullptr) return;
  if (hairObject != nullptr) {
    Instance* parent = HierarchyParentOf(hairObject);
    if (HierarchyComponent* links = HierarchyComponent::Of(hairObject)) links->Detach();
    if (!IsKept(*hairObject) && !(parent != nullptr && IsKept(*parent))) KillInstance(*hairObject);
    hairObject = nullptr;
  }
  SpawnHair(*this, *object);
}

void Player::AttachDefaultHairObject() {
  const ObjectData* object = LoadedObject(data.U16(PlayerRecordField::kHairObjectId));
  if (object == nullptr) return;
  if (hairObject == nullptr)
    SpawnHair(*this, *object);
  else
    AttachHair(*this, *hairObject);
}

}  // namespace zyn
