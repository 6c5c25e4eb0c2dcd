#pragma once
// The personal light the player carries: its family data, the per-frame routine of its item
// (single-use time, hold mode, charge) and its switch between off, on and on with boost, each
// switch playing the transition record the family data gives for it.
//
//   zyn::PersonalLightFamilyData data;
//   if (!zyn::ReadPersonalLightFamilyData(bytes, &data, &why)) ...
//   zyn::UpdatePersonalLight(torch, data, dt);          // each frame while the item exists

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/events/EventId.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"

namespace zyn {

class Instance;

/// A light state switch: its value and animation word (0xFFFF none; low byte the animation,
/// 255 meaning none).
struct LightTransitionRecord {
  static constexpr uint16_t kMissing = 0xFFFF;
  static constexpr uint8_t kNoAnimation = 255;

  uint16_t value;
  uint16_t animationWord;
};
static_assert(sizeof(LightTransitionRecord) == 4);

struct PersonalLightFamilyData {
  /// The six switches: off to on and to boost, on to off and to boost, boost to off and to on.
  static constexpr int kTransitions = 6;

  ObjectFamilyTag head;
  uint8_t unused0[220];
  int16_t ownerSegment;
  uint8_t unused1[328];
  int16_t drainTime;
  int16_t rechargeTime;
  int16_t singleUseTime;
  uint8_t unused2[12];
  LightTransitionRecord transitions[kTransitions];
};
static_assert(sizeof(PersonalLightFamilyData) == 598);
static_assert(offsetof(PersonalLightFamilyData, ownerSegment) == 226);
static_assert(offsetof(PersonalLightFamilyData, drainTime) == 556);
static_assert(offsetof(PersonalLightFamilyData, rechargeTime) == 558);
static_assert(offsetof(PersonalLightFamilyData, singleUseTime) == 560);
static_assert(offsetof(PersonalLightFamilyData, transitions) == 574);

/// Light states.
inline constexpr int32_t kLightOff = 0;
inline constexpr int32_t kLightOn = 1;
inline constexpr int32_t kLightBoosted = 2;
/// Family state bits of the light.
inline constexpr uint32_t kLightSwitchedOn = 0x4000;
inline constexpr uint32_t kLightNoStateAnimation = 0x100000;
/// A single-use time of none.
inline constexpr int16_t kNoSingleUse = -1;
/// The controller flag that holds the light in hand, and the state-control truth value that
/// holds it otherwise.
inline constexpr uint32_t kHoldLightControllerFlag = 0x800;
inline constexpr int32_t kHoldLightStateControl = 632;

inline constexpr EventId kEventSingleUse = MakeEventId("evObjectSingleUse");
inline constexpr EventId kEventReattach = MakeEventId("evObjectReattach");
inline constexpr EventId kEventDeactivate = MakeEventId("evObjectDeactivate");

/// The record of "evObjectReattach", as every sender writes it and every receiver reads it:
/// whether the item goes onto the instance (byte 8, positive), the bone (byte 12) and the
/// instance (byte 16). The light sends it to go back onto its owner's segment.
struct ReattachRecord {
  uint32_t unused[2] = {};
  int32_t toHolder = 0;
  int16_t bone = 0;
  Instance* target = nullptr;
};
static_assert(offsetof(ReattachRecord, toHolder) == 8 && offsetof(ReattachRecord, bone) == 12 &&
              offsetof(ReattachRecord, target) == 16);

/// Copies the record from `bytes`; false with a reason (and `out` untouched) when the bytes are
/// too short or do not carry the family tag.
bool ReadPersonalLightFamilyData(std::span<const std::byte> bytes, PersonalLightFamilyData* out, const char** why);

/// The item's per-frame routine; dt is the update context's elapsed time. Returns the
/// state switch's answer.
int32_t UpdatePersonalLight(Instance& light, const PersonalLightFamilyData& data, float dt);
/// Switches the light to `next`, playing the transition record for the switch; returns the
/// light state.
int32_t SetPersonalLightState(Instance& light, const PersonalLightFamilyData& data, int32_t next);

}  // namespace zyn
