/*
 * Forwards the players' time-scale requests to one fixed channel of the time-scale manager,
 * setting it with both factors or resetting it.
 */
#include "game/shell/timing/GamePlayerTimeScale.h"

#include "game/player/services/input/PlayerTimeScale.h"
#include "game/shell/timing/TimeScaleManager.h"

namespace zyn {

namespace {

constexpr int32_t kPlayerTimeScaleChannel = 7;

class GamePlayerTimeScale final : public PlayerTimeScale {
 public:
  void SetFactors(float factorA, float factorB) override {
    TimeScaleChannel request;
    request.Init(kPlayerTimeScaleChannel, factorA, factorB);
    request.active = 1;
    GetTimeScaleManager().SetChannel(request);
  }
  void Release() override { GetTimeScaleManager().ResetChannel(kPlayerTimeScaleChannel); }
};

}  // namespace

void InstallGamePlayerTimeScale() {
  // Static, so that the installed object outlives this call.
  static GamePlayerTimeScale scale;
  PlayerTimeScaleSlot().Install(scale);
}

}  // namespace zyn
