/*
 * Keeps live effects on a doubly linked global list and effects asked to end on a singly linked
 * request list, both threaded through the effects themselves. RequestEffect queues an effect once,
 * and FreeEffectInstance takes it out of both lists before releasing its memory. The list heads
 * and counters are plain globals with no locking, so two threads must not change them at once.
 */
#include "engine/fx/EffectInstance.h"

#include <cstring>

#include "engine/fx/FXComponent.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

EffectInstance* g_effects = nullptr;
EffectInstance* g_requests = nullptr;
uint32_t g_requestCount = 0;
EffectBlockCounts g_blocks;

}  // namespace

// A saved serial of 7 against an owner now at 9 means the slot was reused; an effect without an
// owner is never orphaned.
bool EffectInstance::IsOrphaned() const { return owner != nullptr && owner->birthSerial != ownerSerial; }

void LinkEffectInstance(EffectInstance& effect) {
  effect.previous = nullptr;
  effect.next = g_effects;
  if (g_effects != nullptr) g_effects->previous = &effect;
  g_effects = &effect;
}

void FreeEffectInstance(EffectInstance* effect) {
  if (effect == nullptr) return;
  // Must come before the delete, or the request list would keep a pointer to freed memory.
  if (effect->queued != 0) UnqueueEffect(*effect);
  if (effect->previous != nullptr) {
    effect->previous->next = effect->next;
  } else if (g_effects == effect) {
    g_effects = effect->next;
  }
  if (effect->next != nullptr) effect->next->previous = effect->previous;
  effect->next = nullptr;
  effect->previous = nullptr;
  // Kinds extend the header with their own trivially destructible fields, so the block goes
  // back by address alone, whatever size it was made with.
  ::operator delete(static_cast<void*>(effect));
  ++g_blocks.freed;
}

EffectBlockCounts& GetEffectBlockCounts() { return g_blocks; }

EffectInstance* GetEffectList() { return g_effects; }
EffectInstance* GetRequestList() { return g_requests; }
uint32_t GetRequestCount() { return g_requestCount; }

void RequestEffect(EffectInstance& effect, uint8_t bits) {
  if ((effect.state & EffectInstance::kKillRequested) != 0) return;
  // A requested kill has already returned above, so the stop bit alone tells whether the effect is
  // queued; a kill after a stop only adds its bit.
  const bool wasQueued = (effect.state & EffectInstance::kStopRequested) != 0;
  effect.state |= bits;
  if (wasQueued) return;
  effect.queued = 1;
  effect.requestNext = g_requests;
  g_requests = &effect;
  ++g_requestCount;
}

void UnqueueEffect(EffectInstance& effect) {
  // Walking the links rather than the effects lets the head and later entries be removed the same
  // way.
  EffectInstance** link = &g_requests;
  // Bounded by the count, so a damaged list cannot hang the frame.
  for (uint32_t step = 0; *link != nullptr && step < g_requestCount; ++step) {
    if (*link == &effect) {
      *link = effect.requestNext;
      effect.requestNext = nullptr;
      effect.queued = 0;
      --g_requestCount;
      return;
    }
    link = &(*link)->requestNext;
  }
}

void AttachEffectInstance(EffectInstance& effect, Instance* instance) {
  effect.owner = instance;
  if (instance == nullptr) return;
  effect.ownerSerial = instance->birthSerial;
  if (FXComponent* fx = FXComponent::Of(instance)) fx->MarkHasEffects();
}

// Overwrites the links and the state too, so it belongs before linking and attaching.
void FillEffectBytes(void* block, uint8_t byte) { std::memset(block, byte, sizeof(EffectInstance)); }

}  // namespace zyn
