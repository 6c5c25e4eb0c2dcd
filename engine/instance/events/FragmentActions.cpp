/*
 * Decodes the body of one instance action and hands it to the parts in force or, for a typed
 * value, to the event manager. RunFragmentAction reads the 16-bit type at the start of the body,
 * looks up how many bytes that type reads and drops the action if the body is shorter. That check
 * is what lets the later reads by offset go without checks of their own. No state is kept between
 * calls.
 */
#include "engine/instance/events/FragmentActions.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/events/FragmentCommandParts.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

constexpr const char* kDefaultValueEvent = "evFragmentToActionGraph";
constexpr float kHundred = 100.0f;
constexpr int16_t kNoSoundSlot = 255;
constexpr int8_t kNoSound = -1;
constexpr uint8_t kBroadcast = 1;
constexpr uint8_t kPlay = 1;

// The bytes each action type reads from its body.
uint32_t BytesRead(int16_t type) {
  // The size covers the last word read: a variable's three value words sit at 16, 20 and 24, so it
  // needs 28. A new type must get a size here, since 0 makes RunFragmentAction drop it.
  switch (type) {
    case kActionHideModel:
    case kActionScaleModel:
    case kActionResetModelScale:
      return 4;
    case kActionSendValue:
      return 24;
    case kActionLight:
      return 32;
    case kActionVariable:
      return 28;
    case kActionSound:
      return 8;
    case kActionSoundParameter:
    case kActionSoundParameterRamp:
      return 12;
    default:
      return 0;
  }
}

// Copies the field out with memcpy, so its address need not be aligned for T. The offset is not
// checked here; callers stay within the BytesRead size of their type.
template <typename T>
T At(const FragmentAction& action, uint32_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(action.words) + offset, sizeof(T));
  return value;
}

const char* TextAt(const FragmentAction& action, uint32_t offset) {
  return At<Ptr32<const char>>(action, offset).Get();
}

// Type 4: a typed value from c (its kind) and d, sent to the instance or broadcast.
void SendValue(Instance& instance, const FragmentAction& action) {
  constexpr uint32_t kD = 12;
  FragmentValue value = {};
  // The stored kind is not the type code that is sent: kind 4 goes out as kVector (6) and kind 5
  // as kString (8). An unknown kind returns before any event is sent.
  switch (At<uint32_t>(action, 8)) {
    case 0:
      value.type = FragmentValue::kTruth;
      value.integer = At<uint8_t>(action, kD);
      break;
    case 1:
      value.type = FragmentValue::kByte;
      value.integer = At<uint8_t>(action, kD);
      break;
    case 2:
      value.type = FragmentValue::kInteger;
      value.integer = At<int16_t>(action, kD);
      break;
    case 3:
      value.type = FragmentValue::kFloat;
      value.floats[0] = At<float>(action, kD);
      break;
    case 4:
      value.type = FragmentValue::kVector;
      for (uint32_t i = 0; i < 3; ++i) value.floats[i] = At<float>(action, kD + 4 * i);
      break;
    case 5:
      value.type = FragmentValue::kString;
      value.text = TextAt(action, kD);
      break;
    default:
      return;
  }
  EventManager* events = GetEventManager();
  if (events == nullptr) return;
  const char* name = TextAt(action, 4);
  if (name == nullptr || name[0] == '\0') name = kDefaultValueEvent;
  // Byte 3 lies inside the 16-bit field at offset 2 that other actions read as a number; here it
  // alone chooses between a broadcast and a send to this instance.
  if (At<uint8_t>(action, 3) == kBroadcast) {
    events->BroadcastByName(name, nullptr, sizeof(value), &value, 0);
  } else {
    events->SendByName(name, &instance, sizeof(value), &value, 0);
  }
}

}  // namespace

void RunFragmentAction(Instance& instance, uint32_t subType, const FragmentAction& action, uint8_t /*parameter*/,
                       bool remap) {
  // The type takes two bytes itself, so it can be read only once the body is known to hold them.
  if (action.words == nullptr || action.count * 4 < sizeof(int16_t)) return;
  const int16_t type = At<int16_t>(action, 0);
  const uint32_t needed = BytesRead(type);
  if (needed == 0 || action.count * 4 < needed) return;
  FragmentCommandParts& parts = FragmentCommandPartsSlot().Get();
  const int16_t a = At<int16_t>(action, 2);
  switch (type) {
    case kActionHideModel:
      parts.SetRenderScale(instance, 0.0f);
      break;
    case kActionScaleModel:
      // The field is a percentage: 150 gives 1.5. Zero or less falls back to the object's own
      // scale, the same result as kActionResetModelScale.
      parts.SetRenderScale(instance, a > 0 ? static_cast<float>(a) / kHundred : parts.ObjectScale(instance));
      break;
    case kActionResetModelScale:
      parts.SetRenderScale(instance, parts.ObjectScale(instance));
      break;
    case kActionSendValue:
      SendValue(instance, action);
      break;
    case kActionLight:
      parts.ControlLight(reinterpret_cast<const uint8_t*>(action.words));
      break;
    case kActionVariable:
      parts.SetVariable(instance, {TextAt(action, 4), At<uint32_t>(action, 8), At<uint32_t>(action, 12),
                                   action.words + 4});
      break;
    case kActionSound: {
      const auto sound = At<int8_t>(action, 4);
      // Either sentinel cancels the action, a stop as well as a play: 255 in the 16-bit field, or
      // a sound byte of 0xFF, which reads as -1.
      if (a == kNoSoundSlot || sound == kNoSound) break;
      if (At<uint8_t>(action, 5) == kPlay) {
        parts.PlaySound(instance, sound, subType, remap);
      } else {
        parts.StopSound(instance, sound, At<int8_t>(action, 6));
      }
      break;
    }
    case kActionSoundParameter:
      // The 16-bit field counts frames, so dividing by the frame rate gives seconds. The value is
      // passed whole here, while the ramp below divides it by 100: a stored 250 means 250 here and
      // 2.5 there.
      parts.SetSoundParameter(At<uint32_t>(action, 8), static_cast<float>(At<int32_t>(action, 4)),
                              static_cast<float>(a) / FrameTimeScale::kFramesPerSecond);
      break;
    case kActionSoundParameterRamp:
      parts.RampSoundParameter(At<uint32_t>(action, 8), static_cast<float>(At<int32_t>(action, 4)) / kHundred,
                               static_cast<float>(a) / FrameTimeScale::kFramesPerSecond);
      break;
    default:
      break;
  }
}

}  // namespace zyn
