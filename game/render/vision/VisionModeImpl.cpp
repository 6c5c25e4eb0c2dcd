/*
 * Runs the vision mode as a state machine that goes from off to active and back to off, at once or
 * through a fade, with one blended level for the screen overlay and one for the highlight on
 * target objects. Update turns the local players' input into entries and exits, and the two
 * listeners lead to the same Enter and Exit. Tick then advances both levels, steps the targets,
 * draws the overlay and finishes a fade that has run out. Targets are kept as instance handles,
 * and walks that find no fitting component behind a handle drop it from the list. Create has to
 * run first, since it makes the listeners and fills the colour table.
 */
#include "game/render/vision/VisionModeImpl.h"

#include <algorithm>
#include <cstring>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/render/immediate/MaterialParamBlock.h"
#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "game/components/ComponentArrayAccess.h"
#include "game/render/ScreenQuads.h"
#include "game/render/screen/RenderStateDrawables.h"
#include "game/render/screen/ScreenEffectLights.h"
#include "game/render/screen/ScreenEffectMaterials.h"
#include "game/render/vision/VisionCue.h"
#include "game/render/vision/VisionModePlayers.h"
#include "game/render/vision/VisionPasses.h"

namespace zyn {
namespace {

// Byte offsets in the general bank's render record.
constexpr uint32_t kOverlayMaterial = 4396;
constexpr uint32_t kColourRampRecord = 6516;
constexpr uint32_t kOverlayFadeInTime = 7676;
constexpr uint32_t kOverlayFadeOutTime = 7680;

constexpr uint32_t kOverlayDrawFlags = 0x10020640u;
constexpr float kOverlayDepth = 0.0f;  // the view quad lies 0.01 past the near plane already
constexpr float kOverlaySortKey = 0.0f;
// Not zero, because DrawOverlay switches the overlay off as soon as it reads a level of exactly 0;
// a draw before the fade has risen must not end it.
constexpr float kOverlayEnterLevel = 0.00001f;
constexpr float kPulsePeak = 0.5f;
constexpr float kTargetsPeak = 1.0f;
// Lies above kPulsePeak, so a pulse rests at 0.5 for as long as the mode is held and passes this
// mark only once Exit has sent it on towards 1.
constexpr float kPulseEnd = 0.99f;
// Just under kPulsePeak, so a finished rise to 0.5 still counts as reached if it ends slightly
// below.
constexpr float kPulseHalf = 0.499f;
constexpr float kExitFlareLevel = 2.5f;
constexpr float kExitFlareSeconds = 2.5f;

constexpr const char* kEnterEvent = "evVisionEnterInstinctMode";
constexpr const char* kExitEvent = "evVisionExitInstinctMode";
constexpr const char* kEffectsFadeIn = "evVisionEffectsFadeIn";
constexpr const char* kSoundFadeIn = "evVisionSoundFadeIn";
constexpr const char* kEffectsFadeOut = "evVisionEffectsFadeOut";
constexpr const char* kEffectsFadeOutImmediate = "evVisionEffectsFadeOutImmediate";

float RecordFloat(uint32_t offset) {
  const uint8_t* record = GetGeneralBankRenderRecord();
  float value = 0.0f;
  // Without a bank record the result is 0, which makes the overlay fades that use it zero seconds
  // long.
  if (record != nullptr) std::memcpy(&value, record + offset, sizeof value);
  return value;
}

void Send(const char* name, Instance* instance) {
  if (EventManager* events = GetEventManager()) events->SendWithoutPayloadByName(name, instance, 0);
}

int32_t SlotOf(const Instance* instance) {
  return instance != nullptr ? GetVisionModePlayers().VisionSlotOf(*instance) : 0;
}

// The regular component of the instance when the vision mode steps it, else the asymmetric one.
SurvivalInstinctComponent* SteppedComponent(const Instance* instance, bool* asymmetric) {
  SurvivalInstinctComponent* regular = FindFor(SurvivalInstinctComponentArray(), instance);
  if (regular != nullptr && regular->InVisionPing()) {
    *asymmetric = false;
    return regular;
  }
  AsymmetricSurvivalInstinctComponent* other = FindFor(AsymmetricSurvivalInstinctComponentArray(), instance);
  if (other != nullptr && other->InVisionPing()) {
    *asymmetric = true;
    return other;
  }
  return nullptr;
}

bool PassesRegularTest(SurvivalInstinctComponent& component, Instance& viewer) {
  // The order of the tests matters: Ping is called only on a component that is enabled and applies
  // to the viewer.
  return component.enabled != 0 && component.AppliesTo(viewer) && component.Ping(viewer);
}

}  // namespace

// Hears the enter and exit events on any instance that allows it.
class VisionModeImpl::Listener final : public EventListener {
 public:
  Listener(const char* name, VisionModeImpl& vision, bool enter)
      : EventListener(name, kAnyInstanceId, &OnEvent, kUnsetUserWord, kUnsetUserWord,
                      kRegistered | kImmediate | kAnyInstance),
        vision_(vision),
        enter_(enter) {}

 private:
  static void OnEvent(EventListener* listener, EventId, Msg* msg) {
    auto* self = static_cast<Listener*>(listener);
    // An event without a message gives a null instance. Enter ignores null, but Exit accepts it
    // and ends an active mode using vision slot 0.
    Instance* instance = msg != nullptr ? FindInstanceByIntroID(msg->instanceId) : nullptr;
    if (self->enter_) {
      self->vision_.Enter(instance, kWithTargets);
    } else {
      self->vision_.Exit(instance);
    }
  }
  VisionModeImpl& vision_;
  bool enter_;
};

VisionModeImpl::VisionModeImpl() = default;
VisionModeImpl::~VisionModeImpl() = default;

VisionModeImpl& VisionModeImpl::Get() {
  static VisionModeImpl vision;
  return vision;
}

void VisionModeImpl::Create() {
  // A repeated Create keeps the listeners it has, so each event is heard once, while the colour
  // table is built and uploaded again.
  if (enterListener_ == nullptr) enterListener_ = std::make_unique<Listener>(kEnterEvent, *this, true);
  if (exitListener_ == nullptr) exitListener_ = std::make_unique<Listener>(kExitEvent, *this, false);
  if (const uint8_t* record = GetGeneralBankRenderRecord()) {
    // The last key shares its word with the fade-in time that follows the record.
    VisionColourRamp ramp;
    static_assert(kColourRampRecord + sizeof ramp <= kGeneralBankRenderRecordSize);
    std::memcpy(&ramp, record + kColourRampRecord, sizeof ramp);
    BuildVisionColourTable(ramp, colourTable);
  }
  // Uploads in either case: without a bank record the table goes up with the contents it had, all
  // zero at first.
  colourTexture.Upload(colourTable);
}

bool VisionModeImpl::IsRefused(const Instance* instance) const {
  // Only a player object can be refused. Null and other instances pass, which lets ForceOff and
  // the exit event work without a known player.
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0 &&
         GetVisionModePlayers().IsInstinctBlocked(*instance);
}

bool VisionModeImpl::AppendTarget(const Instance& instance) {
  if (targetCount >= kMaxTargets) return false;
  targets[targetCount++] = instance.handle;
  return true;
}

void VisionModeImpl::RemoveTarget(uint32_t index) {
  // Shifts the later handles down and keeps their order, so removing index 1 from {a, b, c} leaves
  // {a, c}. A loop that removes must look at the same index again, and index must be below
  // targetCount.
  std::copy(targets + index + 1, targets + targetCount, targets + index);
  --targetCount;
}

Instance* VisionModeImpl::TargetInstance(uint32_t index) const {
  return index < targetCount ? GetInstance(targets[index]) : nullptr;
}

uint32_t VisionModeImpl::CollectTargets(Instance& viewer) {
  uint32_t count = 0;
  SurvivalInstinctStore& regular = SurvivalInstinctComponentArray();
  for (uint16_t slot = regular.FirstUsedSlot(); slot != kNoLink; slot = regular.NextUsedSlot(slot)) {
    SurvivalInstinctComponent& component = *regular.FindUnchecked(slot);
    // The append comes last in the chain, so the count covers only what this call added and not
    // handles already in the list.
    if (component.owner != nullptr && PassesRegularTest(component, viewer) && AppendTarget(*component.owner)) ++count;
  }
  AsymmetricSurvivalInstinctStore& asymmetric = AsymmetricSurvivalInstinctComponentArray();
  for (uint16_t slot = asymmetric.FirstUsedSlot(); slot != kNoLink; slot = asymmetric.NextUsedSlot(slot)) {
    AsymmetricSurvivalInstinctComponent& component = *asymmetric.FindUnchecked(slot);
    if (component.owner != nullptr && component.enabled != 0 && component.IsHighlightedFor(viewer) &&
        AppendTarget(*component.owner))
      ++count;
  }
  return count;
}

void VisionModeImpl::AddAsymmetricTargets() {
  if (player == nullptr || (mode != kWithTargets && mode != kPulse)) return;
  AsymmetricSurvivalInstinctStore& asymmetric = AsymmetricSurvivalInstinctComponentArray();
  for (uint16_t slot = asymmetric.FirstUsedSlot(); slot != kNoLink; slot = asymmetric.NextUsedSlot(slot)) {
    AsymmetricSurvivalInstinctComponent& component = *asymmetric.FindUnchecked(slot);
    if (component.owner == nullptr || component.enabled == 0 || !component.IsHighlightedFor(*player)) continue;
    // The first asymmetric target turns a pulse into a mode with targets, but the highlight keeps
    // its target of 0.5. Exit relies on that difference when it decides on the flare.
    if (AppendTarget(*component.owner) && mode == kPulse) mode = kWithTargets;
  }
}

void VisionModeImpl::AddTarget(SurvivalInstinctComponent& component) {
  if (state != kActive || mode != kWithTargets || player == nullptr || component.owner == nullptr) return;
  if (PassesRegularTest(component, *player)) AppendTarget(*component.owner);
}

void VisionModeImpl::Enter(Instance* instance, int32_t newMode) {
  // Entry is possible only from kOff, so a mode that is still fading out has to finish before a
  // new one starts.
  if (instance == nullptr || IsRefused(instance) || state != kOff) return;
  VisionModePlayers& players = GetVisionModePlayers();
  for (int32_t element : kBlockingHudElements)
    if (players.HasHudElement(*instance, element)) return;
  state = kActive;
  // The minimum time the mode stays on after a short press. With no object data it is 0, and the
  // mode lasts only while the input is held.
  holdTimer = instance->objectData != nullptr ? instance->objectData->instinctHoldTime : 0.0f;
  hasInstinctTrait = players.HasInstinctTrait(*instance) ? 1 : 0;
  overlayActive = 1;
  overlay.SetBoth(kOverlayEnterLevel);
  overlay.SetTarget(1.0f, RecordFloat(kOverlayFadeInTime), kBlendLinear);
  mode = newMode;
  if (mode == kWithTargets) {
    // Has to come before VisionPassMask, which returns 0 until the passes are registered on the
    // current device.
    EnsureVisionPasses();
    SetVisionCue(players.VisionSlotOf(*instance), kVisionCueSpeed, VisionPassMask(VisionPass::kInstinct));
    const uint32_t found = CollectTargets(*instance);
    player = instance;
    float peak = kTargetsPeak;
    // With nothing to highlight the entry becomes a pulse that rises to 0.5 and waits there. Over
    // the same 0.5 seconds an entry with targets rises to 1.
    if (found == 0) {
      mode = kPulse;
      peak = kPulsePeak;
    }
    highlight.SetBoth(0.0f);
    highlight.SetTarget(peak, kHighlightFadeIn, kBlendLinear);
  }
  // Darkness holds back the effects event and the overlay's drawing, but the sound event is sent
  // either way.
  if (darknessMode == 0) Send(kEffectsFadeIn, instance);
  Send(kSoundFadeIn, instance);
}

void VisionModeImpl::Exit(Instance* instance) {
  // Does nothing unless the mode is active, so callers may repeat it, as Update does for each
  // local player it handles whose input is up.
  if (state != kActive || IsRefused(instance)) return;
  state = kFadingOut;
  SetVisionCue(SlotOf(instance), 0.0f, 0);
  overlay.SetTarget(0.0f, RecordFloat(kOverlayFadeOutTime), kBlendLinear);
  holdTimer = 0.0f;
  Send(kEffectsFadeOut, player);
  if (mode == kWithTargets) {
    StepTargetComponents(&SurvivalInstinctComponent::MarkFading);
    // The exact comparison holds because the target was set from this same constant. A pulse that
    // gained targets later still has 0.5 here and gets no flare.
    if (highlight.target == kTargetsPeak) {
      // The level jumps to 2.5 and falls by 1 per second, so it stays above full strength for the
      // first 1.5 seconds.
      highlight.SetBoth(kExitFlareLevel);
      highlight.SetTarget(0.0f, kExitFlareSeconds, kBlendLinear);
    }
  } else if (mode == kPulse) {
    // The pulse runs on to its full width from where it is.
    if (!highlight.IsFinished()) {
      // The time left equals the distance left, which gives a steady rate of 1 per second: from
      // 0.2 the pulse needs 0.8 seconds to reach 1, and from 0.5 it needs 0.5.
      const float c = highlight.GetValue();
      highlight.SetBoth(c);
      highlight.SetTarget(1.0f, 1.0f - c, kBlendLinear);
    } else if (highlight.GetValue() > kPulseHalf) {
      highlight.SetBoth(kPulsePeak);
      highlight.SetTarget(1.0f, kPulsePeak, kBlendLinear);
    } else {
      highlight.SetBoth(0.0f);
      highlight.SetTarget(1.0f, 1.0f, kBlendLinear);
    }
  }
}

void VisionModeImpl::ExitImmediately() {
  if (state != kActive || IsRefused(player)) return;
  // Goes straight to kOff without kFadingOut. The mode value stays, but Tick does not force an
  // exit for it, since the state is off or the pulse level is 0.
  state = kOff;
  SetVisionCue(SlotOf(player), 0.0f, 0);
  overlay.SetBoth(0.0f);
  holdTimer = 0.0f;
  Send(kEffectsFadeOutImmediate, player);
  if (mode == kWithTargets) {
    StepTargetComponents(&SurvivalInstinctComponent::ClearHighlight);
    if (highlight.target == kTargetsPeak) highlight.SetBoth(0.0f);
  } else if (mode == kPulse) {
    highlight.SetBoth(0.0f);
  }
}

void VisionModeImpl::Reset() {
  state = kOff;
  player = nullptr;
  mode = kNoMode;
  targetCount = 0;
  overlayActive = 0;
  highlight.SetBoth(0.0f);
  overlay.SetBoth(0.0f);
  SurvivalInstinctStore& regular = SurvivalInstinctComponentArray();
  // Walks the component arrays and not the target list, so enabled components that never became
  // targets are cleared too. No event is sent and no refusal is asked about; holdTimer and
  // darknessMode keep their values.
  for (uint16_t slot = regular.FirstUsedSlot(); slot != kNoLink; slot = regular.NextUsedSlot(slot)) {
    SurvivalInstinctComponent& component = *regular.FindUnchecked(slot);
    if (component.enabled != 0) component.ClearHighlight();
  }
  AsymmetricSurvivalInstinctStore& asymmetric = AsymmetricSurvivalInstinctComponentArray();
  for (uint16_t slot = asymmetric.FirstUsedSlot(); slot != kNoLink; slot = asymmetric.NextUsedSlot(slot)) {
    AsymmetricSurvivalInstinctComponent& component = *asymmetric.FindUnchecked(slot);
    if (component.enabled != 0) component.ClearHighlight();
  }
}

void VisionModeImpl::StepTargetComponents(void (SurvivalInstinctComponent::*step)()) {
  for (uint32_t i = 0; i < targetCount;) {
    const Instance* target = TargetInstance(i);
    SurvivalInstinctComponent* component = FindFor(SurvivalInstinctComponentArray(), target);
    if (component == nullptr) component = FindFor(AsymmetricSurvivalInstinctComponentArray(), target);
    if (component == nullptr) {
      // The next handle moves into slot i, so the loop continues without advancing.
      RemoveTarget(i);
      continue;
    }
    (component->*step)();
    ++i;
  }
}

void VisionModeImpl::RestartTargetFades() {
  for (uint32_t i = 0; i < targetCount; ++i) {
    const Instance* target = TargetInstance(i);
    SurvivalInstinctComponent* component = FindFor(AsymmetricSurvivalInstinctComponentArray(), target);
    if (component == nullptr) component = FindFor(SurvivalInstinctComponentArray(), target);
    if (component != nullptr) component->FadeOut();
  }
}

void VisionModeImpl::Update() {
  VisionModePlayers& players = GetVisionModePlayers();
  VisionPlayerInput locals[kVisionLocalPlayers];
  // The clamp keeps the loops inside the array whatever count the service returns.
  const uint32_t count = std::min(players.CollectLocalPlayers(locals, kVisionLocalPlayers), kVisionLocalPlayers);
  // Once the player in the mode is one of the local players, only her input holds, toggles and
  // ends it: another local player letting go of an input she never pressed must not end it.
  bool holderIsLocal = false;
  for (uint32_t i = 0; i < count; ++i) holderIsLocal |= player != nullptr && locals[i].instance == player;
  for (uint32_t i = 0; i < count; ++i) {
    const VisionPlayerInput& local = locals[i];
    if (local.instance == nullptr) continue;
    // Set before any of the skips below, so each local player with an instance gets the overlay
    // level, including those who do not hold the mode.
    SetVisionBlend(local.visionSlot, overlay.GetValue());
    const bool press = local.pressed && local.ability;
    bool toggled = false;
    if (press && state == kOff) {
      Enter(local.instance, kWithTargets);
      // Updated at once so that later players in this same loop are skipped; otherwise the next
      // one, with the input up, could end the mode just entered.
      holderIsLocal |= state != kOff && player == local.instance;
    } else if (holderIsLocal && local.instance != player) {
      continue;
    } else if (press && !players.IsOffline() && state == kActive) {
      // Online, a second press ends the mode.
      toggled = true;
      // Clearing the timer lets the exit test below pass in this same update although the input is
      // still down.
      holdTimer = 0.0f;
      RestartTargetFades();
    }
    // Counts updates and not real time, starting with the update that entered. A hold time of 1.0
    // is down to about 0.001 after 30 steps and runs out on the 31st.
    if (holdTimer > 0.0f) holdTimer -= kHoldTimerStep;
    if (holdTimer <= 0.0f && (!local.held || toggled)) {
      Exit(local.instance);
    } else if (state == kActive) {
      AddAsymmetricTargets();
    }
  }
}

uint32_t VisionModeImpl::StepTargets(float seconds) {
  uint32_t highlighted = 0;
  for (uint32_t i = 0; i < targetCount;) {
    bool asymmetric = false;
    SurvivalInstinctComponent* component = SteppedComponent(TargetInstance(i), &asymmetric);
    if (component == nullptr) {
      RemoveTarget(i);
      continue;
    }
    // An asymmetric component also counts as fading when the mode is already off, while a regular
    // one does so only during kFadingOut.
    const bool fadingMode = asymmetric ? (state == kOff || state == kFadingOut) : state == kFadingOut;
    const bool highlightAtRest = highlight.GetValue() == highlight.target;
    // Waits for the highlight to come to rest, so the components' own fades start after the exit
    // flare has ended. The range test depends on the order of the component's state values.
    if (fadingMode && highlightAtRest && component->state >= SurvivalInstinctComponent::kWaitingForWave &&
        component->state <= SurvivalInstinctComponent::kPingHolding)
      component->FadeOut();
    component->UpdateVisionPing(seconds);
    // Counted even if this update ends its ping; in that case the handle leaves the list on the
    // next Tick.
    ++highlighted;
    ++i;
  }
  return highlighted;
}

void VisionModeImpl::DrawOverlay() {
  // Darkness only skips the drawing. The overlay stays active and its level moves on in Tick, so
  // it reappears at its current level when darkness ends.
  if (overlayActive == 0 || darknessMode != 0) return;
  EnsureVisionPasses();
  const uint32_t mask = VisionPassMask(VisionPass::kOverlay);
  if (mask != 0) {
    QueueBindBackBuffer(mask, kOverlaySortKey);
    ClearCurrentLights();
    MaterialParamBlock params = {};
    params.textures[0] = colourTexture.Get(colourTable);
    params.vectors[0] = {overlay.GetValue(), 0.0f, 0.0f, 0.0f};
    DrawViewQuad(ScreenEffectMaterial(kOverlayMaterial), &params, kOverlayDepth, kOverlayDrawFlags, false, mask,
                 kOverlaySortKey);
    QueueUnbindBackBuffer(mask, kOverlaySortKey);
  }
  // Tested after the draw and outside the mask test, so the overlay also ends when its pass has no
  // mask. Until then it draws on after the mode itself is off.
  if (overlay.GetValue() == 0.0f) overlayActive = 0;
}

void VisionModeImpl::ForceOff() {
  // From an active mode this sends the exit events and starts the overlay's fade; during a fade it
  // does nothing. It must come before the state is set, and the highlight is zeroed afterwards to
  // cancel any flare or pulse Exit began.
  Exit(player);
  state = kOff;
  mode = kNoMode;
  highlight.SetBoth(0.0f);
}

void VisionModeImpl::Tick(float seconds) {
  overlay.Advance(seconds);
  // Steps the targets before the highlight advances, so they see the level the last Tick left, or
  // one set since by an entry or exit.
  const uint32_t highlighted = StepTargets(seconds);
  DrawOverlay();
  highlight.Advance(seconds);
  if (mode == kWithTargets) {
    // Ends a fade once the last target has dropped out, and also ends an active mode that has lost
    // all its targets while the input is still held.
    if (state != kOff && highlighted == 0) ForceOff();
  } else if (mode == kPulse) {
    if (highlight.GetValue() > kPulseEnd) ForceOff();
  }
}

bool VisionModeImpl::GetHighlightWeight(const Vector3& position, float* weight) const {
  if (state != kActive || player == nullptr) return false;
  Vector3 apart = position;
  apart.SubAssign(player->position);
  // Squared lengths avoid a square root. A point exactly 1500 units from the player still counts,
  // and weight is left untouched whenever the result is false.
  if (apart.LengthSquared() > kHighlightRadiusSquared) return false;
  *weight = std::min(1.0f, highlight.GetValue());
  return true;
}

}  // namespace zyn
