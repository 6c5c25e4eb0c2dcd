/*
 * Checks when the traversal engine queues a peer's URL, and how its list of probes is searched and
 * rescheduled. Without an attached component the engine turns requests away and leaves its queue
 * empty; with one, ProcessURLs moves suitable URLs to the pending list. The tests put probes
 * straight into the engine's list, so no network traffic is needed.
 */
#include "net/transport/nat/NATTraversalEngine.h"

#include <gtest/gtest.h>

#include "net/kit/time/KitClock.h"
#include "tests/net/kit/ManualTimeSource.h"

namespace {

using Corvane::NATTraversalEngine;
using Corvane::StationURL;

// Has both things the queue asks for, a public address and a non-zero RVCID.
const char16_t* kPublicWithId = u"prudp:/address=203.0.113.7;port=3074;RVCID=9;type=2";

TEST(NATTraversalEngine, WithoutAComponentNothingIsHandledOrQueued) {
  NATTraversalEngine engine;
  EXPECT_TRUE(engine.Start());
  const StationURL url(kPublicWithId);
  EXPECT_FALSE(engine.RequestTraversal(url));
  EXPECT_FALSE(engine.ProcessURLs({url}));
  EXPECT_FALSE(engine.RefreshProbe(url, true));
  EXPECT_TRUE(engine.GetPendingTraversals().empty());
  EXPECT_EQ(engine.GetLocalRVConnectionID(), 0u);

  // Filled beforehand so that an overwrite on failure would be noticed.
  StationURL out(u"udp:/address=1.2.3.4;port=5");
  EXPECT_FALSE(engine.GetProbedURL(url, out));  // no probe: the out URL is left
  EXPECT_EQ(out.GetURL(), Corvane::String(u"udp:/address=1.2.3.4;port=5"));
  EXPECT_TRUE(engine.Stop());
}

TEST(NATTraversalEngine, ProbesAreToldApartByRVCIDAndAnAnsweringOneReplacesThePeerURL) {
  NATTraversalEngine engine;
  // Both probes share one address and differ in port and RVCID, so the id has to decide which one
  // matches.
  engine.GetProbes().push_back({StationURL(u"prudp:/address=203.0.113.7;port=4000;RVCID=1"), {}});
  engine.GetProbes().push_back({StationURL(u"prudp:/address=203.0.113.7;port=4001;RVCID=2"), {}});

  StationURL probed;
  ASSERT_TRUE(engine.GetProbedURL(StationURL(u"prudp:/address=203.0.113.7;port=3074;RVCID=2"), probed));
  EXPECT_EQ(probed.GetPortNumber(), 4001);
  ASSERT_TRUE(engine.GetProbedURL(StationURL(u"prudp:/address=203.0.113.7;port=3074;RVCID=1"), probed));
  EXPECT_EQ(probed.GetPortNumber(), 4000);
  // The probe's own URL: nothing to replace.
  EXPECT_FALSE(engine.GetProbedURL(StationURL(u"prudp:/address=203.0.113.7;port=4000;RVCID=1"), probed));
  // Address and port equal the first probe's, but no probe has id 3, so nothing matches.
  EXPECT_FALSE(engine.GetProbedURL(StationURL(u"prudp:/address=203.0.113.7;port=4000;RVCID=3"), probed));
}

TEST(NATTraversalEngine, WithAComponentPublicURLsWithAnIdAreQueuedAndKnownProbesPutOff) {
  kit_test::ManualTimeSource clock;
  // The clock stands still, which lets the refresh time below be compared exactly.
  Corvane::ScopedKitTimeSource useClock(&clock);
  // Declared before the engine, so it outlives the engine that holds its pointer.
  Corvane::NATTraversalComponent component;
  NATTraversalEngine engine;
  engine.AttachComponent(&component);

  const StationURL privateURL(u"prudp:/address=192.168.0.4;port=3074;RVCID=9");
  const StationURL noId(u"prudp:/address=203.0.113.8;port=3074;type=2");
  // True although two of the three URLs are passed over: one has a private address, the other no
  // id.
  EXPECT_TRUE(engine.ProcessURLs({privateURL, StationURL(kPublicWithId), noId}));
  ASSERT_EQ(engine.GetPendingTraversals().size(), 1u);  // the public URL with an id only
  EXPECT_EQ(engine.GetPendingTraversals().front().GetAddress(), Corvane::String(u"203.0.113.7"));
  EXPECT_FALSE(engine.RequestTraversal(noId));

  engine.GetProbes().push_back({StationURL(kPublicWithId), {}});
  const uint64_t now = Corvane::GetKitTime();
  // False means the probe is already known: its next time moves to now plus the refresh interval
  // and the URL is not queued a second time.
  EXPECT_FALSE(engine.RefreshProbe(StationURL(kPublicWithId), true));
  EXPECT_EQ(engine.GetProbes().front().nextProbeTime.value, now + NATTraversalEngine::kProbeRefreshMs);
  EXPECT_EQ(engine.GetPendingTraversals().size(), 1u);
  EXPECT_TRUE(engine.RefreshProbe(privateURL, false));  // unknown, not queued
  EXPECT_EQ(engine.GetPendingTraversals().size(), 1u);
}

}  // namespace
