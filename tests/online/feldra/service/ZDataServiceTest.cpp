/*
 * Drives a data service against the loopback server through opening, status checks, path
 * listeners, url handling and metrics channels. Open sends a status check, a good answer leads to
 * the metadata download, and decoded metadata makes the service ready; a failed answer at either
 * step leaves it in kFailed. Results arrive as notices, so a test steps the fixture's loop before
 * it reads a recorder. The clock stands at 1000 until a test moves it, and that decides whether a
 * further check may go out. Recorders are declared before the service they listen to, so they
 * outlive it.
 */
#include "online/feldra/service/ZDataService.h"

#include <gtest/gtest.h>

#include <string>

#include "online/feldra/core/ZAuthTicket.h"
#include "online/feldra/core/ZGameInterface.h"
#include "online/feldra/metrics/IMetricsSender.h"
#include "online/feldra/metrics/MetricsChannels.h"
#include "online/feldra/metrics/ZMetricsChannel.h"
#include "online/feldra/net/ZHttpRequestErrors.h"
#include "online/feldra/odata/ZServiceMetadata.h"
#include "online/feldra/service/ActiveUser.h"
#include "tests/online/feldra/service/Recorders.h"
#include "tests/online/feldra/service/ServiceFixture.h"

namespace {

using feldra_test::JsonAnswer;
using feldra_test::LoopbackDataService;
using Feldra::ZDataService;
using Feldra::ZRequestStatus;

class ZDataServiceTest : public feldra_test::ServiceFixture {};

TEST_F(ZDataServiceTest, OpeningChecksTheStatusThenLoadsTheMetadataAndTellsTheOpenerOnce) {
  feldra_test::PathRecorder opener;
  {
    ZDataService service(Root(), Environment());
    EXPECT_FALSE(service.Open(opener.Listener()));
    EXPECT_EQ(service.GetState(), ZDataService::kOpening);
    ASSERT_TRUE(RunUntil([&] { return !opener.heard.empty(); }));
    // Extra passes after the first notice, so that a second one would show up in the count.
    RunBriefly();
    ASSERT_EQ(opener.heard.size(), 1u) << "the opener hears once";
    EXPECT_EQ(opener.heard[0].result, 0);
    EXPECT_EQ(opener.heard[0].state, ZRequestStatus::kDone);
    // Success is reported under the metadata path, the last step of opening; a failed status check
    // is reported under fl_GetStatus instead.
    EXPECT_EQ(opener.heard[0].url, fake_.RootUrl() + "$fl_metadata");
    EXPECT_EQ(opener.service, &service);
    EXPECT_EQ(service.GetState(), ZDataService::kReady);
    ASSERT_NE(service.GetMetadata(), nullptr);
    EXPECT_NE(service.GetMetadata()->FindEntitySet("Players"), nullptr);
    EXPECT_EQ(service.GetListenerCount(), 1u) << "the metadata's listener was used up; the status path's stays until replaced";
    EXPECT_TRUE(service.Open(opener.Listener())) << "a ready service answers at once";
  }
  // The second Open, on the ready service, sent nothing: the status check and the metadata
  // download are the two requests in all.
  const auto requests = fake_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "fl_GetStatus");
  EXPECT_NE(requests[0].head.find("Accept:application/json"), std::string::npos);
  EXPECT_EQ(requests[1].path, "$fl_metadata");
}

TEST_F(ZDataServiceTest, TheClientAddressOfTheStatusGoesToTheGameInterface) {
  Feldra::ZGameInterface game;
  Feldra::ZDataServiceEnvironment environment = Environment();
  // The fixture's environment has no game interface, so this test lends its own, declared ahead of
  // the service so that it outlives it.
  environment.gameInterface = &game;
  feldra_test::PathRecorder opener;
  ZDataService service(Root(), environment);
  service.Open(opener.Listener());
  ASSERT_TRUE(RunUntil([&] { return !opener.heard.empty(); }));
  EXPECT_EQ(feldra_test::Text(game.GetClientAddress()), LoopbackDataService::kClientAddress);
}

// Open registers a listener for the status path and one for the metadata path. The second Open
// takes over both paths, and its own check is refused because the clock still reads 1000. That
// refusal is a notice like any other, with no HTTP status since nothing was sent.
TEST_F(ZDataServiceTest, TwoOpensWithinFiveSecondsSendOneCheckAndTheSecondOpenerHearsTheRefusal) {
  feldra_test::PathRecorder first;
  feldra_test::PathRecorder second;
  ZDataService service(Root(), Environment());
  service.Open(first.Listener());
  service.Open(second.Listener());  // replaces the first opener's listeners
  ASSERT_TRUE(RunUntil([&] { return !second.heard.empty(); }));
  EXPECT_EQ(second.heard[0].result, ZDataService::kRefusedCheckResult);
  EXPECT_EQ(second.heard[0].state, ZRequestStatus::kCancelled);
  EXPECT_EQ(second.heard[0].httpStatus, 0);
  EXPECT_EQ(second.heard[0].url, fake_.RootUrl() + "fl_GetStatus");
  // The first opener's check is still under way and may lead on to the metadata. Waiting for that
  // request, ten seconds at most, gives a late notice the chance to spoil the counts below.
  RunUntil([&] { return fake_.RequestsTo("$fl_metadata").size() == 1; });
  RunBriefly();
  EXPECT_TRUE(first.heard.empty()) << "its listeners were replaced";
  EXPECT_EQ(second.heard.size(), 1u);
  EXPECT_EQ(fake_.RequestsTo("fl_GetStatus").size(), 1u);
}

// The first check goes out at 1000, so the next is allowed from 1005 on. Refused calls return
// false but still tell their listener, and they do not move the start of the spacing: the tries at
// 1004 and 999 leave 1005 valid.
TEST_F(ZDataServiceTest, StatusChecksAreSpacedByFiveSecondsOnTheClock) {
  feldra_test::StatusRecorder heard;
  ZDataService service(Root(), Environment());
  ASSERT_TRUE(service.CheckStatus(heard.Listener()));
  EXPECT_FALSE(service.CheckStatus(heard.Listener())) << "one on its way";
  ASSERT_TRUE(RunUntil([&] { return heard.heard.size() == 2; }));
  // The refusal comes first in the list although its call came second, as it needs no round trip
  // to the server. Its address is empty, unlike that of an answered check.
  EXPECT_EQ(heard.heard[0].result, ZDataService::kRefusedCheckResult) << "the refusal is queued at once";
  EXPECT_EQ(heard.heard[0].address, "");
  EXPECT_EQ(heard.heard[1].result, 0);
  EXPECT_EQ(heard.heard[1].address, LoopbackDataService::kClientAddress);
  feldra_test::FakeSeconds() = 1004;
  EXPECT_FALSE(service.CheckStatus(heard.Listener())) << "4 seconds after the last";
  feldra_test::FakeSeconds() = 999;
  EXPECT_FALSE(service.CheckStatus(heard.Listener())) << "a clock that went backwards is too soon";
  feldra_test::FakeSeconds() = 1005;
  EXPECT_TRUE(service.CheckStatus(heard.Listener()));
  EXPECT_FALSE(service.CheckStatus({})) << "an empty listener sends nothing";
  // Five notices: the answers to the checks at 1000 and 1005, and the refusals at 1000, 1004 and
  // 999. The call with the empty listener adds none.
  ASSERT_TRUE(RunUntil([&] { return heard.heard.size() == 5; }));
  EXPECT_EQ(fake_.RequestsTo("fl_GetStatus").size(), 2u);
}

TEST_F(ZDataServiceTest, StatusAnswersGiveTheirAddressServerErrorAndResult) {
  struct Case {
    const char* name;
    std::string answer;
    int32_t httpStatus;
    int32_t serverError;
    bool failed;
    const char* address;
  };
  const Case cases[] = {
      {"no ClientIP", JsonAnswer(200, R"({"d":{"fl_GetStatus":{}}})"), 200, 0, false, "0.0.0.0"},
      {"empty ClientIP", JsonAnswer(200, R"({"d":{"fl_GetStatus":{"ClientIP":""}}})"), 200, 0, false, "0.0.0.0"},
      {"ClientIP not a text", JsonAnswer(200, R"({"d":{"fl_GetStatus":{"ClientIP":{}}}})"), 200, 0, false, "0.0.0.0"},
      {"FL-Error on success", JsonAnswer(200, R"({"d":{}})", "FL-Error: 1\r\n"), 200, 1, false, "0.0.0.0"},
      {"403 with FL-Error 2", JsonAnswer(403, "{}", "FL-Error: 2\r\n"), 403, 2, true, "0.0.0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.Script("fl_GetStatus", c.answer);
    feldra_test::StatusRecorder heard;
    // A new service for each case, since the spacing is kept per service and the clock does not
    // move between the cases.
    ZDataService service(Root(), Environment());
    ASSERT_TRUE(service.CheckStatus(heard.Listener()));
    ASSERT_TRUE(RunUntil([&] { return !heard.heard.empty(); }));
    EXPECT_EQ(heard.heard[0].httpStatus, c.httpStatus);
    EXPECT_EQ(heard.heard[0].serverError, c.serverError);
    // The table tells only whether the check failed, so any nonzero result will do.
    EXPECT_EQ(heard.heard[0].result != 0, c.failed);
    EXPECT_EQ(heard.heard[0].state, c.failed ? ZRequestStatus::kFailed : ZRequestStatus::kDone);
    EXPECT_EQ(heard.heard[0].address, c.address);
  }
}

TEST_F(ZDataServiceTest, ARefusedTicketInTheStatusAnswerKeepsTheTicketButANewActiveUserDropsIt) {
  Feldra::ZAuthTicket* ticket = Feldra::ZAuthTicket::Get();
  ASSERT_NE(ticket, nullptr);
  // Puts a held ticket in place by hand, so that there is something to lose.
  ticket->OnTicket(Feldra::ZAuthTicket::kHeld, {"76561", "QUJD", 1, 3});
  fake_.Script("fl_GetStatus", JsonAnswer(403, "{}", "FL-Error: 2\r\n"));
  feldra_test::StatusRecorder heard;
  ZDataService service(Root(), Environment());
  ASSERT_TRUE(service.CheckStatus(heard.Listener()));
  ASSERT_TRUE(RunUntil([&] { return !heard.heard.empty(); }));
  EXPECT_EQ(heard.heard[0].serverError, 2);
  EXPECT_TRUE(ticket->IsHeld()) << "the status check does not reset the ticket";
  // Changing the active user is what drops the ticket; the server's refusal above left it held.
  EXPECT_TRUE(Feldra::SetActiveUser(2));
  EXPECT_FALSE(ticket->IsHeld());
  EXPECT_EQ(Feldra::GetActiveUser(), 2);
  // The active user is not a member of the fixture, so the test ends with none set.
  EXPECT_TRUE(Feldra::SetActiveUser(Feldra::kNoActiveUser));
  EXPECT_EQ(Feldra::GetActiveUser(), Feldra::kNoActiveUser);
}

// The HTTP status is 200, yet a body that does not parse counts as a failed check. Opening stops
// there: the opener hears it under the status path and the metadata is never asked for.
TEST_F(ZDataServiceTest, AStatusBodyThatIsNotJsonFailsWithResultThreeAndTheOpenFails) {
  fake_.Script("fl_GetStatus", JsonAnswer(200, "<html>maintenance</html>"));
  feldra_test::PathRecorder opener;
  ZDataService service(Root(), Environment());
  service.Open(opener.Listener());
  ASSERT_TRUE(RunUntil([&] { return !opener.heard.empty(); }));
  EXPECT_EQ(opener.heard[0].result, Feldra::kRequestLegacyStatus);
  EXPECT_EQ(opener.heard[0].url, fake_.RootUrl() + "fl_GetStatus");
  EXPECT_EQ(service.GetState(), ZDataService::kFailed);
  // After a successful open one listener remains. Here the status listener is used up by the
  // notice, and the metadata listener goes too, since that download will not come.
  EXPECT_EQ(service.GetListenerCount(), 0u) << "the metadata listener is dropped with the failure";
  EXPECT_EQ(service.GetMetadata(), nullptr);
  EXPECT_TRUE(fake_.RequestsTo("$fl_metadata").empty());
}

TEST_F(ZDataServiceTest, AFailedMetadataDownloadLeavesTheServiceFailed) {
  struct Case {
    const char* name;
    std::string answer;
    int32_t httpStatus;
    // Marks the one case whose result code is pinned. The other two are judged by the failed
    // state, the missing metadata and the HTTP status.
    bool undecoded;  // result 3: a body that did not decode
  };
  const Case cases[] = {
      {"404 error document", "", 404, false},  // the fake's own answer for an unknown path
      {"200 not JSON", JsonAnswer(200, "not json"), 200, true},
      {"200 empty", JsonAnswer(200, ""), 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty text in the table becomes an empty script, which leaves the 404 to the fake itself.
    // That differs from the last case, where JsonAnswer builds a whole 200 answer around an empty
    // body.
    fake_.Script("$fl_metadata", c.answer.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.answer});
    feldra_test::PathRecorder opener;
    ZDataService service(Root(), Environment());
    service.Open(opener.Listener());
    ASSERT_TRUE(RunUntil([&] { return !opener.heard.empty(); }));
    EXPECT_EQ(service.GetState(), ZDataService::kFailed);
    EXPECT_EQ(service.GetMetadata(), nullptr);
    // The same opener would also hear a failed status check, so the url shows that it was the
    // second step that failed.
    EXPECT_EQ(opener.heard[0].url, fake_.RootUrl() + "$fl_metadata");
    EXPECT_EQ(opener.heard[0].httpStatus, c.httpStatus);
    if (c.undecoded) {
      EXPECT_EQ(opener.heard[0].result, 3);
    }
    feldra_test::FakeSeconds() += ZDataService::kStatusCheckSpacingSeconds;
  }
}

TEST_F(ZDataServiceTest, PathListenersAreOneShotAndOnePerPath) {
  feldra_test::PathRecorder older;
  feldra_test::PathRecorder newer;
  ZDataService service(Root(), Environment());
  service.AddPathListener("Players('x')", older.Listener());
  service.AddPathListener("Players('x')", newer.Listener());
  service.AddPathListener("Profiles", {});
  // Two and not three: the second listener for the player's path replaced the first, while the
  // empty one for Profiles still takes a place.
  EXPECT_EQ(service.GetListenerCount(), 2u);
  // The status is made by hand, so no request is sent and the service only matches its url to a
  // path.
  ZRequestStatus status;
  status.url = UrlOf("Players('x')");
  service.NotifyPathListeners(status);
  // The first call has already used up the listener, so this one finds none, and newer hears a
  // single notice.
  service.NotifyPathListeners(status);
  status.url = UrlOf("Profiles");
  service.NotifyPathListeners(status);  // an empty listener is removed without a notice
  notices_.Deliver();
  EXPECT_TRUE(older.heard.empty());
  ASSERT_EQ(newer.heard.size(), 1u);
  EXPECT_EQ(newer.heard[0].url, fake_.RootUrl() + "Players('x')");
  EXPECT_EQ(service.GetListenerCount(), 0u);
}

TEST_F(ZDataServiceTest, PathsAreCutFromAndJoinedToThePrintedRoot) {
  ZDataService service(Root(), Environment());
  EXPECT_EQ(feldra_test::Text(service.RelativePath(UrlOf("Players('x')"))), "Players('x')");
  // A url outside the service's root has no relative path and gives an empty text.
  EXPECT_EQ(feldra_test::Text(service.RelativePath(Feldra::ZUrl("https://elsewhere.test/kolv/Players"))), "");
  Feldra::ZString relative("Players");
  EXPECT_EQ(feldra_test::Text(service.MakeServiceUrl(relative).ToString(false)), fake_.RootUrl() + "Players");
  EXPECT_EQ(feldra_test::Text(relative), "Players");
  Feldra::ZString absolute((fake_.RootUrl() + "Profiles").c_str());
  // MakeServiceUrl also rewrites its argument: the full address of Profiles goes in, the same
  // address comes back as the url, and the argument is left holding Profiles alone. A path that is
  // already relative stays as it was.
  EXPECT_EQ(feldra_test::Text(service.MakeServiceUrl(absolute).ToString(false)), fake_.RootUrl() + "Profiles");
  EXPECT_EQ(feldra_test::Text(absolute), "Profiles");
  EXPECT_EQ(service.GetMetadataAt("$fl_metadata"), nullptr) << "nothing downloaded yet";
}

TEST_F(ZDataServiceTest, DestroyingTheServiceCancelsItsStatusCheckWithoutANotice) {
  // The fake takes the request but does not answer, which keeps the check open until the service
  // is destroyed.
  fake_.Script("fl_GetStatus", LoopbackDataService::kStaySilentAnswer);
  feldra_test::StatusRecorder heard;
  {
    ZDataService service(Root(), Environment());
    ASSERT_TRUE(service.CheckStatus(heard.Listener()));
    // Waits for the request to reach the server, so that the destructor meets a check that is
    // really on its way.
    ASSERT_TRUE(RunUntil([&] { return !fake_.RequestsTo("fl_GetStatus").empty(); }));
  }
  RunBriefly();
  EXPECT_TRUE(heard.heard.empty());
}

// The byte limit of the metrics channel comes from the downloaded metadata, so the test serves a
// copy with 4096 in place of 65536 and looks for that number. The usage channel is not affected
// and keeps its default limit.
TEST_F(ZDataServiceTest, AReadyServiceStartsItsChannelsWithTheClientConfiguration) {
  std::string metadata = feldra_test::ServiceMetadataText();
  const std::string threshold = "\"MetricsThreshold\": 65536";
  // The replacement below needs a position that was found; std::string::replace throws when given
  // npos.
  ASSERT_NE(metadata.find(threshold), std::string::npos);
  fake_.Script("$fl_metadata", JsonAnswer(200, metadata.replace(metadata.find(threshold), threshold.size(),
                                                                "\"MetricsThreshold\": 4096")));
  // The count covers channels beyond this service, so the test compares with the number before it
  // instead of with fixed values.
  const uint32_t before = Feldra::CountMetricsChannels();
  {
    feldra_test::PathRecorder opener;
    ZDataService service(Root(), Environment());
    service.Open(opener.Listener());
    // The channels depend on the configuration in the metadata, so there are none while the
    // service is opening.
    EXPECT_EQ(service.GetMetricsChannel(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return !opener.heard.empty(); }));
    ASSERT_NE(service.GetMetricsChannel(), nullptr);
    ASSERT_NE(service.GetUsageChannel(), nullptr);
    EXPECT_EQ(Feldra::CountMetricsChannels(), before + 2);
    EXPECT_EQ(service.GetMetricsChannel()->GetByteLimit(), 4096u);
    EXPECT_TRUE(service.GetMetricsChannel()->GetSender().GetTrackUsage());
    EXPECT_EQ(service.GetUsageChannel()->GetByteLimit(), Feldra::ZMetricsChannel::kDefaultByteLimit);
    EXPECT_FALSE(service.GetUsageChannel()->GetSender().GetTrackUsage()) << "usage records do not count themselves";
    EXPECT_EQ(feldra_test::Text(service.GetUsageChannel()->GetDestinationTable()), ZDataService::kUsageDestinationTable);
  }
  EXPECT_EQ(Feldra::CountMetricsChannels(), before) << "the service's channels go with it";
}

}  // namespace
