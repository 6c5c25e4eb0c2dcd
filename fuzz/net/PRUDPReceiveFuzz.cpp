// Feeds a connected pair of PRUDP stations (in one process, over the recording socket
// driver: no real socket) a sequence of packets the input describes, all handed to station
// B's stream as if station A had sent them: type and flags, signature, session, source
// stream id, sequence id, part number and payload size. Each choice byte says which fields
// are the right ones for the connection (so that a share of the packets pass the checks
// and reach the end point's window, reorder queue and reassembly) and which come from the
// input. Other records make A send real messages, move the clock (retransmissions, pings,
// silence) and exchange what both sides send. After each record the end points' windows and
// queues are checked. No crash, no hang, no access outside the buffers.
//   cmake --build build/fuzz --target fuzz_prudp_receive
//   mkdir -p /tmp/corpus-prudp && VALLORN_FUZZ_SEEDS=/tmp/corpus-prudp build/fuzz/fuzz/fuzz_prudp_receive -runs=0
//   build/fuzz/fuzz/fuzz_prudp_receive -max_total_time=300 -detect_leaks=0 /tmp/corpus-prudp

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/net/DiscardedEventLog.h"
#include "net/kit/log/Log.h"
#include "net/transport/packets/Packet.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/prudp/SequenceOrder.h"
#include "tests/net/transport/PRUDPPair.h"

namespace {

// Records an input describes; more would only make one input slow.
constexpr int kMaxRecords = 64;
// A message A sends is at most this long (a few fragments).
constexpr uint32_t kMaxMessage = 6000;
// A clock step of one record is its byte times this.
constexpr uint64_t kClockStepMs = 64;
// Ids a window or reorder queue can tell apart.
constexpr size_t kSequenceSpace = 0x10000;

enum Op : uint8_t { kPacketToB, kPacketToBAgain, kSendFromA, kAdvance, kOpCount };

// Choice bits: which fields of a packet record come from the input.
constexpr uint8_t kRawSignature = 0x01;
constexpr uint8_t kRawSession = 0x02;
constexpr uint8_t kRawSourceStream = 0x04;
constexpr uint8_t kRawSequence = 0x08;
constexpr uint8_t kLongPayload = 0x10;
constexpr uint32_t kLongPayloadFactor = 4;

/// Reads the input front to back; past its end every byte reads 0.
class InputReader {
 public:
  InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
  uint32_t Long() { return static_cast<uint32_t>(Word() | static_cast<uint32_t>(Word()) << 16); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckEndPoint(const Corvane::PRUDPEndPoint* endPoint) {
  if (endPoint == nullptr) return;
  const Corvane::SlidingWindow& window = endPoint->GetWindow();
  // Any number may wait in the window; at most its size are in flight.
  Check(Corvane::SequenceDifference(window.GetHighId(), window.GetLowId()) <= window.GetWindowSize());
  Check(window.GetCount() <= kSequenceSpace);
  Check(endPoint->GetReorderQueue().GetCount() <= kSequenceSpace);
  Check(endPoint->GetState() <= Corvane::PRUDPEndPoint::kFaulty);
}

class FuzzedPair : public prudp_test::PRUDPPair {
 public:
  void HandPacketToB(InputReader& in, Corvane::PRUDPEndPoint* a) {
    const uint8_t typeAndFlags = in.Byte();
    const uint8_t choice = in.Byte();
    Corvane::PRUDPEndPoint* peer = PeerOfA();
    const uint32_t signature = choice & kRawSignature ? in.Long() : streamB.GetExpectedSignature(addressA);
    const uint8_t session = choice & kRawSession ? in.Byte() : a->GetOwnSessionId();
    const uint8_t source = choice & kRawSourceStream ? static_cast<uint8_t>(in.Byte() & 0x0F) : kStreamId;
    uint16_t sequence = 0;
    if (choice & kRawSequence || peer == nullptr) {
      sequence = in.Word();
    } else {
      const auto offset = static_cast<int8_t>(in.Byte());
      sequence = static_cast<uint16_t>(peer->GetReorderQueue().GetNextExpectedId() + offset);
    }
    const uint8_t part = in.Byte();
    const uint32_t payload = in.Byte() * (choice & kLongPayload ? kLongPayloadFactor : 1);
    Hand(prudp_test::PacketToB(typeAndFlags & Corvane::Packet::kTypeMask, typeAndFlags & ~Corvane::Packet::kTypeMask,
                               signature, source, payload, session, kStreamId, sequence, part));
  }

  void SendFromA(InputReader& in, Corvane::PRUDPEndPoint* a) {
    const uint16_t word = in.Word();
    const uint32_t size = word % kMaxMessage;
    Corvane::Buffer* message = prudp_test::MakeMessage(size, static_cast<uint8_t>(word));
    Corvane::Result result;
    a->Send(result, message, word & 1 ? Corvane::PRUDPEndPoint::kSendReliable : 0);
    message->Release();
  }

  void Run(InputReader& in) {
    Corvane::PRUDPEndPoint* a = Connect();
    for (int record = 0; record < kMaxRecords && !in.AtEnd(); ++record) {
      switch (in.Byte() % kOpCount) {
        case kPacketToB:
        case kPacketToBAgain:
          HandPacketToB(in, a);
          break;
        case kSendFromA:
          SendFromA(in, a);
          break;
        case kAdvance:
          Advance(in.Byte() * kClockStepMs);
          break;
      }
      Exchange();
      CheckEndPoint(a);
      CheckEndPoint(PeerOfA());
    }
    streamA.ReleaseEndPoint(a);
  }
};

void WriteSeed(const char* folder, const char* name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// A reliable fragmented message in order and out of order, a message from A with the clock
/// moved past its retransmission, a PING and a DISCONNECT, all with the right fields.
void WriteSeeds(const char* folder) {
  constexpr uint8_t kData = Corvane::kPacketDATA | Corvane::FLAG_RELIABLE | Corvane::FLAG_ACK_WANTED;
  WriteSeed(folder, "prudp-fragments", {kPacketToB, kData, 0, 0, 1, 100, kPacketToB, kData, 0, 1, 0, 20});
  WriteSeed(folder, "prudp-reordered", {kPacketToB, kData, 0, 1, 0, 20, kPacketToB, kData, 0, 0, 1, 100});
  WriteSeed(folder, "prudp-send-retransmit", {kSendFromA, 0x11, 0x10, kAdvance, 20, kAdvance, 40});
  WriteSeed(folder, "prudp-ping-disconnect",
            {kPacketToB, Corvane::kPacketPING | Corvane::FLAG_ACK_WANTED, 0, 0, 0, 0, kPacketToB,
             Corvane::kPacketDISCONNECT | Corvane::FLAG_RELIABLE | Corvane::FLAG_ACK_WANTED, 0, 0, 0, 0});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz_net::DiscardEventLog();
    if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) WriteSeeds(folder);
    return true;
  }();
  (void)ready;
  InputReader in(data, size);
  FuzzedPair pair;
  pair.Run(in);
  return 0;
}
