#include "game/ui/FlashManager.h"

namespace zyn {
namespace {
FlashTexture* g_textures = nullptr;  // newest first

// No Flash player: no movie is ever busy.
class LeastFlashManager final : public FlashManager {
 public:
  void SetLayerState(int32_t /*first*/, int32_t /*second*/, int32_t /*third*/) override {}
  void Reset() override {}
  void LoadStep() override {}
  void SetLoadingFlag(bool /*on*/) override {}
  bool IsBusy() override { return false; }
  void Pump() override {}
};
}  // namespace

ServiceSlot<FlashManager>& FlashManagerSlot() {
  static LeastFlashManager least;
  static ServiceSlot<FlashManager> slot(least);
  return slot;
}

FlashManager& GetFlashManager() { return FlashManagerSlot().Get(); }

FlashTexture::FlashTexture() : next_(g_textures) { g_textures = this; }

FlashTexture::~FlashTexture() {
  for (FlashTexture** link = &g_textures; *link != nullptr; link = &(*link)->next_) {
    if (*link != this) continue;
    *link = next_;
    return;
  }
}

FlashTexture* GetFlashTextures() { return g_textures; }

}  // namespace zyn
