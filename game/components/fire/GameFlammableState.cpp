/*
 * Runs a fire as a state machine over one record, which the shared transition functions change as
 * well. Configure comes first, because it fills in the rates and makes the flame spheres that the
 * rest works with. Changes then arrive as numbered events through ApplyCell, as heat through
 * ReceiveHeat, or from the frame update in Step, which cools, ignites or burns according to the
 * state. BurningStep passes heat to touching fires, and their own Step later ignites them. Callers
 * of TellNetwork keep the state from before the change, since it is passed along with the event.
 */
#include "game/components/fire/GameFlammableState.h"

#include <cfloat>
#include <cmath>

#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/FlammableData.h"
#include "engine/instance/damage/FirePool.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "game/components/fire/FireEventTable.h"
#include "game/components/fire/FireWorld.h"
#include "game/physics/families/reactions/FireTransitions.h"
#include "game/physics/families/reactions/ReactionMessages.h"

namespace zyn {

namespace {

namespace A = FireAction;
namespace S = FireStateNumber;

/// Transition events the fire sends of its own: heating starts, heating dies out, the
/// suppression bit changes.
constexpr int32_t kHeatTransition = 50;
constexpr int32_t kCoolTransition = 51;
constexpr int32_t kSuppressTransition = 52;
/// Stimulus codes of the notice and of a cold fire's douse event.
constexpr uint32_t kNoticeStimulus = 0x400000;
/// One frame unit in seconds: heat and recovery rates are per 30 Hz frame.
constexpr float kPerFrameUnit = 0.03333f;
/// The threat step runs at most once a second; an older threat time restarts from now.
constexpr uint32_t kThreatPeriodMs = 1000;
constexpr uint32_t kThreatStaleMs = 1500;
constexpr uint8_t kAnchored = FireRecord::kIgnitionPointValid;
constexpr uint8_t kSuppressed = FireRecord::kMayNotStart;
constexpr uint8_t kHeatedThisFrame = FireRecord::kStateMachineBit;

void PresentStimulus(Instance& owner, uint32_t code) {
  const StimulusRecord stimulus = {code, 0, 0, -1.0f};
  Instance::SendMessage(&owner, kEventPresentStimulus, &stimulus);
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

GameFlammableState::GameFlammableState(Instance& owner) : owner_(&owner) {}

GameFlammableState::~GameFlammableState() {
  DestroyPlannerObstacles();
  for (uint32_t i = 0; i < flameCount_; ++i) FireSphere::Destroy(flames_[i]);
}

uint32_t GameFlammableState::OwnerSlot() const { return owner_->handle.slotIndex; }

float GameFlammableState::FrameUnits() const { return GetFrameTimeScale().Get(); }

void GameFlammableState::Configure(const void* flammableData) {
  data_ = static_cast<const FlammableData*>(flammableData);
  record_.fireState = S::kCold;
  if (data_ == nullptr) return;
  const FlammableData& d = *data_;
  startValue_ = d.startValue;
  record_.initialFuel = d.initialFuel;
  burnRate_ = d.burnRate;
  heatPerContact_ = d.heatPerContact;
  record_.initialIntensity = d.ignitionResistance;
  record_.intensity = d.ignitionResistance;
  recovery_ = d.resistanceRecovery;
  record_.fireValue = d.spreadValue;
  // Converting a float outside the int32_t range is undefined behaviour, so NaN, infinity and
  // magnitudes from 2.0e9 up become 0. A rate of 12.7 is cut to 12.
  areaDamageRate_ = std::isfinite(d.areaDamageRate) && std::fabs(d.areaDamageRate) < 2.0e9f
                        ? static_cast<int32_t>(d.areaDamageRate)
                        : 0;
  for (uint32_t i = 0; i < 3; ++i) record_.effects[i] = d.effects[i];
  record_.stimulusTime = 0;
  for (uint32_t i = 0; i < flameCount_; ++i) FireSphere::Destroy(flames_[i]);
  flameCount_ = 0;
  record_.fireSources.clear();
  const uint32_t wanted = d.flamePointCount < kMaxFlamePoints ? d.flamePointCount : kMaxFlamePoints;
  for (uint32_t i = 0; i < wanted; ++i) {
    const FlamePointData& point = d.flamePoints.Get()[i];
    FireSphere* sphere = FireSphere::Create(owner_, point.radius, this);
    if (sphere == nullptr) break;  // the pool is full: the fire keeps the points it got
    Vector3 at = FireWorldSlot().Get().MarkerPosition(*owner_, point.marker);
    at.w = 0.0f;
    FireSphere::SetPosition(sphere, at);
    flames_[flameCount_++] = sphere;
    record_.fireSources.push_back(sphere);
  }
  // Comes after the copying so that the reset works with the new settings, and before the start
  // event so that it cannot undo the lighting.
  Reset();
  if (startValue_ < 0.0f && IsFireAuthority(*owner_)) {
    const int32_t previous = record_.fireState;
    ApplyCell(FireEvent::kStart);
    TellNetwork(previous, FireEvent::kStart);
  }
}

void GameFlammableState::Reset() {
  ResetFlammableState(*owner_, record_);
  DestroyPlannerObstacles();
}

void GameFlammableState::CreatePlannerObstacles() {
  // A second call while the objects are in place does nothing; without the count test, references
  // still in use would be overwritten.
  if (data_ == nullptr || data_->navMode == kFireNavNone || navObjectCount_ != 0) return;
  NavResourceReferences& navigation = NavResourceReferencesSlot().Get();
  const Quaternion turn = owner_->GetRotationQuaternion();
  for (uint32_t i = 0; i < flameCount_; ++i) {
    const FireSphere& flame = *flames_[i];
    if (data_->navMode == kFireNavObstacle) {
      // A flame's obstacle is the cube around its sphere.
      const Vector3 half{flame.radius, flame.radius, flame.radius, 0.0f};
      navObjects_[i] = navigation.CreateBoxObstacle(flame.position, turn, half, kFireObstaclePenalty);
    } else if (data_->navMode == kFireNavRepulsor) {
      const NavRepulsorParams shape{data_->repulsor[0], data_->repulsor[1], data_->repulsor[2]};
      navObjects_[i] = navigation.CreateRepulsor(flame.position, shape, kFireRepulsorMask);
    }
  }
  navObjectCount_ = flameCount_;
}

void GameFlammableState::DestroyPlannerObstacles() {
  for (uint32_t i = 0; i < navObjectCount_; ++i) ReleaseNavResourceReference(navObjects_[i]);
  navObjectCount_ = 0;
}

void GameFlammableState::SetTimer(float seconds) {
  record_.burnTime = seconds;
  record_.burnTimeTotal = seconds;
}

void GameFlammableState::Heat(bool announce) {
  if ((record_.flags & kSuppressed) != 0) return;
  if (announce) SendObjectTransition(*owner_, kHeatTransition, nullptr, 0);
  record_.fireState = S::kHeating;
}

void GameFlammableState::ApplyCell(int32_t event) {
  // The cell is looked up once, with the state at entry, and its actions run in this fixed order
  // even when one of them changes the state. A cell with both kReset and kIgnite resets first and
  // then ignites.
  const FireEventCell cell = LookUpFireEvent(record_.fireState, event);
  if ((cell.actions & A::kReset) != 0) Reset();
  if ((cell.actions & A::kHeat) != 0) Heat(true);
  if ((cell.actions & A::kQuietHeat) != 0) Heat(false);
  if ((cell.actions & A::kIgnite) != 0) RunFireTransition44(*owner_);
  if ((cell.actions & A::kNotice) != 0) PresentStimulus(*owner_, kNoticeStimulus);
  if ((cell.actions & A::kBurnOut) != 0) RunFireTransition46(*owner_);
  if ((cell.actions & A::kExtinguish) != 0) RunFireTransition47(*owner_);
  if ((cell.actions & A::kDouse) != 0) RunFireTransition48(*owner_);
  if ((cell.actions & A::kDousedStimulus) != 0) PresentStimulus(*owner_, kFireIsDousedStimulus);
  // Comes last so that the table's next state overrides one set by an action above, such as
  // kHeating from Heat. kFireStateStays keeps what the actions left.
  if (cell.next != kFireStateStays) record_.fireState = cell.next;
}

void GameFlammableState::HandleEvent(int32_t event, bool fromNetwork) {
  const int32_t previous = record_.fireState;
  ApplyCell(event);
  if (!fromNetwork) TellNetwork(previous, event);
}

void GameFlammableState::ApplyNetworkState(int32_t previous, int32_t event) {
  if (previous < 0 || previous >= S::kCount || event < 0 || event >= FireEvent::kCount) return;
  if (event == record_.fireState) return;
  // The sender's earlier state is put in place first, so that the event is looked up from that
  // state and not from the local one. Passing true keeps the event from being sent back.
  record_.fireState = previous;
  HandleEvent(event, true);
}

// No networked flammable component exists yet: there is nobody to tell.
void GameFlammableState::TellNetwork(int32_t /*previous*/, int32_t /*event*/) {}

void GameFlammableState::ReceiveHeat(float heat, const Vector3* point) {
  const int32_t state = record_.fireState;
  // Heat is ignored by a suppressed fire, by one anywhere from ignited to the last burnt-out
  // state, and by one with a negative initial resistance, which marks an object that heat cannot
  // ignite.
  if ((record_.flags & kSuppressed) != 0 || (state >= S::kIgnited && state <= S::kBurntOutLast) ||
      record_.initialIntensity < 0.0f) {
    return;
  }
  if (state != S::kHeating) {
    if (state == S::kCold || state == S::kBurntOutLater || state == S::kBurntOutLast) Heat(true);
    if (state == S::kResetPending) Reset();
    TellNetwork(state, FireEvent::kHeat);
  }
  if (point != nullptr) {
    record_.ignitionPoint = *point;
    record_.flags |= kAnchored;
  }
  // The bit tells the next Step that heating goes on; without it the fire would drop back to cold.
  // Each call subtracts on its own, so two neighbours heat twice as fast: heat 30 over one frame
  // unit takes 30 * 0.03333, about 1, off the resistance.
  record_.flags |= kHeatedThisFrame;
  record_.intensity -= FrameUnits() * heat * kPerFrameUnit;
}

void GameFlammableState::SetSuppressed(bool on) {
  // Only the change from free to suppressed moves the state. Freeing the fire clears the bit and
  // sends the transition event, so a fire put out this way does not come back alight.
  if ((record_.flags & kSuppressed) == 0 && on) {
    const int32_t state = record_.fireState;
    int8_t next = kFireStateStays;
    if (state >= S::kHeating && state <= S::kBurning) next = S::kCold;
    if (state == S::kBurntOut) next = S::kBurntOutLater;
    if (state == S::kBurntOutLater) next = S::kBurntOutLast;
    if (state == S::kDoused) next = S::kFinished;
    if (next != kFireStateStays) {
      RunFireTransition47(*owner_);
      record_.fireState = next;
    }
    if (state == S::kResetPending) Reset();
    TellNetwork(state, FireEvent::kExtinguish);
  }
  if (on != ((record_.flags & kSuppressed) != 0)) {
    record_.flags = on ? static_cast<uint8_t>(record_.flags | kSuppressed)
                       : static_cast<uint8_t>(record_.flags & ~kSuppressed);
    const uint8_t value = on ? 1 : 0;
    SendObjectTransition(*owner_, kSuppressTransition, &value, sizeof value);
  }
}

void GameFlammableState::PlaceFlamePoints(bool onlyMoved) {
  if (data_ == nullptr) return;
  FireWorld& world = FireWorldSlot().Get();
  for (uint32_t i = 0; i < flameCount_; ++i) {
    Vector3 at = world.MarkerPosition(*owner_, data_->firstMarker + static_cast<int32_t>(i));
    at.w = 0.0f;
    const Vector3& was = flames_[i]->position;
    // A marker position that is not finite leaves the flame at its last place. With onlyMoved, a
    // flame whose marker gives exactly the same coordinates is skipped too.
    if (!Finite(at) || (onlyMoved && at.x == was.x && at.y == was.y && at.z == was.z)) continue;
    FireSphere::SetPosition(flames_[i], at);
  }
}

void GameFlammableState::Step(uint32_t /*frameFlags*/, uint8_t updateFlag) {
  const float dt = GetFrameTimeScale().Seconds();
  if (updateFlag != 0) PlaceFlamePoints(true);
  const int32_t state = record_.fireState;
  if (state <= S::kCold || state > S::kFinished) {
    float& resistance = record_.intensity;
    const float ignition = record_.initialIntensity;
    if (ignition < 0.0f) {
      resistance = FLT_MAX;
    } else if (ignition < resistance) {
      resistance = ignition;
    } else if (ignition > resistance) {
      // This may overshoot, and the branch above corrects it one step later: with ignition 5,
      // resistance 4.95, recovery 3 and one frame unit, the value rises to about 5.05 and is then
      // cut to 5.
      resistance += recovery_ * FrameUnits() * kPerFrameUnit;
    }
    return;
  }
  switch (state) {
    case S::kHeating:
      // Used-up resistance ignites the fire. Otherwise it goes cold when no heat came since the
      // last step, and the lowered resistance stays in the record to recover from there.
      if (record_.intensity <= 0.0f) {
        ApplyCell(FireEvent::kIgnite);
        TellNetwork(state, FireEvent::kIgnite);
      } else if ((record_.flags & kHeatedThisFrame) == 0) {
        SendObjectTransition(*owner_, kCoolTransition, nullptr, 0);
        record_.fireState = S::kCold;
      }
      record_.flags &= static_cast<uint8_t>(~kHeatedThisFrame);
      return;
    case S::kBurntOutLater:
      ApplyCell(FireEvent::kEndBurntOut);
      TellNetwork(state, FireEvent::kEndBurntOut);
      return;
    case S::kDoused:
      ApplyCell(FireEvent::kFinish);
      TellNetwork(state, FireEvent::kFinish);
      return;
    case S::kIgnited:
    case S::kBurntOut:
      if (record_.initialIntensity >= record_.fuel) {
        ApplyCell(FireEvent::kIgnite);
        TellNetwork(state, FireEvent::kIgnite);
      }
      BurningStep(dt);
      return;
    case S::kBurning:
      BurningStep(dt);
      return;
    default:  // burnt out at last, finished: nothing
      return;
  }
}

void GameFlammableState::BurningStep(float dt) {
  const float used = burnRate_ * dt;
  // The last step may need more than is left: at 2 per second and dt 0.25 a step uses 0.5, so fuel
  // 0.75 goes to 0.25 and then to 0, not below. Once the fuel is zero the timers stand still.
  if (used < record_.fuel) {
    record_.fuel -= used;
    record_.burnTime += dt;
    record_.burnTimeTotal += dt;
  } else if (record_.fuel > 0.0f) {
    record_.fuel = 0.0f;
    record_.burnTime += dt;
    record_.burnTimeTotal += dt;
  }
  const bool areaDamage = data_ != nullptr && data_->areaDamage != 0;
  if (areaDamage) record_.heat += dt * static_cast<float>(areaDamageRate_);
  const float fuelLeft = record_.fuel;
  float release = 0.0f;
  // The accumulator gains the rate once per second and is released whole, excess included: rate 40
  // with dt 0.3 gives 12, 24, 36, 48, and then 48 is released.
  if (record_.heat >= static_cast<float>(areaDamageRate_)) {
    release = record_.heat;
    record_.heat = 0.0f;
  }
  HeatTouching();
  if (areaDamage && release > 0.0f) ApplyAreaBurnDamage(release);
  if (data_ != nullptr && data_->threatens != 0) ThreatStep(false);
  if (fuelLeft > 0.0f) return;
  const int32_t state = record_.fireState;
  ApplyCell(FireEvent::kFuelGone);
  TellNetwork(state, FireEvent::kFuelGone);
}

void GameFlammableState::HeatTouching() {
  GameFlammableState* touched[kMaxTouched];
  uint32_t collected = 0;
  Vector3 from = {};
  for (uint32_t i = 0; i < flameCount_ && collected < kMaxTouched; ++i) {
    uint32_t room = kMaxTouched - collected;
    // With several flames, one flame may take at most 16 of the 32 places, which leaves room for
    // the others. A single flame may fill all 32.
    if (flameCount_ > 1 && room > kMaxTouchedPerPoint) room = kMaxTouchedPerPoint;
    FireSphere* spheres[kMaxTouched];
    const uint32_t found = FireSphere::FindTouching(flames_[i], static_cast<int32_t>(room), spheres);
    uint32_t kept = 0;
    for (uint32_t k = 0; k < found; ++k) {
      auto* other = static_cast<GameFlammableState*>(FindGameFlammableState(spheres[k]->owner));
      if (other == nullptr || other == this) continue;
      bool seen = false;
      // An object touched by several flames is listed once, so it takes heat from this fire once
      // per step.
      for (uint32_t j = 0; j < collected; ++j) seen = seen || touched[j] == other;
      if (!seen) {
        touched[collected++] = other;
        ++kept;
      }
    }
    if (kept != 0) from = flames_[i]->position;
  }
  const InstanceHandle self = HandleOf(owner_);
  for (uint32_t j = 0; j < collected; ++j) {
    touched[j]->ReceiveHeat(heatPerContact_, &from);
    if (touched[j]->record_.fireState == S::kHeating) touched[j]->SetHeatSource(self);
  }
}

void GameFlammableState::ThreatStep(bool forced) {
  FireWorld& world = FireWorldSlot().Get();
  const uint32_t now = world.NowMs();
  const uint32_t age = now - record_.stimulusTime;
  if (!forced && age < kThreatPeriodMs) return;
  // Adding the period instead of taking the current time keeps a steady beat: at age 1200 the
  // stamp moves on by 1000, so the next threat is due 800 ms later. Past 1500 the missed time is
  // dropped.
  record_.stimulusTime = age > kThreatStaleMs ? now : record_.stimulusTime + kThreatPeriodMs;
  if (data_ != nullptr) world.Threaten(*owner_, data_->threatRanges[0], data_->threatRanges[1]);
}

GameFlammableState* FindGameFlammableState(const Instance* instance) {
  FlammableComponent* component = FindFlammableComponent(instance);
  if (component == nullptr) return nullptr;
  // The cast also gives null when the component holds no fire state or one of another type.
  return dynamic_cast<GameFlammableState*>(component->fireState.get());
}

}  // namespace zyn
