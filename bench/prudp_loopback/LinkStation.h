#pragma once
// One end of a benchmark link, PRUDP or ENet, living in a process of its own, and what the
// two ends and their parent share: the receiver's port, the tallies of numbered messages
// and each end's counters, read by the parent after both ends have reported.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

namespace prudp_bench {

constexpr uint32_t kLossSeed = 2026;
constexpr uint32_t kConnectTimeoutMs = 10000;

/// Counts the numbered messages it is handed (their number in the first four bytes).
struct Tally {
  void Take(const uint8_t* bytes, uint32_t length) {
    uint32_t number = 0;
    if (length >= sizeof(number)) std::memcpy(&number, bytes, sizeof(number));
    if (number == expected) {
      ++inOrder;
      ++expected;
    } else if (number < expected) {
      ++duplicates;
    }
    delivered.fetch_add(1, std::memory_order_release);
  }
  std::atomic<uint32_t> delivered{0};  // read by the other end's process as it sends
  uint32_t inOrder = 0;
  uint32_t duplicates = 0;
  uint32_t expected = 0;
};
static_assert(std::atomic<uint32_t>::is_always_lock_free, "the tally is shared between processes");

struct StationCounters {
  uint64_t retransmissions = 0;
  uint64_t datagrams = 0;
};

enum LinkRole : uint32_t { kReceiver, kSender, kRoles };

/// Each end draws its losses from a seed of its own: the sender from the fixed seed, the
/// receiver from the next.
constexpr uint32_t LossSeedOf(LinkRole role) { return role == kSender ? kLossSeed : kLossSeed + 1; }

struct LinkShared {
  std::atomic<uint16_t> receiverPort{0};
  Tally atReceiver;  // the messages (or, for an echo, the requests) the receiver took
  Tally atSender;    // the echoes that came back
  StationCounters counters[kRoles];
};

/// Numbered message `number` of `size` bytes.
inline std::vector<uint8_t> NumberedMessage(uint32_t number, uint32_t size) {
  std::vector<uint8_t> bytes(size, 0x5A);
  std::memcpy(bytes.data(), &number, sizeof(number));
  return bytes;
}

class LinkStation {
 public:
  virtual ~LinkStation() = default;
  /// Sets up: the receiver listens and writes its port; the sender connects to that port.
  /// The receiver tallies into `atReceiver` (echoing each message when it echoes), the
  /// sender tallies what comes back into `atSender`.
  virtual bool Open() = 0;
  /// Drops this share of the datagrams from now on (after the connection is made).
  virtual void SetLoss(double loss) = 0;
  /// Sends one reliable message to the peer (sender only).
  virtual bool Send(const std::vector<uint8_t>& bytes) = 0;
  /// Does the work a sender's own thread owns while it waits (none where threads do it).
  virtual void Poll() {}
  /// Stops its traffic and reads its counters.
  virtual StationCounters Close() = 0;
};

}  // namespace prudp_bench
