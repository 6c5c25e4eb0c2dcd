/*
 * Builds choices of up to four sequence entries, collects them in targets, and queues one choice
 * on a layer when a target is applied. A target owns its choices and frees them in Clear, which
 * the overriding Apply methods use to empty the target for the next round. The four static targets
 * are shared by everyone who looks them up by index.
 */
#include "engine/anim/layered/AnimTarget.h"

#include <new>

#include "engine/anim/layered/AnimSequenceQueue.h"
#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/core/random/Random.h"

namespace zyn {

AnimChoiceEntry* CreateChoiceEntry() {
  void* block = GameHeap().Alloc(sizeof(AnimChoiceEntry), kMemMisc);
  if (block == nullptr) {
    Log("AnimTarget: no memory for a choice entry");
    return nullptr;
  }
  auto* choice = new (block) AnimChoiceEntry{};
  // Row -1 marks a slot the sequence queue skips.
  for (AnimSequenceEntry& entry : choice->entries) entry = MakeSequenceEntry(-1);
  choice->used = 0;
  return choice;
}

void FreeChoiceEntry(AnimChoiceEntry* choice) {
  if (choice != nullptr) GameHeap().Free(choice);
}

bool AppendToChoice(AnimChoiceEntry* choice, const AnimSequenceEntry& entry) {
  if (choice->used >= kChoiceSequenceEntries) {
    Log("AnimTarget: a choice holds %u sequence entries; row %d refused", kChoiceSequenceEntries, entry.row);
    return false;
  }
  choice->entries[choice->used++] = entry;
  return true;
}

void QueueChoiceEntry(AnimLayer& layer, const AnimChoiceEntry& choice) {
  EnqueueAll(layer, choice.entries, choice.used);
}

AnimTarget::~AnimTarget() { Clear(); }

void AnimTarget::Apply(AnimLayer&) {}

bool AnimTarget::AddChoice(AnimChoiceEntry* choice) {
  if (choice == nullptr) return false;
  if (count_ >= kAnimTargetMaxChoices) {
    Log("AnimTarget: %u choices already; one more refused", kAnimTargetMaxChoices);
    // Ownership passes even on refusal, so the caller must not use or free the choice after false.
    FreeChoiceEntry(choice);
    return false;
  }
  choices_[count_++] = choice;
  return true;
}

void AnimTarget::Clear() {
  for (uint32_t i = 0; i < count_; ++i) {
    FreeChoiceEntry(choices_[i]);
    choices_[i] = nullptr;
  }
  count_ = 0;
}

void RandomTarget::Apply(AnimLayer& layer) {
  if (ChoiceCount() == 0) return;   // nothing to pick from; the generator does not step
  const uint32_t pick = GlobalRandom().Next() % ChoiceCount();
  // Must come before Clear, which frees the choice; the queue takes its entries by value, so
  // nothing points into it afterwards.
  QueueChoiceEntry(layer, *Choice(pick));
  Clear();
}

void TurnChoiceTarget::Apply(AnimLayer& layer) {
  if (ChoiceCount() != 0) QueueChoiceEntry(layer, *Choice(0));
  Clear();
}

void GetupChoiceTarget::Apply(AnimLayer&) { Clear(); }

namespace {

RandomTarget g_randomTarget;
RandomChoiceTarget g_randomChoiceTarget;
TurnChoiceTarget g_turnChoiceTarget;
GetupChoiceTarget g_getupChoiceTarget;

}  // namespace

AnimTarget* StaticAnimTarget(uint32_t index) {
  switch (index) {
    case kStaticRandomTarget:
      return &g_randomTarget;
    case kStaticRandomChoiceTarget:
      return &g_randomChoiceTarget;
    case kStaticTurnChoiceTarget:
      return &g_turnChoiceTarget;
    case kStaticGetupChoiceTarget:
      return &g_getupChoiceTarget;
    default:
      return nullptr;
  }
}

void ClearStaticAnimTargets() {
  // The result is used without a null check, so each index below kStaticTargetCount needs its case
  // in StaticAnimTarget.
  for (uint32_t i = 0; i < kStaticTargetCount; ++i) StaticAnimTarget(i)->Clear();
}

}  // namespace zyn
