// The fades of effects components and the per-frame walk of the fading list.
#include <algorithm>

#include "engine/fx/EffectsNetwork.h"
#include "engine/fx/FXComponent.h"
#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/componentcore/PackedArray.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"

namespace zyn {

namespace {

// Frames per second of the fade step, and the least divisor, so a fade of 0 seconds ends
// in one step instead of dividing by zero.
constexpr float kFadeFramesPerSecond = 30.0f;
constexpr float kLeastFadeFrames = 0.01f;

// Head of a doubly linked list threaded through the components' own fadingPrevious and fadingNext;
// the list owns nothing.
FXComponent* g_fadingHead = nullptr;

// Changes nothing for a component that isn't linked: both its links are null and the head is
// another. It leaves kFading alone, so callers clear that flag themselves.
void LeaveFadingList(FXComponent& component) {
  if (component.fadingPrevious != nullptr) {
    component.fadingPrevious->fadingNext = component.fadingNext;
  } else if (g_fadingHead == &component) {
    g_fadingHead = component.fadingNext;
  }
  if (component.fadingNext != nullptr) component.fadingNext->fadingPrevious = component.fadingPrevious;
  component.fadingPrevious = nullptr;
  component.fadingNext = nullptr;
}

bool EffectsUnslaved(const Instance* instance) {
  return instance != nullptr && instance->objectData != nullptr &&
         (instance->objectData->flags & FXComponent::kObjectEffectsUnslaved) != 0;
}

}  // namespace

// The step is signed and counts thirtieths of a second: from 0 to 1 over 2 seconds it is 1/60. A
// fade that starts at its target gets step 0, which UpdateFade takes as finished.
void FXComponent::StartFade(uint8_t mode, float seconds, float target) {
  fadeMode = mode;
  fadeTarget = target;
  fadeStep = (target - fadeValue) / std::max(seconds * kFadeFramesPerSecond, kLeastFadeFrames);
}

void FXComponent::JoinFadingList() {
  // kFading stands for being in the list. Linking a listed component again would corrupt the
  // links, so a fade restarted midway keeps its place and only takes the new target and step.
  if ((flags & kFading) != 0) return;
  fadingPrevious = nullptr;
  fadingNext = g_fadingHead;
  if (g_fadingHead != nullptr) g_fadingHead->fadingPrevious = this;
  g_fadingHead = this;
  flags |= kFading;
}

void FXComponent::FadeIn(uint8_t mode, float seconds, bool removeAfter, bool fromNetwork) {
  // With a net handle, a local request goes to ShareFade first, and a false answer means nothing
  // starts here.
  if (netHandle != 0 && !fromNetwork && !GetEffectsNetwork().ShareFade(*this, {true, mode, seconds})) return;
  StartFade(mode, seconds, 1.0f);
  if (removeAfter) flags |= kRemoveAfterFade;
  JoinFadingList();
}

void FXComponent::FadeOut(uint8_t mode, float seconds, bool fromNetwork) {
  if (netHandle != 0 && !fromNetwork && !GetEffectsNetwork().ShareFade(*this, {false, mode, seconds})) return;
  StartFade(mode, seconds, 0.0f);
  JoinFadingList();
}

void FXComponent::ApplyOwnFade(float value) {
  fadeValue = value;
  // The drawable holds the complement: a fade value of 0.25 gives it 0.75.
  if (InstanceDrawable* drawable = InstanceDrawable::Of(instance)) drawable->currentFade = 1.0f - value;
  SetFadeValue(value);
}

void FXComponent::UpdateFade() {
  // A frozen fade keeps kFading and so stays listed, continuing from the same value once unfrozen.
  if (fadeFrozen != 0 || instance == nullptr) return;
  const InstanceDrawable* drawable = InstanceDrawable::Of(instance);
  // A hidden drawable has nothing to blend: the fade gives up at once.
  if (drawable != nullptr && (drawable->flags & InstanceDrawable::kHidden) != 0) {
    // Unslaved effects are the exception: kFading stays set, so the fade waits unchanged in the
    // list while the drawable is hidden.
    if (EffectsUnslaved(instance)) return;
    flags &= ~kFading;
    fadeTarget = 1.0f;
    fadeStep = 0.0f;
    fadeValue = 0.0f;
    if ((flags & kRemoveAfterFade) != 0) QueueInstanceRemoval(*instance);
    return;
  }
  // Taken once up front because fadeMode may be cleared below, while the final value must still go
  // to the mesh.
  const bool meshPart = (fadeMode & kMeshPartFade) != 0;
  const float d = fadeStep * GetFrameTimeScale().Get();
  float v = (meshPart ? GetMeshFade() : fadeValue) + d;
  // The sign of the move picks the comparison, so overshoot ends the fade too: 0.98 plus 1/30
  // passes 1, and an own fade is then set to exactly 1. A zero time scale with a nonzero step
  // matches nothing, and the fade just waits.
  if ((d < 0.0f && v <= fadeTarget) || (d > 0.0f && v >= fadeTarget) || fadeStep == 0.0f) {
    if (meshPart) {
      // A part faded in is hidden for good by its mask bit, and its fade starts over.
      if (v >= 1.0f) {
        SetMeshMaskBit(fadeMode & kMeshPartBits, false);
        v = 0.0f;
      }
      fadeMode = 0;
    } else {
      v = fadeTarget;
    }
    flags &= ~kFading;
    if ((flags & kRemoveAfterFade) != 0) QueueInstanceRemoval(*instance);
  }
  if (meshPart) {
    SetMeshFade(v);
  } else {
    ApplyOwnFade(v);
  }
}

void UpdateFadingComponents() {
  FXComponent* component = g_fadingHead;
  while (component != nullptr) {
    // Read before the update, because LeaveFadingList clears the component's links. Components
    // join at the head, so one that starts fading during the walk gets its first step next frame.
    FXComponent* next = component->fadingNext;
    if ((component->flags & FXComponent::kFading) != 0) component->UpdateFade();
    if ((component->flags & FXComponent::kFading) == 0) LeaveFadingList(*component);
    component = next;
  }
}

uint32_t CountFadingComponents() {
  uint32_t count = 0;
  for (const FXComponent* c = g_fadingHead; c != nullptr; c = c->fadingNext) ++count;
  return count;
}

namespace {

// The component must be out of the fading list before the table removes it, or its neighbours or
// the head would still point at it.
void Destroy(FXComponent& component) {
  component.FreeScaleBlocks();
  component.flags &= ~FXComponent::kFading;
  LeaveFadingList(component);
  FXComponentTable().Remove(&component);
}

}  // namespace

void DestroyFXComponent(Instance& instance) {
  if (FXComponent* component = FXComponent::Of(&instance)) Destroy(*component);
}

void DestroyAllFXComponents() {
  ComponentTable<FXComponent>& table = FXComponentTable();
  // Bounded by the table's size, so a damaged used list cannot hang the level end.
  for (uint32_t i = 0; i < kInstanceSlotCount && table.FirstUsedSlot() != kNoLink; ++i)
    Destroy(*table.ComponentAt(table.FirstUsedSlot()));
  g_fadingHead = nullptr;
}

}  // namespace zyn
