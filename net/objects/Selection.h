#pragma once
// An ordered set of duplicated objects, by handle. A selection that holds references keeps
// one system reference to each member; one that holds none only points at them.
//
//   Corvane::Selection stations(Corvane::Selection::kHoldsReferences);
//   stations.Insert(station);            // station's counts +1
//   for (DuplicatedObject* o : stations) ...
//   stations.Clear();                    // and -1 again

#include <cstdint>
#include <vector>

#include "net/kit/objects/DOHandle.h"

namespace Corvane {

class DuplicatedObject;

class Selection {
 public:
  static constexpr bool kHoldsReferences = true;
  static constexpr bool kHoldsNoReferences = false;

  explicit Selection(bool holdsReferences) : holdsReferences_(holdsReferences) {}
  ~Selection() { Clear(); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

  /// False when the object is a member already.
  bool Insert(DuplicatedObject& object);
  /// False when it was no member.
  bool Remove(DOHandle handle);
  /// The member with that handle, or null.
  DuplicatedObject* Find(DOHandle handle) const;
  bool Contains(DOHandle handle) const { return Find(handle) != nullptr; }
  uint32_t Size() const { return static_cast<uint32_t>(members_.size()); }
  bool IsEmpty() const { return members_.empty(); }
  /// Drops every member (and its reference).
  void Clear();
  /// Drops every member without releasing any reference (a core in error).
  void Forget() { members_.clear(); }

  DuplicatedObject* const* begin() const { return members_.data(); }
  DuplicatedObject* const* end() const { return members_.data() + members_.size(); }

 private:
  std::vector<DuplicatedObject*>::const_iterator LowerBound(DOHandle handle) const;

  std::vector<DuplicatedObject*> members_;
  bool holdsReferences_;
};

}  // namespace Corvane
