// The flag's carrier bookkeeping, goal distances, ground timers, reset and return home.
#include "game/components/flags/FlagComponent.h"

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/neighbours/MatchNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {
namespace flag_component {

// Lets an absent carrier or owner travel in event values and match notices as id 0.
uint32_t IntroIdOf(const Instance* instance) { return instance != nullptr ? instance->uniqueId : 0; }

// The division is done in double, so parts of a second survive: 2,500,000 ticks give 2.5, which
// Update compares with the delays in the settings.
double Seconds(Stopwatch& watch, uint64_t now) {
  return static_cast<double>(watch.GetElapsed(now)) / kFlagTicksPerSecond;
}

// "Start" clears the count and lets it run; "stop" stops and clears it.
void Start(Stopwatch& watch, uint64_t now) {
  // The order matters: TakeElapsed leaves the watch stopped, so Lap has to come second for it to
  // end up running from `now`.
  watch.TakeElapsed(now);
  watch.Lap(now);
}
void Stop(Stopwatch& watch, uint64_t now) { watch.TakeElapsed(now); }

void SendWithoutPayload(const char* name, Instance* instance) {
  GetEventManager()->SendWithoutPayloadByName(name, instance, 0);
}

void SendInteger(const char* name, Instance* instance, int32_t value) {
  AGValue payload = AGValue::Int(value);
  GetEventManager()->SendByName(name, instance, sizeof payload, &payload, 0);
}

}  // namespace flag_component

FlagComponent::~FlagComponent() {
  // The listener was allocated in Init and belongs to this component. The settings point into the
  // object data, so that pointer is only dropped.
  delete listener;
  listener = nullptr;
  settings = nullptr;
}

// Being held is judged by the portable's holder handle, not by `carrier`. A handle that no longer
// resolves counts as not held.
bool FlagComponent::OwnerHeld() const {
  const PortableComponent* portable = FindPortableComponent(owner);
  return portable != nullptr && GetInstance(portable->holder) != nullptr;
}

void FlagComponent::Update(uint64_t now) {
  // Only the master steps the timers, so elsewhere none of the events below are sent from here.
  if (owner == nullptr || !owner->IsNetMaster()) return;
  const PortableComponent* portable = FindPortableComponent(owner);
  Instance* holder = portable != nullptr ? GetInstance(portable->holder) : nullptr;
  // Being held cancels whichever phase was running. The next time the flag lies on the ground, the
  // chain begins again with the fade-out.
  if (holder != nullptr) {
    flag_component::Stop(fadeOutTimer, now);
    flag_component::Stop(pickupDisableTimer, now);
    flag_component::Stop(timeoutTimer, now);
  }
  bool skipFadeStart = false;
  if (captured != 0) {
    // A captured flag may not stay in someone's hands. `holder` was read before the drop, so the
    // fade-out cannot start in this same update even if the drop frees the flag.
    if (holder != nullptr) Drop();  // handled at once: it may change what follows
    // Read again after Drop, because handling the message may have reset the flag. While it stays
    // captured, no new chain is started.
    skipFadeStart = captured != 0;
  }
  // The chain starts afresh only when none of its timers runs: restarting the fade-out while
  // a later phase runs would restart that phase at every fade-out delay.
  const bool chainRunning = fadeOutTimer.running || pickupDisableTimer.running || timeoutTimer.running;
  if (!skipFadeStart && holder == nullptr && !chainRunning) {
    Vector3 away = owner->position;
    away.SubAssign(homePosition);
    // Squared lengths avoid a root, and the limit itself does not count: a flag lying (60, 80, 0)
    // from home gives 3600 + 6400 = 10000 and does not start to fade.
    if (away.LengthSquared() > kFlagFadeDistanceSquared) flag_component::Start(fadeOutTimer, now);
  }
  const FlagSettings* limits = settings;
  if (limits == nullptr) return;
  if (fadeOutTimer.running && flag_component::Seconds(fadeOutTimer, now) > limits->fadeOutDelay) {
    // The fade-out timer must be stopped before the drop message goes out, since HandleMessage
    // laps that timer if it finds it running and the phase would begin again.
    flag_component::Stop(fadeOutTimer, now);
    flag_component::Start(pickupDisableTimer, now);
    Instance::SendMessage(owner, kFlagDropMessage, nullptr);
    flag_component::SendWithoutPayload("evFlagFadeout", owner);
  }
  // A phase started just above has no elapsed time at this `now`, and the comparison is strict, so
  // with delays of 0 or more each update moves the chain on by one phase at most.
  if (pickupDisableTimer.running && flag_component::Seconds(pickupDisableTimer, now) > limits->pickupDisableDelay) {
    flag_component::SendWithoutPayload("evFlagPickupDisable", owner);
    flag_component::Stop(pickupDisableTimer, now);
    flag_component::Start(timeoutTimer, now);
  }
  if (timeoutTimer.running && flag_component::Seconds(timeoutTimer, now) > limits->timeout) {
    // Stopped here and not left to Reset, which may refuse; the timeout would otherwise fire again
    // on each update.
    flag_component::Stop(timeoutTimer, now);
    flag_component::SendWithoutPayload("evFlagTimeout", owner);
    // Without the return home, a flag still lying more than 100 units away starts a new fade-out
    // on a later update, because Reset clears `captured` and no timer runs.
    if (limits->resetToHome != 0) ReturnHome();
    Reset(now);
  }
}

Instance* FlagComponent::GetCarrier() const { return carrier.IsSet() ? GetInstance(carrier) : nullptr; }

Instance* FlagComponent::GetLastCarrier() const { return lastCarrier.IsSet() ? GetInstance(lastCarrier) : nullptr; }

// A carrier that no longer resolves leaves the previous last carrier and team untouched.
void FlagComponent::RememberCarrier() {
  if (GetCarrier() == nullptr) return;
  lastCarrier = carrier;
  lastCarrierTeam = carrierTeam;
}

// Init also comes through here with null, so a new flag announces itself abandoned with value 0.
// An instance without a player team counts as an abandon too, yet its handle is still stored as
// the carrier.
void FlagComponent::SetCarrier(Instance* newCarrier) {
  MatchNeighbour& match = GetMatchNeighbour();
  Instance* current = GetCarrier();
  // Must run before the fields change: it saves the outgoing carrier, which GetLastCarrier then
  // supplies to the progress report below.
  RememberCarrier();
  const char* event = "evFlagAbandoned";
  int32_t value = static_cast<int32_t>(flag_component::IntroIdOf(current));
  int32_t newTeam = 0;
  if (newCarrier != nullptr && match.PlayerTeam(*newCarrier, newTeam)) {
    event = "evFlagObtainedByPlayer";
    value = static_cast<int32_t>(newCarrier->uniqueId);
    if (owner != nullptr) match.PlayerObtainedFlag(*newCarrier, *owner);
    pickupDistanceFraction = CurrentDistanceFraction();
  } else {
    newTeam = 0;
    // Progress is reported before the pick-up fraction is cleared, as CarryProgress subtracts from
    // it. A flag taken at fraction 1.0 and let go at 0.25 reports 0.75.
    if (netHandle != 0 && match.NetFlagValid(netHandle) && match.NetFlagSettledMaster(netHandle))
      match.ReportCarryProgress(GetLastCarrier(), CarryProgress());
    pickupDistanceFraction = 0.0f;
  }
  // Once captured, the flag changes hands without these events, while a team change is still
  // announced.
  if (captured == 0) flag_component::SendInteger(event, owner, value);
  if (newTeam != carrierTeam) {
    flag_component::SendInteger("evFlagObtainedByTeam", nullptr, newTeam);
    match.TeamChanged(flag_component::IntroIdOf(owner), flag_component::IntroIdOf(current),
                      flag_component::IntroIdOf(newCarrier), newTeam);
  }
  // Written last, because the steps above compare against the old team and resolve the old
  // carrier.
  carrierTeam = newTeam;
  carrier = HandleOf(newCarrier);
}

void FlagComponent::SetCarrierInstance(Instance* instance) {
  // Null is a repeat only when the handle is already empty. A handle that is set but stale still
  // passes, so it gets cleared.
  if (instance != nullptr ? carrier == instance->handle && GetCarrier() == instance : !carrier.IsSet()) return;
  if (netHandle != 0) {
    // A replicated flag changes carrier only where it is mastered.
    MatchNeighbour& match = GetMatchNeighbour();
    if (!match.NetFlagValid(netHandle) || !match.NetFlagSettledMaster(netHandle)) return;
    match.SetNetCarrier(netHandle, instance);
  }
  SetCarrier(instance);
}

void FlagComponent::RecomputeGoalDistance() {
  // Without a goal the old length stays, which does no harm because DistanceFraction checks the
  // goal first.
  if (goalPosition == nullptr) return;
  Vector3 span = *goalPosition;
  span.SubAssign(homePosition);
  goalDistance = span.Length();
}

void FlagComponent::SetHomePosition(const Vector3& position) {
  homePosition = position;
  RecomputeGoalDistance();
}

void FlagComponent::SetGoalPosition(const Vector3* position) {
  // Only the pointer is kept, so the vector must stay alive until another goal or null is set.
  goalPosition = position;
  RecomputeGoalDistance();
}

void FlagComponent::SetPosition(const Vector3& position) {
  MatchNeighbour& match = GetMatchNeighbour();
  // Where another station masters the flag, the position is handed over and the local home is left
  // alone. An unreplicated flag, or one whose handle fails the check, is moved here.
  if (netHandle != 0 && match.NetFlagValid(netHandle) && !match.NetFlagSettledMaster(netHandle)) {
    match.SetNetPosition(netHandle, position);
    return;
  }
  SetHomePosition(position);
}

float FlagComponent::DistanceFraction(const Vector3& point) const {
  // A goal at the home position gives no distance to divide by: no progress either way.
  if (goalPosition == nullptr || !(goalDistance > 0.0f)) return 0.0f;
  Vector3 toGoal = *goalPosition;
  toGoal.SubAssign(point);
  // With home 200 units from the goal, a point 50 units from it gives 0.25. A point farther off
  // than home gives more than 1, so CarryProgress can turn negative.
  return toGoal.Length() / goalDistance;
}

float FlagComponent::CurrentDistanceFraction() const {
  return owner != nullptr ? DistanceFraction(owner->position) : 0.0f;
}

float FlagComponent::CarryProgress() const { return pickupDistanceFraction - CurrentDistanceFraction(); }

void FlagComponent::RaiseCaptured() {
  Instance* who = GetCarrier();
  // The flag may already have been dropped when the capture comes, so the last carrier stands in.
  if (who == nullptr) who = GetLastCarrier();
  if (who == nullptr) return;
  flag_component::SendInteger("evFlagCaptured", owner, static_cast<int32_t>(who->uniqueId));
}

// Enters the phase that follows the fade-out without asking about distance or delay, and clears
// the carrier directly where Update sends a drop message.
void FlagComponent::ForceFadeOut(uint64_t now) {
  flag_component::Stop(fadeOutTimer, now);
  flag_component::Start(pickupDisableTimer, now);
  flag_component::SendWithoutPayload("evFlagFadeout", owner);
  SetCarrier(nullptr);
}

void FlagComponent::ReturnHome() {
  if (owner == nullptr) return;
  owner->position = homePosition;
  owner->rotation.x = owner->rotation.y = owner->rotation.z = 0.0f;
  // Moving the instance does not still its physics body. The velocities are cleared so that it
  // does not drift off again, and the body is placed from the owner, whose position must therefore
  // be set first.
  if (RigidbodyComponent* rigid = FindRigidbodyComponent(owner); rigid != nullptr && rigid->body != nullptr) {
    rigid->body->SetLinearVelocity(Vector3{});
    rigid->body->SetAngularVelocity(Vector3{});
    GetMultibodyClient().PlaceBodyAtInstanceCentre(rigid->body, *owner);
  }
  if (owner->netHandle != 0 && FindPortableComponent(owner) != nullptr)
    GetMatchNeighbour().SendPortableNetState(*owner);
}

void FlagComponent::Reset(uint64_t now) {
  if (owner == nullptr || !owner->IsNetMaster() || FindPortableComponent(owner) == nullptr || OwnerHeld()) return;
  flag_component::SendWithoutPayload("evFlagReset", owner);
  // From here obtain and abandon events are sent again, and the next capture is accepted without
  // the team comparison.
  captured = 0;
  flag_component::Stop(fadeOutTimer, now);
  flag_component::Stop(pickupDisableTimer, now);
  flag_component::Stop(timeoutTimer, now);
  // After this, neither a capture request nor RaiseCaptured can fall back on whoever carried the
  // flag before the reset.
  lastCarrier = InstanceHandle{};
  lastCarrierTeam = 0;
  MatchNeighbour& match = GetMatchNeighbour();
  if (netHandle != 0 && match.NetFlagValid(netHandle) && match.NetFlagSettledMaster(netHandle))
    match.SendReset(netHandle);
}

void FlagComponent::Drop() {
  if (owner == nullptr) return;
  // On the master, HandleMessage answers this by clearing the carrier through SetCarrierInstance.
  Instance::SendMessage(owner, kFlagDropMessage, nullptr);
  if (GetNetworkNeighbour().InSession() && owner->parent != nullptr)
    GetMatchNeighbour().SendDropToReplica(*owner->parent);
}

}  // namespace zyn
