/*
 * Drives the emulation pipeline with hand-set times and checks when datagrams leave it, in what
 * order, and whether they are lost. A datagram first passes a modem stage limited by bandwidth,
 * then an internet stage that adds latency and jitter. Push puts one in and Pump hands out what is
 * due at the given time, so the results depend on the times passed in and not on a real clock.
 * Buffers are reference counted, and the last test follows those counts.
 */
#include "net/transport/emulation/NetworkEmulator.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/kit/time/KitRandom.h"

namespace {

using Corvane::Buffer;
using Corvane::InetAddress;
using Corvane::Time;
using Corvane::NetworkEmulator::Pipeline;

// A datagram of n bytes whose first byte names it.
Buffer* Datagram(uint32_t n, uint8_t name) {
  // The caller gets the one reference and must release it; n must be at least 1, since the name
  // goes in byte 0.
  auto* b = new Buffer(n);
  std::vector<uint8_t> bytes(n, 0);
  bytes[0] = name;
  b->Write(bytes.data(), n);
  return b;
}

// Pumps at `now` and answers the names of what left, in order.
std::vector<uint8_t> Leaving(Pipeline& pipeline, uint64_t now) {
  std::vector<uint8_t> names;
  Buffer* due = nullptr;
  InetAddress to;
  // One call gives at most one datagram, so the loop asks again until nothing more is due at this
  // time. The name is read before Release, after which the buffer may be gone.
  while (pipeline.Pump(due, to, Time{now})) {
    names.push_back(due->GetData()[0]);
    due->Release();
    pipeline.Discard();
  }
  return names;
}

void PushAt(Pipeline& pipeline, uint32_t bytes, uint8_t name, uint64_t now) {
  Buffer* d = Datagram(bytes, name);
  pipeline.Push(d, InetAddress(u"127.0.0.2", 5000), Time{now});
  d->Release();  // the pipeline keeps its own
}

TEST(KitNetworkEmulator, TheModemLetsDatagramsOutAtItsBandwidth) {
  Corvane::OutputEmulationDevice device;
  EXPECT_FALSE(device.IsEnabled());
  EXPECT_EQ(device.GetBandwidth(), -1);
  // In bits per second: 100 bytes are 800 bits and hold the line for 100 ms, so three datagrams
  // pushed at 0 leave at 0, 100 and 200.
  device.SetBandwidth(8000);
  Pipeline pipeline(device, Time{0});
  for (uint8_t name = 1; name <= 3; ++name) PushAt(pipeline, 100, name, 0);
  EXPECT_EQ(Leaving(pipeline, 0), (std::vector<uint8_t>{1}));
  EXPECT_EQ(Leaving(pipeline, 99), (std::vector<uint8_t>{}));
  EXPECT_EQ(Leaving(pipeline, 100), (std::vector<uint8_t>{2}));
  EXPECT_EQ(Leaving(pipeline, 200), (std::vector<uint8_t>{3}));
  PushAt(pipeline, 100, 4, 1000);  // the line was free again: leaves at its send time
  EXPECT_EQ(Leaving(pipeline, 1000), (std::vector<uint8_t>{4}));

  Corvane::OutputEmulationDevice unlimited;
  Pipeline open(unlimited, Time{0});
  for (uint8_t name = 1; name <= 3; ++name) PushAt(open, 1000, name, 50);
  EXPECT_EQ(Leaving(open, 49), (std::vector<uint8_t>{}));
  EXPECT_EQ(Leaving(open, 50), (std::vector<uint8_t>{1, 2, 3}));  // equal due times: arrival order
}

TEST(KitNetworkEmulator, TheInternetDelaysByLatencyAndJitterAndLoses) {
  // A fixed seed makes the jitter draws repeat from run to run.
  Corvane::SeedRandomNumbers(2026);
  Corvane::InputEmulationDevice device;
  device.SetLatency(50);
  {
    Pipeline pipeline(device, Time{0});
    PushAt(pipeline, 10, 1, 1000);
    EXPECT_EQ(Leaving(pipeline, 1000), (std::vector<uint8_t>{}));  // into the internet at 1000
    EXPECT_EQ(Leaving(pipeline, 1049), (std::vector<uint8_t>{}));
    EXPECT_EQ(Leaving(pipeline, 1050), (std::vector<uint8_t>{1}));
  }
  device.SetJitter(10);
  // Latency 50 with jitter 10 gives a delay of 50 to 59 ms: never out at 1049, always out by 1059.
  // Many rounds try many draws.
  for (int round = 0; round < 50; ++round) {
    Pipeline pipeline(device, Time{0});
    PushAt(pipeline, 10, 1, 1000);
    // This pump moves the datagram into the internet stage at 1000, the moment the delay counts
    // from.
    Leaving(pipeline, 1000);
    EXPECT_TRUE(Leaving(pipeline, 1049).empty());
    EXPECT_EQ(Leaving(pipeline, 1059).size(), 1u);
  }

  device.SetJitter(0);
  device.SetLatency(0);
  // Losses of 0 and 1 give a certain outcome whatever the random numbers are.
  const struct {
    float loss;
    size_t arriving;
  } cases[] = {{0.0f, 40}, {1.0f, 0}};
  for (const auto& c : cases) {
    device.SetLoss(c.loss);
    Pipeline pipeline(device, Time{0});
    for (uint8_t name = 0; name < 40; ++name) PushAt(pipeline, 10, name, 5);
    EXPECT_EQ(Leaving(pipeline, 5).size(), c.arriving) << c.loss;
  }
}

TEST(KitNetworkEmulator, DatagramsLeftInAPipelineAreReleasedWithIt) {
  Corvane::OutputEmulationDevice device;
  device.SetLatency(100);
  Buffer* kept = Datagram(10, 1);
  {
    Pipeline pipeline(device, Time{0});
    pipeline.Push(kept, InetAddress(), Time{0});
    pipeline.Push(kept, InetAddress(), Time{0});
    Leaving(pipeline, 0);  // both into the internet, none due yet
    EXPECT_EQ(pipeline.GetInternetCount(), 2u);
    // One reference is held here and one by each of the two pushes; destroying the pipeline must
    // give back exactly its two.
    EXPECT_EQ(kept->GetRefCount(), 3u);
  }
  EXPECT_EQ(kept->GetRefCount(), 1u);
  kept->Release();
}

}  // namespace
