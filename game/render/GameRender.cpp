#include "game/render/GameRender.h"

#include "engine/camera/CameraComponentArray.h"
#include "engine/core/events/EventWorld.h"

namespace zyn {
namespace {

// No renderer: the first view draws, with view 0's camera's field of view, and nothing else
// happens but the count of draws.
class LeastGameRender final : public GameRender {
 public:

  void Update(float /*frameTime*/, float /*secondValue*/) override {}
  int32_t DrawViews() override { return ++draws_; }
  void OnLevelStart() override {}
  void LevelReset() override {}
  void SetUpFrame() override {}
  bool IsViewInUse(int view) const override { return view == 0; }
  uint32_t FrameSlot() const override { return 0; }
  float CurrentFieldOfView() const override {
    CameraState shown;
    GetCameraComponentArray().GetViewRenderState(&shown, 0);
    return shown.fieldOfView;
  }

 private:
  int32_t draws_ = 0;
};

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

ServiceSlot<GameRender>& GameRenderSlot() {
  static LeastGameRender least;
  static ServiceSlot<GameRender> slot(least);
  return slot;
}

GameRender& GetGameRender() { return GameRenderSlot().Get(); }

}  // namespace zyn
