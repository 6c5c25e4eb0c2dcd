#include "game/render/GameRender.h"

#include "engine/core/events/EventWorld.h"

namespace zyn {
namespace {

GameRender* gGameRender = nullptr;

const GameRenderHooks kGameRenderHooks = {
    [] { return gGameRender != nullptr; },
    [] { CreateGameRender(); },
    [](float frameTime, float secondValue) { gGameRender->Update(frameTime, secondValue); },
    [] { return gGameRender->DrawViews(); },
};

// Installed before the program's entry, as the library is linked whole.
struct InstallGameRenderHooks {
  InstallGameRenderHooks() { SetGameRenderHooks(&kGameRenderHooks); }
} gInstallGameRenderHooks;

}  // namespace

void GameRender::Update(float frameTime, float secondValue) {
  ++updateCount;
  lastFrameTime = frameTime;
  lastSecondValue = secondValue;
}

GameRender* GetGameRender() { return gGameRender; }
void SetGameRender(GameRender* render) { gGameRender = render; }

GameRender& CreateGameRender() {
  if (gGameRender == nullptr) {
    gGameRender = new GameRender;
    gGameRender->Initialize();
  }
  return *gGameRender;
}

}  // namespace zyn
