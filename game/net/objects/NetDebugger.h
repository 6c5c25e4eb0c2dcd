#pragma once
// The network debugger that the network manager owns: counts of the kit's core operations per
// object, per operation kind and per station; the assertions to ignore and the stations under
// break detection, which its remote object (NetDebuggerCom) sets for other stations; and the
// text buffer into which the replicated objects' debug dumps append their lines.
//
//   zyn::NetDebugger* debugger = manager.GetNetDebugger();
//   debugger->AttachToKit();                     // once the kit runs: every core operation counts
//   zyn::AppendNetDebugText(debugger->text, "(Updates %s) (%s)", "Enabled", name);
//
// Threads: the kit runs the operation callback inside its dispatch, which the keep-alive
// thread may run too; the counts are the debugger's own and are read under the kit lock.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "net/kit/objects/DOHandle.h"
#include "net/objects/OperationRegistry.h"

namespace zyn {

/// A debug text buffer and its fill count: full once the count reaches the capacity.
struct NetDebugText {
  static constexpr int32_t kCapacity = 4096;
  char chars[kCapacity] = {};
  int32_t count = 0;

  bool IsFull() const { return count >= kCapacity; }
  void Clear() {
    count = 0;
    chars[0] = '\0';
  }
};

/// Appends printf-style text. When it does not fit the buffer counts as full and -1 is
/// returned (a full buffer takes nothing more); otherwise the characters written.
int AppendNetDebugText(NetDebugText& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

class NetDebugger {
 public:
  /// Operation kinds counted (0..19) and stations counted (the first eight of the session).
  static constexpr uint32_t kCountedKinds = 20;
  static constexpr uint32_t kCountedStations = 8;
  /// The kind of a remote call, whose method ids are counted as well.
  static constexpr uint32_t kKindCallMethod = 7;
  /// Before the execution, while the operation's station still resolves.
  static constexpr int kOperationCallbackPriority = -1;
  /// An assertion's ignore count that never runs out.
  static constexpr int32_t kIgnoredForever = -1;
  /// The value break detection stores for a station.
  static constexpr uint32_t kBreakDetectionValue = 750;

  /// What was seen of one object.
  struct OperationStats {
    /// Bit n: an operation of kind n was seen.
    uint32_t mask = 0;
    uint32_t counts[kCountedKinds][kCountedStations] = {};
    /// Remote calls by method id.
    std::unordered_map<uint16_t, uint32_t> methodCalls;
  };

  /// What the kit calls around every core operation.
  class NetOperationCallback final : public Corvane::OperationCallback {
   public:
    explicit NetOperationCallback(NetDebugger& debugger)
        : OperationCallback(kOperationCallbackPriority), debugger_(debugger) {}
    /// Counts the operation under its object and station; nothing for an operation without
    /// an object, a station that is not one (with the kit's wrong-class error) or one past
    /// the eighth.
    void OnOperation(Corvane::Operation& operation) override;

   private:
    NetDebugger& debugger_;
  };

  NetDebugger() = default;
  /// Leaves the kit's registry it joined.
  ~NetDebugger();
  NetDebugger(const NetDebugger&) = delete;
  NetDebugger& operator=(const NetDebugger&) = delete;

  /// Joins the kit's operation registry in force (once per registry; nothing without one).
  void AttachToKit();
  /// Leaves it while it is still the one in force (before the kit goes).
  void DetachFromKit();
  NetOperationCallback& GetOperationCallback() { return callback_; }

  /// Finds or adds the object's entry; the kind and station are counted when below 20 and 8.
  void CountOperation(uint32_t objectKey, uint32_t kind, uint32_t stationIndex, uint16_t methodId);
  /// The object's entry, or null when nothing was seen of it.
  const OperationStats* FindOperationStats(uint32_t objectKey) const;
  size_t GetObjectCount() const { return operationStats_.size(); }

  /// An absent assertion counts 1, a present one 1 more, unless it is ignored for good.
  void IgnoreAssertOneTime(uint32_t assertId);
  void IgnoreAssertForever(uint32_t assertId);
  /// The ignore count (-1 forever), 0 when absent.
  int32_t GetAssertIgnoreCount(uint32_t assertId) const;
  /// Station id -> value.
  void SetBreakDetection(uint32_t stationId, uint32_t value) { breakTable_[stationId] = value; }
  const std::unordered_map<uint32_t, uint32_t>& GetBreakTable() const { return breakTable_; }

  /// The first remote object made becomes the link; its removal clears it.
  Corvane::DOHandle GetRemote() const { return remote_; }
  void SetRemote(Corvane::DOHandle remote) { remote_ = remote; }

  /// Where the objects' debug dumps write.
  NetDebugText text;

 private:
  NetOperationCallback callback_{*this};
  Corvane::OperationRegistry* registry_ = nullptr;
  std::unordered_map<uint32_t, OperationStats> operationStats_;
  std::unordered_map<uint32_t, int32_t> assertTable_;
  std::unordered_map<uint32_t, uint32_t> breakTable_;
  Corvane::DOHandle remote_;
};

}  // namespace zyn
