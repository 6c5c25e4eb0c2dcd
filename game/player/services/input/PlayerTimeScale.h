#pragma once
// The time-scale channel a player's states slow or speed the game through (channel 7 of the
// shell's time-scale manager). The least shell keeps the game at its own pace.
//
//   zyn::GetPlayerTimeScale().SetFactors(0.5f, 1.0f);
//   zyn::GetPlayerTimeScale().Release();

#include "engine/core/statics/Service.h"

namespace zyn {

class PlayerTimeScale {
 public:
  virtual ~PlayerTimeScale() = default;
  /// Requests the channel with its two factors.
  virtual void SetFactors(float factorA, float factorB) = 0;
  /// Lets the channel go.
  virtual void Release() = 0;
};

class LeastPlayerTimeScale final : public PlayerTimeScale {
 public:
  void SetFactors(float, float) override {}
  void Release() override {}
};

ServiceSlot<PlayerTimeScale>& PlayerTimeScaleSlot();
inline PlayerTimeScale& GetPlayerTimeScale() { return PlayerTimeScaleSlot().Get(); }

}  // namespace zyn
