#pragma once
// The flag changes a player's owner station has asked of the master and not yet seen
// applied, each with its sequence number; the master applies only the number after the last
// it applied. Asking again for the value a flag's latest request asks for adds nothing; a
// change back keeps the earlier request beside the new one: its number may never have
// reached the master, which would then refuse every later one.
//
//   uint32_t sequence = 0;
//   if (pending.Request(3, true, &sequence)) -> send RMC_SetFlag(true, 3, sequence)
//   flags update with m_ID arrives -> pending.PruneUpTo(m_ID)

#include <cstdint>
#include <vector>

namespace zyn {

class PendingFlagList {
 public:
  struct Entry {
    int32_t index = -1;
    bool value = false;
    uint32_t sequence = 0;
  };

  /// Queues a change of flag `index` to `value` and writes its new sequence number; false
  /// (nothing queued) when the flag's latest pending request already asks for the value.
  bool Request(int32_t index, bool value, uint32_t* sequence);
  /// Drops every entry the master has applied: sequence at most `appliedId`.
  void PruneUpTo(uint32_t appliedId);
  void Clear() { entries_.clear(); }

  /// The sequence number the next request takes (the master's applied id + 1 once known).
  void SetNextSequence(uint32_t next) { nextSequence_ = next; }
  uint32_t GetNextSequence() const { return nextSequence_; }

  /// The entries in the order they were asked.
  const std::vector<Entry>& GetEntries() const { return entries_; }
  bool IsEmpty() const { return entries_.empty(); }

 private:
  std::vector<Entry> entries_;
  uint32_t nextSequence_ = 1;
};

}  // namespace zyn
