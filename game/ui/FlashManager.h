#pragma once
// The Flash UI layer as the game flow drives it: the manager's layer state (which the end
// of a network round switches), its reset, load step and loading flag around level loads,
// and the list of textures the Flash movies draw into, whose owners rebuild them after a
// Direct3D 9 device reset or a display change. The movies and their player are not built
// yet: the least manager keeps its layer state and loading flag and is never busy.
//
//   zyn::GetFlashManager().SetLayerState(1, 1, 1);   // round screens over the held world
//   while (zyn::GetFlashManager().IsBusy()) zyn::GetFlashManager().Pump();   // after a load
//   class MovieTexture : public zyn::FlashTexture { void Recreate() override; };
//   for (FlashTexture* t = zyn::GetFlashTextures(); t; t = t->NextFlashTexture()) ...
//
// Main thread only.

#include <cstdint>

namespace zyn {

class FlashManager {
 public:
  virtual ~FlashManager() = default;
  /// Sets the three words of the layer state.
  virtual void SetLayerState(int32_t first, int32_t second, int32_t third);
  /// The reset of a level teardown.
  virtual void Reset() {}
  /// The step before a level loads.
  virtual void LoadStep() {}
  /// Set while the loading screen shows.
  virtual void SetLoadingFlag(bool on) { loading = on ? 1 : 0; }
  /// True while the movies are busy (after a level load they finish first).
  virtual bool IsBusy() { return false; }
  /// Pumps the movies while busy.
  virtual void Pump() {}

  int32_t layerState[3] = {};
  uint8_t loading = 0;
};

/// The manager in use: the process-wide one unless a test installs its own.
FlashManager& GetFlashManager();
/// Installs a manager (null: the process-wide one again); the caller keeps it alive.
void SetFlashManager(FlashManager* manager);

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
