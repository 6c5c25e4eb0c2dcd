/*
 * Checks the path of a metric from its event object to the batch a server receives. An event
 * gathers named fields, a channel appends its text to the sender's open array with Metadata
 * objects in front where header fields are pending, and a flush, a nearly full batch or an elapsed
 * interval posts that array to the fake data service. The tests read the sender's counters before
 * and after each step and parse the received body as JSON. Time comes from one process-wide fake
 * clock, so it moves only when a test adds milliseconds. Uploads finish only while the fixture
 * runs its loop, so received batches are read after a wait.
 */
#include "online/feldra/metrics/ZMetricsChannel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/ZGameInterface.h"
#include "online/feldra/core/ZStopwatch.h"
#include "online/feldra/metrics/MetricsChannels.h"
#include "online/feldra/metrics/ZHttpMetricsSender.h"
#include "online/feldra/metrics/ZMetricEvent.h"
#include "tests/online/feldra/ParsedJson.h"
#include "tests/online/feldra/service/ServiceFixture.h"

namespace {

using feldra_test::JsonAnswer;
using Feldra::ZMetricEvent;
using Feldra::ZMetricsChannel;

// Kept at namespace scope because the stopwatch takes a plain function pointer, which cannot carry
// a test object with it.
std::atomic<int64_t> fakeMilliseconds{0};
int64_t ReadFakeMilliseconds() { return fakeMilliseconds.load(); }

/// The metrics library's clock set by the test for its lifetime.
struct FakeMetricsClock {
  FakeMetricsClock() {
    // Each test starts from the same nonzero time, whatever an earlier test added to the counter.
    fakeMilliseconds = 1000000;
    Feldra::ZStopwatch::SetClock(&ReadFakeMilliseconds);
  }
  ~FakeMetricsClock() { Feldra::ZStopwatch::SetClock(nullptr); }
};

std::string ValueText(const Feldra::IMetricValue* value) { return value ? feldra_test::Text(value->ToText()) : "<none>"; }

/// A parsed batch: the array's objects as the library's JSON tree.
struct Batch {
  // The body is a bare array, so it is wrapped as the member "b" of an object, and the tree can
  // then be reached by name. A body of [{...}] is parsed as {"b":[{...}]}.
  explicit Batch(const std::string& body) : json("{\"b\":" + body + "}") {}
  const Feldra::ZJsonValue* Array() const { return json.document.Get("b"); }
  // A failed parse or a value that is no array counts as zero objects. Member and MemberCount test
  // their index against this count first, so they never index into a missing array.
  uint32_t Count() const { return Array() && Array()->kind == Feldra::ZJsonValue::kArray ? Array()->items.Count() : 0; }
  /// The member's text of the object at the index; "<none>" when it has none.
  std::string Member(uint32_t index, const char* name) const {
    if (index >= Count()) return "<none>";
    const Feldra::ZJsonValue* item = Array()->items[index];
    const Feldra::ZJsonValue* member = item && item->object ? item->object->Get(name) : nullptr;
    if (!member) return "<none>";
    // The suffix keeps numbers and texts apart: a JSON 0 reads as "0 (bare)", while a quoted "0"
    // reads as "0".
    return feldra_test::Text(member->text) + (member->quoted ? "" : " (bare)");
  }
  uint32_t MemberCount(uint32_t index) const {
    return index < Count() && Array()->items[index]->object ? Array()->items[index]->object->Count() : 0;
  }
  feldra_test::ParsedJson json;
};

TEST(ZMetricEventTest, FieldsKeepOneValuePerNameAndTextsLoseTheirDoubleQuotes) {
  // Declared outside the inner block so that the event and the strings are destroyed before the
  // live blocks are counted.
  feldra_test::CountingAllocator allocator;
  {
    ZMetricEvent event("Kill");
    const Feldra::ZString said("he said \"go\"");
    event.AddText("s_Said", said);
    EXPECT_EQ(ValueText(event.Find("s_Said")), "he said 'go'");
    EXPECT_EQ(feldra_test::Text(said), "he said \"go\"") << "the caller's text is left as it was";
    event.AddInt("i32_Count", 1);
    // The second value replaces the first under the same name, so the event holds s_Said and
    // i32_Count, two fields rather than three.
    event.AddInt("i32_Count", 2);
    EXPECT_EQ(event.GetFields().Count(), 2u);
    EXPECT_EQ(ValueText(event.Find("i32_Count")), "2");
    event.AddInt64("i64_Big", INT64_MIN);
    EXPECT_EQ(ValueText(event.Find("i64_Big")), "-9223372036854775808");
    event.AddText("i32_Count", "now a text");
    EXPECT_TRUE(event.Find("i32_Count")->IsText()) << "a name set with another kind takes a value of that kind";
    event.AddText("s_Null", Feldra::ZString());
    EXPECT_FALSE(event.Find("s_Null")->HasValue());
  }
  EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(ZMetricEventTest, DoublesAreWrittenWithSeventeenDecimalsOrAnExponentWhenTooLarge) {
  feldra_test::CountingAllocator allocator;
  // The fixed form takes the integer digits, a point and 17 decimals. 1e30 has 31 integer digits,
  // so 31 + 1 + 17 = 49 characters; 2e31 has 32, which makes 50, and is written with an exponent
  // instead.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1.5, "1.50000000000000000"},
      {-0.25, "-0.25000000000000000"},
      {1e30, "1000000000000000019884624838656.00000000000000000"},  // 49 characters: fits
      {9e30, "8999999999999999897486646837248.00000000000000000"},
      {2e31, "1.9999999999999999e+31"},  // its fixed text would take 50 characters
      {-1e300, "-1.0000000000000001e+300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(feldra_test::Text(Feldra::ZMetricDoubleValue(c.value).ToText()), c.text);
  }
}

/// Channels over the fake data service, on the test's request manager and clock.
class ZMetricsChannelTest : public feldra_test::ServiceFixture {
 protected:
  void TearDown() override {
    // The channels use the fixture's request manager, so they go before the base class tears down.
    // Destroying a channel also cancels its uploads, and the brief run lets that settle.
    for (ZMetricsChannel* channel : made_) Feldra::DestroyMetricsChannel(channel);
    RunBriefly();
    ServiceFixture::TearDown();
  }
  ZMetricsChannel* Make(Feldra::ZGameInterface* game = nullptr) {
    ZMetricsChannel* channel = Feldra::CreateMetricsChannel(fake_.RootUrl().c_str(), 0, {&*requests_, game});
    // Registering the channel leaves its destruction to TearDown; a test using Make must not
    // destroy the channel itself. The game pointer may be null, in which case the game's header
    // fields are empty.
    made_.push_back(channel);
    return channel;
  }
  Feldra::ZHttpMetricsSender& SenderOf(ZMetricsChannel* channel) {
    // The cast is unchecked and relies on the factory giving these channels an HTTP sender.
    return static_cast<Feldra::ZHttpMetricsSender&>(channel->GetSender());
  }
  /// An event of the name with no fixed fields and a text field of `padding` bytes.
  static ZMetricEvent* Padded(uint32_t padding) {
    // Built directly rather than through CreateEvent, so it lacks the fixed fields and its size
    // depends on the padding alone. The tests pass it to AddEvent and do not delete it afterwards.
    auto* event = Feldra::New<ZMetricEvent>("E");
    event->AddText("s_Pad", std::string(padding, 'x').c_str());
    return event;
  }
  bool WaitForBatches(size_t n) {
    return RunUntil([&] { return fake_.MetricsBatches().size() >= n; });
  }

  // As a member, the fake clock is installed before the test body runs and removed after TearDown,
  // so channels are also destroyed under it.
  FakeMetricsClock clock_;
  std::vector<ZMetricsChannel*> made_;
};

TEST_F(ZMetricsChannelTest, AFlushPostsTheMetadataObjectAndTheEventAsOneArray) {
  Feldra::ZGameInterface game;
  ZMetricsChannel* channel = Make(&game);
  ASSERT_NE(channel, nullptr);
  // CreateEvent puts the six fixed fields in at once; the two game fields are added after them.
  ZMetricEvent* event = channel->CreateEvent("Kill");
  event->AddText("s_Weapon", "a \\ \"b\"");
  event->AddDouble("f_Range", 2.5);
  ASSERT_TRUE(channel->AddEvent(event, true));
  // The counter covers events only: the array already holds a Metadata object as well, yet the
  // count is one.
  EXPECT_EQ(SenderOf(channel).GetEventCount(), 1u);
  channel->Flush();
  ASSERT_TRUE(WaitForBatches(1));
  const auto request = fake_.RequestsTo(feldra_test::LoopbackDataService::kMetricsPath)[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_NE(request.head.find("Content-Type:text/plain;charset=UTF-8"), std::string::npos) << request.head;
  EXPECT_NE(request.head.find("Accept:*/*"), std::string::npos);
  EXPECT_NE(request.head.find("Content-Length:" + std::to_string(request.body.size())), std::string::npos);
  EXPECT_EQ(request.body.front(), '[');
  EXPECT_EQ(request.body.substr(request.body.size() - 2), "}]");
  const Batch batch(request.body);
  ASSERT_TRUE(batch.json.document.ok) << request.body;
  ASSERT_EQ(batch.Count(), 2u);
  EXPECT_EQ(batch.Member(0, "s__Name"), "Metadata");
  EXPECT_EQ(batch.Member(0, "s__SID"), game.GetSessionId());
  EXPECT_EQ(batch.Member(0, "s__Region"), game.GetRegion());
  EXPECT_EQ(batch.Member(0, "s__IPAddress"), feldra_test::Text(game.GetClientAddress()));
  // Starts at one for s__Name, which the Metadata object has in any case. Each of the six creation
  // values below adds one only if it is neither null nor empty, as empty header fields are not
  // written.
  uint32_t withContent = 1;
  // Held in a variable because the list below keeps a raw pointer into its text; a temporary would
  // be gone before the loop reads it.
  const Feldra::ZString address = game.GetClientAddress();
  for (const char* value : {game.GetSessionId(), game.GetGameVersion(), game.GetHostPlatform(), game.GetRegion(),
                            address.CStr(), game.GetGameName()})
    withContent += value && value[0] != '\0' ? 1 : 0;
  EXPECT_EQ(batch.MemberCount(0), withContent) << "the name and the creation fields with content";
  EXPECT_EQ(batch.Member(1, "s__Name"), "Kill");
  // The double quotes became single ones when the text was added, while the backslash was escaped
  // for JSON and restored by the parser.
  EXPECT_EQ(batch.Member(1, "s_Weapon"), "a \\ 'b'") << "escaped on the wire, read back whole";
  EXPECT_EQ(batch.Member(1, "f_Range"), "2.50000000000000000 (bare)");
  EXPECT_EQ(batch.Member(1, "s__SaveID"), "");
  EXPECT_EQ(batch.Member(1, "s__Language"), game.GetCurrentLanguageCode());
  // The clock has not moved since the channel was made, so the session time is zero, and it is
  // written as a number without quotes.
  EXPECT_EQ(batch.Member(1, "i32__STime"), "0 (bare)");
  EXPECT_EQ(batch.MemberCount(1), 9u) << "the name, six fixed fields and the game's two";
  EXPECT_EQ(SenderOf(channel).GetEventCount(), 0u);
  EXPECT_EQ(SenderOf(channel).GetBatchSize(), 0u);
}

TEST_F(ZMetricsChannelTest, HeaderFieldsTravelInMetadataObjectsOnlyWhenPending) {
  ZMetricsChannel* channel = Make();
  channel->AddEvent(Padded(1), true);  // takes the creation fields: all empty here
  channel->SetUserId("42");
  // Setting an empty value is accepted and remembered, but leaves no member in the Metadata
  // object.
  channel->SetHeaderField("s_Empty", "");
  channel->AddEvent(Padded(2), true);
  channel->AddEvent(Padded(3), true);
  channel->Flush();
  ASSERT_TRUE(WaitForBatches(1));  // uploads may overtake each other: one at a time
  channel->SetDestinationTable("");
  EXPECT_EQ(feldra_test::Text(channel->GetDestinationTable()), "");
  channel->AddEvent(Padded(4), true);
  channel->Flush();
  ASSERT_TRUE(WaitForBatches(2));
  const Batch first(fake_.MetricsBatches()[0]);
  // The five objects are the opening Metadata, the first event, a second Metadata with the user
  // id, and the other two events. The third event gets no Metadata because the second one used up
  // what was pending.
  ASSERT_EQ(first.Count(), 5u) << fake_.MetricsBatches()[0];
  EXPECT_EQ(first.MemberCount(0), 1u) << "the creation fields were pending, none with content";
  EXPECT_EQ(first.Member(1, "s_Pad"), "x");
  EXPECT_EQ(first.Member(2, "s__Name"), "Metadata");
  EXPECT_EQ(first.Member(2, "s__UID"), "42");
  EXPECT_EQ(first.MemberCount(2), 2u) << "only what was set since; the empty field is not written";
  EXPECT_EQ(first.Member(4, "s_Pad"), "xxx") << "nothing pending before the third event";
  const Batch second(fake_.MetricsBatches()[1]);
  ASSERT_EQ(second.Count(), 2u) << fake_.MetricsBatches()[1];
  EXPECT_EQ(second.Member(0, "s__UID"), "42") << "a new batch carries every field set so far";
  EXPECT_EQ(second.Member(0, "s_Empty"), "<none>");
  EXPECT_EQ(second.Member(0, "s__DestinationTable"), "<none>") << "an empty table sets no field";
  channel->Flush();
  EXPECT_EQ(feldra_test::Text(channel->GetHeader().FindPending("s_Empty")), "") << "remembered for later batches";
  // The user id has already travelled in both batches, yet it is pending again once the batch is
  // gone, ready for the next array.
  EXPECT_EQ(feldra_test::Text(channel->GetHeader().FindPending("s__UID")), "42");
}

TEST_F(ZMetricsChannelTest, TheEventReachingNinetyPercentOfTheLimitClosesTheBatch) {
  // The text of a padded event grows by one byte per padding byte: measure its fixed part.
  ZMetricsChannel* probe = Make();
  probe->AddEvent(Padded(0), true);  // "[" and the empty Metadata object come first
  // This size covers the opening bracket, the Metadata object and the first unpadded event. It
  // serves later as the expected size of a freshly opened array.
  const uint32_t opened = SenderOf(probe).GetBatchSize();
  probe->AddEvent(Padded(0), true);
  const uint32_t fixedText = SenderOf(probe).GetBatchSize() - opened - 1;  // less its ","
  constexpr uint32_t kClosingTotal = 58983;  // 90 % of 65536 with the tenth as a float, rounded up
  // One byte below the limit must leave the batch open, and the exact limit must close it.
  for (const uint32_t total : {kClosingTotal - 1, kClosingTotal}) {
    SCOPED_TRACE(total);
    ZMetricsChannel* channel = Make();
    ASSERT_EQ(channel->GetByteLimit(), ZMetricsChannel::kDefaultByteLimit);
    channel->AddEvent(Padded(0), true);
    while (SenderOf(channel).GetBatchSize() + fixedText + 2000 < total) channel->AddEvent(Padded(1000), true);
    // The loop above stops with at most 2000 bytes left for the last padding. A round adds little
    // more than 1000 bytes, so the unsigned subtraction below does not wrap.
    const uint32_t before = SenderOf(channel).GetBatchSize();
    const uint32_t events = SenderOf(channel).GetEventCount();
    // The padding makes the batch plus the event's own text equal total. The separating comma is
    // not part of that sum: with it the batch is total + 1 long, and the lower case still stays
    // open at 58983 bytes.
    ASSERT_TRUE(channel->AddEvent(Padded(total - before - fixedText), true));
    if (total < kClosingTotal) {
      EXPECT_EQ(SenderOf(channel).GetEventCount(), events + 1) << "still open";
      EXPECT_EQ(SenderOf(channel).GetInFlightCount(), 0);
    } else {
      EXPECT_EQ(SenderOf(channel).GetEventCount(), 0u) << "closed and sent";
      EXPECT_EQ(SenderOf(channel).GetByteCount(), total + 2) << "its \",\" and the closing \"]\"";
      EXPECT_EQ(SenderOf(channel).GetInFlightCount(), 1);
      channel->AddEvent(Padded(0), true);
      EXPECT_EQ(SenderOf(channel).GetBatchSize(), opened) << "the next event opens a new array, after every header field";
    }
  }
  // The probe and the other open batches have not been flushed, so the one batch to arrive is the
  // one that closed itself.
  ASSERT_TRUE(WaitForBatches(1));
  const std::string closed = fake_.MetricsBatches()[0];
  EXPECT_EQ(closed.size(), kClosingTotal + 2u);
  EXPECT_TRUE(Batch(closed).json.document.ok);
}

TEST_F(ZMetricsChannelTest, SequenceStartsAtZeroAndEachChannelRestartsTheClock) {
  // The sequence is shared by the channels, so it is reset here to be independent of events that
  // earlier tests created.
  Feldra::RestartMetricsSequence();
  ZMetricsChannel* channel = Make();
  fakeMilliseconds += 250;
  ZMetricEvent* first = channel->CreateEvent("A");
  ZMetricEvent* second = channel->CreateEvent("B");
  EXPECT_EQ(ValueText(first->Find("i32__SeqID")), "0");
  EXPECT_EQ(ValueText(second->Find("i32__SeqID")), "1");
  EXPECT_EQ(ValueText(first->Find("i32__STime")), "250");
  // The new channel is not used itself; making it is what sets the first channel's session time
  // back from 250 to 0.
  Make();
  ZMetricEvent* third = channel->CreateEvent("C");
  EXPECT_EQ(ValueText(third->Find("i32__STime")), "0") << "a channel made restarts the clock of every channel";
  EXPECT_EQ(ValueText(third->Find("i32__GameTime")), "0") << "no game interface";
  // These events were never added to a channel, so the test still owns them and has to delete
  // them.
  for (ZMetricEvent* event : {first, second, third}) Feldra::Delete(event);
}

TEST_F(ZMetricsChannelTest, DueChannelsFlushOnlyPastTheirIntervalAndEmptyOnesOnlyRestart) {
  ZMetricsChannel* channel = Make();
  ZMetricsChannel* idle = Make();
  channel->AddEvent(Padded(1), true);
  // This makes 300999 ms, which counts as 300 whole seconds. The single millisecond added later
  // gives 301 seconds, the first value above the interval.
  fakeMilliseconds += ZMetricsChannel::kFlushIntervalSeconds * 1000 + 999;
  Feldra::FlushDueMetricsChannels();
  EXPECT_EQ(SenderOf(channel).GetInFlightCount(), 0) << "300 whole seconds are not more than 300";
  fakeMilliseconds += 1;
  Feldra::FlushDueMetricsChannels();
  EXPECT_EQ(SenderOf(channel).GetInFlightCount(), 1);
  EXPECT_EQ(SenderOf(idle).GetStopwatch().Elapsed(Feldra::ZStopwatch::kMilliseconds), 0) << "restarted";
  EXPECT_EQ(SenderOf(idle).GetInFlightCount(), 0);
  ASSERT_TRUE(WaitForBatches(1));
  // The server having the body does not mean the answer was handled here, so the error is read
  // after the upload has left the in-flight count.
  RunUntil([&] { return SenderOf(channel).GetInFlightCount() == 0; });
  EXPECT_EQ(SenderOf(channel).GetLastError(), Feldra::kResultOk);
}

TEST_F(ZMetricsChannelTest, AFailedUploadIsKeptAsTheErrorAndNotRetried) {
  fake_.Script(feldra_test::LoopbackDataService::kMetricsPath, JsonAnswer(404, "{}"));
  ZMetricsChannel* channel = Make();
  channel->AddEvent(Padded(1), true);
  channel->Flush();
  // Both conditions are needed: the batch must have arrived and its 404 must have been processed
  // before the error is checked.
  ASSERT_TRUE(RunUntil([&] { return SenderOf(channel).GetInFlightCount() == 0 && !fake_.MetricsBatches().empty(); }));
  // Leaves time for a second upload to show up, since the batch count below must stay at one.
  RunBriefly();
  EXPECT_NE(SenderOf(channel).GetLastError(), Feldra::kResultOk);
  EXPECT_EQ(fake_.MetricsBatches().size(), 1u);
  channel->Flush();
  EXPECT_EQ(SenderOf(channel).GetInFlightCount(), 0) << "an empty channel sends nothing";
}

// The operation name is appended after a slash where one is missing, and a URL that already ends
// in it is left alone.
TEST_F(ZMetricsChannelTest, SenderUrlsNameTheOperationOnce) {
  const struct {
    std::string given;
    const char* printed;
  } cases[] = {
      {fake_.RootUrl(), "AddMetrics"},
      {fake_.RootUrl() + "sub", "sub/AddMetrics"},
      {fake_.RootUrl() + "AddMetrics", "AddMetrics"},
  };
  for (const auto& c : cases) {
    Feldra::ZHttpMetricsSender sender(c.given.c_str(), 0, *requests_);
    EXPECT_EQ(feldra_test::Text(sender.GetUrl().ToString(false)), fake_.RootUrl() + c.printed);
  }
}

TEST_F(ZMetricsChannelTest, DestroyingAChannelFlushesItAndCancelsItsUploads) {
  // Counts are compared with this starting value rather than with fixed numbers, so other living
  // channels do not matter.
  const uint32_t before = Feldra::CountMetricsChannels();
  // Created without Make, because the test destroys the channel itself and TearDown would
  // otherwise destroy it a second time.
  ZMetricsChannel* channel = Feldra::CreateMetricsChannel(fake_.RootUrl().c_str(), 0, {&*requests_, nullptr});
  EXPECT_EQ(Feldra::CountMetricsChannels(), before + 1);
  channel->AddEvent(Padded(1), true);
  Feldra::DestroyMetricsChannel(channel);
  EXPECT_EQ(Feldra::CountMetricsChannels(), before);
  RunBriefly();
  EXPECT_TRUE(fake_.MetricsBatches().empty()) << "the last batch was queued, then cancelled before it went";
  // Without a request manager the factory returns null instead of a channel.
  EXPECT_EQ(Feldra::CreateMetricsChannel(fake_.RootUrl().c_str(), 0, {nullptr, nullptr}), nullptr);
}

}  // namespace
