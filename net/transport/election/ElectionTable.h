#pragma once
// The promotion referee's elections: one record per elected pair of identifiers. During
// a record's window the strongest candidate is kept; once it has closed every request
// for the pair gets the same answer, until the record expires.
//
//   uint32_t wait = 0;
//   uint8_t value = 0;
//   uint32_t elected = table.Elect(object, space, 3, station, 500, priority, wait, value);
//   if (elected == 0) ask again in `wait` ms;
//
// Times come from the kit clock.

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

namespace Corvane {

class ElectionTable {
 public:
  /// A record lives this long after its window has closed.
  static constexpr uint64_t kRecordLifetimeMs = 5000;
  /// The wait hint once the window has closed.
  static constexpr uint32_t kClosedWaitMs = 100;
  /// A priority that closes the window at once.
  static constexpr uint8_t kClosingPriority = 255;

  struct Record {
    uint32_t first = 0;
    uint32_t second = 0;
    uint32_t candidate = 0;
    uint8_t firstByte = 0;
    uint8_t priority = 0;
    uint64_t expiry = 0;
    uint64_t deadline = 0;  // 0: the window is closed
    bool confirmed = false;
  };

  /// The record's candidate once the window has closed and the request names it (or the
  /// record is confirmed), with the record's byte; else 0 and how long to wait.
  uint32_t Elect(uint32_t first, uint32_t second, uint8_t byteValue, uint32_t candidate, uint16_t windowMs,
                 uint8_t priority, uint32_t& waitHintMs, uint8_t& byteOut);
  void Confirm(uint32_t first, uint32_t second);
  void Decline(uint32_t first, uint32_t second);
  /// Removes every record of that candidate.
  void RemoveCandidate(uint32_t candidate);
  void Clear() { records_.clear(); }

  /// The record of a pair (null when none).
  const Record* Find(uint32_t first, uint32_t second) const;
  size_t GetCount() const { return records_.size(); }

 private:
  using RecordKey = std::pair<uint32_t, uint32_t>;
  static void SetCandidate(Record& record, uint32_t candidate, uint8_t byteValue, uint8_t priority, uint16_t windowMs,
                           uint64_t now);

  std::map<RecordKey, Record> records_;
};

}  // namespace Corvane
