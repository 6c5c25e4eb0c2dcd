#include "game/player/handlers/locomotion/VehicleRideBlend.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/handlers/LayerBlend.h"
#include "game/player/handlers/locomotion/VehicleRiding.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace vehicle_ride_blend {

/// Object-record kind words: a plain ride and the tagged (bike) kind.
constexpr int32_t kPlainKind = 0, kTaggedKind = 1;
/// Vehicle states: standing (its mirror follows the distance) and riding.
constexpr int32_t kStanding = 2;
constexpr int32_t kRidingStates[] = {4, 6, 9};
/// The impulse's side value peaks at this angle (radians, as the vehicle keeps it).
constexpr float kSidePeak = 1.57f;
/// Blend inputs stay below the end of their range.
constexpr float kBlendLow = -1.0f, kBlendHigh = 0.99f;
/// The tagged kind's lean blend: its x axis's tilt and the climb's share.
constexpr float kTiltScale = 4.5f;
constexpr float kClimbScale = 0.06666667f;
/// A plain ride's blend runs over the first half of its range.
constexpr float kPlainShare = 0.5f;
/// The entries that set the ride-impulse flag and the flag beside it each step.
constexpr int16_t kEntryRideImpulse = 620, kEntryRideSecondFlag = 621;
/// What her instance hears when the vehicle she rides starts allowing her vehicle event.
constexpr const char* kVehicleReadyEvent = "vehicle_ready";

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

/// A ride impulse as (b0, b1): the side blend g and the negated push f.
void ImpulseBlend(const VehicleRideRecord& ride, float* b0, float* b1) {
  const float e = ride.rideImpulses[0];
  float f = 0.0f, g = 0.0f;
  if (e > 0.0f) f = 1.0f;
  if (ride.kindWord == kTaggedKind) {
    const float top = ride.topSpeed;
    // L is held in [1, top]; a top speed below 1 leaves it at 1.
    const float l = std::max(std::min(top - ride.recordOffset, top), 1.0f);
    f = 1.0f - e / l;
    const float w = ride.rideImpulses[1];
    g = 1.0f - std::fabs(kSidePeak - std::fabs(w)) / kSidePeak;
    if (w < 0.0f) g = -g;
  }
  *b0 = Clamp(g, -1.0f, 1.0f);
  *b1 = -Clamp(f, -1.0f, 1.0f);
}

bool IsRidingState(int32_t state) {
  return std::find(std::begin(kRidingStates), std::end(kRidingStates), state) != std::end(kRidingStates);
}

/// Her melee lock holds over a vehicle whose record asks the second layer for it: the state
/// blends are left alone.
bool HeldByMeleeLock(const Player& player, const VehicleRideRecord& ride) {
  return ride.targetingFlag && player.combat != nullptr && (player.combat->flags & PlayerCombat::kMeleeLock) != 0;
}

/// The blend inputs of the riding states 4, 6 and 9.
void RidingBlend(const VehicleRideRecord& ride, StateAnimLayer& layer) {
  const float distance = ride.rideDistance, length = ride.rideLength;
  float f = 0.0f, g = 0.0f;
  if (ride.kindWord == kPlainKind) {
    if (length != 0.0f) f = Clamp((1.0f - distance / length) * kPlainShare, 0.0f, kBlendHigh);
  } else if (ride.kindWord == kTaggedKind) {
    if ((ride.vehicle.flags & VehicleRide::kFlagDelayed) != 0) {
      // A vehicle without a length has covered none of it.
      const float share = length != 0.0f ? -(distance / length) : 0.0f;
      layer.SetParameter(kFirstBlendParameter, Clamp(share, kBlendLow, kBlendHigh));
      layer.SetParameter(kSecondBlendParameter, 0.0f);
      return;
    }
    f = kTiltScale * ride.sideAxisZ;
    // Without a top speed any speed counts as full.
    const float speedShare = ride.topSpeed != 0.0f ? std::min(1.0f, std::fabs(ride.rideSpeed) / ride.topSpeed) : 1.0f;
    g = speedShare + ride.bodyVelocityZ * kClimbScale;
  }
  layer.SetParameter(kFirstBlendParameter, Clamp(f, kBlendLow, kBlendHigh));
  layer.SetParameter(kSecondBlendParameter, Clamp(g, kBlendLow, kBlendHigh));
}

}  // namespace vehicle_ride_blend

void Vehicle_RideBlend(StateControl* ctx) {
  using namespace vehicle_ride_blend;
  if (ctx->owner == nullptr) return;
  VehicleRideRecord ride;
  Instance* vehicle = VehicleRide::RiddenVehicle(ctx->owner, &ride);
  const Player* player = Player::Of(ctx->owner);
  if (vehicle == nullptr || player == nullptr) return;
  if (StateAnimLayer* layer = GetStateControlOwner().Layer(*ctx->owner, 0)) {
    if ((ride.vehicle.flags & VehicleRide::kFlagRideImpulse) != 0) {
      float b0 = 0.0f, b1 = 0.0f;
      ImpulseBlend(ride, &b0, &b1);
      layer->SetParameter(kFirstBlendParameter, b0);
      layer->SetParameter(kSecondBlendParameter, b1);
      GetVehicleRideParts().ClearRideImpulses(*vehicle);
    } else if (ride.vehicle.state == kStanding) {
      layer->SetParameter(kFirstBlendParameter, 0.0f);
      layer->SetParameter(kSecondBlendParameter, 0.0f);
      layer->SetFlag20(!(ride.rideDistance > 0.0f));
    } else if (!HeldByMeleeLock(*player, ride)) {
      if (IsRidingState(ride.vehicle.state)) {
        RidingBlend(ride, *layer);
      } else {
        layer->SetParameter(kFirstBlendParameter, 0.0f);
        layer->SetParameter(kSecondBlendParameter, 0.0f);
      }
    }
  }
  VehicleRide::ProbeSides(ctx->owner);
  VehicleRide::UpdateDelayedFlag(ctx->owner);
  GetVehicleRideParts().RiderStep(*vehicle);
}

void Vehicle_RideStep(StateControl* ctx) {
  using namespace vehicle_ride_blend;
  if (ctx->owner == nullptr) return;
  VehicleRideRecord ride;
  Instance* vehicle = VehicleRide::RiddenVehicle(ctx->owner, &ride);
  if (vehicle != nullptr) {
    uint32_t flags = ride.vehicle.flags & ~(VehicleRide::kFlagRideImpulse | VehicleRide::kFlagRideSecond);
    if (activity::ReadBool(ctx, kEntryRideImpulse, false)) flags |= VehicleRide::kFlagRideImpulse;
    if (activity::ReadBool(ctx, kEntryRideSecondFlag, false)) flags |= VehicleRide::kFlagRideSecond;
    if (flags != ride.vehicle.flags) GetVehicleRideParts().SetFlags(*vehicle, flags);
  }
  Vehicle_RideBlend(ctx);
  Player* player = Player::Of(ctx->owner);
  if (player == nullptr) return;
  // The vehicle's permission query (a bike: launched and on its wheels) is what it allows; the
  // record read before the ride blend is enough, as the blend changes no permission.
  if (vehicle != nullptr && ride.probesAllowed) {
    player->OnVehicleEvent();
  } else {
    player->vehicleEventSent = 0;
  }
}

void Vehicle_RideBlend_Install(StateControl* ctx) {
  ctx->SetStateCallback(&Vehicle_RideStep);
  // A ride state entered or resumed hears the event again.
  if (Player* player = Player::Of(ctx->owner)) player->vehicleEventSent = 0;
}

void Player::OnVehicleEvent() {
  using namespace vehicle_ride_blend;
  if (vehicleEventSent != 0 || instance == nullptr) return;
  vehicleEventSent = 1;
  activity::SendToOwner(*instance, kVehicleReadyEvent);
}

}  // namespace zyn
