#pragma once
// What the player's HUD prompts ask of the subsystems above the player: the instance she
// could finish now, whether her interact element is ready at a point, and the HUD layer flags.
// The least service finds no finisher target and no element and keeps no flag.
//
//   if (zyn::Instance* t = zyn::GetPlayerPromptService().FinisherTarget(*owner)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerPromptService {
 public:
  virtual ~PlayerPromptService() = default;
  /// The instance she could finish now; null when none.
  virtual Instance* FinisherTarget(Instance& player) = 0;
  /// Refreshes her interact element (the object-family element her object data names) at the
  /// point and direction; true when it exists, is valid, is in its ready state and is marked
  /// interactable. An index beyond her elements gives false.
  virtual bool InteractElementReady(Instance& player, const Vector3& point, const Vector3& direction) = 0;
  /// Sets (bit 0 of the flag word) or clears (the whole word) the HUD's flag word `index`.
  virtual void SetHudFlag(uint32_t index, bool on) = 0;
};

class LeastPlayerPromptService final : public PlayerPromptService {
 public:
  Instance* FinisherTarget(Instance&) override { return nullptr; }
  bool InteractElementReady(Instance&, const Vector3&, const Vector3&) override { return false; }
  void SetHudFlag(uint32_t, bool) override {}
};

ServiceSlot<PlayerPromptService>& PlayerPromptServiceSlot();
inline PlayerPromptService& GetPlayerPromptService() { return PlayerPromptServiceSlot().Get(); }

}  // namespace zyn
