#pragma once
// The instance actions of fragment commands (kind 2): the drawable's render scale, a typed
// value sent to the action graphs, a light, a named variable, a sound, a global sound
// parameter. An action whose fields pass the command's body does nothing.
//
//   zyn::RunFragmentAction(instance, subType, {command.Body(), command.BodyWords()}, command.parameter, false);

#include <cstdint>

namespace zyn {

class Instance;

/// An action's body words as the command holds them.
struct FragmentAction {
  const uint32_t* words;
  uint32_t count;
};

/// Action types.
enum FragmentActionType : int16_t {
  kActionHideModel = 1,
  kActionScaleModel = 2,
  kActionResetModelScale = 3,
  kActionSendValue = 4,
  kActionLight = 70,
  kActionVariable = 73,
  kActionSound = 104,
  kActionSoundParameter = 114,
  kActionSoundParameterRamp = 115,
};

/// The typed value an action sends ("evFragmentToActionGraph" unless it names another event).
struct FragmentValue {
  static constexpr uint32_t kTruth = 1;
  static constexpr uint32_t kByte = 2;
  static constexpr uint32_t kInteger = 3;
  static constexpr uint32_t kFloat = 4;
  static constexpr uint32_t kVector = 6;
  static constexpr uint32_t kString = 8;
  uint32_t type;
  union {
    int32_t integer;
    float floats[3];
    const char* text;  ///< the object data's own text
  };
};

/// Runs one instance action; `subType` is the event's (the bone a sound plays at).
void RunFragmentAction(Instance& instance, uint32_t subType, const FragmentAction& action, uint8_t parameter,
                       bool remap);

}  // namespace zyn
