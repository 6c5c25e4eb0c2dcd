/*
 * Settles which candidate wins a pair of identifiers when several ask at different times. Elect
 * does the work within the request: it opens or updates the pair's record, closes a window whose
 * deadline has passed, forms the answer and then sweeps out expired records. No timer runs, so a
 * record changes only when one of these methods is called.
 */
#include "net/transport/election/ElectionTable.h"

#include <algorithm>

#include "net/kit/time/KitClock.h"

namespace Corvane {

void ElectionTable::SetCandidate(Record& record, uint32_t candidate, uint8_t byteValue, uint8_t priority,
                                 uint16_t windowMs, uint64_t now) {
  if (record.candidate == 0) record.firstByte = byteValue;
  record.candidate = candidate;
  record.priority = priority;
  if (priority == kClosingPriority) {
    record.deadline = 0;
    record.expiry = now + kRecordLifetimeMs;
  } else {
    // Opened at 1000 with a 500 ms window, a record closes after 1500 and expires after 6500; a
    // stronger candidate at 1300 moves these to 1800 and 6800.
    record.deadline = now + windowMs;
    record.expiry = record.deadline + kRecordLifetimeMs;
  }
}

uint32_t ElectionTable::Elect(uint32_t first, uint32_t second, uint8_t byteValue, uint32_t candidate, uint16_t windowMs,
                              uint8_t priority, uint32_t& waitHintMs, uint8_t& byteOut) {
  const uint64_t now = GetKitTime();
  const auto stored = static_cast<uint8_t>(byteValue + 1);
  const RecordKey key{first, second};
  auto found = records_.find(key);
  if (found == records_.end()) {
    Record record;
    record.first = first;
    record.second = second;
    SetCandidate(record, candidate, stored, priority, windowMs, now);
    found = records_.emplace(key, record).first;
  } else {
    Record& record = found->second;
    record.firstByte = std::max(record.firstByte, stored);
    // An equal priority leaves the earlier candidate in place, and a closed window (deadline 0)
    // accepts nobody.
    if (record.deadline != 0 && (record.candidate == 0 || priority > record.priority)) {
      SetCandidate(record, candidate, stored, priority, windowMs, now);
    }
  }
  Record& record = found->second;
  if (record.deadline != 0 && now > record.deadline) {
    record.deadline = 0;
    record.expiry = now + kRecordLifetimeMs;
  }
  uint32_t answer = 0;
  // While the window is open even the leading candidate waits. Afterwards a request naming another
  // candidate learns the winner only once Confirm has been called; until then it gets the 100 ms
  // hint.
  if (record.deadline != 0 || (candidate != record.candidate && !record.confirmed)) {
    waitHintMs = record.deadline != 0 ? static_cast<uint32_t>(record.deadline - now) : kClosedWaitMs;
  } else {
    answer = record.candidate;
    byteOut = record.firstByte;
  }
  // The sweep comes last because the record reference points into the map until the answer has
  // been taken.
  for (auto entry = records_.begin(); entry != records_.end();) {
    entry = entry->second.expiry < now ? records_.erase(entry) : std::next(entry);
  }
  return answer;
}

void ElectionTable::Confirm(uint32_t first, uint32_t second) {
  const auto found = records_.find({first, second});
  if (found != records_.end()) found->second.confirmed = true;
}

void ElectionTable::Decline(uint32_t first, uint32_t second) { records_.erase({first, second}); }

void ElectionTable::RemoveCandidate(uint32_t candidate) {
  for (auto entry = records_.begin(); entry != records_.end();) {
    entry = entry->second.candidate == candidate ? records_.erase(entry) : std::next(entry);
  }
}

const ElectionTable::Record* ElectionTable::Find(uint32_t first, uint32_t second) const {
  const auto found = records_.find({first, second});
  return found != records_.end() ? &found->second : nullptr;
}

}  // namespace Corvane
