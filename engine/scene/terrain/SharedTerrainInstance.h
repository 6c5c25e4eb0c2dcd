#pragma once
// A terrain instance that belongs to no single cell: the instance record, the container that
// holds it, every cell that lists it, and the state the per-view culler keeps for it. Copies
// start with that state cleared.
//
//   for (zyn::SceneCell* cell : instance.cells) ...      // the cells it is drawn through

#include <cstdint>
#include <vector>

#include "engine/scene/terrain/SceneTerrainInstance.h"
#include "engine/scene/visibility/ArenaList.h"

namespace zyn {

class SceneCell;
class SceneLight;
class SharedTerrainContainer;
struct ViewVolume;

/// What one view knew of a shared instance: listed on the view's shared terrain, seen, the
/// volumes of the cells it was seen through, and the lights whose walks reached it (lit by
/// any, shadowed by one that casts shadows in the view); a stamp other than the scene's frame
/// makes its first user in a frame reset the rest (the draw record is the record's own).
struct SharedTerrainViewState {
  uint32_t frameStamp = 0;
  uint8_t listed = 0;
  uint8_t visible = 0;
  uint8_t lit = 0;
  uint8_t shadowed = 0;
  ArenaList<ViewVolume*> volumes;
  ArenaList<SceneLight*> lights;
  const SceneLight* lastNotedLight = nullptr;
  /// Clears the rest when the frame moved on since the stamp.
  void ResetFrameState(uint32_t frame) {
    if (frameStamp == frame) return;
    *this = SharedTerrainViewState{};
    frameStamp = frame;
  }
};

struct SharedTerrainInstance {
  SharedTerrainInstance() = default;
  SharedTerrainInstance(const SharedTerrainInstance& source) { CopyFrom(source); }
  SharedTerrainInstance& operator=(const SharedTerrainInstance& source) {
    CopyFrom(source);
    return *this;
  }
  /// The record, container and cells of the source, with a cleared view state.
  void CopyFrom(const SharedTerrainInstance& source) {
    record = source.record;
    container = source.container;
    cells = source.cells;
    view = SharedTerrainViewState{};
  }

  SceneTerrainInstance record;
  SharedTerrainContainer* container = nullptr;
  std::vector<SceneCell*> cells;
  SharedTerrainViewState view;
};

}  // namespace zyn
