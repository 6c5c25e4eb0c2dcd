#pragma once
// How a model instance's primitive groups reach the passes: each group's draw state (its
// pass filter and shadow cascades, fixed when the model is built), the passes a group is
// drawn in for one submission, and the runs of consecutive groups that share one drawable
// in the batchable passes.
//
//   zyn::ModelDrawState state = zyn::MakeModelDrawState(meshFlags, groupFlags);
//   uint32_t passes = zyn::ModelGroupPasses(group, instance);
//   uint32_t runs = zyn::PlanModelRuns(groups, count, runsOut);
//
// Pure functions over plain records: the render model fills them from its mesh.

#include <cstdint>

#include "engine/render/models/CommonRenderModel.h"

namespace zyn {

/// One group's draw state, one per group of a model and of each instance.
struct ModelDrawState {
  uint32_t reserved = 0;
  float sortOffset = 0.0f;
  uint32_t passFilter = 0;
  uint32_t cascadeMask = 0;
};
static_assert(sizeof(ModelDrawState) == 16);

/// The common group state the draw state travels as (its flags word, value and two words),
/// which instances copy on write, and back.
inline GroupState GroupStateOf(const ModelDrawState& state) {
  return {state.reserved, state.sortOffset, state.passFilter, state.cascadeMask};
}
inline ModelDrawState ModelDrawStateOf(const GroupState& state) {
  return {state.flags, state.value, state.word, state.secondWord};
}

// Group flags the draw state reads.
constexpr uint32_t kModelGroupShadowOnly = 1u << 0;
constexpr uint32_t kModelGroupNoShadow = 1u << 1;
constexpr uint32_t kModelGroupNotInPass6 = 1u << 2;
/// A group of hair strands (the mesh data's bit 9): simulated and drawn by the Direct3D 11
/// back end only, so here it is drawn in no pass.
constexpr uint32_t kModelGroupHair = 1u << 9;
constexpr uint32_t kModelGroupCascadeShift = 4;
constexpr uint32_t kModelGroupCascadeBits = 0x3;
/// Mesh flag bit 1: a near-layer mesh, which casts no shadow either.
constexpr uint32_t kModelMeshNearLayer = 1u << 1;

/// Passes 6 and 7: what a shadow-only group draws in.
constexpr uint32_t kModelShadowPasses = 0xC0;
constexpr uint32_t kModelPass6 = 1u << 6;
constexpr uint32_t kModelPass7 = 1u << 7;
/// The passes whose drawables may cover several groups: 0, 6, 7 and 15.
constexpr uint32_t kModelBatchablePasses = 0x80C1;
/// Passes of the simple drawing: translucent (3 and 10) and opaque (1).
constexpr uint32_t kModelSimpleTranslucentPasses = 0x408;
constexpr uint32_t kModelSimpleOpaquePasses = 0x2;

/// The pass filter (a shadow-only group: passes 6 and 7, less 7 without shadows and 6 with
/// flag bit 2; any other: all passes less the same two) and the cascade mask ((bits 4-5) + 1
/// bits counted down from bit 3).
ModelDrawState MakeModelDrawState(uint32_t meshFlags, uint32_t groupFlags);

/// What one submission knows of one group.
struct ModelGroupInput {
  /// The material's pass mask for the group's opacity (its fading mask below 1).
  uint32_t materialPasses = 0;
  float opacity = 1.0f;  ///< the material instance's opacity times the group's fade factor
  bool hidden = false;   ///< hidden in this kind of view, or past the visible-group limit
  bool blends = false;   ///< the material blends, or fades with a blending word
  const ModelDrawState* state = nullptr;
};

/// What one submission knows of the instance.
struct ModelInstanceInput {
  /// The instance's passes less those the device keeps models out of.
  uint32_t passMask = 0;
  bool fullPasses = true;
};

/// The passes the group is drawn in for this submission; 0 for none.
uint32_t ModelGroupPasses(const ModelGroupInput& group, const ModelInstanceInput& instance);

/// A group as the run planner sees it: its passes, the batchable share of them (0 when its
/// material fails the merge test) and its cascade mask.
struct ModelRunGroup {
  uint32_t passes = 0;
  uint32_t batchable = 0;
  uint32_t cascadeMask = 0;
};

/// A drawable of the submission: `count` consecutive groups from `first` in `passes`;
/// `merged` for the batchable passes of a run, else one group's own passes.
struct ModelRun {
  uint32_t first = 0;
  uint32_t count = 0;
  uint32_t passes = 0;
  uint32_t cascadeMask = 0;
  bool merged = false;
};

/// The drawables for `count` groups into `out` (room for 2 x count); their number.
/// Consecutive groups with the same batchable passes and cascade mask share one merged
/// drawable; a group left alone in its run keeps those passes on its own drawable. The
/// remaining passes of each group get a drawable of their own.
uint32_t PlanModelRuns(const ModelRunGroup* groups, uint32_t count, ModelRun* out);

}  // namespace zyn
