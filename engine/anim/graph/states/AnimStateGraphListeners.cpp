/*
 * Ties engine events to the state transitions of a graph instance. Resetting a transition block
 * clears its per-instance values and creates up to two listeners for the record's trigger event,
 * one on the component's own event instance and one on its source-override component's. When
 * either fires, the event id is posted as a request to the owning component. A separate listener
 * restarts the graph's transitions for one instance. Blocks own their listeners, so a block must
 * be released before its memory goes away.
 */
#include "engine/anim/graph/states/AnimStateGraphListeners.h"

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraphData.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/states/AnimStateGraph.h"
#include "engine/anim/graph/states/AnimStateTransition.h"
#include "engine/core/events/EventId.h"

namespace zyn {

namespace {

/// Listener modes of the source-override record.
constexpr uint32_t kListenOnOwner = 0;
constexpr uint32_t kListenOnSource = 1;
constexpr uint32_t kListenOnBoth = 2;

// Nulling the pointers lets a block be set up again or released twice without a double delete.
void DeleteListeners(AnimTransitionInstance* block) {
  delete block->listener;
  delete block->sourceListener;
  block->listener = nullptr;
  block->sourceListener = nullptr;
}

// The old pair goes first, so a repeated reset leaves no duplicate listeners. The block's pointers
// must be null or valid on entry.
void SetUpListeners(AnimComponentAccess* owner, const AnimTransitionData& record, AnimTransitionInstance* block) {
  DeleteListeners(block);
  if (owner == nullptr || record.triggerEvent == 0) return;
  const AnimSourceOverrideData* overrides = owner->SourceOverride();
  // With no source component, mode 2 yields just the owner's listener and mode 1 yields none.
  const uint32_t mode = overrides != nullptr ? overrides->listenerMode : kListenOnOwner;
  if (mode == kListenOnOwner || mode == kListenOnBoth) {
    block->listener = new AnimStateTransitionEventListener(record.triggerEvent, owner->EventInstanceId(), owner);
  }
  AnimComponentAccess* source = owner->SourceOverrideComponent();
  if ((mode == kListenOnSource || mode == kListenOnBoth) && source != nullptr) {
    // Listens on the source's instance id but still posts to the owner.
    block->sourceListener =
        new AnimStateTransitionEventListener(record.triggerEvent, source->EventInstanceId(), owner);
  }
}

}  // namespace

AnimStateTransitionEventListener::AnimStateTransitionEventListener(EventId event, uint32_t instanceId,
                                                                   AnimComponentAccess* owner)
    : EventListener(event, instanceId, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
      owner_(owner) {}

void AnimStateTransitionEventListener::HandleEvent(EventId id, Msg*) { owner_->PostRequest(id); }

AnimStateResetTransitionsEventListener::AnimStateResetTransitionsEventListener(uint32_t instanceId,
                                                                               AnimStateGraph* graph,
                                                                               AnimInstanceContext* ctx)
    : EventListener(MakeEventId(kResetStateTransitionsEvent), instanceId, nullptr, kUnsetUserWord, kUnsetUserWord,
                    kRegistered | kImmediate),
      graph_(graph),
      ctx_(ctx) {}

// Uses the context given at construction, which must outlive this listener.
void AnimStateResetTransitionsEventListener::HandleEvent(EventId, Msg*) { graph_->RestartTransitions(ctx_); }

void ResetAnimTransitions(AnimInstanceContext* ctx, const AnimStateTransition* transitions, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    auto* block = AnimBlock<AnimTransitionInstance>(ctx, transitions[i].blockIndex);
    block->randomThreshold = 0.0f;
    block->thresholdDrawn = 0;
    block->pendingBlend = nullptr;
    SetUpListeners(ctx->component, *transitions[i].record, block);
  }
}

// Deletes the listeners only; the block's memory stays with the caller.
void ReleaseAnimTransitionBlock(void* memory) { DeleteListeners(static_cast<AnimTransitionInstance*>(memory)); }

}  // namespace zyn
