#pragma once
// The Flash UI layer as the game flow drives it: the manager's layer state (which the end
// of a network round switches), its reset, load step and loading flag around level loads,
// and the list of textures the Flash movies draw into, whose owners rebuild them after a
// Direct3D 9 device reset or a display change. The manager in force is the Flash UI manager
// (game/ui/flash): layer states are its layer suspension words, and it is busy while closed
// movies still fade out.
//
//   zyn::GetFlashManager().SetLayerState(1, 1, 1);   // round screens over the held world
//   while (zyn::GetFlashManager().IsBusy()) zyn::GetFlashManager().Pump();   // after a load
//   class MovieTexture : public zyn::FlashTexture { void Recreate() override; };
//   for (FlashTexture* t = zyn::GetFlashTextures(); t; t = t->NextFlashTexture()) ...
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

/// A texture a Flash movie draws into; on the texture list from construction to destruction.
class FlashTexture {
 public:
  FlashTexture();
  virtual ~FlashTexture();
  FlashTexture(const FlashTexture&) = delete;
  FlashTexture& operator=(const FlashTexture&) = delete;

  /// Rebuilds the texture on the device in use.
  virtual void Recreate() = 0;
  /// The next texture of the list, or null.
  FlashTexture* NextFlashTexture() const { return next_; }

  bool recreateOnReset = true;  ///< marked: rebuilt after a device reset

 private:
  FlashTexture* next_ = nullptr;
};

/// The first texture of the list, or null.
FlashTexture* GetFlashTextures();

}  // namespace zyn
