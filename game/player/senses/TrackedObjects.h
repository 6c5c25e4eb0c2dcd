#pragma once
// The table of tracked objects: object ids the player's systems follow, each with a mark set
// when the object loads. A level change forgets them.
//
//   zyn::GetTrackedObjects().Track(objectId);
//   zyn::GetTrackedObjects().Mark(objectId);           // the object loaded
//   if (zyn::GetTrackedObjects().MarkOf(objectId) == 1) ...

#include <cstdint>

namespace zyn {

class TrackedObjectTable {
 public:
  static constexpr uint32_t kMaxTracked = 32;

  /// Adds a tracked object id (unmarked); false when the table is full.
  bool Track(uint32_t objectId);
  /// Marks every entry with that id.
  void Mark(uint32_t objectId);
  /// Removes every entry with that id.
  void Remove(uint32_t objectId);
  uint32_t Count() const { return count_; }
  /// Entries whose object has not loaded yet.
  uint32_t UnmarkedCount() const;
  /// The mark of the first entry with that id, -1 when there is none.
  int32_t MarkOf(uint32_t objectId) const;
  /// Forgets every entry (a level change).
  void Clear() { count_ = 0; }

 private:
  struct Tracked {
    uint32_t objectId;
    uint8_t mark;
  };
  Tracked tracked_[kMaxTracked] = {};
  uint32_t count_ = 0;
};

/// The table.
TrackedObjectTable& GetTrackedObjects();

}  // namespace zyn
