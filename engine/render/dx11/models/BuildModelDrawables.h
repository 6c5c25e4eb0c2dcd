#pragma once
// Turns one model instance's draw into model drawables for the frame's passes: the mesh's
// and groups' view exclusions, the fade groups, the level-of-detail choice, the material and
// group pass masks, opaque groups batched per mesh buffer, and one drawable per remaining
// group sorted by its view depth (far-layer meshes 1e10 behind everything else).
//
//   zyn::ModelDrawView view;                      // world to view, shadow or not, LOD scale
//   zyn::ModelDrawRequest request{&view, &matrices, alpha};
//   uint32_t made = zyn::BuildModelDrawables(instance, request);

#include <cstdint>

#include "engine/core/math/Matrix.h"

namespace zyn {

class CommonRenderDevice;
class PCDX11MatrixState;
class PCDX11RenderModelInstance;

struct ModelDrawView {
  Matrix view;
  bool shadowView = false;
  float lodScale = 1.0f;

  ModelDrawView() { view.SetIdentity(); }
};

/// The view of the device's current scene (its world-to-view matrix; a shadow view when the
/// scene is one); the identity view outside a scene.
ModelDrawView CurrentModelDrawView(const CommonRenderDevice& device);

struct ModelDrawRequest {
  const ModelDrawView* view;
  PCDX11MatrixState* matrices;
  float alpha = 1.0f;
  uint32_t outerMask = ~0u;
  /// The building frame's tessellation flag: levels are then chosen by distance.
  bool tessellation = false;
  /// Made but not submitted to the passes.
  bool noSubmit = false;
};

/// Pass bits: the batchable passes, the translucent passes of simple drawing, simple
/// drawing's opaque pass, shadow casters.
inline constexpr uint32_t kModelBatchPasses = 0x80C1;
inline constexpr uint32_t kModelTranslucentPasses = 0x408;
inline constexpr uint32_t kModelSimplePass = 0x2;
inline constexpr uint32_t kModelShadowPass = 0x80;
/// Sort key added to far-layer meshes' drawables.
inline constexpr float kFarLayerSortOffset = 1e10f;

/// The drawables made (each submitted to the device's passes unless asked not to). The
/// instance's passes lose those the device keeps model instances out of (ModelPassMasks.h).
uint32_t BuildModelDrawables(PCDX11RenderModelInstance* instance, const ModelDrawRequest& request);

}  // namespace zyn
