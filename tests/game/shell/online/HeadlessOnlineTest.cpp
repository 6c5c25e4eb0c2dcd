// The game's online layer in the whole game: started headless on the packed sample data as
// the main job runs, with the services' domain mapped to the fake data service on the
// loopback, it signs the player in, opens the service and sends the metrics self-test.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/script/natives/online/OnlineLayer.h"
#include "game/shell/loop/GameOnline.h"
#include "game/shell/loop/GameStart.h"
#include "online/OLAPI.h"
#include "online/feldra/core/Runtime.h"
#include "online/feldra/net/TlsRoots.h"
#include "online/feldra/net/ZHttpConnectionManager.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/LoopbackDataService.h"

namespace headless_online_test {
namespace {

constexpr const char* kServiceHost = "kolv.services.test";
const bool kEndsLikeTheGame = ::test::EndTestProgramLikeTheGame();

std::string MetadataText() {
  std::ifstream file(VALLORN_ODATA_METADATA_FIXTURE);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

template <typename Done>
bool PlayUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    zyn::RunMainLoopFrame();
  }
  return true;
}

TEST(HeadlessOnline, TheGameSignsInOpensTheServiceAndSendsTheMetricsSelfTest) {
  feldra_test::LoopbackDataService fake(MetadataText(), 60, kServiceHost);
  const std::string port = std::to_string(fake.Port());
  ASSERT_TRUE(Feldra::AddRootCertificate(fake.AuthorityPem().data(), static_cast<uint32_t>(fake.AuthorityPem().size())));
  Feldra::ZHttpConnectionManager::SetDefaultResolveList({std::string(kServiceHost) + ":" + port + ":127.0.0.1"});
  ASSERT_TRUE(Feldra::SetServiceDomain(("services.test:" + port).c_str()));
  {
    // Kept to the process's end, as the game never ends but by its exit; the online layer
    // ends here, as the exit ends it.
    auto* game = new ::test::HeadlessGame(VALLORN_DATA_PATH, ::test::HeadlessGame::Timing::kFixedStep);
    ASSERT_TRUE(game->IsPlaying());
    zyn::OLAPI& online = zyn::GetOLAPI();
    ASSERT_EQ(&online, zyn::GetCreatedOLAPI());
    EXPECT_TRUE(online.IsInitialised());
    EXPECT_EQ(online.GetSigninState(zyn::OLAPI::kNoUser), zyn::OLAPI::kSignedInOnline);
    ASSERT_TRUE(PlayUntil([&] { return online.GetWebServiceClient().IsServiceAvailable(); }));
    zyn::ScriptOnlineLayer& scripts = zyn::GetScriptOnlineLayer();
    EXPECT_TRUE(scripts.Exists());
    EXPECT_TRUE(scripts.IsSignedIn());
    EXPECT_TRUE(scripts.SendMetricsSelfTest());
    ASSERT_TRUE(PlayUntil([&] { return !fake.MetricsBatches().empty(); }));
    EXPECT_NE(fake.MetricsBatches()[0].find("\"UnsignedTest\""), std::string::npos);
    char summary[256];
    zyn::FormatOnlineSummary(summary, sizeof summary);
    EXPECT_NE(std::string(summary).find("[Online] library 1, sign-in state 2, service state 2"), std::string::npos)
        << summary;
    EXPECT_NE(std::string(summary).find("metric events 4 (dropped 0)"), std::string::npos) << summary;
    zyn::StopGameOnline();
    EXPECT_EQ(zyn::GetCreatedOLAPI(), nullptr);
    for (int frame = 0; frame < 30; ++frame) ASSERT_TRUE(zyn::RunMainLoopFrame()) << "the game plays on offline";
  }
  Feldra::SetServiceDomain("");
  Feldra::ZHttpConnectionManager::SetDefaultResolveList({});
  Feldra::ClearRootCertificates();
}

}  // namespace
}  // namespace headless_online_test
