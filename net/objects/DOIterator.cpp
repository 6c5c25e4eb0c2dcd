/*
 * Walks a selection by handle value rather than by position: a step asks for the first member at
 * or above the last handle plus one. Rewind starts at the filter's lowest handle, and Advance then
 * skips what Yields rejects until an object fits or the highest handle is passed. The main lock is
 * taken for one step, not for the whole walk. The selection pointer is borrowed and must outlive
 * the iterator.
 */
#include "net/objects/DOIterator.h"

#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOFilter.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/Selection.h"

namespace Corvane {

namespace {

constexpr uint32_t kWarningNoCurrentObject = 0xA0000007u;
constexpr uint64_t kPastLastHandle = uint64_t{0xFFFFFFFFu} + 1;

Selection* PickSelection(bool duplicas, bool masters) {
  DOStore* store = DOStore::GetInstance();
  if (store == nullptr) return nullptr;
  if (duplicas && masters) return &store->GetAll();
  if (duplicas) return &store->GetDuplicas();
  if (masters) return &store->GetMasters();
  return nullptr;
}

}  // namespace

DOIterator::DOIterator(bool duplicas, bool masters) : selection_(PickSelection(duplicas, masters)) { Rewind(); }

DOIterator::DOIterator(Selection* selection, DOFilter* filter) : selection_(selection) {
  SetFilter(filter);
  Rewind();
}

DOIterator::~DOIterator() {
  current_.Release();
  if (filter_ != nullptr) filter_->Release();
}

void DOIterator::SetFilter(DOFilter* filter) {
  // Taken before the old filter is released, so setting the same filter again cannot destroy it.
  if (filter != nullptr) filter->AddRef();
  if (filter_ != nullptr) filter_->Release();
  filter_ = filter;
  lowest_ = filter_ != nullptr ? filter_->LowestHandle() : DOFilter::kLowestHandle;
  highest_ = filter_ != nullptr ? filter_->HighestHandle() : DOFilter::kHighestHandle;
}

void DOIterator::Rewind() {
  MainLockHold hold;
  if (selection_ == nullptr) {
    current_.Release();
    return;
  }
  MoveTo(lowest_);
  Advance(true);
}

// The handle is 64 bits wide so that 0xFFFFFFFF + 1 stays 0x100000000 and means the end; in 32
// bits it would wrap to 0 and restart the walk.
void DOIterator::MoveTo(uint64_t handle) {
  DuplicatedObject* next = handle < kPastLastHandle ? selection_->FindFrom(static_cast<uint32_t>(handle)) : nullptr;
  current_ = next;
}

bool DOIterator::Yields(DuplicatedObject& object) const {
  constexpr uint16_t kLive = DuplicatedObject::kFlagMainRef | DuplicatedObject::kFlagPublished;
  // Both flags must be set. The constructors already rewind with this check on, so after
  // SetPublishedOnly(false) a Rewind is needed to reach objects skipped before.
  if (publishedOnly_ && (object.GetFlags() & kLive) != kLive) return false;
  return filter_ == nullptr || filter_->MatchesObject(&object);
}

void DOIterator::Advance(bool first) {
  MainLockHold hold;
  if (selection_ == nullptr) return;
  if (!first && !IsAtEnd()) MoveTo(uint64_t{current_.GetHandle().GetValue()} + 1);
  // The bound is checked before the filter: nothing past the highest handle is yielded,
  // whatever a filter says of it.
  while (!IsAtEnd()) {
    if (current_.GetHandle().GetValue() > highest_) {
      current_.Release();
      return;
    }
    if (Yields(*current_.Get())) return;
    MoveTo(uint64_t{current_.GetHandle().GetValue()} + 1);
  }
}

uint32_t DOIterator::Count() {
  uint32_t count = 0;
  for (Rewind(); !IsAtEnd(); Advance()) ++count;
  return count;
}

DuplicatedObject* DOIterator::GetCurrent() const {
  if (IsAtEnd()) SignalErrorCode(kWarningNoCurrentObject);
  return current_.Get();
}

}  // namespace Corvane
