#pragma once
// The listener of "uiplus_objective_hidden" that frees one message channel of the objective
// manager.

#include <cstdint>

#include "engine/core/events/EventListener.h"
#include "game/ui/map/MissionObjectiveManagerImpl.h"

namespace zyn {

// Releases the channel it was made for once the HUD has hidden the message. Each channel's
// own listener frees it, so a counted objective shown on the main channel cannot leave the
// main channel waiting on the secondary one.
class ObjectiveHiddenListener final : public EventListener {
 public:
  ObjectiveHiddenListener(const Instance& instance, MissionObjectiveManagerImpl& manager, uint32_t channel)
      : EventListener(MissionObjectiveManagerImpl::kHiddenEvent, &instance, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
        manager_(manager),
        channel_(channel) {}
  void HandleEvent(EventId, Msg*) override { manager_.ReleaseMessageChannel(channel_); }

 private:
  MissionObjectiveManagerImpl& manager_;
  uint32_t channel_;
};

}  // namespace zyn
