#pragma once
// Game telemetry as level logic reports to it: metrics made by name, filled with the fields
// that describe players and instances and with integer fields, and handed to the telemetry
// sender; and the medkit tracker of the online rescue mode. The game installs its telemetry
// at initialisation (game/shell/telemetry/GameTelemetry.h); before that nothing is made.
//
//   zyn::Telemetry& telemetry = zyn::GetTelemetry();
//   if (zyn::TelemetryMetric* metric = telemetry.MakeMetric("MP_CFH_BatteryPickedUp")) {
//     telemetry.AddPlayerField(*metric, player, "Player");
//     telemetry.Send(metric);
//   }

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
/// A metric being filled: each telemetry makes its own kind; the one that made it owns it.
class TelemetryMetric {
 public:
  virtual ~TelemetryMetric() = default;
};

class Telemetry {
 public:
  virtual ~Telemetry() = default;
  /// A new metric of the name when the telemetry configuration enables the name, else null.
  virtual TelemetryMetric* MakeMetric(const char* name) = 0;
  /// Adds the fields that describe a player instance (null: none) under the field name.
  virtual void AddPlayerField(TelemetryMetric& metric, Instance* player, const char* field) = 0;
  /// Adds the fields that describe an instance (null: none), unnamed.
  virtual void AddInstanceFields(TelemetryMetric& metric, Instance* instance) = 0;
  /// Adds an integer field by name.
  virtual void AddIntField(TelemetryMetric& metric, const char* field, int32_t value) = 0;
  /// Hands the metric to the telemetry sender when one exists; the metric is gone after.
  virtual void Send(TelemetryMetric* metric) = 0;

  // The medkit tracker: two players' network object ids, A and B.
  /// Records both ids.
  virtual void TrackMedkitPlayers(uint32_t playerA, uint32_t playerB) = 0;
  /// Sends "MP_Rescue_MedkitTracking" on the session host while both ids are recorded: player
  /// B's instance under "Player", player A's unnamed; when either network object is gone,
  /// both ids are forgotten and the metric goes out without players.
  virtual void SendMedkitTracking() = 0;
  /// Forgets both ids.
  virtual void ForgetMedkitPlayers() = 0;
};

/// Enables no metric and tracks nothing: the telemetry until the game installs its own.
class LeastTelemetry final : public Telemetry {
 public:
  TelemetryMetric* MakeMetric(const char*) override { return nullptr; }
  void AddPlayerField(TelemetryMetric&, Instance*, const char*) override {}
  void AddInstanceFields(TelemetryMetric&, Instance*) override {}
  void AddIntField(TelemetryMetric&, const char*, int32_t) override {}
  void Send(TelemetryMetric*) override {}
  void TrackMedkitPlayers(uint32_t, uint32_t) override {}
  void SendMedkitTracking() override {}
  void ForgetMedkitPlayers() override {}
};

/// The telemetry in force (the least one until the online services install their own).
ServiceSlot<Telemetry>& TelemetrySlot();
/// TelemetrySlot().Get(); never null.
Telemetry& GetTelemetry();

}  // namespace zyn
