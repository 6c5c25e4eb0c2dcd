// The point others aim at on her, as an offset from her position: one of the point
// specifications of her object data, picked by her state and by what the aimer wants.

#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/melee/MeleeOpponents.h"

namespace zyn {

namespace player_aim_point {

// The specifications of her object data: 9 the raised aim point, 10 the one of kind 0, 6 to 8
// and 11 the body points of kind 1.
constexpr int32_t kNoSpec = -1;
constexpr int32_t kBodySpec = 6;
constexpr int32_t kAimTargetSpec = 7;
constexpr int32_t kSeizeTargetSpec = 8;
constexpr int32_t kRaisedSpec = 9;
constexpr int32_t kKindZeroSpec = 10;
constexpr int32_t kAltPoseSpec = 11;
// The entry that raises her aim point for every aimer not below her.
constexpr int16_t kEntryRaisedAimPoint = 500;
// Her offset when no specification names a point.
constexpr Vector3 kDefaultOffset = {0.0f, 0.0f, 125.0f, 0.0f};

int32_t PickSpec(const Player& player, int32_t kind, const Instance* aimer) {
  bool raised = false;
  if (player.GetStateControlBool(kEntryRaisedAimPoint, &raised, Player::kMergedController) && raised &&
      (aimer == nullptr || !(aimer->position.z < player.instance->position.z))) {
    return kRaisedSpec;
  }
  if (kind == 0) return kKindZeroSpec;
  if (kind != 1) return kNoSpec;
  if ((player.poseFlags & Player::kPoseAltAimPoint) != 0) return kAltPoseSpec;
  if (player.combat != nullptr && (player.combat->flags & PlayerCombat::kAimTargetMode) != 0) return kAimTargetSpec;
  if (IsSeizeTarget(player.instance)) return kSeizeTargetSpec;
  return kBodySpec;
}

// Specification `index` of her record: {kind u8, then the i16 bone or key at +2}.
MarkerReference ReadSpec(const Player& player, int32_t index) {
  const uint32_t at = PlayerRecordField::kAimPointSpecs +
                      static_cast<uint32_t>(index - static_cast<int32_t>(PlayerRecordField::kFirstAimPointSpec)) *
                          PlayerRecordField::kPointSpecBytes;
  return {player.data.U8(at), player.data.I16(at + 2)};
}

}  // namespace player_aim_point

Vector3 Player::GetAimPointOffset(int32_t kind, Instance* aimer) {
  namespace pap = player_aim_point;
  if (instance == nullptr || !data.Valid()) return pap::kDefaultOffset;
  const int32_t spec = pap::PickSpec(*this, kind, aimer);
  Matrix world;
  if (spec == pap::kNoSpec || !ResolvePointSpecMatrix(&world, instance, pap::ReadSpec(*this, spec)))
    return pap::kDefaultOffset;
  return {world.m[3][0] - instance->position.x, world.m[3][1] - instance->position.y,
          world.m[3][2] - instance->position.z, 0.0f};
}

}  // namespace zyn
