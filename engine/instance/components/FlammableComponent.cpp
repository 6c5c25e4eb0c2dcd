/*
 * Burns an instance part by part. Start binds the owner, data and profile, IgniteParts gives the
 * parts random burn times, and Burn counts those down, maps the elapsed fraction through the
 * profile's curve to a value, and derives a stage from it. The parts and progress arrays share one
 * index and one count, and a non-null parts array is what marks a burn in progress. Once a Burn
 * call finds no part alight, it frees both arrays and sends the burnt-out event.
 */
#include "engine/instance/components/FlammableComponent.h"

#include <cstdio>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/FlammableHost.h"

namespace zyn {

namespace {

// Burn values at which a part passes into stages 2, 3 and 4.
constexpr float kStage2Value = 0.33f;
constexpr float kStage3Value = 0.66f;
constexpr float kStage4Value = 1.0f;

// Hands fire messages to its component; they carry the argument after a kind word.
class FlammableListener final : public EventListener {
 public:
  FlammableListener(const Instance* owner, FlammableComponent* component)
      : EventListener(kFlammableListenerName, owner, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered),
        component_(component) {}
  void HandleEvent(EventId id, Msg* msg) override;

 private:
  FlammableComponent* component_;
};

struct MessageArgument {
  uint32_t kind;
  uintptr_t data;
};

// Unwraps the data word and ignores the kind. A message without payload counts as argument 0,
// which for the planner message means destroying the obstacles.
void FlammableListener::HandleEvent(EventId id, Msg* msg) {
  uintptr_t argument = 0;
  if (msg != nullptr && msg->GetPayload() != nullptr) {
    argument = static_cast<const MessageArgument*>(msg->GetPayload())->data;
  }
  component_->HandleMessage(id, argument);
}

EventId BurntOutEvent() {
  static const EventId id = [] {
    char name[32];
    std::snprintf(name, sizeof name, "ObjTrans_%d", kBurntOutTransition);
    return MakeEventId(name);
  }();
  return id;
}

}  // namespace

FlammableComponent::FlammableComponent() = default;

FlammableComponent::~FlammableComponent() {
  Release();
  fireState.reset();
}

void FlammableComponent::Start(Instance* instance, const FlammableData* flammableData) {
  // The old listener goes first and the new one is made last, so no message reaches the component
  // through it while the bindings change.
  listener.reset();
  owner = instance;
  data = flammableData;
  updateFlag = 1;
  if (owner != nullptr) fireState = CreateFlammableState(*owner);
  profile = data != nullptr ? SelectFlammableProfile(*data) : nullptr;
  if (fireState != nullptr) fireState->Configure(data);
  listener = std::make_unique<FlammableListener>(owner, this);
}

void FlammableComponent::HandleMessage(EventId id, uintptr_t argument) {
  if (id == kFlammableSpreadMessage) {
    if (owner != nullptr) FlammableHostSlot().Get().SendEvent(*owner, id, argument);
  } else if (id == kPlannerObstacleMessage && fireState != nullptr) {
    if (argument != 0) {
      fireState->CreatePlannerObstacles();
    } else {
      fireState->DestroyPlannerObstacles();
    }
  }
}

uint32_t FlammableComponent::CountParts(uint32_t clothArgument) const {
  FlammableHost& host = FlammableHostSlot().Get();
  uint32_t count = 0;
  // The fire table's count is used when the profile asks for it and the model has one; otherwise
  // the model's own part count stands in.
  if (profile->partSource != kPartsFromFireTable || !host.FirePartCount(*owner, count)) {
    count = host.ModelPartCount(*owner);
  }
  // Runs even when the count is 0, so cloth can start to burn although IgniteParts then makes no
  // parts.
  if (profile->partSource == kPartsFromModelAndCloth) host.BurnCloth(*owner, clothArgument);
  return count;
}

void FlammableComponent::IgniteParts(bool needsProfileFlag, uint32_t clothArgument) {
  // These tests must come before CountParts, which uses profile and owner unchecked.
  if (parts != nullptr || data == nullptr || profile == nullptr || owner == nullptr || data->ignitionAllowed == 0) {
    return;
  }
  if (needsProfileFlag && profile->neededForAskingIgnition == 0) return;
  const uint32_t count = CountParts(clothArgument);
  if (count == 0) return;
  progress = std::make_unique<Vector3[]>(count);
  parts = std::make_unique<BurnPart[]>(count);
  partCount = static_cast<int32_t>(count);
  for (uint32_t i = 0; i < count; ++i) {
    BurnPart& part = parts[i];
    part.stage = BurnPart::kFirstStage;
    part.totalTime = GlobalRandom().NextFloatInRange(profile->shortestBurn, profile->longestBurn);
    part.remainingTime = part.totalTime;
    part.effectsEnabled = profile->effectsStartDisabled == 0;
  }
  // Runs after the defaults are set, so overrides have the last word. If two entries name one
  // part, the later gives the order index and two inversions cancel out.
  for (uint32_t k = 0; k < profile->overrideCount; ++k) {
    const FlammableOverride& change = profile->overrides.Get()[k];
    if (change.partIndex >= count) continue;  // names no part of this model
    BurnPart& part = parts[change.partIndex];
    // Burn skips a part at stage zero. If every part starts so, the first Burn call already
    // reports the burn as over.
    if (change.startAtStageZero != 0) part.stage = BurnPart::kNotBurning;
    part.orderIndex = static_cast<int32_t>(k);
    if (change.invertEffects != 0) part.effectsEnabled = !part.effectsEnabled;
  }
  if (profile->ignitionEffect == 0) return;
  // Waits until the overrides are applied, so inverted effect flags count. The part index is the
  // spawn value.
  for (uint32_t i = 0; i < count; ++i) {
    if (parts[i].effectsEnabled) FlammableHostSlot().Get().StartEffect(*owner, profile->ignitionEffect, i);
  }
}

// Interpolates linearly between curve points. With points (0, 0), (0.5, 0.2) and (1, 1), fraction
// 0.75 gives 0.2 + 0.8 * 0.25 / 0.5 = 0.6, which is stage 2. Outside the curve the result is 0
// before the first point and 1 after the last, whatever their y values.
float FlammableComponent::BurnValue(float fraction) const {
  const BurnCurve* curve = profile != nullptr ? profile->burnCurve.Get() : nullptr;
  if (curve == nullptr || curve->pointCount == 0) return 0.0f;
  const CurvePoint* points = curve->points.Get();
  if (fraction < points[0].x) return 0.0f;
  if (fraction > points[curve->pointCount - 1].x) return 1.0f;
  for (uint32_t i = 1; i < curve->pointCount; ++i) {
    const CurvePoint& a = points[i - 1];
    const CurvePoint& b = points[i];
    if (fraction <= b.x) {
      const float span = b.x - a.x;
      // Two points at the same x would divide by zero, so the later point's y is taken.
      return span > 0.0f ? a.y + (b.y - a.y) * (fraction - a.x) / span : b.y;
    }
  }
  // Reached by a curve of one point when the fraction equals its x.
  return points[curve->pointCount - 1].y;
}

void FlammableComponent::ApplyStage(int32_t index, int32_t stage) {
  BurnPart& part = parts[index];
  // The last stage is stored as not burning, which takes the part out of later Burn calls.
  part.stage = stage == BurnPart::kLastStage ? BurnPart::kNotBurning : stage;
  if (!part.effectsEnabled || profile == nullptr) return;
  // A part that jumps from stage 1 to 3 in one step starts the stage 3 effect alone.
  const uint32_t effect = stage == 2 ? profile->stage2Effect : stage == 3 ? profile->stage3Effect : 0;
  if (effect != 0) FlammableHostSlot().Get().StartEffect(*owner, effect, static_cast<uint32_t>(index));
}

void FlammableComponent::Burn(float dt) {
  if (parts == nullptr) return;
  bool anyBurning = false;
  for (int32_t i = 0; i < partCount; ++i) {
    BurnPart& part = parts[i];
    if (part.stage == BurnPart::kNotBurning) continue;
    // Set before the part advances, so the call in which the last part finishes still counts as
    // burning; the clean-up follows on the next call.
    anyBurning = true;
    part.remainingTime -= dt;
    // With 4 s in total and 1 s left the fraction is 0.75. A total of 0 burns out at once.
    float fraction = part.totalTime > 0.0f ? 1.0f - part.remainingTime / part.totalTime : 1.0f;
    // Written as a negated test so that a NaN fraction also becomes 1.
    if (!(fraction < 1.0f)) fraction = 1.0f;
    const float value = BurnValue(fraction);
    int32_t stage = value < kStage2Value ? 1 : value < kStage3Value ? 2 : value < kStage4Value ? 3 : 4;
    // Ends the part when its time is up, even if the curve is absent or stops short of 1. A curve
    // that reaches 1 early ends it sooner.
    if (fraction >= 1.0f) stage = BurnPart::kLastStage;
    if (stage != part.stage) ApplyStage(i, stage);
    progress[i].w = value;
  }
  // Must precede FreeParts, which releases the progress array handed over here.
  FlammableHostSlot().Get().SetDrawableParams(*owner, 0, progress.get(), static_cast<uint32_t>(partCount),
                                              FlammableHost::kLaneW);
  if (anyBurning) return;
  // Freed before the event is sent, so a handler that ignites the instance again is not turned
  // away by the old parts.
  FreeParts();
  FlammableHostSlot().Get().SendEvent(*owner, BurntOutEvent(), 0);
}

void FlammableComponent::FreeParts() {
  parts.reset();
  progress.reset();
  partCount = 0;
}

// Keeps the owner and the fire state object. With data and profile cleared, IgniteParts does
// nothing until Start binds new ones.
void FlammableComponent::Release() {
  if (fireState != nullptr) fireState->Reset();
  listener.reset();
  data = nullptr;
  profile = nullptr;
  FreeParts();
  updateFlag = 1;
}

}  // namespace zyn
