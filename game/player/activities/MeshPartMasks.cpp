#include "game/player/activities/MeshPartMasks.h"

#include "engine/instance/componentcore/MeshComponent.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace mesh_part_masks {

constexpr int32_t kPartCount = 32;

/// The bit of a 1-based part number; 0 for none or one outside the word.
uint32_t PartBit(int32_t part) { return part >= 1 && part <= kPartCount ? 1u << (part - 1) : 0u; }

/// Shows the `shown` parts and hides the `hidden` ones (hiding wins) on the owner's mesh.
void Apply(const StateControl* ctx, uint32_t shown, uint32_t hidden) {
  MeshComponent* mesh = MeshComponent::Of(ctx->owner);
  if (mesh == nullptr) return;
  mesh->hiddenGroupsLowA = (mesh->hiddenGroupsLowA & ~shown) | hidden;
  mesh->hiddenGroupsLowB = 0;
}

/// The masks her object data gives the part states, kept in the work area for the exit (none
/// without a player).
void TakeMasks(StateControl* ctx) {
  ActivityWorkArea& work = ctx->work.activity;
  const Player* player = activity::PlayerOf(ctx);
  work.partShowMask = player != nullptr ? static_cast<uint32_t>(activity::TuningInt(*player, PlayerRecordField::kMeshShowParts)) : 0u;
  work.partHideMask = player != nullptr ? static_cast<uint32_t>(activity::TuningInt(*player, PlayerRecordField::kMeshHideParts)) : 0u;
}

/// The bits of her reduced mesh's two parts; none without a player.
uint32_t ReducedMeshBits(const StateControl* ctx) {
  const Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return 0u;
  return PartBit(activity::TuningInt(*player, PlayerRecordField::kReducedMeshParts)) |
         PartBit(activity::TuningInt(*player, PlayerRecordField::kReducedMeshParts + sizeof(int32_t)));
}

}  // namespace mesh_part_masks

void MeshParts_Enter326(StateControl* ctx) {
  mesh_part_masks::TakeMasks(ctx);
  const ActivityWorkArea& work = ctx->work.activity;
  mesh_part_masks::Apply(ctx, work.partShowMask, work.partHideMask);
}

void MeshParts_Show327(StateControl* ctx) {
  using namespace mesh_part_masks;
  TakeMasks(ctx);
  Apply(ctx, ctx->work.activity.partShowMask | ReducedMeshBits(ctx), 0u);
}

void MeshParts_Exit(StateControl* ctx) {
  const ActivityWorkArea& work = ctx->work.activity;
  mesh_part_masks::Apply(ctx, work.partHideMask, work.partShowMask);
}

}  // namespace zyn
