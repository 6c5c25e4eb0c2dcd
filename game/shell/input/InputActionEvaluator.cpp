/*
 * Turns the raw buttons and axes of a player into action states, following the records of an
 * action map. The constructor unpacks the map into sources, actions and chains of conditions
 * linked by index. Each frame BeginFrame moves the current values to the previous ones, then
 * Evaluate refreshes the conditions and runs the actions, which write to slots that several
 * actions may share. Within a slot the highest priority decides the value, while any of the
 * actions may set the trigger. The action type states, shared with the input service, and the veto
 * listeners can keep an action from running.
 */
#include "game/shell/input/InputActionEvaluator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/processor/PortableMath.h"
#include "engine/core/math/Scalar.h"
#include "game/shell/data/GeneralBank.h"
#include "game/shell/input/InputActionTypes.h"
#include "game/shell/input/InputClock.h"
#include "game/shell/input/PlayerInput.h"

namespace zyn {
namespace {

// Bits that describe an event of one frame. The held and up bits are left out because they
// describe a lasting state that the next frame builds on.
constexpr int32_t kFrameBits = 2 | kInputPressed | kInputReleased;

// Off makes RunConditions fail the action, waiting holds the action at its step, and the other two
// let the walk go on. A let-go condition turns off when it is stepped again.
enum ConditionState : int32_t { kConditionOff = 0, kConditionSatisfied = 1, kConditionWaiting = 2, kConditionLetGo = 3 };
// Running means started with conditions still outstanding; active means the whole chain was met. A
// failing condition takes either back to idle.
enum ActionState : int32_t { kActionIdle = 0, kActionActive = 1, kActionRunning = 2 };

// Milliseconds as 30 Hz frames.
float Frames(int32_t milliseconds) { return float(milliseconds) * 30.0f / 1000.0f; }

// Brings an angle into the range above -pi up to and including pi, so a half turn has one form:
// -pi becomes pi, and 3.5 becomes about -2.78.
float WrapAngle(float angle) {
  while (angle <= -kPi) angle += 2.0f * kPi;
  while (angle > kPi) angle -= 2.0f * kPi;
  return angle;
}

float Parameter(const uint8_t bytes[4]) {
  float value;
  std::memcpy(&value, bytes, sizeof(value));
  return value;
}

// The four bytes hold two 16-bit angles in degrees; `half` 0 picks the first and 1 the second. A
// stored 90 gives about 1.571 radians.
float AngleParameter(const uint8_t bytes[4], int half) {
  int16_t degrees;
  std::memcpy(&degrees, bytes + 2 * half, sizeof(degrees));
  return float(degrees) * kPi / 180.0f;
}

float Dot3(const float a[4], const float b[4]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The share of c's length below which a dot with a unit direction is rounding, not a side.
constexpr float kAgainstTolerance = 1e-4f;

// The results wait in locals until both inputs are read, so `out` may be the same array as `a` or
// `b`.
void Cross3(const float a[4], const float b[4], float out[4]) {
  const float x = a[1] * b[2] - a[2] * b[1];
  const float y = a[2] * b[0] - a[0] * b[2];
  const float z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
  out[3] = 0.0f;
}

bool Normalise3(float v[4]) {
  const float length = std::sqrt(Dot3(v, v));
  // Written as a negation so that a NaN length fails too; a length that overflowed to infinity is
  // caught by the second test.
  if (!(length > 0.0f) || !std::isfinite(length)) {
    v[0] = v[1] = v[2] = v[3] = 0.0f;
    return false;
  }
  v[0] /= length;
  v[1] /= length;
  v[2] /= length;
  v[3] = 0.0f;
  return true;
}

bool IsZero3(const float v[4]) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

void Copy4(float to[4], const float from[4]) { std::memcpy(to, from, 4 * sizeof(float)); }

}  // namespace

InputActionEvaluator::InputActionEvaluator(const InputActionMap& map, PlayerInput* input, int player)
    : input_(input), player_(player) {
  // Zero is the off state of a condition and the idle state of an action, so clearing the arrays
  // also sets the starting states.
  std::memset(slots_, 0, sizeof(slots_));
  std::memset(actions_, 0, sizeof(actions_));
  std::memset(conditions_, 0, sizeof(conditions_));
  std::memset(sources_, 0, sizeof(sources_));
  InputActionTypeStates& types = GetInputActionTypeStates();
  std::fill(std::begin(types.state), std::end(types.state), -1);
  std::fill(std::begin(types.saved), std::end(types.saved), -1);

  const InputActionMapHeader header = ReadInputActionMapHeader(map);
  // The sources fill the map from their offset to its end, so their count comes from the bytes
  // left. The test comes first because the unsigned subtraction would wrap for an offset past the
  // end. The cap keeps kNoInputSource from being a valid index.
  if (header.sourcesOffset <= map.size) {
    sourceCount_ = std::min<uint32_t>(kNoInputSource, (map.size - header.sourcesOffset) / sizeof(InputSourceRecord));
  }
  for (uint32_t i = 0; i < sourceCount_; ++i) sources_[i] = ReadInputSourceRecord(map, i);

  actionCount_ = header.actionCount;
  int32_t nextCondition = 0;
  for (uint32_t i = 0; i < actionCount_; ++i) {
    Action& action = actions_[i];
    action.record = ReadInputActionRecord(map, i);
    // An action without a first source keeps -1 here, and Evaluate then passes over it.
    action.firstCondition = -1;
    if (action.record.firstSource == kNoInputSource) continue;
    const InputActionRecord& r = action.record;
    action.firstCondition = nextCondition;
    // The action record itself supplies condition 0 and the extra records the rest, so an
    // extraCount of 2 makes a chain of three.
    for (uint32_t c = 0; c <= r.extraCount; ++c) {
      Condition& condition = conditions_[nextCondition];
      condition.flags = kInputUp;
      if (c == 0) {
        condition.first = r.firstSource;
        condition.second = r.secondSource;
        // The first condition shares the action's trigger mode and parameters: with mode 7 they
        // are the value range in both places. Its times stay 0, which means no minimum delay and
        // no time limit.
        condition.compareMode = r.triggerMode;
        condition.minimum = Parameter(r.parameter1);
        condition.maximum = Parameter(r.parameter2);
        condition.invert = r.invert;
      } else {
        const InputConditionRecord extra = ReadInputConditionRecord(map, r, c - 1);
        condition.first = extra.firstSource;
        condition.second = extra.secondSource;
        condition.compareMode = extra.compareMode;
        condition.minimum = extra.minimum;
        condition.maximum = extra.maximum;
        condition.invert = uint8_t(extra.invert & 0xFF);
        condition.minimumTime = extra.minimumTime;
        condition.maximumTime = extra.maximumTime;
      }
      ++nextCondition;
      // The index has already moved on, so it names the condition filled next; -1 ends the chain.
      condition.next = c < r.extraCount ? nextCondition : -1;
    }
  }
}

void InputActionEvaluator::BeginFrame() {
  for (InputActionState& slot : slots_) {
    slot.previousValue = slot.value;
    Copy4(slot.previousDirection, slot.direction);
    slot.previousDot = slot.dot;
    slot.value = 0.0f;
    slot.dot = 0.0f;
    std::memset(slot.direction, 0, sizeof(slot.direction));
    // Lets the first action with a priority of 0 or more write the slot. Without this, last
    // frame's priority would shut out actions of the same or a lower one.
    slot.priority = -1;
    slot.triggered = 0;
    slot.flags &= ~kFrameBits;
  }
  for (Condition& condition : conditions_) condition.flags &= ~kFrameBits;
}

void InputActionEvaluator::Reset() {
  const int32_t now = int32_t(InputTimeMs());
  for (Condition& condition : conditions_) {
    condition.state = kConditionOff;
    condition.startTime = now;
    condition.value = 0.0f;
    condition.flags = kInputUp;
  }
  for (uint32_t i = 0; i < actionCount_; ++i) actions_[i].state = kActionIdle;
  for (InputActionState& slot : slots_) {
    // The saved snapshots lie inside the slot that is about to be cleared, so they are carried
    // across, as are the last type and the floor.
    InputActionState::Saved saved[2];
    std::memcpy(saved, slot.saved, sizeof(saved));
    const int32_t lastType = slot.lastType;
    const float floor = slot.floor;
    std::memset(&slot, 0, sizeof(slot));
    std::memcpy(slot.saved, saved, sizeof(saved));
    slot.lastType = lastType;
    slot.floor = floor;
    slot.flags = kInputUp;
    slot.changeTime = now;
    slot.releaseTime = now;
    slot.priority = -1;
  }
}

// The kind sits in the low four bits. kNoInputSource fails the bounds test because the source
// count is capped at it, so callers need no check of their own.
bool InputActionEvaluator::SourceIsButton(uint8_t source) const {
  return source < sourceCount_ && (sources_[source].kind & 0xF) == kInputSourceButton;
}

bool InputActionEvaluator::SourceIsAxis(uint8_t source) const {
  return source < sourceCount_ && (sources_[source].kind & 0xF) == kInputSourceAxis;
}

// A source the device has no button or axis for reads as 0.
float InputActionEvaluator::SourceValue(uint8_t source, bool previous) const {
  if (source >= sourceCount_) return 0.0f;
  const InputSourceRecord& record = sources_[source];
  if (SourceIsButton(source) && record.index < input_->GetButtonCount()) {
    return previous ? input_->GetButtonPrevious(record.index) : input_->GetButtonValue(record.index);
  }
  if (SourceIsAxis(source) && record.index < input_->GetAxisCount()) {
    return previous ? input_->GetAxisPrevious(record.index) : input_->GetAxisValue(record.index);
  }
  return 0.0f;
}

// Both bounds are inclusive. A source that is unknown or beyond the device's count is out of range
// even if its reading of 0 would fit the bounds.
bool InputActionEvaluator::SourceInRange(uint8_t source) const {
  if (!SourceIsButton(source) && !SourceIsAxis(source)) return false;
  const InputSourceRecord& record = sources_[source];
  const uint32_t count = SourceIsButton(source) ? input_->GetButtonCount() : input_->GetAxisCount();
  if (record.index >= count) return false;
  const float value = SourceValue(source, false);
  return record.minimum <= value && value <= record.maximum;
}

// Both sources must be in range; an absent one is passed over. The mask applies to buttons alone:
// a button also needs the condition's pressed or held bit, while an axis counts in each frame its
// value fits.
bool InputActionEvaluator::InRange(const Condition& condition, int32_t mask) const {
  for (uint8_t source : {condition.first, condition.second}) {
    if (source == kNoInputSource) continue;
    if (!SourceInRange(source)) return false;
    if (SourceIsButton(source) && (condition.flags & mask) == 0) return false;
  }
  return true;
}

float InputActionEvaluator::ConditionValue(const Action& action, const Condition& condition) const {
  const bool hasSecond = condition.second != kNoInputSource;
  const float first = SourceValue(condition.first, false);
  // Without a second source the first stands in for it, so the two-source modes still give a
  // value. In mode 7 it then counts twice: 0.6 gives about 0.85.
  const float second = hasSecond ? SourceValue(condition.second, false) : first;
  switch (action.record.valueMode) {
    case 0: return first;
    case 1: return second;
    case 2: return std::min(first, second);
    case 3: return std::max(first, second);
    case 4: return hasSecond ? (first + second) * 0.5f : first;
    case 5: return (condition.flags & kInputPressed) ? 1.0f : 0.0f;
    // Time since the condition's start in 30 Hz frames: 500 ms of holding gives 15.
    case 6: return (condition.flags & kInputHeld) ? Frames(input_->GetTime() - condition.startTime) : 0.0f;
    case 7: return std::sqrt(std::clamp(first * first + second * second, 0.0f, 1.0f));
    // How far the pair of values moved since the previous frame.
    case 8: {
      const float previousFirst = SourceValue(condition.first, true);
      const float previousSecond = hasSecond ? SourceValue(condition.second, true) : previousFirst;
      const float dx = previousFirst - first;
      const float dy = previousSecond - second;
      return std::sqrt(dx * dx + dy * dy);
    }
    // The angle needs two axes. For the pairs 0 with 1 and 2 with 3, in either order, the lower
    // axis is taken as x and the higher as y.
    case 9: {
      if (!hasSecond || !SourceIsAxis(condition.first) || !SourceIsAxis(condition.second)) return 0.0f;
      const uint16_t a = sources_[condition.first].index;
      const uint16_t b = sources_[condition.second].index;
      float x = first;
      float y = first;
      if ((a == 0 && b == 1) || (a == 2 && b == 3)) {
        y = second;
      } else if ((a == 1 && b == 0) || (a == 3 && b == 2)) {
        x = second;
        y = first;
      }
      if (x == 0.0f && y == 0.0f) return 0.0f;
      // Angle 0 lies at y = -1 and pi / 2 at x = -1; y = 1 gives -pi, which wraps to pi. A centred
      // stick also reads 0, through the return above.
      return WrapAngle(-kPi / 2.0f - std::atan2(y, x));
    }
    default: return 0.0f;
  }
}

void InputActionEvaluator::PassCondition(const Action& action, Condition& condition) {
  condition.value = ConditionValue(action, condition);
  bool holds = true;
  // Value mode 5 is exempt because its value is taken from the pressed bit before this method has
  // set that bit for the frame.
  if (condition.compareMode == 7 && action.record.valueMode != 5) {
    const bool inside = condition.minimum <= condition.value && condition.value <= condition.maximum;
    // With a range of 0.2 to 0.8, a value of 0.5 holds when invert is 0 and does not when it is 1.
    holds = inside != (condition.invert != 0);
  }
  bool sourcesInRange = true;
  for (uint8_t source : {condition.first, condition.second}) {
    if (source != kNoInputSource && !SourceInRange(source)) sourcesInRange = false;
  }
  if (holds && sourcesInRange) {
    // Coming from up, the condition is pressed and held for this frame; in the next one the up bit
    // is gone and held alone remains.
    condition.flags = (condition.flags & kInputUp) ? (kInputPressed | kInputHeld) : kInputHeld;
  } else if (condition.flags & kInputHeld) {
    // Letting go ends the condition; one that was never held keeps waiting for its press.
    condition.flags = kInputReleased | kInputUp;
    condition.state = kConditionOff;
  } else {
    condition.flags = kInputUp;
  }
}

// Moves one condition on by a single step. `elapsed` counts from its start time, which
// RunConditions resets when the step before it completes, so the time limits measure the gap
// between steps.
void InputActionEvaluator::StepCondition(Condition& condition, int32_t elapsed) {
  const float frames = Frames(elapsed);
  switch (condition.state) {
    case kConditionWaiting: {
      // The limit is in 30 Hz frames and 0 means none. With a maximum of 15 the condition still
      // waits at 500 ms and turns off beyond it.
      if (condition.maximumTime > 0 && float(condition.maximumTime) < frames) {
        condition.state = kConditionOff;
      } else if (!InRange(condition, kInputPressed)) {
        condition.state = kConditionWaiting;
      } else if (condition.compareMode == 7 &&
                 ((condition.minimum <= condition.value && condition.value <= condition.maximum) ==
                  (condition.invert != 0))) {
        condition.state = kConditionOff;
      } else if (frames >= float(condition.minimumTime)) {
        // The input came no sooner than the minimum time; one that comes too early falls to the
        // last branch and turns the condition off.
        condition.state = kConditionSatisfied;
        condition.satisfiedAfter = elapsed;
      } else {
        condition.state = kConditionOff;
      }
      break;
    }
    case kConditionSatisfied:
      if (InRange(condition, kInputHeld)) {
        condition.state = kConditionSatisfied;
      } else if (condition.next >= 0 && condition.compareMode != 7 && condition.compareMode != 0) {
        // A condition with a successor may be let go without failing the chain in this frame,
        // except in modes 0 and 7.
        condition.state = kConditionLetGo;
      } else {
        condition.state = kConditionOff;
      }
      break;
    default:
      condition.state = kConditionOff;
      break;
  }
}

// Walks the conditions up to the step reached; false when the action failed.
bool InputActionEvaluator::RunConditions(Action& action, InputActionState& slot, int32_t now) {
  // A condition after the first opens a new step when it has a minimum time; otherwise it joins
  // the step before it and must be met together with it. Minimum times of 0, 0 and 5 make steps 0,
  // 0 and 1.
  int32_t stepOfCondition = 0;
  bool waiting = false;
  bool reachedEnd = true;
  int32_t index = action.firstCondition;
  for (bool first = true; index >= 0; first = false) {
    Condition& condition = conditions_[index];
    if (!first && condition.minimumTime != 0) ++stepOfCondition;
    // Conditions of later steps are left untouched until the action gets there.
    if (stepOfCondition > action.step) {
      reachedEnd = false;
      break;
    }
    StepCondition(condition, now - condition.startTime);
    if (condition.state == kConditionOff) {
      action.state = kActionIdle;
      // A release is reported just when the slot was held or pressed, so an attempt that failed
      // before completing stays silent.
      slot.flags = (slot.flags & (kInputHeld | kInputPressed)) ? (kInputReleased | kInputUp) : kInputUp;
      // Sets the chain up for another try: satisfied conditions at its head are kept, the first
      // other one waits and the rest go off. Satisfied, off, satisfied becomes satisfied, waiting,
      // off. RunAction may then restart from a first condition that is still satisfied.
      bool leading = true;
      bool markedWaiting = false;
      for (int32_t c = action.firstCondition; c >= 0; c = conditions_[c].next) {
        Condition& mark = conditions_[c];
        if (leading && mark.state == kConditionSatisfied) continue;
        leading = false;
        mark.state = markedWaiting ? kConditionOff : kConditionWaiting;
        markedWaiting = true;
      }
      return false;
    }
    if (condition.state == kConditionWaiting) waiting = true;
    index = condition.next;
  }
  if (reachedEnd && !waiting) {
    // The pressed bit goes with the frame in which the chain is first met; while the action stays
    // active it is held alone.
    slot.flags = action.state == kActionActive ? kInputHeld : (kInputPressed | kInputHeld);
    action.state = kActionActive;
  }
  if (!waiting) {
    ++action.step;
    // `index` is at the first condition of the next step, so its time window opens now. After a
    // complete walk it is -1 and the loop does nothing.
    for (; index >= 0; index = conditions_[index].next) conditions_[index].startTime = now;
  }
  return true;
}

// Needs an action with at least one condition: mode 0 indexes the first directly and mode 4
// divides by the count. Evaluate ensures this by skipping actions without conditions.
float InputActionEvaluator::ActionValue(const Action& action, InputActionState& slot, int32_t now) const {
  const uint8_t mode = action.record.valueMode;
  switch (mode) {
    case 0: return conditions_[action.firstCondition].value;
    case 1:
    case 2:
    case 3:
    case 4: {
      float last = 0.0f, smallest = 0.0f, largest = 0.0f, sum = 0.0f;
      int count = 0;
      for (int32_t c = action.firstCondition; c >= 0; c = conditions_[c].next) {
        const float v = conditions_[c].value;
        smallest = count == 0 ? v : std::min(smallest, v);
        largest = count == 0 ? v : std::max(largest, v);
        sum += v;
        last = v;
        ++count;
      }
      if (mode == 1) return last;
      if (mode == 2) return smallest;
      if (mode == 3) return largest;
      return sum / float(count);
    }
    // Estimates taps per second. A press puts a stamp 1000 half-milliseconds ahead into the first
    // expired entry, and the stamp counts as live until 500 of them are left, which is one second.
    // When all entries are live, the press is not recorded.
    case 5: {
      const uint32_t half = uint32_t(now) / 2u;
      int live = 0;
      bool stamped = (slot.flags & kInputPressed) == 0;
      for (uint32_t& stamp : slot.tapStamps) {
        if (stamp >= half + 500u) {
          ++live;
        } else if (!stamped) {
          stamp = half + 1000u;
          stamped = true;
          ++live;
        }
      }
      // Moves a thirtieth of the way to the live count per frame: with three live taps, 0 becomes
      // 0.1 and then about 0.197. Tiny remainders snap to 0 so that the fading value ends.
      const float value = action.value * 0.96666666f + float(live) * 0.033333335f;
      return value < 0.005f ? 0.0f : value;
    }
    case 6: return (slot.flags & kInputHeld) ? Frames(now - action.startTime) : 0.0f;
    case 7:
    case 8:
    case 9: {
      // The last condition made of two axes supplies the value; a chain without one gives 0.
      float value = 0.0f;
      for (int32_t c = action.firstCondition; c >= 0; c = conditions_[c].next) {
        const Condition& condition = conditions_[c];
        if (SourceIsAxis(condition.first) && SourceIsAxis(condition.second)) value = condition.value;
      }
      return value;
    }
    default: return 0.0f;
  }
}

void InputActionEvaluator::TriggerTurn(const Action& action, InputActionState& slot) {
  // Wrapping keeps a turn across the half circle small: from 3.0 to -3.0 the raw difference is
  // -6.0, the turn about 0.28.
  const float d = WrapAngle(slot.value - slot.previousValue);
  const float magnitude = std::fabs(d);
  const float a1 = AngleParameter(action.record.parameter1, 0);
  const float a2 = std::max(slot.floor, AngleParameter(action.record.parameter1, 1));
  // Without a previous direction there is nothing to compare with, so it counts as unturned.
  const float v = IsZero3(slot.previousDirection) ? 1.0f : slot.previousDot;
  const bool release =
      magnitude >= a2 && (std::acos(std::clamp(v, -1.0f, 1.0f)) < magnitude || !(zyn::Cos(a2) <= v && slot.dot > v));
  // A large turn sets the latch, as does a latch just switched on through SetActionFlag. While it
  // is set, smaller turns are held back until one meets the release test.
  if (magnitude >= a1 || (slot.changedMarker && slot.latch)) {
    slot.latch = 1;
    slot.triggered = 1;
    slot.changedMarker = 0;
  } else if (!slot.latch || slot.changedMarker) {
    // Unlatched, the action triggers however small the turn.
    slot.triggered = 1;
    if (release) {
      slot.latch = 0;
      slot.changedMarker = 0;
    }
  } else if (release) {
    slot.latch = 0;
    slot.triggered = 1;
    slot.changedMarker = 0;
  } else if (action.record.directionMode == 2 && action.record.parameter2[0] != 0 && d != 0.0f) {
    // Follows the small turn without triggering: the previous direction is rotated by it in the xy
    // plane and keeps its height.
    const float c = zyn::Cos(d);
    const float s = zyn::Sin(d);
    const float* p = slot.previousDirection;
    slot.direction[0] = p[0] * c - p[1] * s;
    slot.direction[1] = p[0] * s + p[1] * c;
    slot.direction[2] = p[2];
    slot.direction[3] = p[3];
    slot.dot = Dot3(slot.direction, slot.previousDirection);
  } else {
    // Holding the old value means the next frame measures from it again, so slow turns add up
    // until they reach a threshold.
    slot.value = slot.previousValue;
    Copy4(slot.direction, slot.previousDirection);
    slot.dot = slot.previousDot;
  }
}

// Sets the trigger byte but does not clear it, so actions that share a slot add to each other;
// BeginFrame clears it.
void InputActionEvaluator::Trigger(const Action& action, InputActionState& slot, int32_t now) {
  const float p1 = Parameter(action.record.parameter1);
  const bool active = (slot.flags & kInputHeld) != 0;
  bool fires = false;
  switch (action.record.triggerMode) {
    case 0: fires = active; break;
    case 1: fires = (slot.flags & kInputPressed) != 0; break;
    case 2: fires = (slot.flags & kInputReleased) != 0; break;
    case 3: fires = true; break;
    case 4: fires = active && Frames(now - action.startTime) >= p1; break;
    case 5:
      // Fires in the frame that crosses p1: for 15 frames, a hold of 490 ms and then 510 ms goes
      // from 14.7 to 15.3. With p1 at 0 the crossing is not asked for, and it fires in each frame
      // held.
      fires = active && Frames(now - action.startTime) >= p1 &&
              (Frames(input_->GetPreviousTime() - action.startTime) < p1 || p1 == 0.0f);
      break;
    // A tap: let go within p1 frames of the press.
    case 6: fires = (slot.flags & kInputReleased) && Frames(now - slot.pressTime) <= p1; break;
    case 7: {
      const bool inside = p1 <= slot.value && slot.value <= Parameter(action.record.parameter2);
      fires = active && inside != (action.record.invert != 0);
      break;
    }
    case 8:
      if (std::fabs(slot.value - slot.previousValue) >= std::max(p1, slot.floor)) {
        fires = true;
      } else {
        // Too small a change is undone, so small changes accumulate against the last accepted
        // value.
        slot.value = slot.previousValue;
        Copy4(slot.direction, slot.previousDirection);
      }
      break;
    case 9: TriggerTurn(action, slot); break;
    default: break;
  }
  if (fires) slot.triggered = 1;
}

void InputActionEvaluator::RunAction(Action& action, int32_t now) {
  const InputActionRecord& r = action.record;
  InputActionState& slot = slots_[r.slot];
  slot.lastType = r.type;
  const int32_t typeState = GetInputActionTypeStates().state[r.type];
  // Leaving here keeps the slot as BeginFrame or an earlier action left it, with its held bit
  // untouched.
  if (typeState >= 0 && typeState != r.slot) return;
  for (InputActionVetoListener* listener : vetoListeners_) {
    if (!listener->Allow(r.type, r.slot)) return;
  }

  const int32_t stateBefore = action.state;
  // Read from the slot, not the action, so it may come from another action that shares the slot.
  const bool held = (slot.flags & kInputHeld) != 0;
  Condition& first = conditions_[action.firstCondition];
  if (action.state == kActionIdle) {
    const bool heldInRange = InRange(first, kInputHeld);
    // An idle action starts on a new press or on a first condition still satisfied. Modes other
    // than 1 and 2 also start when the input's held state disagrees with the slot's, which picks
    // up a button already down.
    if (InRange(first, kInputPressed) || first.state == kConditionSatisfied ||
        (first.compareMode != 1 && first.compareMode != 2 && heldInRange != held)) {
      action.state = kActionRunning;
      action.startTime = now;
      action.step = 0;
      for (int32_t c = action.firstCondition; c >= 0; c = conditions_[c].next) {
        Condition& condition = conditions_[c];
        if (condition.state != kConditionSatisfied || condition.minimumTime != 0) {
          // If the slot is already held, the conditions count as met, so the action joins in
          // without a fresh press.
          condition.state = held ? kConditionSatisfied : kConditionWaiting;
        }
        condition.startTime = now;
      }
    }
  }
  // Runs in the same frame as the start, so a simple press can go from idle to active at once.
  if (action.state != kActionIdle) RunConditions(action, slot, now);

  if (action.state != stateBefore) {
    slot.changeTime = now;
    if (slot.flags & kInputPressed) {
      slot.pressTime = now;
    } else if (slot.flags & kInputReleased) {
      slot.releaseTime = now;
    }
  }

  // Has to follow RunConditions, since modes 5 and 6 read the pressed and held bits it sets.
  action.value = ActionValue(action, slot, now);

  // The comparison is strict, so among equal priorities the first action in map order wins: with
  // 2, 2 and 3 the first writes, the second does not and the third replaces it.
  if (slot.priority < r.priority) {
    // An angle bypasses the response curve, which clamps its input to 1 and would distort it.
    slot.value = (r.curve >= 0 && r.valueMode != 9) ? ApplyResponseCurve(r.curve, action.value) : action.value;
    if (r.valueMode == 9) {
      ComputeDirection(r.directionMode, action.value, slot.direction);
    } else {
      std::memset(slot.direction, 0, sizeof(slot.direction));
    }
    slot.dot = Dot3(slot.direction, slot.previousDirection);
    slot.priority = r.priority;
  }
  Trigger(action, slot, now);
}

void InputActionEvaluator::Evaluate() {
  const int32_t now = input_->GetTime();
  for (uint32_t i = 0; i < actionCount_; ++i) {
    // This pass covers the actions that RunAction will turn away too. A button held while its type
    // is shut out therefore has a held condition, not a newly pressed one, when the type opens.
    const Action& action = actions_[i];
    for (int32_t c = action.firstCondition; c >= 0; c = conditions_[c].next) PassCondition(action, conditions_[c]);
  }
  for (uint32_t i = 0; i < actionCount_; ++i) {
    if (actions_[i].firstCondition >= 0) RunAction(actions_[i], now);
  }
}

void InputActionEvaluator::SaveSnapshot(int slotIndex) {
  for (uint32_t i = 0; i < actionCount_; ++i) {
    Action& a = actions_[i];
    // `slotIndex` picks one of the nested snapshots, not an input slot.
    a.saved[slotIndex] = {a.step, a.startTime, a.state, a.value};
  }
  for (Condition& c : conditions_) c.saved[slotIndex] = {c.state, c.startTime, c.satisfiedAfter, c.flags, c.value};
  for (InputActionState& s : slots_) {
    s.saved[slotIndex] = {s.flags, s.changeTime, s.pressTime, s.releaseTime, s.value, s.floor, s.triggered};
  }
}

void InputActionEvaluator::RestoreSnapshot(int slotIndex, int32_t shift) {
  for (uint32_t i = 0; i < actionCount_; ++i) {
    Action& a = actions_[i];
    const Action::Saved& saved = a.saved[slotIndex];
    a.step = saved.step;
    // The shift moves stored times forward by the gap: an action begun at 1000 and saved at 1500
    // has run 500 ms, and with a shift of 3000 it still has at 4500. satisfiedAfter is a duration
    // and so stays unshifted.
    a.startTime = saved.startTime + shift;
    a.state = saved.state;
    a.value = saved.value;
  }
  for (Condition& c : conditions_) {
    const Condition::Saved& saved = c.saved[slotIndex];
    c.state = saved.state;
    c.startTime = saved.startTime + shift;
    c.satisfiedAfter = saved.satisfiedAfter;
    c.flags = saved.flags;
    c.value = saved.value;
  }
  for (InputActionState& s : slots_) {
    const InputActionState::Saved& saved = s.saved[slotIndex];
    s.flags = saved.flags;
    s.changeTime = saved.changeTime + shift;
    s.pressTime = saved.pressTime + shift;
    s.releaseTime = saved.releaseTime + shift;
    s.value = saved.value;
    s.floor = saved.floor;
    s.triggered = saved.triggered;
    // What follows is not part of a snapshot and starts from nothing, so the next frame compares
    // with a zero value and direction, and the tap count begins again.
    s.latch = 0;
    s.changedMarker = 0;
    s.priority = -1;
    std::memset(s.direction, 0, sizeof(s.direction));
    s.dot = 0.0f;
    s.previousValue = 0.0f;
    std::memset(s.previousDirection, 0, sizeof(s.previousDirection));
    s.previousDot = 0.0f;
    std::memset(s.tapStamps, 0, sizeof(s.tapStamps));
  }
}

// Adding a listener twice keeps one entry, so a single removal is enough. The list holds the bare
// pointer that RunAction calls, so a listener must be removed before it is destroyed.
void InputActionEvaluator::AddVetoListener(InputActionVetoListener* listener) {
  if (std::find(vetoListeners_.begin(), vetoListeners_.end(), listener) == vetoListeners_.end()) {
    vetoListeners_.PushBack(listener);
  }
}

void InputActionEvaluator::RemoveVetoListener(InputActionVetoListener* listener) {
  InputActionVetoListener** found = std::find(vetoListeners_.begin(), vetoListeners_.end(), listener);
  if (found != vetoListeners_.end()) vetoListeners_.Erase(found, found + 1);
}

void InputActionEvaluator::SetActionFlag(int slotIndex, uint8_t value) {
  if (slotIndex < 0 || slotIndex >= kInputActionSlotCount) return;
  InputActionState& slot = slots_[slotIndex];
  // The marker tells TriggerTurn that the latch was changed from outside; setting the value it
  // already has leaves no mark.
  if (slot.latch != value) slot.changedMarker = 1;
  slot.latch = value;
}

float InputActionEvaluator::ApplyResponseCurve(int32_t index, float value) {
  const GeneralBankInputData& bank = GetGeneralBankInputData();
  // Without such a curve the value passes through unchanged and unclamped.
  if (index < 0 || uint32_t(index) >= bank.curveCount || bank.curves == nullptr) return value;
  const uint8_t* samples = bank.curves + size_t(index) * kResponseCurveSamples;
  const float x = std::clamp(std::fabs(value), 0.0f, 1.0f);
  const float p = x * 63.0f;
  const int i = int(p);
  // At full deflection i is 63, and the cap keeps the neighbour on the last sample.
  const int j = std::min(63, i + 1);
  const float t = p - float(i);
  const float sample = float(samples[i]) + (float(samples[j]) - float(samples[i])) * t;
  // The fraction is cut off: at 0.5, samples 31 and 32 of 100 and 103 blend to 101.5, which
  // becomes 101 / 255, about 0.396. The curve works on the magnitude and the sign is put back at
  // the end.
  const float y = float(int(sample)) / 255.0f;
  return value < 0.0f ? -y : y;
}

void InputActionEvaluator::ComputeDirection(int mode, float angle, float out[4]) const {
  std::memset(out, 0, 4 * sizeof(float));
  if (mode == 0) {
    out[0] = zyn::Sin(angle);
    out[1] = -zyn::Cos(angle);
    return;
  }
  if (mode < 1 || mode > 3) return;
  const float(*m)[4] = input_->GetViewMatrix();
  bool identity = true;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // A matrix with a NaN or infinite entry leaves the direction at zero, as the identity does
      // below.
      if (!std::isfinite(m[r][c])) return;
      if (m[r][c] != (r == c ? 1.0f : 0.0f)) identity = false;
    }
  }
  if (identity) return;
  float x[4] = {m[0][0], m[0][1], m[0][2], 0.0f};
  float y[4] = {m[1][0], m[1][1], m[1][2], 0.0f};
  float a[4], b[4], c[4];
  // Other modes do not ask for the basis, so a, b and c stay unset there and must not be read
  // unless `basis` is true.
  const bool basis = mode == 1 && input_->GetViewBasis(a, b, c);
  // A basis on the screen (a wall's) takes the stick as the camera shows it, not flattened to
  // the ground: pushed up is up the screen, which the plane then turns up the wall.
  const float(*screen)[4] = input_->GetScreenAxes();
  if (basis && input_->IsViewBasisOnScreen() && Dot3(screen[0], screen[0]) > 0.0f && Dot3(screen[1], screen[1]) > 0.0f) {
    Copy4(x, screen[0]);
    Copy4(y, screen[1]);
  }
  const float down[4] = {0.0f, 0.0f, -1.0f, 0.0f};
  if (mode == 2) {
    // Gives a horizontal axis at right angles to x: x = (1, 0, 0) makes y = (0, -1, 0).
    Cross3(down, x, y);
  } else if (mode == 3) {
    // Replaces the second axis with straight down, so that part of the stick moves along z.
    Copy4(y, down);
  }
  const float vx = zyn::Cos(angle + kPi);
  const float vy = zyn::Sin(angle + kPi);
  for (int k = 0; k < 3; ++k) out[k] = vx * x[k] + vy * y[k];
  if (!Normalise3(out)) return;

  if (!basis) return;
  float normal[4];
  Cross3(a, b, normal);
  const float normalSquared = Dot3(normal, normal);
  if (normalSquared > 0.0f) {
    // Takes out the part along the plane's normal; dividing by the squared length spares
    // normalising it. For (0.6, 0, 0.8) and a normal of (0, 0, 2) this is 0.4, and the z part
    // becomes 0.
    const float along = Dot3(out, normal) / normalSquared;
    for (int k = 0; k < 3; ++k) out[k] -= normal[k] * along;
  }
  // Against c only beyond rounding: a c along the plane's normal (a wall's forward) meets the
  // projected direction at a dot that is rounding alone, whose sign would turn a held push
  // back and forth from one frame to the next.
  if (Dot3(c, out) < -kAgainstTolerance * std::sqrt(Dot3(c, c))) {
    for (int k = 0; k < 3; ++k) out[k] = -out[k];
  }
  float mA = Dot3(out, a);
  float wB = Dot3(out, b);
  const float lengthSquared = mA * mA + wB * wB;
  // Limits the pair to length 1, keeping the ratio between the two parts.
  if (lengthSquared > 1.0f) {
    const float length = std::sqrt(lengthSquared);
    mA /= length;
    wB /= length;
  }
  for (int k = 0; k < 3; ++k) out[k] = mA * a[k] + wB * b[k];
  // The sum of a and b need not have unit length, so it is normalised; with no part left in the
  // plane it ends as zero.
  Normalise3(out);
}

}  // namespace zyn
