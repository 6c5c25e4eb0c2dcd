/*
 * Keeps a packed array of contexts and refreshes each one from its parent's and its own parameters
 * once per pass. Create appends, so a parent made before its child is combined first and the child
 * reads fresh values. Destroy leaves a null in the array, and the next pass closes such gaps
 * without changing the order. Inputs are held by pointer, so the parameter and property sets must
 * outlive the context that reads them.
 */
#include "engine/sound/SoundContext.h"

#include <cstring>

#include "engine/core/memory/MemorySystem.h"

namespace zyn {

namespace {

struct ContextArray {
  uint32_t soloCount = 0;
  uint32_t exclusiveCount = 0;
  SoundContext* slots[kSoundContextSlots] = {};
  // Slots in use from the front, including nulls left by Destroy, so gaps count against the limit
  // until the next pass.
  uint32_t count = 0;
};

ContextArray& Contexts() {
  static ContextArray array;
  return array;
}

// Dead contexts' inputs point here.
const SoundParams kSharedDefaults = kDefaultSoundParams;

}  // namespace

SoundContext* SoundContext::Create(const SoundParams* parentParams, const SoundProperties* parentProps,
                                   const SoundParams* ownParams, const SoundProperties* ownProps,
                                   SoundMixGroup* parentGroup, const char* groupName, int64_t groupIndex,
                                   uint32_t groupFlags) {
  ContextArray& array = Contexts();
  // A full array refuses the context: a node without one plays without its parameters.
  if (array.count >= kSoundContextSlots) return nullptr;
  auto* context = new SoundContext();
  context->parentParams_ = parentParams != nullptr ? parentParams : &kSharedDefaults;
  context->ownParams_ = ownParams != nullptr ? ownParams : &kSharedDefaults;
  context->parentProps_ = parentProps;
  context->ownProps_ = ownProps;
  context->combinedProps_ = UnsetSoundProperties();
  context->group_.Init(parentGroup, groupName, groupIndex, groupFlags);
  context->slot_ = &array.slots[array.count];
  array.slots[array.count++] = context;
  // Combined here because a caller may read the result before the next pass runs.
  context->Combine();
  return context;
}

SoundContext* SoundContext::CreateAssignment(const SoundParams* parentParams, const SoundProperties* parentProps,
                                             const SoundParams* ownParams, const SoundProperties* ownProps,
                                             SoundMixGroup* parentGroup) {
  return Create(parentParams, parentProps, ownParams, ownProps, parentGroup, "Assignment Plex", -1, 0);
}

SoundContext* SoundContext::CreateOther(const SoundParams* parentParams, const SoundParams* ownParams,
                                        SoundMixGroup* parentGroup) {
  return Create(parentParams, nullptr, ownParams, nullptr, parentGroup, "Other Plex", -1, 0);
}

void* SoundContext::operator new(size_t size) { return GameHeap().Alloc(size, kMemMisc); }
void SoundContext::operator delete(void* block) { GameHeap().Free(block); }

void SoundContext::Destroy(SoundContext* context) {
  if (context == nullptr) return;
  // The slot must be cleared before the delete, or the next pass would follow a dangling pointer.
  if (context->slot_ != nullptr) *context->slot_ = nullptr;  // the next pass closes the gap
  context->parentParams_ = &kSharedDefaults;
  context->ownParams_ = &kSharedDefaults;
  context->group_.Release();
  delete context;
}

void SoundContext::Combine() {
  CombineSoundParams(*ownParams_, *parentParams_, &combined_);
  // Properties need both sides; with either missing, the combined set keeps the unset values from
  // Create.
  if (ownProps_ != nullptr && parentProps_ != nullptr) CombineSoundProperties(*ownProps_, *parentProps_, &combinedProps_);
}

void UpdateSoundContexts() {
  ContextArray& array = Contexts();
  // A solo may sit later in the array than the waves it silences, so the previous pass's count
  // decides. A solo first counted in pass 5 silences other waves from pass 6, and they return one
  // pass after it ends.
  const uint32_t previousSolo = array.soloCount;
  uint32_t solo = 0;
  uint32_t exclusive = 0;
  uint32_t kept = 0;
  for (uint32_t i = 0; i < array.count; ++i) {
    SoundContext* context = array.slots[i];
    if (context == nullptr) continue;
    context->Combine();
    const uint32_t flags = context->combined_.flags;
    if (context->waveContext_ && (((flags & kSoundParamSolo) == 0 && previousSolo != 0) || (flags & kSoundParamSilenced))) {
      // Overwrites this pass's result alone: Combine computes the volume again next time.
      context->combined_.volume = 0.0f;
    }
    if (flags & kSoundParamSolo) ++solo;
    if (flags & kSoundParamExclusive) ++exclusive;
    // Close up: later contexts move down over the gaps.
    array.slots[kept] = context;
    // The back pointer must follow the move, or Destroy would null another context's slot.
    context->slot_ = &array.slots[kept];
    ++kept;
  }
  // Clears the stale copies behind the moved contexts: with 5 slots and 2 gaps, slots 3 and 4.
  for (uint32_t i = kept; i < array.count; ++i) array.slots[i] = nullptr;
  array.count = kept;
  array.soloCount = solo;
  array.exclusiveCount = exclusive;
}

uint32_t SoundContextCount() { return Contexts().count; }
uint32_t SoundSoloCount() { return Contexts().soloCount; }
uint32_t SoundExclusiveCount() { return Contexts().exclusiveCount; }

}  // namespace zyn
