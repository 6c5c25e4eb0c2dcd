// Where an NPC aims at a target: the aim parts of its attack priority marker, the only local
// player's view, and the lead ahead of a moving target.
#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/targeting/NpcTargetEntries.h"
#include "game/npc/targeting/NpcTargetingData.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/camera/PlayerCameraService.h"

namespace {

// The world matrix of the target's aim part `part` (0 when negative): the segment carrying the
// part's key. False without a marker listing aim parts, for a part past the list, or when
// the target has no such segment.
bool AimPartMatrix(const NpcComponent& npc, zyn::Instance& other, int32_t part, zyn::Matrix* out) {
  const NpcInteractionEntry* first = GetNpcTargetEntries().Find(npc, other, kAnyInteraction);
  if (!IsAttackPriorityMarker(first) || first->aimPartCount == 0) return false;
  const uint32_t index = part < 0 ? 0 : static_cast<uint32_t>(part);
  const int32_t* keys = first->aimParts.Get();
  if (index >= first->aimPartCount || keys == nullptr) return false;
  return zyn::FindInstanceSegmentMatrix(&other, zyn::kSegmentKey, static_cast<int16_t>(keys[index]), *out);
}

// The target's world matrix: its transform's root when it has one, else from its placement.
zyn::Matrix WorldMatrixOf(const zyn::Instance& other) {
  if (const zyn::Matrix* root = GetInstanceRootMatrix(other)) return *root;
  zyn::Matrix world;
  world.SetIdentity();
  other.GetWorldMatrix(world);
  return world;
}

}  // namespace

zyn::Vector3 NpcComponent::AimPoint(zyn::Instance* other, int32_t part) {
  if (other == nullptr) return {};
  zyn::Matrix segment;
  if (AimPartMatrix(*this, *other, part, &segment)) return {segment.m[3][0], segment.m[3][1], segment.m[3][2], 0.0f};
  zyn::Vector3 at = other->position;
  at.w = 0.0f;
  return at;
}

zyn::Vector3 NpcComponent::AimDirection(zyn::Instance* other, int32_t part) {
  if (other == nullptr) return {};
  zyn::Matrix segment;
  if (AimPartMatrix(*this, *other, part, &segment)) return GetMatrixForward(segment);
  return GetMatrixForward(WorldMatrixOf(*other));
}

void NpcComponent::AimAt(zyn::Instance* other, zyn::Vector3* outPoint, zyn::Vector3* outDirection) {
  if (other == nullptr) return;
  zyn::PlayerList& players = zyn::GetPlayerList();
  const zyn::Player* local = players.CountPlayersOfKind(zyn::Player::kControlLocal) == 1 ? players.GetLocalPlayer(0) : nullptr;
  zyn::PlayerCameraView view;
  if (local != nullptr && local->instance == other && zyn::GetPlayerCameraService().GetView(*other, &view)) {
    if (outPoint != nullptr) *outPoint = {view.world.m[3][0], view.world.m[3][1], view.world.m[3][2], 0.0f};
    if (outDirection != nullptr) *outDirection = {view.world.m[2][0], view.world.m[2][1], view.world.m[2][2], 0.0f};
    return;
  }
  if (outPoint != nullptr) {
    *outPoint = other->position;
    outPoint->w = 0.0f;
  }
  if (outDirection != nullptr) *outDirection = AimDirection(other, -1);
}

zyn::Vector3 NpcComponent::LeadPoint(zyn::Instance* other) {
  zyn::Vector3 aimed = AimPoint(other, -1);
  if (other == nullptr || npcData == nullptr) return aimed;
  zyn::Vector3 velocity{};
  other->GetVelocity(velocity);
  if (!(std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y) > kNpcMovingTargetSpeed)) return aimed;
  const float ahead = ReadNpcWord<float>(*npcData, kNpcLeadSecondsOffset);
  aimed.x += velocity.x * ahead;
  aimed.y += velocity.y * ahead;
  aimed.z += velocity.z * ahead;
  return aimed;
}
