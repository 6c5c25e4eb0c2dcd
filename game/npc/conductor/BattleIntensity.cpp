// Battle intensity: one entry per player that level logic, damage and kills raise and that
// decays once it was reported high; the conductor tells when its average crosses the
// threshold and when the fight calms again.
#include <cmath>
#include <cstring>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcStatusEvent.h"
#include "game/npc/actions/NpcExitPoints.h"
#include "game/npc/conductor/CinematicActors.h"

namespace {

constexpr uint32_t kDecayIntervalMs = 1000;

/// Tells every listener of the status event, without instances.
void SendIntensityStatus(int32_t code) {
  zyn::EventManager* events = zyn::GetEventManager();
  if (events == nullptr) return;
  const zyn::NpcStatusPayload payload = {code, 0, {0, 0}, {0, 0}};
  events->Send(zyn::kNpcStatusEvent, nullptr, sizeof payload, &payload, 0);
}

// Adding a half before the truncating cast turns 2.5 into 3 and 2.4 into 2.
int32_t RoundHalfUp(float x) { return static_cast<int32_t>(x + 0.5f); }

/// Hears every NPC status and passes deaths of NPCs to the kill rule.
class ConductorStatusListener final : public zyn::EventListener {
 public:
  explicit ConductorStatusListener(BattleConductor& conductor) : conductor_(conductor) {
    global = 1;
    Register(zyn::kNpcStatusEvent, 0, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate);
  }
  void HandleEvent(zyn::EventId id, zyn::Msg* msg) override {
    if (id != zyn::kNpcStatusEvent || msg == nullptr || msg->GetPayload() == nullptr) return;
    zyn::NpcStatusPayload status;
    // The payload is copied out, so its alignment in the message does not matter.
    std::memcpy(&status, msg->GetPayload(), sizeof status);
    if (status.code != kNpcDied) return;
    const zyn::Instance* npc = zyn::GetInstance(status.npc);
    if (npc != nullptr && GetInstanceNpcComponent(npc) != nullptr) conductor_.NoteNpcDeath(*npc);
  }

 private:
  BattleConductor& conductor_;
};

}  // namespace

int32_t IntensityKey(const zyn::Instance& player) { return static_cast<int32_t>(player.handle.slotIndex); }

// Only players already in the table are raised; an unknown player is ignored, not added.
void BattleConductor::AddIntensity(const zyn::Instance* player, int32_t amount) {
  if ((controlFlags & kIntensityEnabled) == 0 || player == nullptr) return;
  const auto entry = intensityTable_.find(IntensityKey(*player));
  if (entry == intensityTable_.end()) return;
  entry->second += amount;
  if (AverageIntensity() >= intensitySettings.threshold && (controlFlags & kIntensityReported) == 0) {
    // The flag is set before the event goes out, so a listener that adds intensity in reply does
    // not report the same crossing twice.
    controlFlags = static_cast<uint8_t>(controlFlags | kIntensityReported);
    SendIntensityStatus(kIntensityHigh);
  }
}

void BattleConductor::AddScaledIntensity(const zyn::Instance* player, float amount) {
  if ((controlFlags & kIntensityEnabled) == 0) return;
  AddIntensity(player, RoundHalfUp(intensitySettings.scale * amount));
}

// The reported flag is cleared first, so a value at or above the threshold can be reported high
// anew by the additions below.
void BattleConductor::SetCurrentIntensity(int32_t value) {
  if ((controlFlags & kIntensityEnabled) == 0) return;
  if ((controlFlags & kIntensityReported) != 0) {
    controlFlags = static_cast<uint8_t>(controlFlags & ~kIntensityReported);
    SendIntensityStatus(kIntensityCalmed);
  }
  // Taken once before the loop, since each addition moves the average. Every player gets the same
  // change, which keeps their differences: a change of -30 turns 60 and 20 into 30 and -10.
  const int32_t change = value - AverageIntensity();
  for (uint32_t i = 0; i < individualCount_; ++i) {
    const zyn::Instance* player = GetIndividualAt(i);
    if (player != nullptr && intensityTable_.count(IntensityKey(*player)) != 0) AddIntensity(player, change);
  }
}

void BattleConductor::DecayIntensity() {
  // Both flags must be set, so intensity that was never reported high does not decay.
  if ((controlFlags & (kIntensityEnabled | kIntensityReported)) != (kIntensityEnabled | kIntensityReported)) return;
  const uint32_t now = NpcNow();
  if (now < nextDecayTime) return;
  const auto loss = static_cast<int32_t>(intensitySettings.decay);
  for (auto& entry : intensityTable_) entry.second -= loss;
  // Once the average is used up, setting it to 0 sends the calmed status and clears the reported
  // flag, which also stops the decay. Otherwise the next step is counted from now, so a late
  // update costs one step and does not catch up on missed ones.
  if (AverageIntensity() <= 0)
    SetCurrentIntensity(0);
  else
    nextDecayTime = now + kDecayIntervalMs;
}

void BattleConductor::NoteNpcDeath(const zyn::Instance& npc) {
  if ((controlFlags & kIntensityEnabled) == 0) return;
  const float radiusSq = intensitySettings.killRadiusSquared;
  for (uint32_t i = 0; i < individualCount_; ++i) {
    const zyn::Instance* player = GetIndividualAt(i);
    if (player == nullptr || intensityTable_.count(IntensityKey(*player)) == 0) continue;
    const float q = zyn::DistanceSquared3(npc.position, player->position);
    // The falloff is linear in squared distance: with a squared radius of 10000, a death 50 units
    // away has q 2500 and falloff 0.75, so a kill intensity of 20 adds 15. A radius of 0 fails the
    // test, so it is never divided by.
    const float falloff = q < radiusSq ? (radiusSq - q) / radiusSq : 0.0f;
    AddIntensity(player, RoundHalfUp(static_cast<float>(intensitySettings.killIntensity) * falloff));
  }
}

void BattleConductor::UpdateIntensityAndObstacles() {
  // Explicitly chosen settings are kept; otherwise the level's settings are refreshed on every
  // update, ahead of the other steps.
  if (settings_ == nullptr || (controlFlags & kExplicitSettings) == 0) RefreshLevelSettings();
  RemoveExpiredDangerZones();
  DecayIntensity();
}

void BattleConductor::InstallHooks() {
  // Construction alone registers the listener. It keeps a reference to this conductor, which owns
  // it, so it must not outlive the conductor.
  statusListener_ = std::make_unique<ConductorStatusListener>(*this);
  NpcExitAreaCacheSlot().Install(GetExitAreaCache());
  InstallCinematicActorResolver();
}
