#pragma once
// The common submission of one Direct3D 9 model instance into one scene view: the passes the
// instance and each group are drawn in, the level-of-detail fades, the merged runs of
// consecutive groups in the batchable passes and one drawable per group for the rest, each
// added to the scene's pass lists and, when it casts, to the shadow lights' caster lists.
//
//   zyn::ModelSubmission submission;
//   submission.scene = scene;  submission.matrices = palette;  submission.opacity = 1.0f;
//   uint32_t made = zyn::SubmitModelInstance(*instance, submission);
//
// Drawables and their light sets live in the frame's memory; what does not fit is not drawn.

#include <cstdint>

namespace zyn {

class CommonScene;
class PCMatrixState;
class PCRenderModelInstance;
struct LightFrameRecord;

/// Scene flag bit 7: an alternate view (meshes and groups may hide in either kind).
inline constexpr uint32_t kModelAlternateViewFlag = 1u << 7;
/// Mesh flags: hidden in alternate views, hidden in normal views; group flags likewise.
inline constexpr uint32_t kMeshHiddenInAlternateViews = 0x1000;
inline constexpr uint32_t kMeshHiddenInNormalViews = 0x2000;
inline constexpr uint32_t kGroupHiddenInAlternateViews = 0x80;
inline constexpr uint32_t kGroupHiddenInNormalViews = 0x100;
/// Group flag 0x40 gives its drawables drawable flag 0x400.
inline constexpr uint32_t kGroupDrawableFlag = 0x40;
inline constexpr uint16_t kModelDrawableGroupFlag = 0x400;
/// Added to the sort depth of a near-layer mesh's drawables: drawn after the rest of a pass.
inline constexpr float kNearLayerSortOffset = 1e10f;
/// The opaque blend word; a drawable whose material has another sorts as translucent.
inline constexpr uint32_t kModelOpaqueBlendWord = 0x07010010;
/// Every cascade of a directional light.
inline constexpr uint32_t kAllModelCascades = 0xF;

struct ModelSubmission {
  CommonScene* scene = nullptr;
  /// The instance's matrices: the first is its world transform, the rest its skinning palette.
  PCMatrixState* matrices = nullptr;
  /// With own lights the drawables take their light set from `lights` (else the view's) and
  /// cast into those of them that join shadow lists (else the view's shadow lights).
  bool ownLights = false;
  LightFrameRecord* const* lights = nullptr;
  uint32_t lightCount = 0;
  float opacity = 1.0f;
  /// Narrows each group's cascades when it casts into a directional light.
  uint32_t cascadeMask = kAllModelCascades;
};

/// The drawables made; 0 when the opacity is 0, the device skips drawing, the mesh is
/// unusable or hidden in this kind of view, or no pass is left.
uint32_t SubmitModelInstance(PCRenderModelInstance& instance, const ModelSubmission& submission);

}  // namespace zyn
