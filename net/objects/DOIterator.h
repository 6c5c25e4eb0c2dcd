#pragma once
// A cursor over a selection of the store in ascending handle order, within the filter's
// handle bounds. By default it yields only published objects that hold their main
// reference, and it keeps a system reference to the current object.
//
//   for (DOIterator it(false, true); !it.IsAtEnd(); it.Advance()) it.GetCurrent()->Trace(0);
//   DOIterator users(&store.GetMasters(), filter);   // takes a reference of the filter

#include <cstdint>

#include "net/objects/RefTemplate.h"

namespace Corvane {

class DOFilter;
class Selection;

class DOIterator {
 public:
  /// Walks the store's all selection (both), its duplicas or its masters (nothing when
  /// neither or without a store).
  DOIterator(bool duplicas, bool masters);
  DOIterator(Selection* selection, DOFilter* filter);
  ~DOIterator();
  DOIterator(const DOIterator&) = delete;
  DOIterator& operator=(const DOIterator&) = delete;

  /// Takes a reference of the filter and takes its bounds; call Rewind to start over.
  void SetFilter(DOFilter* filter);
  /// Also yields objects that are unpublished or lack their main reference (false).
  void SetPublishedOnly(bool publishedOnly) { publishedOnly_ = publishedOnly; }
  void Rewind();
  /// Moves to the next object to yield (the current one may be it when first is true).
  void Advance(bool first = false);
  /// Rewinds and counts every object yielded; the iterator is left at the end.
  uint32_t Count();

  bool IsAtEnd() const { return current_.Get() == nullptr; }
  /// The current object; null with 0xA0000007 at the end.
  DuplicatedObject* GetCurrent() const;
  DOHandle GetCurrentHandle() const { return current_.GetHandle(); }

 private:
  // Makes the first member at or above the handle current.
  void MoveTo(uint64_t handle);
  bool Yields(DuplicatedObject& object) const;

  Selection* selection_;
  DORef current_;
  DOFilter* filter_ = nullptr;
  uint32_t lowest_ = 0;
  uint32_t highest_ = 0xFFFFFFFFu;
  bool publishedOnly_ = true;
};

}  // namespace Corvane
