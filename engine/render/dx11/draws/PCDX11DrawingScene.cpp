/*
 * Keeps one process-wide pointer to the current scene answer, which starts at a built-in object.
 * The scoped installer swaps that pointer without taking ownership, so an installed scene must
 * outlive its scope, and nested scopes must end in reverse order.
 */
#include "engine/render/dx11/draws/PCDX11DrawingScene.h"

namespace zyn {
namespace {

class LeastDrawingScene final : public IPCDX11DrawingScene {
 public:
  bool ProtectsAlpha() const override { return false; }
  PCDX11BaseTexture* GetTarget(uint32_t) const override { return nullptr; }
};

LeastDrawingScene g_leastDrawingScene;
IPCDX11DrawingScene* g_drawingScene = &g_leastDrawingScene;

}  // namespace

IPCDX11DrawingScene& GetPCDX11DrawingScene() { return *g_drawingScene; }

ScopedPCDX11DrawingScene::ScopedPCDX11DrawingScene(IPCDX11DrawingScene* scene) : previous_(g_drawingScene) {
  // Null selects the built-in answer, not the previous one, so the getter can dereference without
  // a check.
  g_drawingScene = scene != nullptr ? scene : &g_leastDrawingScene;
}

ScopedPCDX11DrawingScene::~ScopedPCDX11DrawingScene() { g_drawingScene = previous_; }

}  // namespace zyn
