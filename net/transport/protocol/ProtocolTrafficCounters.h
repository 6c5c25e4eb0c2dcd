#pragma once
// The per-protocol traffic counters the protocol request broker feeds when bandwidth
// counters are on: message sizes in and out, by protocol id.
//
//   Corvane::ProtocolCounterTable table(u"Protocol");
//   table.GetPair(protocolId).incoming.AddSample(size);   // "Protocol 5/Incoming"
//
// Every counter is linked into a process-wide list, under its own lock, while it exists.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Corvane {

class ProtocolTrafficCounter {
 public:
  explicit ProtocolTrafficCounter(std::u16string name);
  /// Leaves the process-wide list.
  ~ProtocolTrafficCounter();
  ProtocolTrafficCounter(const ProtocolTrafficCounter&) = delete;
  ProtocolTrafficCounter& operator=(const ProtocolTrafficCounter&) = delete;

  void AddSample(uint32_t value);
  const std::u16string& GetName() const { return name_; }
  /// 0xFFFFFFFF until the first sample.
  uint32_t GetMinimum() const { return minimum_; }
  uint32_t GetMaximum() const { return maximum_; }
  uint64_t GetTotal() const { return total_; }
  uint32_t GetCount() const { return count_; }

  /// Counters alive in the process.
  static uint32_t GetLiveCount();

 private:
  std::u16string name_;
  uint32_t minimum_ = 0xFFFFFFFFu;
  uint32_t maximum_ = 0;
  uint64_t total_ = 0;
  uint32_t count_ = 0;
};

/// The two counters of one protocol: base + "/Incoming" and base + "/Outgoing".
struct ProtocolCounterPair {
  explicit ProtocolCounterPair(const std::u16string& base) : incoming(base + u"/Incoming"), outgoing(base + u"/Outgoing") {}
  ProtocolTrafficCounter incoming;
  ProtocolTrafficCounter outgoing;
};

class ProtocolCounterTable {
 public:
  explicit ProtocolCounterTable(std::u16string name) : name_(std::move(name)) {}
  /// The pair of the id, made on first use with the base name "<table name> <id>".
  ProtocolCounterPair& GetPair(uint32_t protocolId);
  size_t GetCount() const { return pairs_.size(); }

 private:
  std::u16string name_;
  std::map<uint32_t, std::unique_ptr<ProtocolCounterPair>> pairs_;
};

/// The range of ids the ID generator replicates.
struct IDRangeRecord {
  uint32_t m_uiFirst = 0;
  uint32_t m_uiLast = 0;
  /// The member of the name as a decimal number into `text`; false for any other name.
  bool GetMemberText(const char* member, std::string& text) const;
};

}  // namespace Corvane
