// The telemetry nodes of the online modes against a telemetry that enables the metrics a
// case names and writes down each metric sent with its fields, and a clock the case sets.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "online/Telemetry.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/SettableShell.h"

namespace nodetest {
namespace multiplayer_tracking_nodes {

using zyn::AGValue;

constexpr uint32_t kHero = 800, kFriend = 801;

/// The test's metric: its name and fields, written as they are added.
struct RecordedMetric final : zyn::TelemetryMetric {
  explicit RecordedMetric(const char* name) : text(name) {}
  std::string text;
};

class RecordingTelemetry final : public zyn::Telemetry {
 public:
  zyn::TelemetryMetric* MakeMetric(const char* name) override {
    if (enabled.count(name) == 0) return nullptr;
    return new RecordedMetric(name);
  }
  void AddPlayerField(zyn::TelemetryMetric& metric, zyn::Instance* player, const char* field) override {
    Text(metric) += std::string(" ") + field + "=" + (player != nullptr ? std::to_string(player->uniqueId) : "none");
  }
  void AddInstanceFields(zyn::TelemetryMetric& metric, zyn::Instance* instance) override {
    Text(metric) += " " + (instance != nullptr ? std::to_string(instance->uniqueId) : std::string("none"));
  }
  void AddIntField(zyn::TelemetryMetric& metric, const char* field, int32_t value) override {
    Text(metric) += std::string(" ") + field + "=" + std::to_string(value);
  }
  void Send(zyn::TelemetryMetric* metric) override {
    sent.push_back(Text(*metric));
    delete metric;
  }
  void TrackMedkitPlayers(uint32_t a, uint32_t b) override {
    sent.push_back("track " + std::to_string(a) + " " + std::to_string(b));
  }
  void SendMedkitTracking() override { sent.push_back("send medkit"); }
  void ForgetMedkitPlayers() override { sent.push_back("forget medkit"); }

  static std::string& Text(zyn::TelemetryMetric& metric) { return static_cast<RecordedMetric&>(metric).text; }

  std::set<std::string> enabled = {"MP_CFH_BatteryPickedUp", "MP_CFH_TowerCaptured"};
  std::vector<std::string> sent;
};

class MultiplayerTrackingNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  MultiplayerTrackingNodesTest() {
    world.Add(kHero).netHandle = 41;
    world.Add(kFriend).netHandle = 42;
  }
  void Go(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }

  ::test::InstanceWorld world;
  RecordingTelemetry telemetry;
  ::test::SettableShell shell;
  zyn::ScopedService<zyn::Telemetry> useTelemetry_{zyn::TelemetrySlot(), telemetry};
  zyn::ScopedService<zyn::ShellNeighbour> useShell_{zyn::ShellNeighbourSlot(), shell};
};

TEST_F(MultiplayerTrackingNodesTest, APickedUpBatteryIsReportedWithItsPlayerUnlessThePlayerWasWrittenToo) {
  Build(301, Record().U32(0, kHero), 2, 0);
  Go(0);
  Write(1, AGValue::Unsigned(kFriend));
  Go(0);  // only the player's handle is dropped
  Go(0);
  Write(1, AGValue::Unsigned(999));
  Drain();
  Go(0);
  EXPECT_EQ(telemetry.sent, (std::vector<std::string>{"MP_CFH_BatteryPickedUp Player=800",
                                                       "MP_CFH_BatteryPickedUp Player=801",
                                                       "MP_CFH_BatteryPickedUp Player=none"}));
}

TEST_F(MultiplayerTrackingNodesTest, ACaptureReportsTheTimeSinceItsFirstStart) {
  Build(302, Record().U32(0, kHero), 3, 0);
  shell.now = 1000;
  Go(0);
  shell.now = 1200;
  Go(0);  // a capture already started keeps its start
  shell.now = 1600;
  Go(1);
  shell.now = 2000;
  Go(1);  // no start recorded: the clock plus one
  telemetry.enabled.clear();
  Go(0);
  Go(1);  // a metric the configuration does not enable is not sent
  EXPECT_EQ(telemetry.sent, (std::vector<std::string>{"MP_CFH_TowerCaptured Player=800 ActivationTime=600",
                                                       "MP_CFH_TowerCaptured Player=800 ActivationTime=2001"}));
}

TEST_F(MultiplayerTrackingNodesTest, TheMedkitTrackerRecordsBothPlayersAndForgetsThemAfterTheLastReport) {
  Build(303, Record().U32(0, kHero).U32(4, kFriend), 4, 0);
  Write(2, AGValue::Unsigned(kFriend));
  Go(0);  // only player A's handle is refreshed: nothing recorded
  EXPECT_TRUE(telemetry.sent.empty());
  Go(0);
  Go(1);
  EXPECT_EQ(telemetry.sent, (std::vector<std::string>{"track 42 42", "send medkit", "send medkit", "forget medkit"}));
}

}  // namespace multiplayer_tracking_nodes
}  // namespace nodetest
