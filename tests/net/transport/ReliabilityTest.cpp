// The reliability machinery under every PRUDP end point: sequence order, the round-trip
// estimator, the timeout queue, the sliding window and the reorder queue.

#include <gtest/gtest.h>

#include <vector>

#include "net/kit/statistics/KitGauges.h"
#include "net/kit/time/KitClock.h"
#include "net/transport/packets/PacketIn.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/prudp/ReorderQueue.h"
#include "net/transport/prudp/RoundTripEstimator.h"
#include "net/transport/prudp/SequenceOrder.h"
#include "net/transport/prudp/SlidingWindow.h"
#include "net/transport/prudp/TimeoutQueue.h"
#include "tests/net/kit/ManualTimeSource.h"

namespace {

using Corvane::PacketIn;
using Corvane::PacketOut;

// Makes a packet without an owner, so a timeout has nobody to notify. The caller holds the first
// reference and must release it.
PacketOut* Reliable(uint8_t type = Corvane::kPacketDATA) {
  return new PacketOut(nullptr, type, Corvane::FLAG_RELIABLE | Corvane::FLAG_ACK_WANTED, nullptr);
}

// Type and flags share one byte, so they are combined before being set. The caller owns the
// returned reference.
PacketIn* Received(uint16_t id, uint8_t type = Corvane::kPacketDATA) {
  auto* packet = new PacketIn();
  packet->SetTypeAndFlags(static_cast<uint8_t>(type | Corvane::FLAG_RELIABLE));
  packet->SetSequenceId(id);
  return packet;
}

TEST(SequenceOrder, ComparisonAndDifferenceTakeTheShortWayRoundTheWrap) {
  struct Case {
    uint16_t a, b;
    bool before;
    int32_t difference;  // a − b
  };
  // The difference is the shorter signed way from b to a: from 5 back to 65530 is 5 + 6 = 11
  // steps, so 65530 − 5 gives −11. At exactly half the space (100 + 0x8000 = 0x8064) both ways are
  // equally long; the numerically larger id then counts as the earlier one, so exactly one of the
  // two is before the other.
  const Case cases[] = {
      {1, 2, true, -1},          {2, 1, false, 1},         {65535, 0, true, -1},      {0, 65535, false, 1},
      {65530, 5, true, -11},     {5, 65530, false, 11},    {7, 7, false, 0},          {0, 0x7FFF, true, -0x7FFF},
      // Exactly half the id space apart.
      {100, 0x8064, false, 0x8000},  {0x8064, 100, true, -0x8000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Corvane::SequenceIsBefore(c.a, c.b), c.before) << c.a << " " << c.b;
    EXPECT_EQ(Corvane::SequenceDifference(c.a, c.b), c.difference) << c.a << " " << c.b;
  }
}

TEST(RoundTripEstimator, SamplesMoveTheSmoothedTimeAndTheVariation) {
  Corvane::RoundTripEstimator estimator;
  // Starts the smoothed time at 250 with no variation, which makes the first time-out 250. The
  // smoothed time is kept times eight: 2000 − 160 = 1840, and 1840 / 8 = 230.
  estimator.Init(250);
  EXPECT_EQ(estimator.GetBaseTimeOut(), 250u);
  estimator.AddSample(90);  // error −160: smoothed×8 1840, variation×4 160
  EXPECT_EQ(estimator.GetRoundTrip(), 230u);
  EXPECT_EQ(estimator.GetBaseTimeOut(), 230u + 160u);
  EXPECT_EQ(estimator.GetLastSample(), 90u);
  estimator.AddSample(230);  // error 0: variation×4 loses a quarter (120, bits cleared: 120)
  EXPECT_EQ(estimator.GetBaseTimeOut(), 230u + 120u);
}

// Time moves only when a test advances the clock, so due times are exact. The clock is declared
// before the scope that installs it and therefore outlives it.
class TimeoutQueueTest : public ::testing::Test {
 protected:
  kit_test::ManualTimeSource clock;
  Corvane::ScopedKitTimeSource use{&clock};
};

TEST_F(TimeoutQueueTest, ReArmingReplacesTheEntryAndServiceStopsAtTheFirstPacketNotDue) {
  Corvane::TimeoutQueue queue;
  PacketOut* early = Reliable();
  PacketOut* late = Reliable();
  early->GetTimeoutRecord()->SetRetransmitTimeOut(100);
  late->GetTimeoutRecord()->SetRetransmitTimeOut(300);
  // The later packet goes in first on purpose: in a queue kept in order of insertion, Service
  // would meet it first, stop there and never reach the early one.
  queue.Add(late);
  queue.Add(early);
  queue.Add(early);  // re-armed: still one entry, one reference
  EXPECT_EQ(queue.GetCount(), 2u);
  EXPECT_EQ(queue.GetGauge().GetValue(), 2u);
  // One reference is the test's, the other the queue's; re-arming must not add a third.
  EXPECT_EQ(early->GetRefCount(), 2u);
  clock.now += 150;
  queue.Service();  // the early packet fires (no owner: nothing to call) and leaves
  EXPECT_FALSE(queue.Contains(early));
  EXPECT_TRUE(queue.Contains(late));
  EXPECT_EQ(early->GetRefCount(), 1u);
  // An expired packet fires although its timer is not due.
  late->GetTimeoutRecord()->SetExpirationTime(Corvane::Time{Corvane::GetKitTime() - 1});
  // The clock stands at 150, short of the late packet's 300, so only the expiration time, set 1
  // before now, can make it fire.
  queue.Service();
  EXPECT_EQ(queue.GetCount(), 0u);
  EXPECT_EQ(queue.GetGauge().GetValue(), 0u);
  queue.Add(late);
  queue.Remove(late);
  // A second Remove must not drop another reference, because the test's own one is still to be
  // released below.
  queue.Remove(late);  // not queued: nothing
  early->Release();
  late->Release();
}

TEST(SlidingWindow, AWindowOfEightSendsEightOfTenAndEachAcknowledgementReleasesOneMore) {
  Corvane::SlidingWindow window(8);
  std::vector<PacketOut*> packets;
  std::vector<uint16_t> sent;
  for (int i = 0; i < 10; ++i) {
    packets.push_back(Reliable());
    // Push gives out the sequence ids, starting at 1, and accepts packets beyond the window. With
    // 1 to 8 in flight NextToSend returns null, so 9 and 10 wait in the queue.
    ASSERT_TRUE(window.Push(packets.back()));
    if (PacketOut* next = window.NextToSend()) sent.push_back(next->GetSequenceId());
  }
  EXPECT_EQ(sent, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(window.GetCount(), 10u);
  EXPECT_TRUE(window.HasPendingData());

  // Acknowledging 3 before 1 and 2 leaves the low id at 1 and frees no room.
  window.Acknowledged(3);
  EXPECT_EQ(window.GetLowId(), 1);
  // The window is measured from the lowest unacknowledged id: 1 to 8 still spans eight ids
  // although 3 is done, so 9 does not fit.
  EXPECT_EQ(window.NextToSend(), nullptr);
  window.Acknowledged(1);
  EXPECT_EQ(window.GetLowId(), 2);
  // With the low id at 2 the window reaches 9, which may now leave, while 10 still has to wait.
  PacketOut* ninth = window.NextToSend();
  ASSERT_NE(ninth, nullptr);
  EXPECT_EQ(ninth->GetSequenceId(), 9);
  window.Acknowledged(2);
  EXPECT_EQ(window.GetLowId(), 4);  // 3 went before
  window.Acknowledged(2);           // a duplicate: nothing
  // Ten were pushed and three acknowledged (3, 1 and 2); the repeated 2 takes nothing off.
  EXPECT_EQ(window.GetCount(), 7u);
  EXPECT_EQ(Corvane::GetPRUDPSlidingWindow().GetValue(), 7u);
  window.Purge();
  // Purging moves the low id past the last one given out, 10, so low and high meet at 11 and the
  // window is empty.
  EXPECT_EQ(window.GetLowId(), 11);
  EXPECT_EQ(window.GetHighId(), 11);
  EXPECT_FALSE(window.HasPendingData());
  // The window dropped its own references during the purge and the acknowledgements; these are the
  // ones from Reliable.
  for (PacketOut* packet : packets) packet->Release();
}

TEST(SlidingWindow, IdsWrapFrom65535ToZeroAndTheLowIdFollows) {
  Corvane::SlidingWindow window(8);
  PacketOut* last = nullptr;
  for (uint32_t n = 1; n <= 65537; ++n) {
    PacketOut* packet = Reliable();
    ASSERT_TRUE(window.Push(packet));
    // The window's reference keeps the packet alive from here, so the pointer stays usable until
    // the packet is acknowledged.
    packet->Release();
    ASSERT_EQ(window.NextToSend(), packet);
    // Id 65535 is left in flight, so the ids 0 and 1 that follow share the window with it across
    // the wrap.
    if (n >= 65535) {
      last = packet;
      break;
    }
    window.Acknowledged(packet->GetSequenceId());
  }
  ASSERT_EQ(last->GetSequenceId(), 65535);
  PacketOut* zero = Reliable();
  PacketOut* one = Reliable();
  ASSERT_TRUE(window.Push(zero));
  ASSERT_TRUE(window.Push(one));
  EXPECT_EQ(zero->GetSequenceId(), 0);
  EXPECT_EQ(window.NextToSend(), zero);
  EXPECT_EQ(window.NextToSend(), one);
  window.Acknowledged(65535);
  EXPECT_EQ(window.GetLowId(), 0);  // 0 comes after 65535
  window.Acknowledged(0);
  EXPECT_EQ(window.GetLowId(), 1);
  window.Acknowledged(1);
  EXPECT_EQ(window.GetLowId(), 2);  // nothing queued: the next id
  EXPECT_EQ(window.GetCount(), 0u);
  zero->Release();
  one->Release();
}

/// The ids the queue yields after the packets were offered in the order given.
std::vector<uint16_t> Delivered(Corvane::ReorderQueue& queue, const std::vector<uint16_t>& offered) {
  std::vector<uint16_t> delivered;
  for (uint16_t id : offered) {
    PacketIn* packet = Received(id);
    queue.Offer(packet);
    // Drops the test's reference whether or not the queue kept the packet; an ignored copy is
    // freed here.
    packet->Release();
    // Draining after each offer lets one arrival that fills a gap release the whole run held
    // behind it. The id is read before Remove, which may drop the last reference.
    while (PacketIn* next = queue.Next()) {
      delivered.push_back(next->GetSequenceId());
      queue.Remove(next);
    }
  }
  return delivered;
}

TEST(ReorderQueue, PacketsArrivingTwoThreeOneAreDeliveredInOrderAndLateCopiesIgnored) {
  Corvane::ReorderQueue queue;
  // A new queue expects id 1, so 2 and 3 are held until it comes.
  EXPECT_EQ(Delivered(queue, {2, 3}), std::vector<uint16_t>{});
  EXPECT_EQ(queue.GetCount(), 2u);
  EXPECT_EQ(Delivered(queue, {1}), (std::vector<uint16_t>{1, 2, 3}));
  EXPECT_EQ(Delivered(queue, {2, 5, 5}), std::vector<uint16_t>{});  // 2 again: ignored; 5 queued once
  EXPECT_EQ(queue.GetCount(), 1u);
  EXPECT_EQ(Corvane::GetPRUDPDispatchQueue().GetValue(), 1u);
  EXPECT_EQ(Delivered(queue, {4}), (std::vector<uint16_t>{4, 5}));
  EXPECT_EQ(queue.GetNextExpectedId(), 6);
}

TEST(ReorderQueue, OrderSurvivesTheWrap) {
  Corvane::ReorderQueue queue;
  std::vector<uint16_t> upTo65534;
  // Runs the queue up to the point where 65535 is the next id expected.
  for (uint32_t id = 1; id <= 65534; ++id) upTo65534.push_back(static_cast<uint16_t>(id));
  ASSERT_EQ(Delivered(queue, upTo65534).size(), 65534u);
  EXPECT_EQ(Delivered(queue, {0, 1}), std::vector<uint16_t>{});  // after 65535: held
  EXPECT_EQ(Delivered(queue, {65535}), (std::vector<uint16_t>{65535, 0, 1}));
  // The queue now expects 2, and 65535 lies three steps before that across the wrap, so it counts
  // as old and is not held as a future packet.
  EXPECT_EQ(Delivered(queue, {65535}), std::vector<uint16_t>{});  // a late copy
}

}  // namespace
