/*
 * Checks how the object cache of an opened data service downloads, decodes, shares and releases
 * objects by URL. A load registers a listener and starts a request; once the answer is processed
 * the listener hears a status, and the caller fetches the decoded object with the getter of its
 * kind. Loading a finished URL again puts it back into the unfinished state, so its getter returns
 * null until the next answer. The fixture opens a real service first, because the cache belongs to
 * that service and the decoders look up its metadata.
 */
#include "online/feldra/service/ZObjectCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/feldra/net/ZHttpRequestErrors.h"
#include "online/feldra/odata/ZEntity.h"
#include "online/feldra/odata/ZEntityFeed.h"
#include "online/feldra/odata/ZProperty.h"
#include "online/feldra/odata/ZServiceMetadata.h"
#include "online/feldra/odata/ZServiceOperationResult.h"
#include "tests/online/feldra/service/Recorders.h"
#include "tests/online/feldra/service/ServiceFixture.h"

namespace {

using feldra_test::JsonAnswer;
using Feldra::ZDataService;
using Feldra::ZRequestStatus;

constexpr const char* kJson = "application/json";
// A feed holds its entries under d.results, whereas the single entry below is the value of d
// itself.
const std::string kPlayers = R"json({"d":{"results":[{"__metadata":{"uri":"Players('a')"},"s_PlayerID":"a","i32_Level":3}]}})json";
const std::string kPlayer = R"json({"d":{"__metadata":{"uri":"Players('b')","etag":"W/\"7\""},"s_PlayerID":"b"}})json";

/// Records in one log which listener heard, in order.
struct OrderRecorder {
  void OnDone(const ZRequestStatus&) { log->push_back(id); }
  // The listener is bound to this recorder, so the recorder and its log must outlive the load.
  Feldra::ZCachedObjectListener Listener() { return Feldra::ZCachedObjectListener::Of<&OrderRecorder::OnDone>(this); }
  std::vector<int>* log;
  int id;
};

/// A cache beside an opened data service whose metadata the decoders find.
class ZObjectCacheTest : public feldra_test::ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    service_ = Feldra::New<ZDataService>(Root(), Environment());
    feldra_test::PathRecorder opener;
    service_->Open(opener.Listener());
    // Opening is asynchronous; the local recorder must stay alive until it was called, so the wait
    // belongs here.
    ASSERT_TRUE(RunUntil([&] { return !opener.heard.empty(); }));
    ASSERT_EQ(service_->GetState(), ZDataService::kReady);
    lookup_.service = service_;
  }
  void TearDown() override {
    // The service and its cache go while the fixture they were built on still exists.
    Feldra::Delete(service_);
    ServiceFixture::TearDown();
  }
  Feldra::ZObjectCache& Cache() { return service_->GetCache(); }
  /// Loads the URL as a feed and runs until the listener heard.
  feldra_test::Heard LoadFeed(const Feldra::ZUrl& url) {
    feldra_test::CacheRecorder heard;
    Cache().LoadFeed(url, heard.Listener(), kJson, "GET");
    EXPECT_TRUE(RunUntil([&] { return !heard.heard.empty(); }));
    // After a timeout a default record is returned, so the caller goes on with the failure noted
    // rather than reading an empty vector.
    return heard.heard.empty() ? feldra_test::Heard{} : heard.heard[0];
  }

  ZDataService* service_ = nullptr;
  feldra_test::ServiceLookup lookup_;
  // Declared after lookup_, which it refers to, so it is also destroyed before it.
  Feldra::ScopedMetadataLookup scopedLookup_{lookup_};
};

TEST_F(ZObjectCacheTest, TwoLoadsOfOneUrlSendOneRequestAndCallBothListenersInOrder) {
  fake_.Script("Players", JsonAnswer(200, kPlayers));
  std::vector<int> log;
  OrderRecorder first{&log, 1};
  OrderRecorder second{&log, 2};
  Cache().LoadFeed(UrlOf("Players"), first.Listener(), kJson, "GET");
  Cache().LoadFeed(UrlOf("Players"), second.Listener(), kJson, "GET");
  ASSERT_TRUE(RunUntil([&] { return log.size() == 2; }));
  // Extra running time lets a repeated callback or a second request show itself before the exact
  // counts are checked.
  RunBriefly();
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  EXPECT_EQ(fake_.RequestsTo("Players").size(), 1u);
  ZRequestStatus status;
  Feldra::ZEntityFeed* feed = Cache().GetFeed(UrlOf("Players"), &status);
  ASSERT_NE(feed, nullptr);
  EXPECT_EQ(status.httpStatus, 200);
  ASSERT_EQ(feed->GetEntries().Count(), 1u);
  EXPECT_EQ(Cache().GetEntry(UrlOf("Players"), nullptr), nullptr) << "a feed is no entry";
}

TEST_F(ZObjectCacheTest, ALoadAfterCompletionResetsTheStateAndAnEmptyAnswerKeepsThePreviousObject) {
  // The three answers serve the three loads in order: a feed, an empty body, and silence that
  // keeps the last load unfinished.
  fake_.Script("Players", {JsonAnswer(200, kPlayers), JsonAnswer(200, ""), feldra_test::LoopbackDataService::kStaySilentAnswer});
  ASSERT_EQ(LoadFeed(UrlOf("Players")).result, 0);
  Feldra::ZEntityFeed* first = Cache().GetFeed(UrlOf("Players"), nullptr);
  ASSERT_NE(first, nullptr);
  const feldra_test::Heard empty = LoadFeed(UrlOf("Players"));
  EXPECT_EQ(empty.result, 0) << "an empty body still calls the listeners";
  // The same pointer comes back, so the feed was kept and not decoded anew.
  EXPECT_EQ(Cache().GetFeed(UrlOf("Players"), nullptr), first);
  feldra_test::CacheRecorder third;
  Cache().LoadFeed(UrlOf("Players"), third.Listener(), kJson, "GET");
  EXPECT_EQ(Cache().GetFeed(UrlOf("Players"), nullptr), nullptr) << "not finished again until the answer";
  // The old feed's pointer still names the cache entry, although its getter returns null during
  // the new download.
  Cache().ReleaseObject(first);  // cancels the silent download
  EXPECT_EQ(Cache().Count(), 1u) << "only the metadata is left";
  RunBriefly();
  EXPECT_TRUE(third.heard.empty()) << "a released object's listeners are not called";
}

TEST_F(ZObjectCacheTest, EachKindDecodesItsObjectOrFailsWithResultThree) {
  fake_.Script("Players('b')", JsonAnswer(200, kPlayer));
  fake_.Script("Broken('b')", JsonAnswer(200, "{\"d\":"));
  fake_.Script("GetTopScores", JsonAnswer(200, R"({"d":[{"s_PlayerID":"a"}]})"));
  // One recorder serves the three loads, so the test waits for three calls and does not depend on
  // which answer comes first.
  feldra_test::CacheRecorder heard;
  Cache().LoadEntry(UrlOf("Players('b')"), heard.Listener(), kJson, "GET");
  Cache().LoadEntry(UrlOf("Broken('b')"), heard.Listener(), kJson, "GET");
  Cache().LoadServiceOperationResult(UrlOf("GetTopScores"), heard.Listener(), kJson, "GET");
  ASSERT_TRUE(RunUntil([&] { return heard.heard.size() == 3; }));
  Feldra::ZEntity* player = Cache().GetEntry(UrlOf("Players('b')"), nullptr);
  ASSERT_NE(player, nullptr);
  // The tag is compared after JSON decoding, where the escaped quotes have become plain ones.
  EXPECT_EQ(feldra_test::Text(player->GetEntityTag()), "W/\"7\"");
  ASSERT_NE(player->FindProperty("s_PlayerID"), nullptr);
  ZRequestStatus broken;
  EXPECT_EQ(Cache().GetEntry(UrlOf("Broken('b')"), &broken), nullptr);
  // The HTTP answer was a 200, so the failure comes from the truncated JSON and not from the
  // request.
  EXPECT_EQ(broken.result, 3) << "an answer that did not decode";
  EXPECT_NE(Cache().GetServiceOperationResult(UrlOf("GetTopScores"), nullptr), nullptr);
  EXPECT_NE(service_->GetMetadataAt("$fl_metadata"), nullptr);
}

TEST_F(ZObjectCacheTest, ANotFoundReachesTheListenersAsRefusedAndLeavesNoObject) {
  const feldra_test::Heard heard = LoadFeed(UrlOf("Nowhere"));  // the fake's 404 with an error document
  EXPECT_EQ(heard.httpStatus, 404);
  EXPECT_EQ(heard.result, Feldra::kRequestStatus);
  EXPECT_EQ(heard.state, ZRequestStatus::kRefused) << "only a finished download is decoded";
  EXPECT_EQ(Cache().GetFeed(UrlOf("Nowhere"), nullptr), nullptr);
}

TEST_F(ZObjectCacheTest, AUrlWithoutSchemeOrHostStartsNothingAndCallsNoListener) {
  feldra_test::CacheRecorder heard;
  // The count already includes the metadata loaded in SetUp, so the check is that it does not
  // change.
  const uint32_t before = Cache().Count();
  Cache().LoadFeed(Feldra::ZUrl("/kolv/Players"), heard.Listener(), kJson, "GET");
  // Nothing stands between the second and third slash, so this URL has a scheme but an empty host.
  Cache().LoadEntry(Feldra::ZUrl("https:///kolv/Players('a')"), heard.Listener(), kJson, "GET");
  // No callback is expected, so there is no event to wait for; the run just gives a wrong one time
  // to arrive.
  RunBriefly();
  EXPECT_TRUE(heard.heard.empty());
  EXPECT_EQ(Cache().Count(), before);
  EXPECT_EQ(Cache().GetFeed(Feldra::ZUrl("/kolv/Players"), nullptr), nullptr);
}

}  // namespace
