// Nodes that report moments of the online modes to telemetry: a battery picked up, a tower
// captured with how long the capture took, and a medkit passed between two players. Each
// activation handles only the first of its written inputs in the node's order, so a player
// written together with a signal only drops the player's cached handle.
//
//   301 AGBatteryPickedUp   302 AGTowerCaptured   303 AGMedkitTracking

#include <initializer_list>

#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "online/Telemetry.h"

namespace zyn::nodes {
namespace tracking {

/// The field that names the player of a metric.
inline constexpr const char* kPlayerField = "Player";

/// The first input of the chain that was written; the chain's length when none was.
inline uint32_t FirstWritten(const ActionGraphNode& node, std::initializer_list<uint32_t> chain) {
  uint32_t place = 0;
  for (uint32_t input : chain) {
    if (Written(node, input)) return place;
    ++place;
  }
  return place;
}

/// Sends the metric of the name with the player, and an integer field when one is named.
inline void SendPlayerMetric(const char* name, Instance* player, const char* field = nullptr, int32_t value = 0) {
  Telemetry& telemetry = GetTelemetry();
  TelemetryMetric* metric = telemetry.MakeMetric(name);
  if (metric == nullptr) return;
  telemetry.AddPlayerField(*metric, player, kPlayerField);
  if (field != nullptr) telemetry.AddIntField(*metric, field, value);
  telemetry.Send(metric);
}

}  // namespace tracking

/// Reports a battery picked up by a player.
class AGBatteryPickedUp final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AGBatteryPickedUp(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 2, 0) {
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    switch (tracking::FirstWritten(*this, {1, 0})) {
      case 0: player_.cached = {0, 0}; break;
      case 1: tracking::SendPlayerMetric("MP_CFH_BatteryPickedUp", Resolve(*this, player_)); break;
      default: break;
    }
  }

 private:
  AGInstanceRef player_;
};

/// Reports a tower captured by a player with the milliseconds the capture took.
class AGTowerCaptured final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  /// The start of a capture that has none.
  static constexpr uint32_t kNoStart = 0xFFFFFFFFu;

  AGTowerCaptured(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 3, 0) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindUnsignedInput(2, &player_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    const uint32_t now = GetShellNeighbour().GameClockMs();
    switch (tracking::FirstWritten(*this, {2, 1, 0})) {
      case 0: player_.cached = {0, 0}; break;
      case 1:
        // Without a recorded start the time wraps past it: the clock plus one.
        tracking::SendPlayerMetric("MP_CFH_TowerCaptured", Resolve(*this, player_), "ActivationTime",
                                   static_cast<int32_t>(now - start_));
        start_ = kNoStart;
        break;
      case 2:
        if (start_ == kNoStart) start_ = now;
        break;
      default: break;
    }
  }

 private:
  AGInstanceRef player_;
  uint32_t start_ = kNoStart;
};

/// Follows a medkit passed from player A to player B in the medkit tracker.
class AGMedkitTracking final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGMedkitTracking(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 4, 0) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindUnsignedInput(2, &playerA_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(3, &playerB_.introId, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    Telemetry& telemetry = GetTelemetry();
    switch (tracking::FirstWritten(*this, {2, 3, 0, 1})) {
      case 0: playerA_.cached = {0, 0}; break;
      case 1: playerB_.cached = {0, 0}; break;
      case 2:
        telemetry.TrackMedkitPlayers(NetIdOf(Resolve(*this, playerA_)), NetIdOf(Resolve(*this, playerB_)));
        telemetry.SendMedkitTracking();
        break;
      case 3:
        telemetry.SendMedkitTracking();
        telemetry.ForgetMedkitPlayers();
        break;
      default: break;
    }
  }

 private:
  static uint32_t NetIdOf(const Instance* player) { return player != nullptr ? player->netHandle : 0; }

  AGInstanceRef playerA_;
  AGInstanceRef playerB_;
};

namespace {

const int32_t kMultiplayerTrackingRegistered[] = {
    Add<AGBatteryPickedUp>(301),
    Add<AGTowerCaptured>(302),
    Add<AGMedkitTracking>(303),
};

}  // namespace

}  // namespace zyn::nodes
