#include "game/render/GameRender.h"

#include "engine/core/events/EventWorld.h"

namespace zyn {
namespace {

GameRender* gGameRender = nullptr;

// The event system's render steps run on the game render object.
class GameRenderSteps final : public GameRenderHooks {
 public:
  void EnsureCreated() override { CreateGameRender(); }
  void Update(float frameTime, float secondValue) override { CreateGameRender().Update(frameTime, secondValue); }
  int32_t DrawViews() override { return CreateGameRender().DrawViews(); }
};

// Installed before the program's entry, as the library is linked whole.
struct InstallGameRenderSteps {
  InstallGameRenderSteps() {
    static GameRenderSteps steps;
    GameRenderHooksSlot().Install(steps);
  }
} gInstallGameRenderSteps;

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
