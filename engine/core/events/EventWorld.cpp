#include "engine/core/events/EventWorld.h"

namespace zyn {
namespace {
StreamingOnlyQuery gStreamingOnly = nullptr;

// Before the instance system installs its services no instance exists.
class NoEventInstances final : public EventInstances {
 public:
  uint32_t IntroIdOf(const Instance& /*instance*/) const override { return 0; }
  Instance* FindInstanceByIntroID(uint32_t /*introId*/) const override { return nullptr; }
  bool AllowsAnyInstanceListeners(const Instance& /*instance*/) const override { return false; }
  Instance* FindInstance(uint32_t /*slotIndex*/, uint32_t /*uniqueId*/) const override { return nullptr; }
  void SendMessage(Instance& /*instance*/, EventId /*id*/, const void* /*data*/) override {}
};

// Before the game installs its render object the event step runs no render step.
class NoGameRender final : public GameRenderHooks {
 public:
  void Update(float /*frameTime*/, float /*secondValue*/) override {}
  int32_t DrawViews() override { return 0; }
};
}  // namespace

ServiceSlot<EventInstances>& EventInstancesSlot() {
  static NoEventInstances none;
  static ServiceSlot<EventInstances> slot(none);
  return slot;
}
EventInstances& GetEventInstances() { return EventInstancesSlot().Get(); }

uint32_t IntroIdOfInstance(const Instance* instance) {
  return instance != nullptr ? GetEventInstances().IntroIdOf(*instance) : 0;
}

void SetStreamingOnlyQuery(StreamingOnlyQuery query) { gStreamingOnly = query; }
bool IsStreamingOnlyFrame() { return gStreamingOnly != nullptr && gStreamingOnly(); }

ServiceSlot<GameRenderHooks>& GameRenderHooksSlot() {
  static NoGameRender none;
  static ServiceSlot<GameRenderHooks> slot(none);
  return slot;
}

}  // namespace zyn
