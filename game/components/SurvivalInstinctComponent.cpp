/*
 * Runs the highlights that pings and instinct vision put on instances, as small state machines
 * whose blended values are sent to a vision pass as strengths. A ping adds the pass and starts a
 * wave; UpdateVisionPing carries it from arrival through rise and hold to the fade, while Update
 * drives the fade-in, hold and fade-out states and the target status. The handle of the pass is
 * negative while there is none. The asymmetric kind enters the ping states without a wave, and the
 * see-through kind has its own cycle. Creation depends on whether a session is running.
 */
#include "game/components/SurvivalInstinctComponent.h"

#include <cmath>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/components/ComponentArrayAccess.h"
#include "game/components/LootQueries.h"
#include "game/components/Traits.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/neighbours/VisionNeighbour.h"

namespace zyn {

namespace survival_instinct {

// The blends count as finished just short of their ends, so no state waits for an exact float: a
// linear rise of 1 second moves on after about 0.99 seconds.
constexpr float kDone = 0.99f;
constexpr float kGone = 0.01f;
/// Units the wave travels per second.
constexpr float kWaveSpeed = 2000.0f;
constexpr float kRiseSeconds = 1.0f;
constexpr float kHoldSeconds = 2.0f;
constexpr float kSeeThroughSeconds = 0.5f;
constexpr const char* kDeletedEvent = "SurvivalInstinctComponentDeleted";

// An instance without a health component is not dead here, whereas UpdateTargetStatus gives it the
// dead status; that method therefore tests for the component itself.
bool IsDead(const Instance& instance) {
  const HealthComponent* health = FindHealthComponent(&instance);
  return health != nullptr && health->currentHealth <= 0;
}

float SquaredDistance(const Instance& a, const Instance& b) {
  Vector3 apart = a.position;
  apart.SubAssign(b.position);
  return apart.LengthSquared();
}

// kNoTrait means nobody holds it, so an unset trait grants nothing. IsVisibleTo reads an unset
// trait the other way, as no restriction, and so does not use this helper.
bool HoldsTrait(const Instance& player, uint16_t trait) {
  return trait != SurvivalInstinctBlock::kNoTrait && CharacterHasTrait(&player, trait);
}

void Announce() { GetEventManager()->SendWithoutPayloadByName(kDeletedEvent, nullptr, 0); }

// The following slot is looked up from the current one after its Update has run, so an Update must
// leave its own component in the array.
template <class Store>
void UpdateAll(Store& array, float seconds) {
  for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink; slot = array.NextUsedSlot(slot))
    array.FindUnchecked(slot)->Update(seconds);
}

// The frame's pass seconds: its step when given, else the frame's duration.
float PassSeconds(float step) {
  // With a step of 0 and a frame of 33 ms the pass runs 0.033 seconds.
  constexpr float kSecondsPerMs = 0.001f;
  return step > 0.0f ? step : static_cast<float>(GetShellNeighbour().FrameDurationMs()) * kSecondsPerMs;
}

// The frame's pass over one of the arrays.
template <class Store, Store& (*Array)()>
class Updater final : public ComponentUpdater {
 public:
  // The typed store comes from the Array function, not from the base reference passed in. The slot
  // is looked up together with its owner, and a lookup that finds nothing is skipped.
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float step, void*) override {
    if (pass != ComponentPass::kUpdate) return;
    Store& array = Array();
    if (auto* component = array.Find(slot, array.OwnerOf(slot))) component->Update(PassSeconds(step));
  }
};

}  // namespace survival_instinct

// Copies the tunable values so that they can change per instance, but also keeps a pointer to the
// block for its traits, matches and pass option: the block must outlive the component. The running
// state, the pass handle and the blends are not touched.
void SurvivalInstinctComponent::Init(Instance& ownerInstance, const SurvivalInstinctBlock& data) {
  block = &data;
  owner = &ownerInstance;
  enabled = data.enabled;
  secondFlag = data.secondFlag;
  pingAtOnce = data.pingAtOnce;
  baseRange = data.baseRange;
  fadeIn = data.fadeIn;
  fadeOut = data.fadeOut;
  passParameter = data.passParameter;
  passMasks[0] = data.passMasks[0];
  passMasks[1] = data.passMasks[1];
  discoverable = data.discoverable;
}

// The plain component applies to everyone; the asymmetric one narrows this to its block's match
// list.
bool SurvivalInstinctComponent::AppliesTo(const Instance&) const { return true; }

// Viewers other than players always pass, as do players when no trait is demanded or they hold it.
// For the rest the owner shows only while dead with loot left to give.
bool SurvivalInstinctComponent::IsVisibleTo(const Instance& viewer) const {
  if (!GetPlayerNeighbour().IsPlayer(viewer)) return true;
  if (block->visibleTrait == SurvivalInstinctBlock::kNoTrait || CharacterHasTrait(&viewer, block->visibleTrait))
    return true;
  // A corpse counts as dead whatever its health says.
  const bool dead = (owner->flags & Instance::kCorpse) != 0 || survival_instinct::IsDead(*owner);
  return dead && GetLootQueries().HasLootToGive(*owner);
}

// Squared so that callers can compare it with a squared distance and need no root: a base range of
// 30 with a factor of 1.5 gives 45, returned as 2025.
float SurvivalInstinctComponent::InstinctRangeSquared(const Instance& viewer) const {
  const float range = baseRange * GetVisionNeighbour().InstinctRangeFactor(viewer);
  return range * range;
}

// The first two strengths come from the caller and the last two from the target status, so a
// status change reaches the pass at the next call. Without a pass the call does nothing, which
// lets the state steps call it freely.
void SurvivalInstinctComponent::SetStrength(float x, float y) {
  if (passHandle < 0) return;
  const float weights[3][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};
  // The status indexes the table above, so a value outside its range is read as kNormal instead of
  // reaching past the rows.
  const int32_t status = targetStatus >= kNormal && targetStatus <= kDead ? targetStatus : kNormal;
  const float strength[4] = {x, y, weights[status][0], weights[status][1]};
  GetVisionNeighbour().SetPassStrength(*owner, passHandle, strength);
}

// Resets the handle and state even when there was no pass, so it also serves to end a highlight
// that never had one. The blends keep their values.
void SurvivalInstinctComponent::RemovePass() {
  if (passHandle >= 0) GetVisionNeighbour().RemovePass(*owner, passHandle);
  passHandle = -1;
  state = kIdle;
}

// Starts a ping from pinger and returns whether a wave was sent. Highlight can reach the hold and
// fade-out states without adding a pass, so a ping may take over there, but not during the fade-in
// or while a pass exists. The pinger is remembered before the visibility and range tests, so a
// refused ping can still change player.
bool SurvivalInstinctComponent::Ping(Instance& pinger) {
  if (passHandle >= 0 || (state != kIdle && state != kHold && state != kFadeOut)) return false;
  player = &pinger;
  if (!IsVisibleTo(pinger)) return false;
  VisionNeighbour& vision = GetVisionNeighbour();
  const bool stronger = survival_instinct::HoldsTrait(pinger, block->strongerTrait);
  const float distanceSquared = survival_instinct::SquaredDistance(*owner, pinger);
  if (distanceSquared > InstinctRangeSquared(pinger)) {
    // Out of range also ends a hold or fade-out that was running, as this puts the state back to
    // idle.
    RemovePass();
    return false;
  }
  VisionPassRequest request;
  request.parameter = passParameter;
  request.kind = stronger ? vision.EnhancedPassKind() : vision.NormalPassKind();
  request.masks[0] = passMasks[0];
  request.masks[1] = passMasks[1];
  request.option = block->passOption;
  passHandle = vision.AddPass(*owner, request);
  // A ping that takes over a hold or fade-out begins at the present highlight value; the highlight
  // restarts from 0 when the wave arrives.
  SetStrength(highlight.GetValue(), highlight.GetValue());
  wave.SetBoth(0.0f);
  // The wave's blend lasts as long as its travel: an owner 1000 units away is reached after 0.5
  // seconds.
  wave.SetTarget(1.0f, std::sqrt(distanceSquared) / survival_instinct::kWaveSpeed, kBlendLinear);
  state = kWaitingForWave;
  return true;
}

// Clears discoverable once the vision service accepts the discovery, so it is not tried again; a
// refusal leaves it set for the next step.
void SurvivalInstinctComponent::CheckDiscovered() {
  if (discoverable == 0 || player == nullptr || owner == nullptr || block->secondFlag != 0) return;
  if (GetVisionNeighbour().TryDiscover(*owner, *player)) discoverable = 0;
}

// Steps the ping states; hold and the plain fades belong to Update. Both methods advance the
// highlight blend. The usual path is waiting, arrived, rising, holding, fading, and the end of the
// fade removes the pass.
void SurvivalInstinctComponent::UpdateVisionPing(float seconds) {
  using namespace survival_instinct;
  highlight.Advance(seconds);
  wave.Advance(seconds);
  // Tested before the switch, so discovery starts on the step after the wave arrives, not on the
  // arrival itself.
  if (state != kIdle && state != kWaitingForWave) CheckDiscovered();
  const float intensity = GetVisionNeighbour().Intensity();
  EventManager& events = *GetEventManager();
  switch (state) {
    case kWaitingForWave:
      // A nonzero pingAtOnce skips the wait, whatever the distance. Each side then hears of the
      // other: the payload is the other instance's pointer, and without a player neither event is
      // sent.
      if (wave.GetValue() > kDone || pingAtOnce != 0) {
        if (player != nullptr) events.SendByName("evVisionInstinctPing", player, sizeof owner, &owner, 0);
        highlight.SetBoth(0.0f);
        highlight.SetTarget(1.0f, fadeIn, kBlendLinear);
        if (player != nullptr) events.SendByName("evVisionInstinctPing", owner, sizeof player, &player, 0);
        SetStrength(0.0f, 1.0f);
        state = kPingArrived;
        // Each arrival reopens the shared mark, so the fade-out event can go out once more for
        // this wave. Clearing holdFlag makes the rising state wait until it is set again.
        FadeOutSent() = false;
        holdFlag = 0;
      }
      break;
    case kPingArrived:
      SetStrength(highlight.GetValue(), intensity);
      if (highlight.GetValue() > kDone) {
        state = kPingRising;
        highlight.SetBoth(0.0f);
        highlight.SetTarget(1.0f, kRiseSeconds, kBlendLinear);
      }
      break;
    case kPingRising:
      SetStrength(highlight.GetValue(), highlight.GetValue());
      // The rise takes 1 second, but the state also waits for a nonzero holdFlag, so it can stay
      // here at full strength for longer.
      if (highlight.GetValue() > kDone && holdFlag != 0) {
        state = kPingHolding;
        highlight.SetBoth(0.0f);
        highlight.SetTarget(1.0f, kHoldSeconds, kBlendLinear);
        // The mark is shared by all components: when one wave lights several instances, the first
        // to get here sends the event and the others stay silent.
        if (!FadeOutSent() && player != nullptr) {
          FadeOutSent() = true;
          events.SendWithoutPayloadByName("evVisionEffectsFadeOut", player, 0);
        }
      }
      break;
    case kPingHolding: {
      SetStrength(highlight.GetValue(), highlight.GetValue());
      const bool holdTraits = block->holdTraits[0] != SurvivalInstinctBlock::kNoTrait ||
                              block->holdTraits[1] != SurvivalInstinctBlock::kNoTrait;
      Instance* viewer = player != nullptr ? player : GetPlayerNeighbour().LocalPlayer();
      // A viewer with instinct mode on and one of the hold traits keeps the highlight. In range it
      // passes to kHold, and the range is stored for Update to test against. Out of range the
      // state stays as it is, without fading, because the timed fade belongs to the other branch.
      if (holdTraits && viewer != nullptr && GetVisionNeighbour().InstinctModeOn(*viewer) &&
          (HoldsTrait(*viewer, block->holdTraits[0]) || HoldsTrait(*viewer, block->holdTraits[1]))) {
        holdRangeSquared = InstinctRangeSquared(*viewer);
        if (SquaredDistance(*owner, *viewer) < holdRangeSquared) {
          holdFlag = 0;
          state = kHold;
        }
      } else if (highlight.GetValue() > kDone) {
        state = kPingFading;
        highlight.SetTarget(0.0f, fadeOut, kBlendLinear);
      }
      break;
    }
    case kPingFading:
      SetStrength(highlight.GetValue(), intensity);
      if (highlight.GetValue() < kGone) RemovePass();
      break;
    default: break;
  }
}

// Forces the highlight to 1 first, so the fade takes the full fadeOut time even when the rise had
// only begun. UpdateVisionPing finishes it and removes the pass.
void SurvivalInstinctComponent::FadeOut() {
  if (state == kIdle || state == kPingFading) return;
  highlight.SetBoth(1.0f);
  state = kPingFading;
  highlight.SetTarget(0.0f, fadeOut, kBlendLinear);
}

// Cancels a ping whose wave has not arrived. Unlike FadeOut it leaves the highlight value alone,
// so a value already near 0 ends the ping at the next ping step instead of flashing up.
void SurvivalInstinctComponent::MarkFading() {
  if (state != kWaitingForWave) return;
  state = kPingFading;
  highlight.SetTarget(0.0f, fadeOut, kBlendLinear);
}

// Ends everything at once with no fade, from any state.
void SurvivalInstinctComponent::ClearHighlight() {
  highlight.SetBoth(0.0f);
  wave.SetBoth(0.0f);
  RemovePass();
}

// Starts the highlight without a ping, from idle only. It adds no pass, so strengths are dropped
// by SetStrength until a ping adds one.
bool SurvivalInstinctComponent::Highlight() {
  if (enabled == 0 || state != kIdle) return false;
  highlight.SetBoth(0.0f);
  highlight.SetTarget(1.0f, fadeIn, kBlendLinear);
  state = kFadeIn;
  return true;
}

SurvivalInstinctSurvey& GetSurvivalInstinctSurvey() {
  static SurvivalInstinctSurvey survey;
  return survey;
}

// Assigns a fresh value to the same object, so references obtained earlier stay valid and see the
// reset.
void ResetSurvivalInstinctSurvey() { GetSurvivalInstinctSurvey() = SurvivalInstinctSurvey{}; }

void SurvivalInstinctComponent::Update(float seconds) {
  using namespace survival_instinct;
  highlight.Advance(seconds);
  switch (state) {
    case kFadeIn:
      SetStrength(highlight.GetValue(), highlight.GetValue());
      if (highlight.GetValue() > kDone) state = kHold;
      break;
    case kHold:
      // Without a player neither this test nor the distance test applies, and the hold goes on
      // until something else ends it.
      if (player != nullptr && !GetVisionNeighbour().InstinctModeOn(*player)) {
        highlight.SetTarget(0.0f, fadeOut, kBlendLinear);
        state = kFadeOut;
        return;  // no status update this frame
      }
      if (player != nullptr && SquaredDistance(*owner, *player) > holdRangeSquared) {
        highlight.SetTarget(0.0f, fadeOut, kBlendLinear);
        state = kFadeOut;
      }
      break;
    case kFadeOut:
      SetStrength(highlight.GetValue(), highlight.GetValue());
      if (highlight.GetValue() < kGone) {
        RemovePass();
        holdFlag = 0;
      }
      break;
    default: break;
  }
  UpdateTargetStatus();
}

// Leaves the last status standing while disabled or idle. Otherwise death comes first, and a
// living target is marked only while the group view is on, it has an NPC, and that NPC is not in
// the group.
void SurvivalInstinctComponent::UpdateTargetStatus() {
  if (enabled == 0 || state == kIdle) return;
  if (FindHealthComponent(owner) == nullptr || survival_instinct::IsDead(*owner)) {
    targetStatus = kDead;
    return;
  }
  bool hasNpc = false;
  VisionNeighbour& vision = GetVisionNeighbour();
  // NpcGroupTest fills hasNpc, so it has to run before the next line reads it; with the group view
  // off it is not called and hasNpc stays false.
  const bool inGroup = vision.GroupViewOn() && vision.NpcGroupTest(*owner, hasNpc);
  targetStatus = vision.GroupViewOn() && hasNpc && !inGroup ? kGroupMarked : kNormal;
}

bool& SurvivalInstinctComponent::FadeOutSent() {
  static bool sent = false;  // main thread only: one announcement per ping wave
  return sent;
}

// The first matching entry wins, so the order of the block's list matters. No block or an empty
// list matches nobody.
const InstinctMatchEntry* AsymmetricSurvivalInstinctComponent::FindMatch(const Instance& instance) const {
  if (block == nullptr) return nullptr;
  for (uint32_t i = 0; i < block->matchCount; ++i) {
    const InstinctMatchEntry& entry = block->matches[i];
    if (instance.MatchesObjectID(entry.objectId, entry.matchWord, entry.mode != 0)) return &entry;
  }
  return nullptr;
}

bool AsymmetricSurvivalInstinctComponent::AppliesTo(const Instance& instance) const {
  return FindMatch(instance) != nullptr;
}

// Enters the ping states at arrival, with no wave to wait for and no player needed. A pass left
// from before is reused. The kind picks which of the last two strengths starts at 1; any other
// kind starts with all four at 0. Returns false when a highlight is already active.
bool AsymmetricSurvivalInstinctComponent::StartHighlight(int32_t kind) {
  if (enabled == 0 || IsActive() || owner == nullptr) return false;
  VisionNeighbour& vision = GetVisionNeighbour();
  highlight.SetBoth(0.0f);
  highlight.SetTarget(1.0f, fadeIn, kBlendLinear);
  if (passHandle < 0) {
    VisionPassRequest request;
    request.parameter = passParameter;
    request.kind = vision.NormalPassKind();
    request.masks[0] = passMasks[0];
    request.masks[1] = passMasks[1];
    request.option = block->passOption;
    passHandle = vision.AddPass(*owner, request);
  }
  if (passHandle >= 0) {
    float strength[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (kind == kPrimaryHighlight) strength[2] = 1.0f;
    if (kind == kSecondaryHighlight) strength[3] = 1.0f;
    vision.SetPassStrength(*owner, passHandle, strength);
  }
  state = kPingArrived;
  vision.JoinHighlightList(*owner);
  return true;
}

// Not a plain query: it starts the primary highlight when the viewer matches, and returns true
// only if this call started it. Repeating it during an active highlight gives false.
bool AsymmetricSurvivalInstinctComponent::IsHighlightedFor(Instance& viewer) {
  if (owner == &viewer || !AppliesTo(viewer)) return false;
  return StartHighlight(kPrimaryHighlight);
}

// Fails only when the target has no asymmetric component or the tool has no player. Pinging a
// target already highlighted still restarts the tool's clock, notifies the vision service and
// returns true, but leaves pinged as it was.
bool PingToolComponent::Ping(Instance& target, int32_t argument) {
  AsymmetricSurvivalInstinctComponent* instinct = FindFor(AsymmetricSurvivalInstinctComponentArray(), &target);
  if (instinct == nullptr || player == nullptr) return false;
  pingStartMs = GetShellNeighbour().GameClockMs();
  if (!instinct->IsActive() && instinct->StartHighlight(AsymmetricSurvivalInstinctComponent::kPrimaryHighlight))
    instinct->pinged = 1;
  GetVisionNeighbour().InstinctPinged(*player, target, toolData, argument);
  return true;
}

void SeeThroughComponent::Init(Instance& ownerInstance, const SurvivalInstinctBlock& data) {
  block = &data;
  owner = &ownerInstance;
  enabled = data.enabled;
  passParameter = data.seeThroughParameter;
  // A nonzero flag counts as a first request, so the effect fades in on the first enabled update.
  request = data.secondFlag;
}

// A request is a toggle, consumed only in kOff and kShown. One made during a fade stays pending
// until the fade ends, then turns the effect the other way. Disabling freezes the state and leaves
// an existing pass in place.
void SeeThroughComponent::Update(float seconds) {
  using survival_instinct::kSeeThroughSeconds;
  if (enabled == 0) return;
  fade.Advance(seconds);
  VisionNeighbour& vision = GetVisionNeighbour();
  const float v = fade.GetValue();
  // Reads the handle at the time of the call, so it also works right after kOff has added the
  // pass.
  auto strength = [&](float value) {
    const float s[4] = {value, value, 1.0f, 0.0f};
    if (passHandle >= 0) vision.SetPassStrength(*owner, passHandle, s);
  };
  switch (state) {
    case kOff:
      if (request == 0) break;
      request = 0;
      {
        VisionPassRequest pass;
        pass.parameter = passParameter;
        pass.kind = vision.EnhancedPassKind();
        pass.permanent = true;
        passHandle = vision.AddPass(*owner, pass);
      }
      fade.SetBoth(0.0f);
      fade.SetTarget(1.0f, kSeeThroughSeconds, kBlendLinear);
      strength(0.0f);
      state = kFadingIn;
      break;
    case kFadingIn:
      strength(v);
      if (v > survival_instinct::kDone) state = kShown;
      break;
    case kShown:
      strength(1.0f);
      if (request == 0) break;
      request = 0;
      fade.SetBoth(1.0f);
      fade.SetTarget(0.0f, kSeeThroughSeconds, kBlendLinear);
      state = kFadingOut;
      break;
    case kFadingOut:
      strength(v);
      if (v < survival_instinct::kGone) {
        if (passHandle >= 0) vision.RemovePass(*owner, passHandle);
        passHandle = -1;
        state = kOff;
      }
      break;
    default: break;
  }
}

SurvivalInstinctStore& SurvivalInstinctComponentArray() {
  // Built before the array and so destroyed after it, which keeps the array's pointer to it good
  // for the array's whole life.
  static survival_instinct::Updater<SurvivalInstinctStore, &SurvivalInstinctComponentArray> updater;
  static SurvivalInstinctStore array;
  array.updater = &updater;  // the frame's pass finds the array by name and runs this
  return array;
}
AsymmetricSurvivalInstinctStore& AsymmetricSurvivalInstinctComponentArray() {
  static survival_instinct::Updater<AsymmetricSurvivalInstinctStore, &AsymmetricSurvivalInstinctComponentArray> updater;
  static AsymmetricSurvivalInstinctStore array;
  array.updater = &updater;  // the frame's pass finds the array by name and runs this
  return array;
}
SeeThroughStore& SeeThroughComponentArray() {
  static survival_instinct::Updater<SeeThroughStore, &SeeThroughComponentArray> updater;
  static SeeThroughStore array;
  array.updater = &updater;  // the frame's pass finds the array by name and runs this
  return array;
}
PingToolStore& PingToolComponentArray() {
  static PingToolStore array;
  return array;
}

// Outside a session only; the asymmetric, see-through and ping tool components are created only
// inside one. Null is also returned when the array gives no component.
SurvivalInstinctComponent* CreateSurvivalInstinctComponent(Instance& instance, const SurvivalInstinctBlock* block) {
  if (block == nullptr || GetNetworkNeighbour().InSession()) return nullptr;
  SurvivalInstinctComponent* component = AddFor(SurvivalInstinctComponentArray(), instance);
  if (component != nullptr) component->Init(instance, *block);
  return component;
}

AsymmetricSurvivalInstinctComponent* CreateAsymmetricSurvivalInstinctComponent(Instance& instance,
                                                                               const SurvivalInstinctBlock* block) {
  if (block == nullptr || !GetNetworkNeighbour().InSession()) return nullptr;
  AsymmetricSurvivalInstinctComponent* component = AddFor(AsymmetricSurvivalInstinctComponentArray(), instance);
  if (component != nullptr) component->Init(instance, *block);
  return component;
}

SeeThroughComponent* CreateSeeThroughComponent(Instance& instance, const SurvivalInstinctBlock* block) {
  if (block == nullptr || !GetNetworkNeighbour().InSession()) return nullptr;
  SeeThroughComponent* component = AddFor(SeeThroughComponentArray(), instance);
  if (component != nullptr) component->Init(instance, *block);
  return component;
}

// Needs nonzero tool data and a player instance. The tool's array has no updater, since the tool
// acts only when Ping is called.
PingToolComponent* CreatePingToolComponent(Instance& instance, uint32_t toolData) {
  if (toolData == 0 || !GetNetworkNeighbour().InSession() || (instance.flags & Instance::kPlayerFlag) == 0)
    return nullptr;
  PingToolComponent* component = AddFor(PingToolComponentArray(), instance);
  if (component != nullptr) {
    component->toolData = toolData;
    component->player = &instance;
  }
  return component;
}

// Looks for the plain kind first; a caller gets the asymmetric kind through the same base pointer,
// so its own AppliesTo decides who it is for.
SurvivalInstinctComponent* FindSurvivalInstinctComponent(const Instance* instance) {
  if (SurvivalInstinctComponent* plain = FindFor(SurvivalInstinctComponentArray(), instance)) return plain;
  return FindFor(AsymmetricSurvivalInstinctComponentArray(), instance);
}

SeeThroughComponent* FindSeeThroughComponent(const Instance* instance) {
  return FindFor(SeeThroughComponentArray(), instance);
}

// Each kind is looked up before removal so that the deletion event is sent once per component
// actually removed, up to three times for one instance. The ping tool goes without an event.
void RemoveSurvivalInstinctComponents(const Instance& instance) {
  if (FindFor(SurvivalInstinctComponentArray(), &instance) != nullptr) {
    RemoveFor(SurvivalInstinctComponentArray(), instance);
    survival_instinct::Announce();
  }
  if (FindFor(AsymmetricSurvivalInstinctComponentArray(), &instance) != nullptr) {
    RemoveFor(AsymmetricSurvivalInstinctComponentArray(), instance);
    survival_instinct::Announce();
  }
  if (FindSeeThroughComponent(&instance) != nullptr) {
    RemoveFor(SeeThroughComponentArray(), instance);
    survival_instinct::Announce();
  }
  RemoveFor(PingToolComponentArray(), instance);
}

// Does by hand what the updaters do in the frame's pass. Running both in one frame would advance
// the blends twice and halve the fade times.
void UpdateSurvivalInstinctComponents(float seconds) {
  survival_instinct::UpdateAll(SurvivalInstinctComponentArray(), seconds);
  survival_instinct::UpdateAll(AsymmetricSurvivalInstinctComponentArray(), seconds);
  survival_instinct::UpdateAll(SeeThroughComponentArray(), seconds);
}

}  // namespace zyn
