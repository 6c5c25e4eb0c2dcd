/*
 * Supplies the first id for a composite's sections at birth. A scope for the same unique id
 * answers first, even when its data held no base; with no such scope the saved-state pool is
 * asked, and failing that the answer is kNoIdBase.
 */
#include "engine/instance/uber/SavedSectionIds.h"

#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/uber/UberObjectComposite.h"

namespace zyn {

namespace {
// The innermost scope; births run on the main thread.
ScopedSavedSectionIds* gInnermost = nullptr;
}  // namespace

int32_t ReadSavedSectionIdBase(const void* savedData, uint32_t savedBytes) {
  StateReader reader(static_cast<const uint8_t*>(savedData), savedData != nullptr ? savedBytes : 0);
  uint32_t base = 0;
  return reader.ReadU32(base) ? static_cast<int32_t>(base) : UberObjectComposite::kNoIdBase;
}

// The data is read here, once; later lookups use the stored base. Each scope links to the one
// before it and its destructor puts that one back, so scopes must end in the reverse order of
// their creation.
ScopedSavedSectionIds::ScopedSavedSectionIds(uint32_t uniqueId, const void* savedData, uint32_t savedBytes)
    : uniqueId_(uniqueId), idBase_(ReadSavedSectionIdBase(savedData, savedBytes)), outer_(gInnermost) {
  gInnermost = this;
}

ScopedSavedSectionIds::~ScopedSavedSectionIds() { gInnermost = outer_; }

int32_t SavedSectionIdBase(const Instance& instance) {
  for (const ScopedSavedSectionIds* scope = gInnermost; scope != nullptr; scope = scope->outer_) {
    if (scope->uniqueId_ == instance.uniqueId) return scope->idBase_;
  }
  SavedInstanceRecord record;
  if (!SavedIntroStateSlot().Get().FindInstanceState(instance.uniqueId, record)) return UberObjectComposite::kNoIdBase;
  return ReadSavedSectionIdBase(record.savedData, record.savedBytes);
}

}  // namespace zyn
