/*
 * Runs the player's light item each frame: single-use timer, hold mode and charge, then the switch
 * to the state these leave it in. The update sends messages to the light itself, and their
 * handlers may change the family state, so the switched-on bit is read again before the final
 * state is chosen. The state switch picks a transition record from the family data, starts its
 * animation and stores the packed result. Both routines need the instance's family state and do
 * nothing without it.
 */
#include "game/physics/families/PersonalLight.h"

#include <algorithm>
#include <cstring>

#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/thrown/CarriedItemParts.h"

namespace zyn {

namespace {

constexpr int32_t kHeldInHand = 2;
constexpr uint32_t kReattachMode = 1;
constexpr uint8_t kAnimationByteMask = 0xFF;
constexpr int kAnimationWordShift = 16;

/// The switch record for leaving `from` for `next`: the first of its pair when `next` is the
/// pair's first target and the record is there, else the second when it is there.
const LightTransitionRecord* PickTransition(const PersonalLightFamilyData& data, int32_t from, int32_t next) {
  const LightTransitionRecord* first = &data.transitions[2 * from];
  // Records lie in pairs by the state being left: from on (1) the pair is entries 2 and 3, to off
  // and to boost.
  const LightTransitionRecord* second = first + 1;
  const int32_t firstTarget = from == kLightOff ? kLightOn : kLightOff;
  if (next == firstTarget && first->animationWord != LightTransitionRecord::kMissing) return first;
  if (second->animationWord != LightTransitionRecord::kMissing) return second;
  return nullptr;
}

}  // namespace

bool ReadPersonalLightFamilyData(std::span<const std::byte> bytes, PersonalLightFamilyData* out, const char** why) {
  if (bytes.size() < sizeof(PersonalLightFamilyData)) {
    *why = "personal light family data is shorter than its 598 bytes";
    return false;
  }
  // Read into a local copy first, so that a wrong tag leaves the caller's record as it was.
  PersonalLightFamilyData data;
  std::memcpy(&data, bytes.data(), sizeof(data));
  if (data.head.tag != ObjectFamilyTag::kTag) {
    *why = "personal light family data does not carry the family tag";
    return false;
  }
  *out = data;
  return true;
}

int32_t SetPersonalLightState(Instance& light, const PersonalLightFamilyData& data, int32_t next) {
  FamilyState* family = FindFamilyState(&light);
  if (family == nullptr) return next;
  FamilyState::PersonalLight& state = family->personalLight;
  // Staying in the same state returns early, so the per-frame call does not restart the animation.
  if (next == state.lightState) return state.lightState;
  // The range check guards the table index: the highest state, 2, reaches entries 4 and 5, the
  // last of the six.
  if (state.lightState >= kLightOff && state.lightState <= kLightBoosted) {
    if (const LightTransitionRecord* record = PickTransition(data, state.lightState, next)) {
      // The bit describes the latest transition only, so it is cleared before the new record may
      // set it again.
      family->stateFlags &= ~kLightNoStateAnimation;
      const uint8_t animation = static_cast<uint8_t>(record->animationWord & kAnimationByteMask);
      if (animation == LightTransitionRecord::kNoAnimation) {
        family->stateFlags |= kLightNoStateAnimation;
      } else {
        CarriedItemPartsSlot().Get().PlayLooped(light, animation);
      }
      // The value fills the low half and the animation word the high half: value 0x0012 with word
      // 0x0305 gives 0x03050012, and animation 5 is played.
      family->transitionValue = record->value | (static_cast<uint32_t>(record->animationWord) << kAnimationWordShift);
    }
  }
  // The state changes even when no record was found; only the animation and the transition value
  // are left out.
  state.lightState = next;
  return next;
}

int32_t UpdatePersonalLight(Instance& light, const PersonalLightFamilyData& data, float dt) {
  FamilyState* family = FindFamilyState(&light);
  if (family == nullptr) return kLightOff;
  FamilyState::PersonalLight& state = family->personalLight;
  CarriedItemParts& parts = CarriedItemPartsSlot().Get();
  const bool on = (family->stateFlags & kLightSwitchedOn) != 0;

  if (data.singleUseTime != kNoSingleUse) {
    // The timer runs down only while the light is on without boost; otherwise it is set back to
    // the full time.
    if (on && state.boost == 0) {
      state.singleUseTimer -= GetFrameTimeScale().Get();
      if (state.singleUseTimer < 0.0f) {
        state.singleUseTimer = 0.0f;
        family->singleUseWord = 0;
        Instance::SendMessage(&light, kEventSingleUse, nullptr);
      }
    } else {
      state.singleUseTimer = data.singleUseTime;
    }
  }

  if (Instance* owner = parts.PlayerOwner(light)) {
    const int32_t hold = (parts.ControllerFlags(*owner) & kHoldLightControllerFlag) != 0 ? kHeldInHand
                         : parts.StateControlBool(*owner, kHoldLightStateControl)  ? 1
                                                                                   : 0;
    // Acts only when the hold mode changes, so the light is detached or sent back once rather than
    // every frame.
    if (hold != state.holdMode) {
      state.holdMode = hold;
      if (hold != 0) {
        parts.Detach(light);
      } else {
        ReattachRecord back;
        back.toHolder = kReattachMode;
        back.bone = data.ownerSegment;
        back.target = owner;
        Instance::SendMessage(&light, kEventReattach, &back);
      }
    }
  }

  // A time of zero or less turns draining off and also keeps the division from a zero divisor.
  // With a drain time of 20, a dt of 0.5 takes 0.025 off the charge.
  if (on && data.drainTime > 0) {
    family->charge -= dt / data.drainTime;
    if (family->charge <= 0.0f) {
      family->charge = 0.0f;
      Instance::SendMessage(&light, kEventDeactivate, nullptr);
    }
  } else if (!on && family->charge < 1.0f && data.rechargeTime > 0) {
    family->charge = std::min(1.0f, family->charge + dt / data.rechargeTime);
  }

  // The messages above may have switched the light.
  const bool nowOn = (family->stateFlags & kLightSwitchedOn) != 0;
  return SetPersonalLightState(light, data, !nowOn ? kLightOff : state.boost != 0 ? kLightBoosted : kLightOn);
}

}  // namespace zyn
