#pragma once
// One view's visibility request and the requests that wait behind it. A request asked for
// while a view is being culled (from a callback, or by a drawable that renders a view of its
// own) is copied into the frame arena and runs after the current one: the most recently
// queued first, and those queued during one view before those queued earlier.
//
//   struct Mirror final : zyn::VisibilityCallbacks {
//     void BeginView(zyn::RenderParams* view) override { ... }   // the scene's copy
//     void EndView() override { ... }
//   } mirror;
//   scene.ComputeVisibility(view, nullptr, 0, &mirror);
//
// Runtime records of the scene's thread; nothing stores them.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/render/params/RenderParams.h"
#include "engine/scene/visibility/ArenaList.h"

namespace zyn {

class SceneCell;
class SceneCellGroup;
class SceneLight;
struct ViewVolume;

/// What a caller of ComputeVisibility is told around the culling of its view.
class VisibilityCallbacks {
 public:
  virtual ~VisibilityCallbacks() = default;
  /// Before the cells are walked, with the scene's copy of the view (its widened field of view
  /// is stored once the set-up ran).
  virtual void BeginView(RenderParams* view) = 0;
  /// After the view's stages ran.
  virtual void EndView() = 0;
};

/// A request waiting in the frame arena: the view, the link, the callbacks and the cells.
struct alignas(16) QueuedVisibilityRequest {
  RenderParams view;
  QueuedVisibilityRequest* next;
  VisibilityCallbacks* callbacks;
  uint32_t cellCount;
  SceneCell** Cells() { return reinterpret_cast<SceneCell**>(this + 1); }
  /// Bytes of a record with `cells` cells, rounded up to 16.
  static uint32_t BytesFor(uint32_t cells) {
    return (static_cast<uint32_t>(sizeof(QueuedVisibilityRequest)) + cells * static_cast<uint32_t>(sizeof(SceneCell*)) +
            15u) &
           ~15u;
  }
};

/// The request being culled; the stages reach it through the scene's current request.
struct VisibilityRequest {
  /// Start cells found by the set-up when the caller gave none.
  static constexpr uint32_t kMaxStartCells = 2;

  /// The part of the frame arena that holds queued requests and survives the next view.
  unsigned char* protectedStart = nullptr;
  uint32_t protectedSize = 0;
  QueuedVisibilityRequest* queueHead = nullptr;
  SceneCell* const* callerCells = nullptr;
  uint32_t callerCellCount = 0;

  // Everything below is zeroed before each request runs (ResetPerRequest).
  ViewVolume* rootVolume;
  Vector4 eyePoint;
  SceneCellGroup* cellResolver;
  SceneCell* startCells[kMaxStartCells];
  uint32_t startCellCount;
  /// No cell held the camera: the last camera cell or the default cell stands in.
  uint8_t fallback;
  ArenaList<SceneCell*> visitedCells;
  ArenaList<SceneLight*> lights;
  ArenaList<SceneCell*> litCells;

  VisibilityRequest() { ResetPerRequest(); }
  void ResetPerRequest() {
    rootVolume = nullptr;
    eyePoint = {0.0f, 0.0f, 0.0f, 0.0f};
    cellResolver = nullptr;
    startCells[0] = startCells[1] = nullptr;
    startCellCount = 0;
    fallback = 0;
    visitedCells.Clear();
    lights.Clear();
    litCells.Clear();
  }
};

}  // namespace zyn
