#pragma once
// The Flash UI layer as the game flow drives it: the manager's layer state (which the end
// of a network round switches), its reset, load step and loading flag around level loads.
// The manager in force is the Flash UI manager
// (game/ui/flash): layer states are its layer suspension words, and it is busy while closed
// movies still fade out.
//
//   zyn::GetFlashManager().SetLayerState(1, 1, 1);   // round screens over the held world
//   while (zyn::GetFlashManager().IsBusy()) zyn::GetFlashManager().Pump();   // after a load
//
// Main thread only.

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class FlashManager {
 public:
  virtual ~FlashManager() = default;
  /// Suspends a UI layer's movies or lets them go on (layer, on, mask).
  virtual void SetLayerState(int32_t layer, int32_t on, int32_t mask) = 0;
  /// The reset of a level teardown.
  virtual void Reset() = 0;
  /// The step before a level loads.
  virtual void LoadStep() = 0;
  /// Set while the loading screen shows.
  virtual void SetLoadingFlag(bool on) = 0;
  /// True while the movies are busy (after a level load they finish first).
  virtual bool IsBusy() = 0;
  /// Pumps the movies while busy.
  virtual void Pump() = 0;
};

/// The Flash manager in force.
ServiceSlot<FlashManager>& FlashManagerSlot();
/// FlashManagerSlot().Get().
FlashManager& GetFlashManager();

}  // namespace zyn
