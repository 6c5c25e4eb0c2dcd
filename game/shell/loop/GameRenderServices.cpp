/*
 * Gives the render front two live answers, the aspect ratio and the game mode, and accepts its
 * drawing calls with empty bodies.
 */
#include "game/shell/loop/GameRenderServices.h"

#include "engine/camera/CameraHostServices.h"
#include "game/render/GameRenderHost.h"
#include "game/shell/data/GlobalGameFlow.h"

namespace zyn {
namespace {

class ShellGameRenderHost final : public GameRenderHost {
 public:
  // Asks whichever camera services are in the slot at each call, so replacing them takes effect at
  // once.
  float AspectRatio() override { return CameraShellServicesSlot().Get().DisplayAspectRatio(); }
  int32_t GameMode() override { return GetCurrentGameMode(); }
  void DrawGameWorld(const CameraState&) override {}
  void DrawReflectedWorld(const CameraState&, const int32_t*, int32_t) override {}
  void DrawOverlayEntries() override {}
  void RenderFlashPass(int32_t) override {}
  void FlushDebugText(int32_t) override {}
  void RunStreamingCallback() override {}
  void EndFrameText() override {}
  // The world keeps no debug view yet.
  bool IsDebugViewActive() override { return false; }
};

}  // namespace

void InstallGameRenderServices() {
  // Static, because the slot uses the host after this function returns.
  static ShellGameRenderHost host;
  GameRenderHostSlot().Install(host);
}

}  // namespace zyn
