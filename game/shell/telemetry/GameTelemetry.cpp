/*
 * Builds metric events behind the telemetry interface and hands them to GameMetrics. MakeMetric
 * wraps a begun event in an object that owns it, the Add methods fill that event, and Send takes
 * the event out, passes it on and deletes the wrapper. A metric must not be touched after Send.
 * The two medkit player ids are kept between calls until they are replaced or forgotten.
 */
#include "game/shell/telemetry/GameTelemetry.h"

#include <string>

#include "engine/instance/Instance.h"
#include "game/net/session/NetManagerBase.h"
#include "game/shell/telemetry/GameMetrics.h"
#include "online/OLAPI.h"
#include "online/OLMetricsContext.h"

namespace zyn {
namespace {

// A metric of the game's events while it is filled.
class GameTelemetryMetric final : public TelemetryMetric {
 public:
  explicit GameTelemetryMetric(OLMetric* metric) : metric_(metric) {}
  ~GameTelemetryMetric() override { delete metric_; }
  GameTelemetryMetric(const GameTelemetryMetric&) = delete;
  GameTelemetryMetric& operator=(const GameTelemetryMetric&) = delete;
  OLMetric& Event() { return *metric_; }
  // Gives up ownership: the pointer is nulled so that the destructor deletes nothing, and Event
  // must not be called afterwards.
  OLMetric* Release() {
    OLMetric* metric = metric_;
    metric_ = nullptr;
    return metric;
  }

 private:
  OLMetric* metric_;
};

constexpr const char* kMedkitEvent = "MP_Rescue_MedkitTracking";
constexpr uint8_t kActiveUser = OLAPI::kNoUser;

const char* InstanceObjectName(const Instance* instance) {
  const char* name = instance != nullptr ? instance->GetObjectName() : nullptr;
  return name != nullptr ? name : "";
}

}  // namespace

TelemetryMetric* GameTelemetry::MakeMetric(const char* name) {
  OLMetric* metric = nullptr;
  // Null when the event does not begin; a caller has to test for it, since the Add methods take a
  // reference.
  if (!GameMetrics::BeginEvent(metric, name)) return nullptr;
  return new GameTelemetryMetric(metric);
}

void GameTelemetry::AddPlayerField(TelemetryMetric& metric, Instance* player, const char* field) {
  if (player == nullptr || field == nullptr) return;
  // The downcast is unchecked, so the metric has to be one that MakeMetric returned.
  OLMetric& event = static_cast<GameTelemetryMetric&>(metric).Event();
  // A field of "Player" gives the key "PlayerObjectName"; the temporary string lives until the
  // call ends.
  event.AddText((std::string(field) + "ObjectName").c_str(), InstanceObjectName(player));
  // The player's online identity: this station's user (the instance names no other one).
  if (OLMetricsContext* context = GetOLAPI().GetMetricsContext()) {
    context->AddUserId(field, &event, kActiveUser);
    context->AddUserTag(field, &event, kActiveUser);
  }
}

void GameTelemetry::AddInstanceFields(TelemetryMetric& metric, Instance* instance) {
  if (instance == nullptr) return;
  OLMetric& event = static_cast<GameTelemetryMetric&>(metric).Event();
  event.AddFloat("X", instance->position.x);
  event.AddFloat("Y", instance->position.y);
  event.AddFloat("Z", instance->position.z);
}

void GameTelemetry::AddIntField(TelemetryMetric& metric, const char* field, int32_t value) {
  if (field != nullptr) static_cast<GameTelemetryMetric&>(metric).Event().AddInt32(field, value);
}

void GameTelemetry::Send(TelemetryMetric* metric) {
  if (metric == nullptr) return;
  auto* filled = static_cast<GameTelemetryMetric*>(metric);
  // Release comes before the delete; otherwise the wrapper would destroy the event that was just
  // handed over.
  GameMetrics::SendEvent(filled->Release());
  delete filled;
}

void GameTelemetry::TrackMedkitPlayers(uint32_t playerA, uint32_t playerB) {
  medkitA_ = playerA;
  medkitB_ = playerB;
}

void GameTelemetry::SendMedkitTracking() {
  // Zero stands for no player, so both ids must be set. Sending leaves them in place, and a second
  // call sends again.
  if (!NetManagerBase::IsHost() || medkitA_ == 0 || medkitB_ == 0) return;
  TelemetryMetric* metric = MakeMetric(kMedkitEvent);
  if (metric == nullptr) return;
  AddIntField(*metric, "PlayerNetId", static_cast<int32_t>(medkitB_));
  AddIntField(*metric, "HealerNetId", static_cast<int32_t>(medkitA_));
  Send(metric);
}

void GameTelemetry::ForgetMedkitPlayers() {
  medkitA_ = 0;
  medkitB_ = 0;
}

void InstallGameTelemetry() {
  static GameTelemetry telemetry;
  TelemetrySlot().Install(telemetry);
}

}  // namespace zyn
