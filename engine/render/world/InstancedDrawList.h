#pragma once
// The frame's deferred draws of IMF records that have several levels: the walks add them,
// the end of the frame sorts them by draw context and model and draws each run of one
// model and scene once with the lights of all its entries. At most 8192 a frame; the rest
// are counted and not drawn.
//
//   zyn::GetInstancedDrawList().Reset();         // the frame starts
//   list.Add(record, context, node, weight);     // the walks
//   list.Flush();                                // the frame ends, before its memory goes
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zyn {

class IRenderScene;
struct IMFDrawContext;
struct IMFRecord;

class InstancedDrawList {
 public:
  static constexpr uint32_t kMaxEntries = 8192;

  struct Entry {
    uintptr_t recordKey;   ///< record address >> 4
    uintptr_t contextKey;  ///< context address >> 4
    uintptr_t modelKey;    ///< the record's model >> 4: a run is one model's entries
    IMFRecord* record;
    IMFDrawContext* context;
    uint32_t node;
    float weight;
  };

  InstancedDrawList();
  /// Keeps the last count, clears the count and the overflow.
  void Reset();
  /// Adds an entry; past kMaxEntries counts an overflow instead.
  void Add(IMFRecord* record, IMFDrawContext* context, uint32_t node, float weight);
  /// Sorts the entries and draws their runs; the list is then empty (the counts stay until
  /// Reset).
  void Flush();
  /// Flush of the entries drawn into one scene only; the others stay.
  void FlushScene(const IRenderScene* scene);

  uint32_t GetCount() const { return count_; }
  uint32_t GetLastCount() const { return lastCount_; }
  uint32_t GetOverflow() const { return overflow_; }
  const Entry& GetEntry(uint32_t index) const { return entries_[index]; }
  /// Entries added and overflows counted since the program started.
  uint64_t GetTotalAdded() const { return totalAdded_; }
  uint64_t GetTotalOverflow() const { return totalOverflow_; }
  /// Runs drawn since the program started.
  uint64_t GetTotalRuns() const { return totalRuns_; }

 private:
  /// Sorts and draws entries [first, end) and drops them.
  void DrawRuns(std::size_t first);

  std::vector<Entry> entries_;
  uint32_t count_ = 0;
  uint32_t lastCount_ = 0;
  uint32_t overflow_ = 0;
  uint64_t totalAdded_ = 0;
  uint64_t totalOverflow_ = 0;
  uint64_t totalRuns_ = 0;
};

/// The frame-wide list.
InstancedDrawList& GetInstancedDrawList();

}  // namespace zyn
