#pragma once
// The event listeners of a state graph's instance: one per transition with a trigger event
// (on the owning instance, the source-override instance or both, as the component's
// source-override record says), handing the event to the owning component as a request;
// and the reset listener, which starts every transition of the instance afresh on
// "ResetStateTransitions".
//
//   ResetAnimTransitions(ctx, transitions, count);   // on activation: thresholds cleared, listeners set up

#include <cstdint>

#include "engine/core/events/EventListener.h"

namespace zyn {

class AnimComponentAccess;
class AnimInstanceContext;
class AnimStateGraph;
struct AnimStateTransition;

/// The event that starts an instance's transitions afresh.
inline constexpr const char* kResetStateTransitionsEvent = "ResetStateTransitions";

class AnimStateTransitionEventListener final : public EventListener {
 public:
  /// Listens for `event` on the instance keyed `instanceId`; delivers to `owner`.
  AnimStateTransitionEventListener(EventId event, uint32_t instanceId, AnimComponentAccess* owner);
  void HandleEvent(EventId id, Msg* msg) override;

 private:
  AnimComponentAccess* owner_;
};

class AnimStateResetTransitionsEventListener final : public EventListener {
 public:
  AnimStateResetTransitionsEventListener(uint32_t instanceId, AnimStateGraph* graph, AnimInstanceContext* ctx);
  void HandleEvent(EventId id, Msg* msg) override;

 private:
  AnimStateGraph* graph_;
  AnimInstanceContext* ctx_;
};

/// Makes each transition's instance block when missing, clears its random threshold and
/// pending blend values, and sets up its event listeners anew.
void ResetAnimTransitions(AnimInstanceContext* ctx, const AnimStateTransition* transitions, uint32_t count);
/// The release function of a transition's instance block: deletes its listeners.
void ReleaseAnimTransitionBlock(void* memory);

}  // namespace zyn
