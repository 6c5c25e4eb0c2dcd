#pragma once
// The NPC's action runner as its message filter sees it: the animation-done messages go to
// the action that plays the animation. The AI controller installs the real runner; the least
// one runs no action, so it handles no message and every one passes on.
//
//   if (GetNpcActionRunner().TakeMessage(npc, id, data)) return false;   // consumed

#include <cstdint>

#include "engine/core/statics/Service.h"

class NpcComponent;

class NpcActionRunner {
 public:
  virtual ~NpcActionRunner() = default;
  /// True when the NPC's running action handled the message.
  virtual bool TakeMessage(NpcComponent& npc, uint32_t messageId, const void* data) = 0;
};

class LeastNpcActionRunner final : public NpcActionRunner {
 public:
  bool TakeMessage(NpcComponent&, uint32_t, const void*) override { return false; }
};

zyn::ServiceSlot<NpcActionRunner>& NpcActionRunnerSlot();
/// The runner in force; never null.
inline NpcActionRunner& GetNpcActionRunner() { return NpcActionRunnerSlot().Get(); }
