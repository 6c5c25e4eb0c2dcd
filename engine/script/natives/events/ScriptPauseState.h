#pragma once
// The game's pause state as native script objects read it: while it is the full pause,
// object scripts stay frozen. The game installs its own; the least one never pauses.
//
//   if (zyn::GetScriptPauseState().PauseState() == zyn::kScriptFrozenPauseState) return;

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// The pause state in which object scripts do not run.
inline constexpr uint32_t kScriptFrozenPauseState = 2;

class ScriptPauseState {
 public:
  virtual ~ScriptPauseState() = default;
  virtual uint32_t PauseState() const = 0;
};

/// Never paused.
class LeastScriptPauseState final : public ScriptPauseState {
 public:
  uint32_t PauseState() const override { return 0; }
};

ServiceSlot<ScriptPauseState>& ScriptPauseStateSlot();
inline ScriptPauseState& GetScriptPauseState() { return ScriptPauseStateSlot().Get(); }

}  // namespace zyn
