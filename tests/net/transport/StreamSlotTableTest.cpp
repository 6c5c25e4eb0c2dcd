#include "net/kit/streams/Buffer.h"
#include "net/transport/streams/StreamSlotTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/kit/log/Log.h"
#include "net/kit/statistics/KitGauges.h"
#include "net/kit/time/GaugeCounter.h"
#include "net/kit/time/KitClock.h"
#include "net/transport/packets/PacketIn.h"
#include "net/transport/statistics/TransportStatistics.h"
#include "net/transport/streams/Stream.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/kit/RecordingLogDevice.h"

namespace {

using Corvane::StreamSlotTable;

// Records what reaches it; takes packets when told to.
class RecordingStream : public Corvane::Stream {
 public:
  RecordingStream(uint32_t type, std::vector<int>* services, int id) : Stream(type), services_(services), id_(id) {}
  bool ReceivePacket(uint16_t localPort, uint8_t sourceStreamId, Corvane::PacketIn* packet) override {
    lastPort = localPort;
    lastSource = sourceStreamId;
    if (!accepts) return false;
    packet->Release();  // the stream owns it: done with it at once here
    ++received;
    return true;
  }
  void Service() override {
    if (services_ != nullptr) services_->push_back(id_);
  }
  bool accepts = true;
  int received = 0;
  uint16_t lastPort = 0;
  uint8_t lastSource = 0;

 private:
  std::vector<int>* services_;
  int id_;
};

TEST(KitStreamSlotTable, FreeIdsGoFromFifteenDownAndTheSixteenthIsRefused) {
  StreamSlotTable slots;
  RecordingStream stream(Corvane::kStreamTypeDO, nullptr, 0);
  uint8_t id = 0;
  for (uint8_t expected = 15; expected >= 1; --expected) {
    ASSERT_TRUE(slots.RegisterStream(&stream, 0, id));
    EXPECT_EQ(id, expected);
  }
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  id = 99;
  EXPECT_FALSE(slots.RegisterStream(&stream, 0, id));
  EXPECT_EQ(id, 99);
  ASSERT_EQ(recording.Lines().size(), 1u);
  EXPECT_EQ(recording.Lines()[0],
            u"(Error) There are no more streams available.  The limit of 16 streams per process has been reached");
  EXPECT_FALSE(slots.RegisterStream(&stream, 7, id));  // taken
  EXPECT_TRUE(slots.UnregisterStream(Corvane::kStreamTypeDO, 7));
  EXPECT_FALSE(slots.UnregisterStream(Corvane::kStreamTypeDO, 7));
  EXPECT_TRUE(slots.RegisterStream(&stream, 0, id));
  EXPECT_EQ(id, 7);  // the one free id
  EXPECT_TRUE(slots.HasStreamType(Corvane::kStreamTypeDO));
  EXPECT_FALSE(slots.HasStreamType(Corvane::kStreamTypeRouting));
}

TEST(KitStreamSlotTable, StreamsAreFoundAndServicedInKeyOrder) {
  StreamSlotTable slots;
  std::vector<int> services;
  RecordingStream routing(Corvane::kStreamTypeRouting, &services, 8), discovery(Corvane::kStreamTypeSessionDiscovery, &services, 6),
      game(Corvane::kStreamTypeDO, &services, 1);
  uint8_t id = 0;
  ASSERT_TRUE(slots.RegisterStream(&routing, 2, id));
  ASSERT_TRUE(slots.RegisterStream(&discovery, 0, id));
  ASSERT_TRUE(slots.RegisterStream(&game, 3, id));
  EXPECT_EQ(slots.FindStream(0x82), &routing);
  EXPECT_EQ(slots.FindStream(0x6F), &discovery);
  EXPECT_EQ(slots.FindStream(0x13), &game);
  EXPECT_EQ(slots.FindStream(0x14), nullptr);
  slots.ServiceStreams();
  EXPECT_EQ(services, (std::vector<int>{1, 6, 8}));
}

TEST(KitStreamSlotTable, PacketsGoToTheirStreamOrAreDroppedSilently) {
  StreamSlotTable slots;
  RecordingStream stream(Corvane::kStreamTypeGame, nullptr, 0);
  uint8_t id = 0;
  ASSERT_TRUE(slots.RegisterStream(&stream, 4, id));
  const uint32_t packetsBefore = Corvane::GetPacketQuantity().GetValue();
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);

  auto* taken = new Corvane::PacketIn;
  taken->SetDestination(0x94);
  taken->SetSource(0x9B);
  taken->SetLocalPort(5000);
  slots.DispatchPacket(taken);
  EXPECT_EQ(stream.received, 1);
  EXPECT_EQ(stream.lastPort, 5000);
  EXPECT_EQ(stream.lastSource, 0xB);

  auto* stray = new Corvane::PacketIn;
  stray->SetDestination(0x95);
  slots.DispatchPacket(stray);  // nobody there: released, nothing said
  EXPECT_TRUE(recording.Lines().empty());

  stream.accepts = false;
  auto* refused = new Corvane::PacketIn;
  refused->SetDestination(0x94);
  const unsigned char bytes[3] = {1, 2, 3};
  refused->GetPayload()->Write(bytes, 3);
  slots.DispatchPacket(refused);
  ASSERT_EQ(recording.Lines().size(), 1u);
  EXPECT_EQ(recording.Lines()[0], u"(Warning) Received Invalid Packet of size 3");
  EXPECT_EQ(Corvane::GetPacketQuantity().GetValue(), packetsBefore);  // every packet was let go
}

TEST(KitTransportStatistics, TwelveNamedCountersFedAtTheKitTime) {
  kit_test::ManualTimeSource source;
  Corvane::ScopedKitTimeSource use(&source);
  Corvane::TransportStatistics statistics;
  EXPECT_EQ(std::u16string(statistics.Get(Corvane::TransportStatistics::kBitsSent).GetName().GetText()), u"bits sent");
  EXPECT_EQ(std::u16string(statistics.Get(Corvane::TransportStatistics::kForwardedBitsXmit).GetName().GetText()),
            u"Forwarded bits xmit");
  EXPECT_EQ(std::u16string(statistics.Get(Corvane::TransportStatistics::kUnreliableXmit).GetName().GetText()),
            u"unreliable packets xmit");
  statistics.Add(Corvane::TransportStatistics::kBitsSent, 8 * 100 + 224);
  statistics.Add(12, 5);  // ignored
  source.now += 150;
  statistics.Add(Corvane::TransportStatistics::kBitsSent, 1);
  auto& bits = statistics.Get(Corvane::TransportStatistics::kBitsSent);
  EXPECT_EQ(bits.GetTotal(), 1025u);
  EXPECT_EQ(bits.GetValue(Corvane::RateCounter::kWindowSum), 1025u);
  source.now += 1000;
  EXPECT_EQ(bits.GetValue(Corvane::RateCounter::kWindowSum), 0u);  // the window moved on
}

}  // namespace
