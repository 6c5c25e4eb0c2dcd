/*
 * Moves a hand-driven clock past the usage tracker's intervals and checks what its reports turn
 * into. A report is counted under its resource's path and in an overall resource, which the tests
 * reach with a default ZString. A tick turns the counts into rate samples once the sampling
 * interval has passed, and into metric events once the longer metrics interval has. Events leave
 * through a metrics channel that posts to the fake server, where the tests read them back as JSON.
 * The later tests reach the same trackers through the registry, which finds them by host, through
 * the service thread's work and through a data service whose metadata sets them up.
 */
#include "online/feldra/metrics/ZUsageTracker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>

#include "online/feldra/core/IServiceWork.h"
#include "online/feldra/core/ZGameHooks.h"
#include "online/feldra/core/ZStopwatch.h"
#include "online/feldra/metrics/IMetricsSender.h"
#include "online/feldra/metrics/MetricsChannels.h"
#include "online/feldra/metrics/ZMetricEvent.h"
#include "online/feldra/metrics/ZMetricsChannel.h"
#include "online/feldra/metrics/ZUsageTrackerRegistry.h"
#include "online/feldra/service/ZQuery.h"
#include "tests/online/feldra/ParsedJson.h"
#include "tests/online/feldra/service/Recorders.h"
#include "tests/online/feldra/service/ServiceFixture.h"

namespace {

using feldra_test::JsonAnswer;
using Feldra::ZResourceUsage;
using Feldra::ZUsageTracker;

constexpr int64_t kStart = 5000000;
// Global because SetClock takes a plain function pointer, which can carry no state of its own.
// Atomic so that another thread may read the clock while the test advances it.
std::atomic<int64_t> usageMilliseconds{kStart};
int64_t ReadUsageMilliseconds() { return usageMilliseconds.load(); }

/// The library clock at the test's hand for its lifetime.
struct UsageClock {
  // Rewinds the value before installing the reader, so a test begins at kStart however far the one
  // before it advanced.
  UsageClock() {
    usageMilliseconds = kStart;
    Feldra::ZStopwatch::SetClock(&ReadUsageMilliseconds);
  }
  ~UsageClock() { Feldra::ZStopwatch::SetClock(nullptr); }
  static void Advance(int64_t milliseconds) { usageMilliseconds += milliseconds; }
  static int64_t Now() { return usageMilliseconds.load(); }
};

std::string Member(const Feldra::ZJsonValue* object, const char* name) {
  const Feldra::ZJsonValue* member = object && object->object ? object->object->Get(name) : nullptr;
  return member ? feldra_test::Text(member->text) : "<none>";
}

class ZUsageTrackerTest : public feldra_test::ServiceFixture {
 protected:
  // The channel was created on the fixture's requests_, so it goes before the base class tears
  // down. RunBriefly sits between the two, while the fixture still stands. In a test that did not
  // call Channel(), channel_ is still null here.
  void TearDown() override {
    parsed_.reset();
    Feldra::DestroyMetricsChannel(channel_);
    RunBriefly();
    ServiceFixture::TearDown();
  }
  Feldra::ZMetricsChannel* Channel() {
    // Made on first use, so a test of bare counting opens no channel. Later calls return the same
    // one, which is what lets a test hand it to a tracker and then inspect its sender.
    if (!channel_) channel_ = Feldra::CreateMetricsChannel(fake_.RootUrl().c_str(), 0, {&*requests_, nullptr});
    return channel_;
  }
  /// The records the channel carried, after a flush: the array of the one batch.
  const Feldra::ZJsonValue* PostedRecords() {
    Channel()->Flush();
    // EXPECT rather than ASSERT, because googletest's ASSERT macros need a function returning
    // void. The check after it turns a timeout into a null result for the caller to assert on.
    EXPECT_TRUE(RunUntil([&] { return !fake_.MetricsBatches().empty(); }));
    if (fake_.MetricsBatches().empty()) return nullptr;
    // The batch is a bare array, while the parsed document is read by member name, so the array is
    // wrapped as {"b":[...]}. The returned pointer leads into parsed_ and is good until the next
    // call or TearDown.
    parsed_.emplace("{\"b\":" + fake_.MetricsBatches()[0] + "}");
    return parsed_->document.Get("b");
  }

  // Constructed with the fixture, before SetUp runs, and destroyed after TearDown, so both run on
  // the hand-moved clock.
  UsageClock clock_;
  Feldra::ZMetricsChannel* channel_ = nullptr;
  std::optional<feldra_test::ParsedJson> parsed_;
};

TEST_F(ZUsageTrackerTest, ATrackerNeverEnabledIgnoresEveryReportAndSendsNothing) {
  ZUsageTracker tracker(UsageClock::Now());
  tracker.SetMetricsChannel(Channel());
  tracker.Report("/kolv/Players", 100, 1000);
  EXPECT_EQ(tracker.GetResource(Feldra::ZString())->TotalRequests(), 0u);
  // A whole metrics interval passes, which is longer than the sampling interval too. The absent
  // event is therefore due to the tracker being disabled and not to a tick that came early.
  UsageClock::Advance(ZUsageTracker::kDefaultMetricsMilliseconds);
  tracker.Tick(UsageClock::Now());
  EXPECT_EQ(Channel()->GetSender().GetEventCount(), 0u);
}

TEST_F(ZUsageTrackerTest, ThreeRequestsInOneIntervalGiveTheirRatesAndExtremesOverallFirst) {
  ZUsageTracker tracker(UsageClock::Now());
  tracker.SetEnabled(true);
  tracker.SetMetricsChannel(Channel());
  tracker.GetResource("/kolv/Idle");  // made, never asked for
  // The sizes are out of order on purpose of the checks below: the last one, 200, is neither the
  // smallest nor the largest, so a tracker that kept just the latest size would fail.
  for (const uint32_t sent : {100u, 300u, 200u}) tracker.Report("/kolv/Players", sent, 1000);
  UsageClock::Advance(ZUsageTracker::kDefaultSamplingMilliseconds - 1);
  tracker.Tick(UsageClock::Now());
  EXPECT_EQ(tracker.GetResource("/kolv/Players")->GetSeries(ZResourceUsage::kRequestsPerSecond).Count(), 0u)
      << "one millisecond short of the sampling interval";
  UsageClock::Advance(1);
  tracker.Tick(UsageClock::Now());
  const ZResourceUsage& players = *tracker.GetResource("/kolv/Players");
  // Three requests in 30000 ms are 0.1 per second. The 600 bytes sent make 200 per request, and
  // the 3000 received make 100 per second. With a single sample in the series, Largest() is that
  // sample.
  EXPECT_FLOAT_EQ(players.GetSeries(ZResourceUsage::kRequestsPerSecond).Largest(), 3 * 1000.0f / 30000.0f);
  EXPECT_FLOAT_EQ(players.GetSeries(ZResourceUsage::kBytesPerRequestSent).Largest(), 200.0f);
  EXPECT_FLOAT_EQ(players.GetSeries(ZResourceUsage::kBytesPerSecondReceived).Largest(), 3000 * 1000.0f / 30000.0f);
  EXPECT_EQ(players.SmallestSent(), 100u);
  EXPECT_EQ(players.LargestSent(), 300u);
  EXPECT_EQ(players.TotalBytesSent(), 600u);
  EXPECT_EQ(Channel()->GetSender().GetEventCount(), 0u) << "the metrics interval has not passed";

  // Brings the time since the tracker was made to exactly 300000 ms: 30000 have passed and 270000
  // are added. No request falls into this stretch, so the rates sampled above remain the ones
  // sent.
  UsageClock::Advance(ZUsageTracker::kDefaultMetricsMilliseconds - ZUsageTracker::kDefaultSamplingMilliseconds);
  tracker.Tick(UsageClock::Now());
  EXPECT_EQ(Channel()->GetSender().GetEventCount(), 2u) << "OVERALL and Players; the idle resource sends none";
  const Feldra::ZJsonValue* records = PostedRecords();
  ASSERT_NE(records, nullptr);
  ASSERT_EQ(records->items.Count(), 3u) << "the Metadata object and two records";
  // Item 0 is the Metadata object, so the events begin at index 1, with the overall record ahead
  // of the resources.
  const Feldra::ZJsonValue* overall = records->items[1];
  const Feldra::ZJsonValue* resource = records->items[2];
  EXPECT_EQ(Member(overall, "s__Name"), "UsageTracking");
  EXPECT_EQ(Member(overall, "s_ResourceName"), "OVERALL");
  EXPECT_EQ(Member(resource, "s_ResourceName"), "/kolv/Players");
  EXPECT_EQ(Member(resource, "i32_TotalRequests"), "3");
  EXPECT_EQ(Member(resource, "i32_TotalBytesSent"), "600");
  EXPECT_EQ(Member(resource, "i32_MinBytesSent"), "100");
  EXPECT_EQ(Member(resource, "i32_MaxBytesSent"), "300");
  EXPECT_EQ(Member(resource, "f_AverageBytesPerRequestSent"), "200.00000000000000000");
  // 0.1 has no exact float. Widened to double and printed with 17 decimals, the nearest float
  // shows its error, whereas the average of 200 above is exact.
  EXPECT_EQ(Member(resource, "f_MaxRequestsPerSecond"), "0.10000000149011612") << "the float sample, widened";
  EXPECT_EQ(Member(resource, "i32_TotalBytesReceived"), "<none>") << "received totals are counted, not sent";
  // 1 + 6 + 20 = 27. The count catches a field added to or dropped from the record even when no
  // check above names it.
  EXPECT_EQ(resource->object->Count(), 27u) << "the name, six fixed fields and the record's twenty";
}

// Works on one resource without a tracker, so Sample is called directly and no interval check
// stands in between. Requests come at 0 s and 70 s, samples at 30 s, 60 s and 90 s. The one at 60
// s finds nothing and leaves the start of its interval at 30 s, so the last rate is one request
// over 60 s.
TEST_F(ZUsageTrackerTest, AnIntervalWithoutRequestsAddsNoSampleAndKeepsRunning) {
  ZResourceUsage usage(UsageClock::Now());
  usage.AddSample(10, 20, UsageClock::Now());
  UsageClock::Advance(30000);
  usage.Sample(UsageClock::Now());
  ASSERT_EQ(usage.GetSeries(ZResourceUsage::kRequestsPerSecond).Count(), 1u);
  UsageClock::Advance(30000);
  usage.Sample(UsageClock::Now());
  EXPECT_EQ(usage.GetSeries(ZResourceUsage::kRequestsPerSecond).Count(), 1u);
  uint32_t count, sent, received;
  EXPECT_EQ(usage.GetInterval(UsageClock::Now(), &count, &sent, &received), 0u) << "no request: no elapsed time";
  UsageClock::Advance(10000);
  usage.AddSample(40, 0, UsageClock::Now());
  UsageClock::Advance(20000);
  usage.Sample(UsageClock::Now());
  const Feldra::ZSampleSeries& rates = usage.GetSeries(ZResourceUsage::kRequestsPerSecond);
  EXPECT_EQ(rates.Count(), 2u);
  EXPECT_FLOAT_EQ(rates.Smallest(), 1000.0f / 60000.0f) << "the empty interval's time counts into the next";
  EXPECT_FLOAT_EQ(rates.Largest(), 1000.0f / 30000.0f);
  // The second request received 0 bytes, so its average is 0 / 1. Zero counts as a real size here
  // and becomes the smallest received, while 20 from the first request stays the largest.
  EXPECT_FLOAT_EQ(usage.GetSeries(ZResourceUsage::kBytesPerRequestReceived).Smallest(), 0.0f);
  EXPECT_EQ(usage.SmallestReceived(), 0u);
  EXPECT_EQ(usage.LargestReceived(), 20u);
}

TEST_F(ZUsageTrackerTest, IntervalsOfZeroOrBelowKeepTheTrackersOwn) {
  ZUsageTracker tracker(UsageClock::Now());
  // The rows run in order on one tracker and build on each other. The last row passes 0 for
  // sampling and expects 15000, the value the row before it set, not the default 30000.
  const struct {
    int64_t sampling, metrics;
    uint64_t expectedSampling, expectedMetrics;
  } cases[] = {
      {0, 0, 30000, 300000},
      {-1, -300000, 30000, 300000},
      {15000, 0, 15000, 300000},
      {0, 120000, 15000, 120000},
  };
  for (const auto& c : cases) {
    tracker.SetIntervals(c.sampling, c.metrics);
    EXPECT_EQ(tracker.GetSamplingInterval(), c.expectedSampling) << c.sampling;
    EXPECT_EQ(tracker.GetMetricsInterval(), c.expectedMetrics) << c.metrics;
  }
}

// Global because the log hook gets the text and nothing else. It must point to a live string for
// as long as LogText is installed, since LogText does not check it for null.
std::string* loggedText = nullptr;
// Appends, so the checks hold whether a summary arrives in one call or in several.
void LogText(const char* text) { *loggedText += text; }

TEST_F(ZUsageTrackerTest, TheRegistryCountsByHostTicksEnabledTrackersAndLogsTheirSummaries) {
  Feldra::ZUsageTrackerRegistry registry;
  ZUsageTracker* kept = registry.GetOrCreate("services.test");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(registry.GetOrCreate("services.test"), kept);
  ZUsageTracker* quiet = registry.GetOrCreate("quiet.test");
  EXPECT_EQ(registry.Find("elsewhere.test"), nullptr);
  kept->SetEnabled(true);
  // The registry finds the tracker by host and passes the rest on, so the request shows up in the
  // tracker that GetOrCreate returned.
  registry.RecordRequest("services.test", "/kolv/Players", 120, 800);
  registry.RecordRequest("elsewhere.test", "/x", 1, 1);  // a host without a tracker counts nothing
  quiet->SetEnabled(false);
  EXPECT_EQ(kept->GetResource("/kolv/Players")->TotalRequests(), 1u);
  UsageClock::Advance(ZUsageTracker::kDefaultSamplingMilliseconds);
  // TickAll is given no time. The sample expected next shows that it reads the library clock,
  // which the fixture has replaced.
  registry.TickAll();
  EXPECT_EQ(kept->GetResource(Feldra::ZString())->GetSeries(ZResourceUsage::kRequestsPerSecond).Count(), 1u);

  std::string logged;
  loggedText = &logged;
  // The whole set of hooks is copied and just logText replaced, so the others stay as the fixture
  // left them.
  Feldra::ZGameHooks hooks = Feldra::GetGameHooks();
  const Feldra::ZGameHooks saved = hooks;
  hooks.logText = &LogText;
  Feldra::SetGameHooks(hooks);
  registry.PrintSummaries();
  // The saved hooks go back before loggedText is cleared. In the other order, a log line in
  // between would write through null.
  Feldra::SetGameHooks(saved);
  loggedText = nullptr;
  // rfind with position 0 can match only at the start, so this checks that the log begins with the
  // summary's heading and the overall line.
  EXPECT_EQ(logged.rfind("\n\nUsage Statistics Summary\n------------------------------------\nOVERALL: 1 requests", 0), 0u)
      << logged;
  EXPECT_NE(logged.find("\n---- By Resource -----------------\n/kolv/Players: 1 requests, 120 bytes sent"), std::string::npos);
  EXPECT_NE(logged.find("\n-------------------------------------\nEnd of Usage Statistics Summary\n\n"), std::string::npos);
  EXPECT_EQ(logged.find("quiet"), std::string::npos) << "one summary: the disabled tracker prints none";
}

TEST_F(ZUsageTrackerTest, TheServiceThreadsWorkFlushesDueChannelsTicksTrackersAndPrintsSummaries) {
  Feldra::IServiceWork& work = Feldra::GetServiceWork();
  // The service work reaches trackers through the shared registry, so this one must come from
  // there and not from a local registry. The counts of 1 expected below also need it to start the
  // test without requests.
  ZUsageTracker* tracker = Feldra::ZUsageTrackerRegistry::Get()->GetOrCreate("services.test");
  tracker->SetEnabled(true);
  tracker->Report("/kolv/Players", 10, 10);
  Feldra::ZMetricEvent* event = Channel()->CreateEvent("Waiting");
  ASSERT_TRUE(Channel()->AddEvent(event, true));
  // One second past the channel's flush interval, in milliseconds. The same step has to cover the
  // tracker's sampling interval, because TrackUsage is expected to take a sample without a further
  // advance.
  UsageClock::Advance((Feldra::ZMetricsChannel::kFlushIntervalSeconds + 1) * 1000);
  work.FlushMetrics();
  // The event has left the sender by now, but its post is still under way. The wait at the end of
  // the test sees it arrive at the fake server.
  EXPECT_EQ(Channel()->GetSender().GetEventCount(), 0u) << "the due channel was flushed";
  work.TrackUsage();
  EXPECT_EQ(tracker->GetResource("/kolv/Players")->GetSeries(ZResourceUsage::kRequestsPerSecond).Count(), 1u);
  std::string logged;
  loggedText = &logged;
  const Feldra::ZGameHooks saved = Feldra::GetGameHooks();
  Feldra::ZGameHooks hooks = saved;
  hooks.logText = &LogText;
  Feldra::SetGameHooks(hooks);
  work.FinalFlush();
  Feldra::SetGameHooks(saved);
  loggedText = nullptr;
  EXPECT_NE(logged.find("/kolv/Players: 1 requests"), std::string::npos) << logged;
  ASSERT_TRUE(RunUntil([&] { return !fake_.MetricsBatches().empty(); }));
}

/// Services whose metadata configures the usage tracking of their host.
class ZDataServiceUsageTest : public ZUsageTrackerTest {
 protected:
  // Returns once the listener has heard the outcome, since the recorder it reports to is local to
  // this function. The caller owns the service and ends it with Feldra::Delete.
  Feldra::ZDataService* OpenService() {
    auto* service = Feldra::New<Feldra::ZDataService>(Root(), Environment());
    feldra_test::PathRecorder opener;
    service->Open(opener.Listener());
    EXPECT_TRUE(RunUntil([&] { return !opener.heard.empty(); }));
    return service;
  }
  static std::string WithoutIntervals() {
    std::string text = feldra_test::ServiceMetadataText();
    // The comma before each member is part of the match, so the JSON stays well formed once it is
    // cut out. The match includes the line break and the indentation; if the metadata text is laid
    // out differently, nothing is erased and the test for default intervals sees 15000 and 120000.
    for (const std::string member : {",\n      \"UsageTrackingSamplingInterval\": 15000", ",\n      \"UsageTrackingMetricsInterval\": 120000"}) {
      const size_t at = text.find(member);
      if (at != std::string::npos) text.erase(at, member.size());
    }
    return text;
  }
};

TEST_F(ZDataServiceUsageTest, TheMetadataEnablesTheHostsTrackerWhichCountsTheServicesRequests) {
  feldra_test::ServiceLookup lookup;
  Feldra::ScopedMetadataLookup scopedLookup(lookup);
  Feldra::ZDataService* service = OpenService();
  // The lookup is installed before the service opens and learns of it only here, because the
  // service does not exist earlier.
  lookup.service = service;
  ZUsageTracker* tracker = service->GetUsageTracker();
  ASSERT_NE(tracker, nullptr);
  EXPECT_EQ(Feldra::ZUsageTrackerRegistry::Get()->Find("services.test"), tracker);
  EXPECT_TRUE(tracker->IsEnabled());
  EXPECT_EQ(tracker->GetSamplingInterval(), 15000u);
  EXPECT_EQ(tracker->GetMetricsInterval(), 120000u);
  EXPECT_EQ(tracker->GetMetricsChannel(), service->GetUsageChannel());
  fake_.Script("Players", JsonAnswer(200, R"({"d":{"results":[]}})"));
  Feldra::ZQuery query;
  query.SetEntitySet("Players");
  feldra_test::PathRecorder heard;
  service->ExecuteQuery(query, heard.Listener());
  ASSERT_TRUE(RunUntil([&] { return !heard.heard.empty(); }));
  const ZResourceUsage* players = tracker->GetResource("/kolv/Players");
  EXPECT_EQ(players->TotalRequests(), 1u) << "counted under the URL's path";
  EXPECT_EQ(players->TotalBytesSent(), 0u) << "a GET sends no body";
  EXPECT_GT(players->TotalBytesReceived(), 0u);
  // The registry keeps the tracker after the service has gone. A channel still set in it would be
  // a dangling pointer, so the service has to clear it as it is deleted.
  Feldra::Delete(service);
  EXPECT_EQ(tracker->GetMetricsChannel(), nullptr) << "the service took its channel back";
  EXPECT_EQ(Feldra::ZUsageTrackerRegistry::Get()->Find("services.test"), tracker) << "the tracker lives on";
}

TEST_F(ZDataServiceUsageTest, AConfigurationWithoutIntervalsLeavesTheTrackersOwn) {
  // Scripted before the service opens, because opening is what fetches the metadata.
  fake_.Script("$fl_metadata", JsonAnswer(200, WithoutIntervals()));
  Feldra::ZDataService* service = OpenService();
  ZUsageTracker* tracker = service->GetUsageTracker();
  ASSERT_NE(tracker, nullptr);
  EXPECT_TRUE(tracker->IsEnabled());
  EXPECT_EQ(tracker->GetSamplingInterval(), ZUsageTracker::kDefaultSamplingMilliseconds);
  EXPECT_EQ(tracker->GetMetricsInterval(), ZUsageTracker::kDefaultMetricsMilliseconds);
  Feldra::Delete(service);
}

}  // namespace
