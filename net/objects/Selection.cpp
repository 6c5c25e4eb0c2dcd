/*
 * Keeps a set of objects in a vector sorted by handle and holds references of the set's kind on
 * them. A removal empties the entry but leaves its handle as a hole, so the order stays searchable
 * without moving elements; once holes outnumber members they are squeezed out. size_ counts
 * members, while entries_.size() counts holes too. Adding out of order, removing and finding go
 * through LowerBound, whose hint_ is a shortcut that is checked before use.
 */
#include "net/objects/Selection.h"

#include <algorithm>

#include "net/kit/errors/LastError.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"

namespace Corvane {

namespace {
constexpr uint32_t kWarningAlreadyMember = 0xA0000004u;
constexpr uint32_t kWarningNoMember = 0xA0000006u;
// Room made at the first insertion: a duplication set of a few stations then never grows.
constexpr size_t kFirstCapacity = 8;
}  // namespace

std::vector<Selection::Entry>::iterator Selection::LowerBound(uint32_t handle) {
  // Members mostly arrive, are looked up and leave in ascending handle order: the end,
  // the front, then the place of the last search and the one after it are tried before a
  // search.
  const size_t count = entries_.size();
  if (count == 0 || entries_.back().handle < handle) {
    hint_ = static_cast<uint32_t>(count);  // where an appended member will stand
    return entries_.end();
  }
  if (entries_.front().handle >= handle) return entries_.begin();
  // hint_ may be stale after insertions or a squeeze, so a place is accepted only if it fits and
  // its left neighbour lies below. With handles 10, 20, 30 and hint_ 1, a search for 15 takes
  // place 1 (20 >= 15, 10 < 15), and one for 25 takes place 2.
  auto isLowerBound = [this, count, handle](size_t at) {
    return at < count && entries_[at].handle >= handle && (at == 0 || entries_[at - 1].handle < handle);
  };
  for (size_t at : {size_t{hint_}, size_t{hint_} + 1}) {
    if (isLowerBound(at)) {
      hint_ = static_cast<uint32_t>(at);
      return entries_.begin() + static_cast<std::ptrdiff_t>(at);
    }
  }
  auto at = std::lower_bound(entries_.begin(), entries_.end(), handle,
                             [](const Entry& e, uint32_t h) { return e.handle < h; });
  hint_ = static_cast<uint32_t>(at - entries_.begin());
  return at;
}

void Selection::Acquire(DuplicatedObject& object, uint8_t kind) {
  // The system bit is tested first: a system reference counts in the total as well, so a kind with
  // both bits takes a single reference.
  if ((kind & kReferenceSystem) != 0) {
    object.AcquireSystemReference();
  } else if ((kind & kReferenceTotal) != 0) {
    object.AcquireUserReference();
  }
}

void Selection::Release(DuplicatedObject& object, uint8_t kind) {
  if ((kind & kReferenceSystem) != 0) {
    object.ReleaseSystemReference();
  } else if ((kind & kReferenceTotal) != 0) {
    object.ReleaseUserReference();
  }
}

void Selection::SetReferenceKind(uint8_t kind) {
  if (kind == kind_) return;
  // The new references first, so no member reaches its last release in between.
  for (const Entry& e : entries_) {
    if (e.object != nullptr) Acquire(*e.object, kind);
  }
  uint8_t old = kind_;
  kind_ = kind;
  // The members are copied out before the releases, so a release that leads to a change of this
  // set does not disturb the walk.
  std::vector<DuplicatedObject*> members;
  for (const Entry& e : entries_) {
    if (e.object != nullptr) members.push_back(e.object);
  }
  for (DuplicatedObject* member : members) Release(*member, old);
}

bool Selection::AddByHandle(DOHandle handle) {
  DOStore* store = DOStore::GetInstance();
  DuplicatedObject* object = store != nullptr ? store->Find(handle) : nullptr;
  return object != nullptr && Add(*object);
}

bool Selection::RemoveObject(DuplicatedObject& object) { return Remove(object.PeekHandle()); }

// Compares the object and not just its handle, so a hole or another object under the same handle
// stays as it is, and no warning is recorded.
bool Selection::RemoveIfMember(DuplicatedObject& object) {
  auto at = LowerBound(object.PeekHandle().GetValue());
  if (at == entries_.end() || at->object != &object) return false;
  RemoveAt(at);
  return true;
}

bool Selection::Add(DuplicatedObject& object) {
  uint32_t handle = object.PeekHandle().GetValue();
  if (entries_.empty() || entries_.back().handle < handle) {
    // Appended, as members mostly arrive: no search.
    if (entries_.capacity() == 0) entries_.reserve(kFirstCapacity);
    hint_ = static_cast<uint32_t>(entries_.size());
    entries_.push_back(Entry{handle, &object});
    ++size_;
    Acquire(object, kind_);
    return true;
  }
  auto at = LowerBound(handle);
  if (at != entries_.end() && at->handle == handle) {
    if (at->object != nullptr) {
      SignalErrorCode(kWarningAlreadyMember);
      return false;
    }
    // The hole of an earlier removal is filled again in place, and no other entry moves.
    at->object = &object;
  } else {
    if (entries_.capacity() == 0) {
      entries_.reserve(kFirstCapacity);
      at = entries_.begin();
    }
    entries_.insert(at, Entry{handle, &object});
  }
  ++size_;
  Acquire(object, kind_);
  return true;
}

bool Selection::Remove(DOHandle handle) {
  auto at = LowerBound(handle.GetValue());
  if (at == entries_.end() || at->handle != handle.GetValue() || at->object == nullptr) {
    SignalErrorCode(kWarningNoMember);
    return false;
  }
  RemoveAt(at);
  return true;
}

void Selection::RemoveAt(std::vector<Entry>::iterator at) {
  // The pointer is saved because SqueezeHoles invalidates the iterator. The release comes last, so
  // whatever it sets off finds the set already consistent.
  DuplicatedObject* object = at->object;
  at->object = nullptr;
  --size_;
  // With 5 entries, going from 3 members to 2 squeezes (5 > 4); with 4 entries and 2 members left
  // the holes stay (4 > 4 is false).
  if (entries_.size() > 2 * size_) SqueezeHoles();
  Release(*object, kind_);
}

void Selection::SqueezeHoles() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.object == nullptr; }),
                 entries_.end());
}

DuplicatedObject* Selection::Find(DOHandle handle) const {
  // LowerBound moves hint_, hence the cast: even a const lookup writes to the set, so it needs the
  // same locking as a change. A hole gives null, just like a handle that is not there.
  auto at = const_cast<Selection*>(this)->LowerBound(handle.GetValue());
  return at != entries_.end() && at->handle == handle.GetValue() ? at->object : nullptr;
}

// Gives the first member at or above the handle, passing over holes. A walk that comes back with
// the last handle + 1 holds no iterator, so it can go on after the set has changed.
DuplicatedObject* Selection::FindFrom(uint32_t handle) const {
  auto at = const_cast<Selection*>(this)->LowerBound(handle);
  while (at != entries_.end() && at->object == nullptr) ++at;
  return at != entries_.end() ? at->object : nullptr;
}

void Selection::Clear() {
  // The entries are swapped out first, so the set already reads as empty while the releases run.
  // The old storage goes with them, and the next Add reserves afresh.
  std::vector<Entry> entries;
  entries.swap(entries_);
  size_ = 0;
  if (kind_ == kHoldsNoReferences) return;
  for (const Entry& e : entries) {
    if (e.object != nullptr) Release(*e.object, kind_);
  }
}

}  // namespace Corvane
