#include "game/ui/FlashManager.h"

namespace zyn {
namespace {
FlashManager* g_installed = nullptr;
FlashTexture* g_textures = nullptr;  // newest first
}  // namespace

void FlashManager::SetLayerState(int32_t first, int32_t second, int32_t third) {
  layerState[0] = first;
  layerState[1] = second;
  layerState[2] = third;
}

FlashManager& GetFlashManager() {
  static FlashManager manager;
  return g_installed != nullptr ? *g_installed : manager;
}

void SetFlashManager(FlashManager* manager) { g_installed = manager; }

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
