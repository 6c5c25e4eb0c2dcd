#pragma once
// What a view tells the terrain before the terrain makes its drawables for it: the per-node
// flags, light masks and shadow splits the culling left, the LOD weights from the camera,
// the view's lights, its pass masks and matrices, and where the drawables go. The scene
// fills one per view and frame; every pointer lives at least as long as the frame.
//
//   zyn::PCTerrainView view;
//   view.nodes = nodeRecords;  view.nodeCount = terrain->GetNodeCount();
//   view.scene = scene;  view.viewPassMask = 0xFFFF;  view.lights = lights;
//   zyn::PCRenderTerrain::BuildViewDrawables(terrain, view);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class IRenderScene;
class PCLightManager;
struct LightFrameRecord;
struct PassDrawableLists;
struct PCTerrainRenderRecord;

/// One node as a view sees it (runtime record, never stored).
struct PCTerrainNodeView {
  /// Flag bits of `flags`.
  static constexpr uint32_t kVisible = 1u << 12;
  static constexpr uint32_t kNear = 1u << 13;
  /// The shadow-split value sits in the top four bits of `splitWord`.
  static constexpr uint32_t kSplitShift = 28;

  uint32_t flags = 0;
  uint32_t splitWord = 0;
  /// Lights that reach the node: bit b of mask 0 is light b, of mask 1 light 64 + b.
  uint64_t lightMasks[2] = {0, 0};
};

/// One of the view's lights, by its bit in the node masks.
struct PCTerrainViewLight {
  LightFrameRecord* record = nullptr;
  /// The cascades (bits 0-3) its shadow casters may go to.
  uint32_t splitMask = 0xF;
  /// The light's own pass lists (null: none); per-light drawables go there, and with them the
  /// light's shadow casters when the lists hold the casters' pass.
  PassDrawableLists* passLists = nullptr;
};

struct PCTerrainView {
  /// Lights a view names: two 64-bit masks.
  static constexpr uint32_t kMaxLights = 128;
  /// Pass-list flag bit of reflection views.
  static constexpr uint32_t kReflectionFlag = 1u << 7;
  /// The far distance of a camera without one.
  static constexpr float kNoFarDistance = 1e10f;

  const PCTerrainNodeView* nodes = nullptr;
  uint32_t nodeCount = 0;  ///< nodes past it are outside the view and reached by no light
  /// Every node is walked for light work only (a shadow view).
  bool lightOnly = false;
  uint32_t passListFlags = 0;
  float passListScale = 1.0f;
  /// Weights of LOD levels 1 and up (level 0 always weighs 1); levels past them weigh 0.
  const float* lodWeights = nullptr;
  uint32_t lodWeightCount = 0;
  /// The camera has no far distance: lights are not considered and depth sorts add 1e10.
  bool noFarDistance = false;
  /// False for a distant instance, which casts no shadow: its nodes add no light entries.
  bool castsShadows = true;
  float farDistance = 0.0f;
  /// Depth sort: dot(node reference point, cameraRow) + cameraOffset + far distance.
  Vector4 cameraRow{};
  float cameraOffset = 0.0f;
  Matrix viewMatrix{};
  const void* viewMatrices = nullptr;
  uint32_t viewWord = 0;
  /// The light environment drawables of materials that read it take.
  const Vector4* lightEnvironment = nullptr;
  /// The device's masks for this view; the light passes are those of the lights' own pass
  /// lists.
  uint32_t viewPassMask = 0;
  uint32_t sortedPassMask = 0;
  uint32_t lightPassMask = 0;
  /// Per-group records of the common front (null: the terrain's own).
  const PCTerrainRenderRecord* groupRecords = nullptr;
  uint32_t groupRecordCount = 0;
  const PCTerrainViewLight* lights = nullptr;
  uint32_t lightCount = 0;
  /// Interns light sets and keeps shadow casters (null: no light sets, no casters).
  PCLightManager* lightManager = nullptr;
  IRenderScene* scene = nullptr;

  /// The view turns the winding: the determinant of the upper 3 x 3 of its matrix, times the
  /// pass list's scale, is negative.
  bool IsMirrored() const {
    const float(&m)[4][4] = viewMatrix.m;
    const float determinant = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                              m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                              m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    return determinant * passListScale < 0.0f;
  }
};

}  // namespace zyn
