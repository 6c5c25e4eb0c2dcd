#pragma once
// What a cell keeps for the view being culled: the spin lock that guards its view volume
// while traversal jobs merge into it, the volume itself, the frame stamps of its last reset
// and its last visit, the frustums it was gathered with and its pending occluders.
//
//   cell.view.ResetFrameState(scene.FrameCounter());   // first touch of the cell this view
//   cell.view.Lock(); ... cell.view.volume ... cell.view.Unlock();
//
// Only the lock word and the volume are touched by the jobs, and only under the lock.

#include <atomic>
#include <cstdint>

#include "engine/scene/culling/Frustum.h"
#include "engine/scene/visibility/ArenaList.h"

namespace zyn {

class SceneLight;
struct ViewVolume;

struct CellViewState {
  static constexpr uint32_t kFree = 0;
  static constexpr uint32_t kHeld = 1;
  /// Bit of `flags`: the cell's occluders still have to be carved into its volume.
  static constexpr uint8_t kOccludersPending = 0x02;

  std::atomic<uint32_t> lock{kFree};
  /// The cell's accumulated view volume of the current view, or null.
  ViewVolume* volume = nullptr;
  uint32_t frameStamp = 0;
  uint32_t lastVisitFrame = 0;
  /// One frustum per gathering of the cell in the view.
  ArenaList<Frustum> frustums;
  uint8_t flags = 0;
  /// The view's lights that reach the cell, and the last one noted.
  ArenaList<SceneLight*> lights;
  SceneLight* lastNotedLight = nullptr;

  /// Spins until the lock is taken: no pause, no back-off, the holder only builds one volume.
  void Lock() {
    uint32_t expected = kFree;
    // Acquire: what the previous holder wrote into the volume is seen once the lock is ours.
    while (!lock.compare_exchange_weak(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed)) {
      expected = kFree;
    }
  }
  /// Release: the volume's writes are published with the lock word.
  void Unlock() { lock.exchange(kFree, std::memory_order_release); }

  /// Clears the per-view fields when the frame counter moved on since the last reset.
  void ResetFrameState(uint32_t frame) {
    if (frameStamp == frame) return;
    frameStamp = frame;
    frustums.Clear();
    volume = nullptr;
    flags = static_cast<uint8_t>(flags & ~kOccludersPending);
    lights.Clear();
    lastNotedLight = nullptr;
  }
};

}  // namespace zyn
