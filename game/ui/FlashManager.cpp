#include "game/ui/FlashManager.h"

#include "game/ui/flash/ScaleformManager.h"

namespace zyn {
namespace {
// The game flow's view of the Flash UI manager: layer states are layer suspension words,
// the level steps run the manager's passes, and a level load waits for closing movies.
class ScaleformFlashManager final : public FlashManager {
 public:
  void SetLayerState(int32_t layer, int32_t on, int32_t mask) override {
    GetScaleformManager().SetLayerSuspended(static_cast<uint32_t>(layer), on != 0, static_cast<uint32_t>(mask));
  }
  // A level teardown leaves no layer suspended from the last round and the updates on.
  void Reset() override {
    ScaleformManager& flash = GetScaleformManager();
    for (uint32_t layer = 0; layer < ScaleformManager::kLayerCount; ++layer) flash.SetLayerSuspended(layer, false, 1);
    flash.SetUpdateEnabled(true);
  }
  // Before a level loads, one 2D pass fades and removes what the last level closed.
  void LoadStep() override { GetScaleformManager().Update(false); }
  // The loading screen is a movie too: the updates stay on while it shows.
  void SetLoadingFlag(bool /*on*/) override { GetScaleformManager().SetUpdateEnabled(true); }
  bool IsBusy() override {
    for (const ScaleformMovie* movie : GetScaleformManager().Movies())
      if (!movie->Fading().IsEmpty()) return true;
    return false;
  }
  void Pump() override {
    GetScaleformManager().Update(false);
    GetScaleformManager().Update(true);
  }
};
}  // namespace

ServiceSlot<FlashManager>& FlashManagerSlot() {
  static ScaleformFlashManager real;
  static ServiceSlot<FlashManager> slot(real, ServiceDefault::kReal);
  return slot;
}

FlashManager& GetFlashManager() { return FlashManagerSlot().Get(); }

}  // namespace zyn
