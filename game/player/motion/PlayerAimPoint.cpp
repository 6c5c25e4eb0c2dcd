// The point others aim at on her, as an offset from her position: one of the aim points of
// her record, picked by her state and by what the aimer wants.

#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/melee/MeleeOpponents.h"

namespace zyn {

namespace player_aim_point {

// Her record's aim points: 9 the raised one, 10 the one of kind 0, 6 to 8
// and 11 the body points of kind 1.
constexpr int32_t kNoPoint = -1;
constexpr int32_t kBodyPoint = 6;
constexpr int32_t kAimTargetPoint = 7;
constexpr int32_t kSeizeTargetPoint = 8;
constexpr int32_t kRaisedPoint = 9;
constexpr int32_t kKindZeroPoint = 10;
constexpr int32_t kAltPosePoint = 11;
// The entry that raises her aim point for every aimer not below her.
constexpr int16_t kEntryRaisedAimPoint = 500;
// Her offset when no aim point names a matrix.
constexpr Vector3 kDefaultOffset = {0.0f, 0.0f, 125.0f, 0.0f};

int32_t PickPoint(const Player& player, int32_t kind, const Instance* aimer) {
  bool raised = false;
  if (player.GetStateControlBool(kEntryRaisedAimPoint, &raised, Player::kMergedController) && raised &&
      (aimer == nullptr || !(aimer->position.z < player.instance->position.z))) {
    return kRaisedPoint;
  }
  if (kind == 0) return kKindZeroPoint;
  if (kind != 1) return kNoPoint;
  if ((player.poseFlags & Player::kPoseAltAimPoint) != 0) return kAltPosePoint;
  if (player.combat != nullptr && (player.combat->flags & PlayerCombat::kAimTargetMode) != 0) return kAimTargetPoint;
  if (IsSeizeTarget(player.instance)) return kSeizeTargetPoint;
  return kBodyPoint;
}

// Aim point `index` of her record: {kind u8, then the i16 bone or key at +2}.
MarkerReference ReadPoint(const Player& player, int32_t index) {
  const uint32_t at = PlayerRecordField::kAimPoints +
                      static_cast<uint32_t>(index - static_cast<int32_t>(PlayerRecordField::kFirstAimPoint)) *
                          PlayerRecordField::kAimPointBytes;
  return player.data.Marker(at);
}

}  // namespace player_aim_point

Vector3 Player::GetAimPointOffset(int32_t kind, const Instance* aimer) {
  namespace pap = player_aim_point;
  if (instance == nullptr || !data.Valid()) return pap::kDefaultOffset;
  const int32_t picked = pap::PickPoint(*this, kind, aimer);
  Matrix world;
  if (picked == pap::kNoPoint || !ResolvePointSpecMatrix(&world, instance, pap::ReadPoint(*this, picked)))
    return pap::kDefaultOffset;
  return {world.m[3][0] - instance->position.x, world.m[3][1] - instance->position.y,
          world.m[3][2] - instance->position.z, 0.0f};
}

}  // namespace zyn
