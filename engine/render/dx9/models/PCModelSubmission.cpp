#include "engine/render/dx9/models/PCModelSubmission.h"

namespace zyn {

namespace {
constexpr uint32_t kAllPasses = 0xFFFFFFFFu;
/// Cascade masks count down from bit 3: one cascade 0x8, two 0xC, three 0xE, four 0xF.
constexpr uint32_t kCascadeMasks[] = {0x8, 0xC, 0xE, 0xF};
}  // namespace

ModelDrawState MakeModelDrawState(uint32_t meshFlags, uint32_t groupFlags) {
  ModelDrawState state;
  const bool noShadow = ((meshFlags | groupFlags) & kModelGroupNoShadow) != 0;
  uint32_t excluded = 0;
  if (noShadow) excluded |= kModelPass7;
  if ((groupFlags & kModelGroupNotInPass6) != 0) excluded |= kModelPass6;
  const uint32_t base = (groupFlags & kModelGroupShadowOnly) != 0 ? kModelShadowPasses : kAllPasses;
  state.passFilter = (groupFlags & kModelGroupHair) != 0 ? 0 : base & ~excluded;
  state.cascadeMask = kCascadeMasks[groupFlags >> kModelGroupCascadeShift & kModelGroupCascadeBits];
  return state;
}

uint32_t ModelGroupPasses(const ModelGroupInput& group, const ModelInstanceInput& instance) {
  if (group.opacity <= 0.0f || group.hidden || group.state == nullptr) return 0;
  const uint32_t mask = group.materialPasses & group.state->passFilter & instance.passMask;
  if (instance.fullPasses) return mask;
  // The instance's mask already lost the passes the device keeps models out of: a group with
  // any pass left is drawn the simple way.
  if (mask == 0) return 0;
  const bool sorted = group.blends || group.opacity < 1.0f || group.state->sortOffset != 0.0f;
  return sorted ? kModelSimpleTranslucentPasses : kModelSimpleOpaquePasses;
}

uint32_t PlanModelRuns(const ModelRunGroup* groups, uint32_t count, ModelRun* out) {
  uint32_t made = 0;
  uint32_t group = 0;
  while (group < count) {
    const ModelRunGroup& first = groups[group];
    const uint32_t batchable = first.batchable & kModelBatchablePasses & first.passes;
    uint32_t end = group + 1;
    if (batchable != 0) {
      while (end < count && (groups[end].batchable & kModelBatchablePasses & groups[end].passes) == batchable &&
             groups[end].cascadeMask == first.cascadeMask) {
        ++end;
      }
    }
    const uint32_t runLength = end - group;
    // A group alone in its run keeps its batchable passes on its own drawable unless it has
    // no other passes.
    const bool mergedRun = batchable != 0 && (runLength > 1 || (first.passes & ~batchable) == 0);
    if (mergedRun) out[made++] = {group, runLength, batchable, first.cascadeMask, true};
    for (uint32_t i = group; i < end; ++i) {
      const uint32_t own = mergedRun ? groups[i].passes & ~batchable : groups[i].passes;
      if (own != 0) out[made++] = {i, 1, own, groups[i].cascadeMask, false};
    }
    group = end;
  }
  return made;
}

}  // namespace zyn
