/*
 * Checks how a query object becomes a request of the data service and where its result ends up. A
 * query names an entity set or a function import; the service looks that name up in its metadata,
 * builds the path with options or parameters, and loads it through its object cache. The listener
 * receives a status only, so the tests take the decoded object from the cache under the same URL.
 * A query the metadata cannot answer reports its failure inside the ExecuteQuery call and sends
 * nothing. Query tests therefore need an opened service, except those about missing metadata,
 * which have their own fixture.
 */
#include "online/feldra/service/ZQuery.h"

#include <gtest/gtest.h>

#include <string>

#include "online/feldra/core/EResult.h"
#include "online/feldra/odata/ZEntity.h"
#include "online/feldra/odata/ZEntityFeed.h"
#include "online/feldra/odata/ZFilter.h"
#include "online/feldra/odata/ZServiceMetadata.h"
#include "online/feldra/odata/ZServiceOperationResult.h"
#include "tests/online/feldra/service/Recorders.h"
#include "tests/online/feldra/service/ServiceFixture.h"

namespace {

using feldra_test::JsonAnswer;
using Feldra::ZDataService;
using Feldra::ZQuery;
using Feldra::ZRequestStatus;

const std::string kQueriedPlayers = R"json({"d":{"results":[{"__metadata":{"uri":"Players('a')"},"s_PlayerID":"a"}]}})json";
const std::string kProfile = R"json({"d":{"__metadata":{"uri":"Profiles('a')"},"s_PlayerID":"a","i32_Version":2}})json";

ZQuery::TextMap Parameters(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  ZQuery::TextMap map(16);
  // A name that occurs twice keeps its last value, as Set replaces.
  for (const auto& [name, value] : pairs) map.Set(name, value);
  return map;
}

ZQuery EntitySetQuery(const char* name) {
  ZQuery query;
  query.SetEntitySet(name);
  return query;
}

ZQuery CallQuery(const char* name, const ZQuery::TextMap& parameters) {
  ZQuery query;
  // The parameters are given as plain text; quoting and escaping happen when the service builds
  // the path.
  query.SetFunctionImport(name, parameters);
  return query;
}

/// The failure a query that cannot be made reports, at once.
void ExpectNotFound(const feldra_test::PathRecorder& heard, ZDataService* service) {
  // The assertion leaves only this helper, not the calling test, and it protects the index 0 used
  // below.
  ASSERT_EQ(heard.heard.size(), 1u) << "heard at once, on the calling thread";
  EXPECT_EQ(heard.heard[0].httpStatus, 404);
  EXPECT_EQ(heard.heard[0].serverError, 0);
  EXPECT_EQ(heard.heard[0].result, Feldra::kResultOpenFailed);
  // The state is still pending because no request was ever started; the 404 is made up locally and
  // the URL stays empty for the same reason.
  EXPECT_EQ(heard.heard[0].state, ZRequestStatus::kPending);
  EXPECT_EQ(heard.heard[0].url, "");
  EXPECT_EQ(heard.service, service);
}

TEST(ZQueryModelTest, KindsNamesFiltersAndParametersAreKeptAsGiven) {
  feldra_test::CountingAllocator allocator;
  ZQuery query;
  // A default string stands for null here, and the kind stays kNone. The same holds for the filter
  // further down, where null does not clear the earlier text.
  query.SetEntitySet(Feldra::ZString());
  EXPECT_EQ(query.GetKind(), ZQuery::kNone) << "a null name changes nothing";
  query.SetEntitySet("Players");
  EXPECT_EQ(query.GetKind(), ZQuery::kEntitySet);
  // The doubled quote is how a quote is written inside a filter literal. Setting the text escapes
  // its spaces as %20 but does not touch the quotes.
  query.SetFilter("s_Name eq 'o''k'");
  query.SetFilter(Feldra::ZString());
  ASSERT_NE(query.GetOptions().Find(ZQuery::kFilterOption), nullptr);
  EXPECT_EQ(feldra_test::Text(*query.GetOptions().Find(ZQuery::kFilterOption)), "s_Name%20eq%20'o''k'")
      << "escaped for the URL, its quotes kept; a null filter kept the earlier";
  Feldra::ZFilterExpression filter;
  filter.AddInt("i32_Level", Feldra::kFilterGt, 3);
  // A filter built from an expression goes into the same option as one given as text, so it
  // replaces that text and the option count stays at one.
  query.SetFilter(filter);
  EXPECT_EQ(feldra_test::Text(*query.GetOptions().Find(ZQuery::kFilterOption)), "i32_Level%20gt%203") << "replaced";
  EXPECT_EQ(query.GetOptions().Count(), 1u);

  query.SetFunctionImport("KVR_SetValue", Parameters({{"s_Key", "a"}}));
  query.SetFunctionImport("KVR_SetValue", Parameters({{"s_Key", "b"}, {"s_Value", "c"}}));
  EXPECT_EQ(query.GetKind(), ZQuery::kFunctionImport);
  EXPECT_EQ(feldra_test::Text(query.GetName()), "KVR_SetValue");
  EXPECT_EQ(query.GetParameters().Count(), 2u);
  EXPECT_EQ(feldra_test::Text(*query.GetParameters().Find("s_Key")), "b") << "a name given again takes the new value";
}

/// Queries of an opened data service over the fake service.
class ZQueryTest : public feldra_test::ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    service_ = Feldra::New<ZDataService>(Root(), Environment());
    lookup_.service = service_;
    feldra_test::PathRecorder opener;
    service_->Open(opener.Listener());
    ASSERT_TRUE(RunUntil([&] { return !opener.heard.empty(); }));
    ASSERT_EQ(service_->GetState(), ZDataService::kReady);
  }
  void TearDown() override {
    Feldra::Delete(service_);
    ServiceFixture::TearDown();
  }
  /// Runs the query and waits for its listener; the recorder holds what it heard.
  bool Execute(const ZQuery& query, feldra_test::PathRecorder& heard) {
    // A failing query calls the listener before this returns, a started one later. Waiting on the
    // recorder covers both, and the return value tells them apart.
    const bool started = service_->ExecuteQuery(query, heard.Listener());
    EXPECT_TRUE(RunUntil([&] { return !heard.heard.empty(); }));
    return started;
  }
  std::string OnlyRequestPath() {
    const auto requests = fake_.Requests();
    // Opening the service sends two requests, the status check and the metadata, so a single query
    // is the third, at index 2. For another number the text names the count, which makes a failed
    // comparison explain itself.
    return requests.size() == 3 ? requests[2].method + " " + requests[2].path : "<" + std::to_string(requests.size()) + " requests>";
  }

  ZDataService* service_ = nullptr;
  feldra_test::ServiceLookup lookup_;
  // Initialised from lookup_ and therefore declared after it; it ends before the lookup it refers
  // to.
  Feldra::ScopedMetadataLookup scopedLookup_{lookup_};
};

TEST_F(ZQueryTest, AnEntitySetQueryLoadsTheFeedOfItsPathWithItsFilterAndQuotesKept) {
  // The script is keyed by the path exactly as it is sent, query included, so a difference in
  // escaping would miss this answer.
  fake_.Script("Players?$filter=s_Name%20eq%20'x'", JsonAnswer(200, kQueriedPlayers));
  ZQuery query = EntitySetQuery("Players");
  Feldra::ZFilterExpression filter;
  filter.AddText("s_Name", Feldra::kFilterEq, "x");
  query.SetFilter(filter);
  feldra_test::PathRecorder heard;
  EXPECT_TRUE(Execute(query, heard));
  EXPECT_EQ(OnlyRequestPath(), "GET Players?$filter=s_Name%20eq%20'x'");
  ASSERT_EQ(heard.heard.size(), 1u);
  EXPECT_EQ(heard.heard[0].result, 0);
  EXPECT_EQ(heard.heard[0].state, ZRequestStatus::kDone);
  EXPECT_EQ(heard.service, service_);
  // The cache finds objects by URL, so the filter has to be part of it; the bare set name would be
  // a different object.
  Feldra::ZEntityFeed* feed = service_->GetCache().GetFeed(UrlOf("Players?$filter=s_Name%20eq%20'x'"), nullptr);
  ASSERT_NE(feed, nullptr) << "the caller takes the feed from the cache under the same URL";
  EXPECT_EQ(feed->GetEntries().Count(), 1u);
  EXPECT_EQ(service_->GetListenerCount(), 1u) << "the query's listener was used up";
}

TEST_F(ZQueryTest, EveryOptionReachesTheQueryOfThePath) {
  ZQuery query = EntitySetQuery("Players");
  // The options are set with $top first on purpose, as the printed URL is expected to put $skip
  // before it.
  query.GetOptions().Set("$top", "2");
  query.GetOptions().Set("$skip", "4");
  feldra_test::PathRecorder heard;
  EXPECT_TRUE(Execute(query, heard));
  EXPECT_EQ(OnlyRequestPath(), "GET Players?$skip=4&$top=2") << "the URL prints its query sorted by name";
  EXPECT_EQ(heard.heard[0].httpStatus, 404) << "nothing scripted: the service's own answer reaches the caller";
}

TEST_F(ZQueryTest, QueriesTheMetadataCannotAnswerFailAtOnceAndSendNothing) {
  // Each query fails for a reason of its own: an unknown set, an unknown import, a first parameter
  // the import does not declare, and a query that was never given a kind.
  const struct {
    const char* name;
    ZQuery query;
  } cases[] = {
      {"no such entity set", EntitySetQuery("Monsters")},
      {"no such function import", CallQuery("GetMonsters", Parameters({}))},
      {"first parameter not the import's", CallQuery("GetTopScores", Parameters({{"limit", "5"}}))},
      {"no kind", ZQuery()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    feldra_test::PathRecorder heard;
    EXPECT_FALSE(service_->ExecuteQuery(c.query, heard.Listener()));
    ExpectNotFound(heard, service_);
  }
  // The failures were already heard, so this run is there to catch a request that might still go
  // out.
  RunBriefly();
  EXPECT_EQ(fake_.Requests().size(), 2u) << "only the status check and the metadata went out";
}

TEST_F(ZQueryTest, FunctionImportsLoadTheKindTheirReturnTypeGivesWithTheirMethod) {
  // The number 5 goes into the path without quotes, while the text parameters of the next imports
  // are enclosed in them.
  fake_.Script("GetTopScores?count=5", JsonAnswer(200, kQueriedPlayers));
  // The value it's is sent as 'it%27%27s': its quote is doubled to it''s and both are escaped,
  // while the enclosing quotes stay plain. In a filter option, by contrast, inner quotes are not
  // escaped.
  fake_.Script("GetPlayerProfileFrom?s_PlayerID='it%27%27s'", JsonAnswer(200, kProfile));
  fake_.Script("GetOptionsSet?s_Set='hard'", JsonAnswer(200, R"({"d":{"GetOptionsSet":{"b_Subtitles":true}}})"));
  fake_.Script("GetTodaysInfocast", JsonAnswer(200, R"json({"d":{"__metadata":{"uri":"Infocasts(1)"},"i32_ID":1}})json"));
  // Each query has its own recorder because the four run at the same time and may finish in any
  // order.
  feldra_test::PathRecorder feed, entry, complex, bare;
  EXPECT_TRUE(service_->ExecuteQuery(CallQuery("GetTopScores", Parameters({{"count", "5"}})), feed.Listener()));
  EXPECT_TRUE(service_->ExecuteQuery(CallQuery("GetPlayerProfileFrom", Parameters({{"s_PlayerID", "it's"}})), entry.Listener()));
  EXPECT_TRUE(service_->ExecuteQuery(CallQuery("GetOptionsSet", Parameters({{"s_Set", "hard"}})), complex.Listener()));
  EXPECT_TRUE(service_->ExecuteQuery(CallQuery("GetTodaysInfocast", Parameters({})), bare.Listener()));
  ASSERT_TRUE(RunUntil([&] { return !feed.heard.empty() && !entry.heard.empty() && !complex.heard.empty() && !bare.heard.empty(); }));
  // The status does not say which kind was decoded, so the kind is proved by the getter that
  // returns an object.
  Feldra::ZObjectCache& cache = service_->GetCache();
  EXPECT_NE(cache.GetFeed(UrlOf("GetTopScores?count=5"), nullptr), nullptr) << "a collection of entities";
  EXPECT_NE(cache.GetEntry(UrlOf("GetPlayerProfileFrom?s_PlayerID='it%27%27s'"), nullptr), nullptr)
      << "one entity; the parameter's quote doubled and escaped";
  EXPECT_NE(cache.GetServiceOperationResult(UrlOf("GetOptionsSet?s_Set='hard'"), nullptr), nullptr)
      << "a return type that names no entity type is a service result";
  EXPECT_NE(cache.GetEntry(UrlOf("GetTodaysInfocast"), nullptr), nullptr) << "no parameters: the bare name";
  for (const auto& request : fake_.Requests()) {
    // These two belong to opening the service in SetUp and say nothing about the imports.
    if (request.path == "fl_GetStatus" || request.path == "$fl_metadata") continue;
    EXPECT_EQ(request.method, "GET") << request.path;
  }
}

TEST_F(ZQueryTest, ALaterParameterTheImportLacksIsLeftOutAndTheMethodIsTheImports) {
  // The call's arguments follow the parameters' map order: pick an unknown name that comes
  // after the import's own parameter, so only the first one decides.
  std::string extra;
  for (const char* candidate : {"a_Extra", "b_Extra", "c_Extra", "d_Extra", "e_Extra", "f_Extra"}) {
    // The probe is filled in the same order as the map of the real call, so that both are walked
    // in the same order.
    const ZQuery::TextMap probe = Parameters({{"s_Key", "k"}, {candidate, "x"}});
    std::string first;
    probe.ForEach([&](const Feldra::ZString& name, const Feldra::ZString&) {
      // ForEach goes on through the whole map, so the check for an empty text keeps the first name
      // and ignores the later one.
      if (first.empty()) first = feldra_test::Text(name);
    });
    if (first == "s_Key") {
      extra = candidate;
      break;
    }
  }
  // If the map put each candidate before s_Key, the unknown name would decide and the query would
  // fail, so the test stops here.
  ASSERT_FALSE(extra.empty());
  fake_.Script("KVR_SetValue?s_Key='k'", JsonAnswer(200, R"({"d":{"KVR_SetValue":1}})"));
  feldra_test::PathRecorder heard;
  EXPECT_TRUE(Execute(CallQuery("KVR_SetValue", Parameters({{"s_Key", "k"}, {extra.c_str(), "x"}})), heard));
  // The query never states a method, so POST must have come from the import's metadata. The extra
  // parameter is absent from the path.
  EXPECT_EQ(OnlyRequestPath(), "POST KVR_SetValue?s_Key='k'");
  EXPECT_EQ(heard.heard[0].result, 0);
  EXPECT_NE(service_->GetCache().GetServiceOperationResult(UrlOf("KVR_SetValue?s_Key='k'"), nullptr), nullptr);
}

TEST_F(ZQueryTest, TwoQueriesOfOnePathSendOneRequestAndOnlyTheSecondCallerHears) {
  fake_.Script("Players", JsonAnswer(200, kQueriedPlayers));
  feldra_test::PathRecorder first, second;
  EXPECT_TRUE(service_->ExecuteQuery(EntitySetQuery("Players"), first.Listener()));
  // The second call is made before the loop runs, so the first download is still open. It joins
  // that download, but takes over the listener kept for the path.
  EXPECT_TRUE(service_->ExecuteQuery(EntitySetQuery("Players"), second.Listener()));
  ASSERT_TRUE(RunUntil([&] { return !second.heard.empty(); }));
  // The first listener must stay silent, which can only be seen by running on after the second one
  // was called.
  RunBriefly();
  EXPECT_TRUE(first.heard.empty()) << "the path's listener was replaced";
  EXPECT_EQ(second.heard.size(), 1u);
  EXPECT_EQ(OnlyRequestPath(), "GET Players") << "the bare name, once";
}

TEST_F(ZQueryTest, LoadsTakeRootedAndRelativePathsAlike) {
  fake_.Script("Players('a')", JsonAnswer(200, R"json({"d":{"__metadata":{"uri":"Players('a')"},"s_PlayerID":"a"}})json"));
  feldra_test::PathRecorder heard;
  // The full URL starts with the service root, and the object is found below under the URL built
  // from the relative path, so both lead to one cache entry.
  EXPECT_TRUE(service_->LoadEntryAt((fake_.RootUrl() + "Players('a')").c_str(), heard.Listener(), "GET"));
  ASSERT_TRUE(RunUntil([&] { return !heard.heard.empty(); }));
  EXPECT_EQ(heard.heard[0].url, fake_.RootUrl() + "Players('a')");
  EXPECT_NE(service_->GetCache().GetEntry(UrlOf("Players('a')"), nullptr), nullptr);
}

// A fixture of its own, because the SetUp of ZQueryTest requires the service to become ready,
// which cannot happen here.
class ZQueryWithoutMetadataTest : public feldra_test::ServiceFixture {};

TEST_F(ZQueryWithoutMetadataTest, AServiceWithoutItsMetadataFailsEveryQueryAtOnce) {
  // Scripted before the service is opened, since the metadata request goes out during Open.
  fake_.Script("$fl_metadata", JsonAnswer(404, R"({"error":{"code":"","message":{"value":"gone"}}})"));
  ZDataService service(Root(), Environment());
  feldra_test::PathRecorder before;
  // The loop has not run yet, so the failure checked next must have been reported from within the
  // call.
  EXPECT_FALSE(service.ExecuteQuery(EntitySetQuery("Players"), before.Listener())) << "not opened yet";
  ExpectNotFound(before, &service);
  feldra_test::PathRecorder opener;
  service.Open(opener.Listener());
  ASSERT_TRUE(RunUntil([&] { return !opener.heard.empty(); }));
  // The state is final for the query that follows: without metadata it fails in the same way as
  // before opening.
  EXPECT_EQ(service.GetState(), ZDataService::kFailed);
  feldra_test::PathRecorder after;
  EXPECT_FALSE(service.ExecuteQuery(CallQuery("GetTodaysInfocast", Parameters({})), after.Listener()));
  ExpectNotFound(after, &service);
  RunBriefly();
  // Both requests come from opening, the status check and the refused metadata; neither query
  // added one.
  EXPECT_EQ(fake_.Requests().size(), 2u);
}

}  // namespace
