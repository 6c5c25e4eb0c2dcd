#include "online/GameOptions.h"

#include <gtest/gtest.h>

#include "online/BalancingTool.h"
#include "online/GameOptionsRequest.h"
#include "tests/online/OnlineFixture.h"

namespace online_test {
namespace {

using feldra_test::JsonAnswer;
using zyn::BalancingTool;
using zyn::GameOptions;
namespace zynOL = zyn::zynOL;

constexpr const char* kDefaultSetPath = "GetOptionsSet?version=-1";
constexpr const char* kSetSevenPath = "GetOptionsSet?version=7";

std::string OptionsAnswer(int id, const std::string& members) {
  const std::string number = std::to_string(id);
  return JsonAnswer(200, "{\"d\":{\"__metadata\":{\"uri\":\"OptionsSets(" + number + ")\"},\"_id\":" + number + members + "}}");
}

struct CountingListener final : zyn::BalancingListener {
  void OnOptionsArrived() override { ++heard; }
  int heard = 0;
};

class GameOptionsTest : public OnlineFixture {
 protected:
  void SetUp() override {
    OnlineFixture::SetUp();
    zyn::InitGameOptionDefaults();
  }
  /// Fetches the default set with the answer and waits for the listener.
  void FetchDefault(BalancingTool& tool, const std::string& answer) {
    fake_.Script(kDefaultSetPath, answer);
    CountingListener listener;
    ASSERT_TRUE(tool.RefreshDefault(&listener));
    ASSERT_TRUE(RunUntil([&] { return listener.heard == 1; }));
  }
};

TEST_F(GameOptionsTest, DefaultsStandUntilASetArrivesAndListsAnswerTheFallbackUntilThen) {
  const GameOptions defaults;
  EXPECT_EQ(defaults.GetSetId(), -1);
  EXPECT_EQ(defaults.GetInt(GameOptions::kDelayBetweenSearches), 7);
  EXPECT_EQ(defaults.GetInt(GameOptions::kSearchesBeforeCreating), 2);
  EXPECT_EQ(defaults.GetInt(GameOptions::kRefreshTimeInMinutes), 60);
  EXPECT_EQ(defaults.GetBool(GameOptions::kFilterByNat), false);
  EXPECT_EQ(defaults.GetBool(GameOptions::kMigrateAtStartup), true);
  EXPECT_EQ(defaults.GetList(GameOptions::kGameModeWeights).size(), 14u);
  EXPECT_EQ(defaults.GetListValue(GameOptions::kGameModeWeights, 2, -1), -1) << "never received";

  ASSERT_TRUE(StartAndOpen());
  BalancingTool tool;
  FetchDefault(tool, OptionsAnswer(3, R"(,"i32_delayBetweenSearches":9)"));
  const GameOptions& options = tool.GetOptions();
  EXPECT_EQ(options.GetSetId(), 3);
  EXPECT_EQ(options.GetInt(GameOptions::kDelayBetweenSearches), 9);
  EXPECT_EQ(options.GetListValue(GameOptions::kGameModeWeights, 2, -1), 30) << "the default list, now received";
  EXPECT_EQ(options.GetListValue(GameOptions::kGameModeWeights, 14, -1), -1) << "past the list's end";
}

TEST_F(GameOptionsTest, AListIsReplacedOnlyByAsManyItemsAsItsDefaultHasAndMistypedValuesKeepTheirs) {
  struct Case {
    const char* weights = "";
    int32_t expectedThird = 0;
    const char* why = "";
  };
  const Case cases[] = {
      {"1;2;3", 30, "three items for fourteen weights: ignored"},
      {"1;2;3;4;5;6;7;8;9;10;11;12;13;14", 3, "fourteen items replace them"},
      {";;1;;2;3x;4;5;6;7;8;9;10;11;12;13;abc", 3, "empty items skipped; 3x reads 3, abc 0"},
  };
  ASSERT_TRUE(StartAndOpen());
  for (const Case& c : cases) {
    BalancingTool tool;
    FetchDefault(tool, OptionsAnswer(5, std::string(R"(,"s_gameModeWeights":")") + c.weights +
                                            R"(","b_filterByNat":true,"b_sortMatches":false,"b_matchOptions":"true")"));
    const GameOptions& options = tool.GetOptions();
    EXPECT_EQ(options.GetListValue(GameOptions::kGameModeWeights, 2, -1), c.expectedThird) << c.why;
    EXPECT_TRUE(options.GetBool(GameOptions::kFilterByNat));
    EXPECT_FALSE(options.GetBool(GameOptions::kSortMatches));
    EXPECT_FALSE(options.GetBool(GameOptions::kMatchOptions)) << "a text is not a boolean: the default stays";
  }
}

TEST_F(GameOptionsTest, TwoDefaultRequestsInFlightSendOneAndTheSecondListenerIsTold) {
  ASSERT_TRUE(StartAndOpen());
  fake_.Script(kDefaultSetPath, OptionsAnswer(1, ""));
  BalancingTool tool;
  CountingListener first, second;
  ASSERT_TRUE(tool.RefreshDefault(&first));
  ASSERT_TRUE(tool.RefreshDefault(&second));
  ASSERT_TRUE(RunUntil([&] { return second.heard == 1; }));
  RunBriefly(10);
  EXPECT_EQ(first.heard, 0) << "replaced as the waiting listener";
  EXPECT_EQ(fake_.RequestsTo(kDefaultSetPath).size(), 1u);
  EXPECT_EQ(tool.GetPendingRequest(), nullptr);
}

TEST_F(GameOptionsTest, TheDefaultSetIsNotFetchedAgainBeforeItsRefreshTime) {
  ASSERT_TRUE(StartAndOpen());
  BalancingTool tool;
  FetchDefault(tool, OptionsAnswer(2, R"(,"i32_refreshTimeInMin":10)"));
  CountingListener listener;
  clock_.Advance(599.0);
  EXPECT_FALSE(tool.RefreshDefault(&listener)) << "ten minutes have not passed";
  clock_.Advance(1.0);
  EXPECT_TRUE(tool.RefreshDefault(&listener));
  ASSERT_TRUE(RunUntil([&] { return listener.heard == 1; }));
  EXPECT_EQ(fake_.RequestsTo(kDefaultSetPath).size(), 2u);
}

TEST_F(GameOptionsTest, ASpecificSetHoldsUntilAnotherIsAskedForAndTheDefaultIsNotDueAfterIt) {
  ASSERT_TRUE(StartAndOpen());
  fake_.Script(kSetSevenPath, OptionsAnswer(7, ""));
  BalancingTool tool;
  CountingListener listener;
  ASSERT_TRUE(tool.Request(7, &listener));
  ASSERT_TRUE(RunUntil([&] { return listener.heard == 1; }));
  EXPECT_EQ(tool.GetOptions().GetSetId(), 7);
  EXPECT_FALSE(tool.Request(7, &listener)) << "the set is held";
  clock_.Advance(24 * 3600.0);
  EXPECT_FALSE(tool.RefreshDefault(&listener)) << "the refresh stopwatch was stopped at zero";
  EXPECT_TRUE(tool.NeedsRefresh(8));
}

TEST_F(GameOptionsTest, NoContentEndsWithNotFoundAndAFailedFetchStillTellsTheListener) {
  ASSERT_TRUE(StartAndOpen());
  fake_.Script(kDefaultSetPath, "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n");
  CompletionLog log;
  zyn::RCObjectRef<zyn::GameOptionsRequest> request = zyn::RequestGameOptions(-1, &log);
  ASSERT_TRUE(RunUntil([&] { return log.results.size() == 1; }));
  EXPECT_EQ(log.results[0], zynOL::kResultNotFound);
  EXPECT_EQ(request->GetOptions().GetSetId(), -1);

  fake_.Script(kDefaultSetPath, JsonAnswer(500, R"({"error":{"code":"","message":{"value":"x"}}})"));
  BalancingTool tool;
  CountingListener listener;
  ASSERT_TRUE(tool.RefreshDefault(&listener));
  ASSERT_TRUE(RunUntil([&] { return listener.heard == 1; }));
  EXPECT_EQ(tool.GetOptions().GetSetId(), -1) << "the options in force are unchanged";
  tool.CancelListener(&listener);
}

TEST_F(GameOptionsTest, ACancelledListenerIsNotTold) {
  ASSERT_TRUE(StartAndOpen());
  fake_.Script(kDefaultSetPath, OptionsAnswer(1, ""));
  BalancingTool tool;
  CountingListener listener, other;
  ASSERT_TRUE(tool.RefreshDefault(&listener));
  tool.CancelListener(&other);
  tool.CancelListener(&listener);
  ASSERT_TRUE(RunUntil([&] { return tool.GetPendingRequest() == nullptr; }));
  EXPECT_EQ(listener.heard, 0);
  EXPECT_EQ(tool.GetOptions().GetSetId(), 1);
}

}  // namespace
}  // namespace online_test
