#include "game/player/activities/MeshPartMasks.h"

#include "engine/instance/componentcore/MeshComponent.h"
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

}  // namespace mesh_part_masks

int32_t (&MeshPartMasks::ReducedMeshParts())[2] {
  static int32_t parts[2] = {};
  return parts;
}

void MeshParts_Enter326(StateControl* ctx) {
  const ActivityWorkArea& work = ctx->work.activity;
  mesh_part_masks::Apply(ctx, work.partShowMask, work.partHideMask);
}

void MeshParts_Show327(StateControl* ctx) {
  using namespace mesh_part_masks;
  const int32_t (&reduced)[2] = MeshPartMasks::ReducedMeshParts();
  Apply(ctx, ctx->work.activity.partShowMask | PartBit(reduced[0]) | PartBit(reduced[1]), 0u);
}

void MeshParts_Exit(StateControl* ctx) {
  const ActivityWorkArea& work = ctx->work.activity;
  mesh_part_masks::Apply(ctx, work.partHideMask, work.partShowMask);
}

}  // namespace zyn
