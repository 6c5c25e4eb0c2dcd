#include "game/render/GameRender.h"

#include "engine/core/events/EventWorld.h"
#include "game/render/GameRenderFront.h"

namespace zyn {
namespace {

// The event system's render steps run on the game render object in force.
class GameRenderSteps final : public GameRenderHooks {
 public:
  void Update(float frameTime, float secondValue) override { GetGameRender().Update(frameTime, secondValue); }
  int32_t DrawViews() override { return GetGameRender().DrawViews(); }
};

// Installed before the program's entry, as the library is linked whole.
struct InstallGameRenderSteps {
  InstallGameRenderSteps() {
    static GameRenderSteps steps;
    GameRenderHooksSlot().Install(steps);
  }
} gInstallGameRenderSteps;

}  // namespace

ViewRect GetViewRect(int32_t layout) {
  static constexpr ViewRect kLayouts[GameRender::kViewCount] = {
      {0.0f, 0.0f, 1.0f, 1.0f},  {0.0f, 0.0f, 0.5f, 0.5f}, {0.5f, 0.0f, 0.5f, 0.5f},
      {0.0f, 0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.5f, 1.0f},
      {0.5f, 0.0f, 0.5f, 1.0f},  {0.0f, 0.0f, 1.0f, 0.5f}, {0.0f, 0.5f, 1.0f, 0.5f}};
  return layout >= 0 && layout < GameRender::kViewCount ? kLayouts[layout] : kLayouts[0];
}

ServiceSlot<GameRender>& GameRenderSlot() {
  static ServiceSlot<GameRender> slot(GameRenderFront::Get(), ServiceDefault::kReal);
  return slot;
}

GameRender& GetGameRender() { return GameRenderSlot().Get(); }

}  // namespace zyn
