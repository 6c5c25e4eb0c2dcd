#pragma once
// Runs a player's input action map once per frame over the player's button and axis
// values and fills the 532 action slots that the input queries read.
//
//   InputActionEvaluator evaluator(map, &playerInput, 0);   // map already validated
//   each frame:  evaluator.BeginFrame();  evaluator.Evaluate();
//   const InputActionState& jump = evaluator.GetSlot(17);
//
// All runtime data lives in fixed arrays of the evaluator: nothing is allocated per frame.

#include <cstdint>

#include "engine/core/containers/Array.h"

#include "game/shell/input/InputActionMap.h"
#include "game/shell/input/InputActionVetoListener.h"

namespace zyn {

class PlayerInput;

/// Edge and level bits of input actions, conditions and buttons.
enum InputFlagBits : int32_t {
  kInputHeld = 4,
  kInputUp = 8,
  kInputPressed = 16,
  kInputReleased = 32,
};

/// Number of tap stamps of an action slot (three groups of five).
constexpr int kInputTapStamps = 15;

/// One action slot: what the queries read.
struct InputActionState {
  int32_t flags;
  int32_t changeTime;
  int32_t pressTime;
  int32_t releaseTime;
  float value;
  int32_t priority;            ///< of the action that wrote it this frame, -1 none
  float floor;                 ///< threshold floor of trigger modes 8 and 9
  uint8_t triggered;
  uint8_t latch;
  uint8_t changedMarker;
  float direction[4];
  float dot;
  uint32_t tapStamps[kInputTapStamps];
  float previousValue;
  float previousDirection[4];
  float previousDot;
  int32_t lastType;
  struct Saved {
    int32_t flags, changeTime, pressTime, releaseTime;
    float value, floor;
    uint8_t triggered;
  } saved[2];
};

class InputActionEvaluator {
 public:
  /// Builds the runtime for a map that passed ValidateInputActionMap.
  InputActionEvaluator(const InputActionMap& map, PlayerInput* input, int player);

  /// Moves this frame's slot results to the previous ones and clears the frame bits.
  void BeginFrame();
  /// Runs every condition and action of the map at the player's current time.
  void Evaluate();
  /// Every condition and action idle, every slot up.
  void Reset();
  /// Saves the runtime into snapshot slot 0 or 1.
  void SaveSnapshot(int slot);
  /// Restores snapshot slot 0 or 1 with every stored time moved forward by `shift` ms.
  void RestoreSnapshot(int slot, int32_t shift);
  /// Adds a listener that can hold actions back (once).
  void AddVetoListener(InputActionVetoListener* listener);
  /// Removes a listener.
  void RemoveVetoListener(InputActionVetoListener* listener);
  /// Stores the latch byte of a slot; a change sets the slot's changed marker.
  void SetActionFlag(int slot, uint8_t value);

  /// Slot `index` (0..531).
  const InputActionState& GetSlot(int index) const { return slots_[index]; }
  /// The player this evaluator runs for.
  int GetPlayer() const { return player_; }

  /// The 64-sample curve `index` applied to a value (sign kept); unchanged without that curve.
  static float ApplyResponseCurve(int32_t index, float value);
  /// The direction of a stick angle by direction mode, from the player's view.
  void ComputeDirection(int mode, float angle, float out[4]) const;

 private:
  struct Condition {
    int32_t state;             // 0 off, 1 satisfied, 2 waiting, 3 let go
    int32_t startTime;
    int32_t satisfiedAfter;
    uint8_t first, second;
    int32_t flags;
    float value;
    uint32_t compareMode;
    float minimum, maximum;
    uint8_t invert;
    int32_t minimumTime, maximumTime;
    struct Saved {
      int32_t state, startTime, satisfiedAfter, flags;
      float value;
    } saved[2];
    int32_t next;              // index of the next condition, -1 at the end
  };
  struct Action {
    InputActionRecord record;
    int32_t startTime;
    int32_t step;
    int32_t firstCondition;    // -1: no conditions
    int32_t state;             // 0 idle, 2 running, 1 active
    float value;
    struct Saved {
      int32_t step, startTime, state;
      float value;
    } saved[2];
  };

  float SourceValue(uint8_t source, bool previous) const;
  bool SourceInRange(uint8_t source) const;
  bool SourceIsButton(uint8_t source) const;
  bool SourceIsAxis(uint8_t source) const;
  bool InRange(const Condition& condition, int32_t mask) const;
  float ConditionValue(const Action& action, const Condition& condition) const;
  void PassCondition(const Action& action, Condition& condition);
  void StepCondition(Condition& condition, int32_t elapsed);
  void RunAction(Action& action, int32_t now);
  bool RunConditions(Action& action, InputActionState& slot, int32_t now);
  float ActionValue(const Action& action, InputActionState& slot, int32_t now) const;
  void Trigger(const Action& action, InputActionState& slot, int32_t now);
  void TriggerTurn(const Action& action, InputActionState& slot);

  PlayerInput* input_;
  int player_;
  uint32_t actionCount_ = 0;
  uint32_t sourceCount_ = 0;
  InputSourceRecord sources_[kNoInputSource];
  Action actions_[kMaxInputActions];
  Condition conditions_[kMaxInputConditions];
  InputActionState slots_[kInputActionSlotCount];
  Array<InputActionVetoListener*> vetoListeners_;
};

}  // namespace zyn
