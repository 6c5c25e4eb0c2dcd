#pragma once
// What the scene keeps for the view it is culling: the traversing flag and the current
// request, the culling context the jobs read, the view frustum, the two completion queues,
// the view's result lists, the camera cell that stands in when no cell holds the camera, the
// view's sun, and the figures of every view culled so far.
//
//   SceneViewState& state = scene.ViewState();
//   if (state.traversing) ...                 // a request now is queued behind the view
//
// Scene's thread only; the jobs read the context and signal through queue A's semaphore.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/scene/culling/CullingContext.h"
#include "engine/scene/culling/Frustum.h"
#include "engine/scene/visibility/ArenaList.h"
#include "engine/scene/visibility/CompletionQueue.h"

namespace zyn {

class SceneCell;
class SceneEntity;
class SceneLight;
struct ProjectionWindow;
struct SharedTerrainInstance;
struct VisibilityRequest;

/// Sums and maxima of the per-view counts, over every view culled.
struct VisibilityFigures {
  enum Count : uint32_t { kCells, kEntities, kLights, kShadowCasters, kTerrain, kJobs, kCountKinds };
  uint64_t views = 0;
  uint64_t sums[kCountKinds] = {};
  uint64_t maxima[kCountKinds] = {};
  /// Adds one view's counts.
  void Add(const uint64_t (&counts)[kCountKinds]) {
    ++views;
    for (uint32_t i = 0; i < kCountKinds; ++i) {
      sums[i] += counts[i];
      if (counts[i] > maxima[i]) maxima[i] = counts[i];
    }
  }
};

struct SceneViewState {
  /// Reserved sizes of the result lists at the start of the cell stage.
  static constexpr uint32_t kReservedVisibleEntities = 2000;
  static constexpr uint32_t kReservedVisibleLights = 64;
  /// Reserved sizes of the light stage's lists.
  static constexpr uint32_t kReservedSelectedLights = 200;
  static constexpr uint32_t kReservedLitCells = 32;
  static constexpr uint32_t kReservedVisibleTerrain = 128;

  bool traversing = false;
  VisibilityRequest* request = nullptr;
  CullingContext context;
  Frustum viewFrustum{};
  /// A: the view's jobs; B: kept for the scene's other job kinds.
  CompletionQueue queueA;
  CompletionQueue queueB;
  ArenaList<SceneEntity*> visibleEntities;
  /// Entities whose per-view state must be reset though they are not drawn.
  ArenaList<SceneEntity*> touchedEntities;
  ArenaList<SceneLight*> visibleLights;
  ArenaList<SharedTerrainInstance*> visibleSharedTerrain;
  SceneCell* lastCameraCell = nullptr;
  /// The view's sun (the first enabled directional light with a home cell on the view's
  /// light list) and what its render light fills: two projection axes, then the four
  /// cascade rectangles {min, max on the first axis, min, max on the second}.
  SceneLight* sun = nullptr;
  static constexpr uint32_t kSunAxes = 2;
  static constexpr uint32_t kSunCascades = 4;
  Vector4 sunBounds[kSunAxes + kSunCascades] = {};
  /// What the view handed on, for the figures: shadow casters found for its lights, entities
  /// and terrain instances submitted to the device.
  uint32_t shadowCasters = 0;
  uint32_t submittedEntities = 0;
  uint32_t submittedTerrain = 0;
  /// The tile of a larger display that the device draws, or null for the whole image.
  const ProjectionWindow* projectionWindow = nullptr;
  VisibilityFigures figures;

  /// Empties the four result lists (their blocks belong to the frame arena).
  void ClearResults() {
    visibleEntities.Clear();
    touchedEntities.Clear();
    visibleLights.Clear();
    visibleSharedTerrain.Clear();
    shadowCasters = 0;
    submittedEntities = 0;
    submittedTerrain = 0;
  }
};

}  // namespace zyn
