#pragma once
// What the ledge-grab timing prompt asks of the player module and the game shell that is not
// built yet: the prompt the HUD shows over a ledge she is catching (begun with its settings,
// moved, ended) and the current difficulty's grab window. The least service shows no prompt
// and has no difficulty table, so the window is the callers' 50 frames.
//
//   zyn::PlayerGrabPromptService& prompts = zyn::GetPlayerGrabPromptService();
//   prompts.Begin(*owner, settings);
//   if (prompts.IsActive(*owner)) prompts.SetPosition(*owner, point);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// What a timing prompt is begun with.
struct GrabPromptSettings {
  Vector3 position;    ///< where it shows
  Instance* owner;     ///< the player it times
  int32_t marker;      ///< -1: no marker object
  int32_t window;      ///< frames it runs
  int32_t kind;        ///< the state's prompt kind (entry 171)
};

class PlayerGrabPromptService {
 public:
  virtual ~PlayerGrabPromptService() = default;
  /// Shows the player's timing prompt.
  virtual void Begin(Instance& player, const GrabPromptSettings& settings) = 0;
  /// Ends her prompt; nothing when none shows.
  virtual void End(Instance& player) = 0;
  /// Her prompt shows.
  virtual bool IsActive(Instance& player) = 0;
  /// Moves her shown prompt.
  virtual void SetPosition(Instance& player, const Vector3& position) = 0;
  /// The current difficulty's grab window in frames; false without a difficulty table.
  virtual bool GrabWindow(int32_t* frames) = 0;
};

class LeastPlayerGrabPromptService final : public PlayerGrabPromptService {
 public:
  void Begin(Instance&, const GrabPromptSettings&) override {}
  void End(Instance&) override {}
  bool IsActive(Instance&) override { return false; }
  void SetPosition(Instance&, const Vector3&) override {}
  bool GrabWindow(int32_t*) override { return false; }
};

ServiceSlot<PlayerGrabPromptService>& PlayerGrabPromptServiceSlot();
inline PlayerGrabPromptService& GetPlayerGrabPromptService() { return PlayerGrabPromptServiceSlot().Get(); }

}  // namespace zyn
