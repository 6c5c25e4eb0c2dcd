#pragma once
// The telemetry level logic reports to, over the game's metric events: metrics are made by
// name with the common fields, players are described by their object name and the active
// user's online identity, instances by their position, and the medkit tracker of the rescue
// mode sends its two players' event on the session host.
//
//   zyn::InstallGameTelemetry();   // game initialisation

#include <cstdint>

#include "online/Telemetry.h"

namespace zyn {

class OLMetric;

class GameTelemetry final : public Telemetry {
 public:
  TelemetryMetric* MakeMetric(const char* name) override;
  void AddPlayerField(TelemetryMetric& metric, Instance* player, const char* field) override;
  void AddInstanceFields(TelemetryMetric& metric, Instance* instance) override;
  void AddIntField(TelemetryMetric& metric, const char* field, int32_t value) override;
  void Send(TelemetryMetric* metric) override;
  void TrackMedkitPlayers(uint32_t playerA, uint32_t playerB) override;
  void SendMedkitTracking() override;
  void ForgetMedkitPlayers() override;

  uint32_t GetMedkitPlayerA() const { return medkitA_; }
  uint32_t GetMedkitPlayerB() const { return medkitB_; }

 private:
  uint32_t medkitA_ = 0;
  uint32_t medkitB_ = 0;
};

/// Puts the game's telemetry in force.
void InstallGameTelemetry();

}  // namespace zyn
