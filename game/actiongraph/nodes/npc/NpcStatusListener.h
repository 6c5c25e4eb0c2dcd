#pragma once
// The listener an NPC status node owns: every "NpcStatusEvent" (or NPC notification, whose
// payload is laid out alike) on any instance, heard during the send, handed to the node; the
// node filters by its NPC. It goes with the node.
//
//   std::unique_ptr<NpcStatusListener> listener_ = std::make_unique<NpcStatusListener>(
//       kNpcStatusEvent, [this](const NpcStatusPayload& status) { OnStatus(status); });

#include <functional>
#include <utility>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "game/npc/NpcSmallQueries.h"
#include "game/npc/NpcStatusEvent.h"

namespace zyn::nodes {

static_assert(sizeof(NpcNotification) == sizeof(NpcStatusPayload), "the two NPC reports share one layout");

class NpcStatusListener final : public EventListener {
 public:
  using Handler = std::function<void(const NpcStatusPayload&)>;
  NpcStatusListener(EventId event, Handler handler)
      : EventListener(event, static_cast<const Instance*>(nullptr), nullptr, 0, 0,
                      kRegistered | kImmediate | kAnyInstance),
        handler_(std::move(handler)) {}
  void HandleEvent(EventId, Msg* msg) override {
    const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
    if (payload != nullptr) handler_(*static_cast<const NpcStatusPayload*>(payload));
  }

 private:
  Handler handler_;
};

/// Reports kept for one per frame: bit i pending, taken in a fixed order.
class PendingReports {
 public:
  void Set(uint32_t bit) { bits_ |= 1u << bit; }
  bool Any() const { return bits_ != 0; }
  /// The first pending bit of `order` (cleared), or -1 for none.
  template <size_t N>
  int32_t Take(const uint8_t (&order)[N]) {
    for (uint8_t bit : order)
      if ((bits_ & (1u << bit)) != 0) {
        bits_ &= ~(1u << bit);
        return bit;
      }
    return -1;
  }

 private:
  uint32_t bits_ = 0;
};

}  // namespace zyn::nodes
