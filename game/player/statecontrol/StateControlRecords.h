#pragma once
// The records of a state control as the owner's object data holds them, read in place: the
// definition of one controller, its states, transitions, conditions, event transitions and
// property values. Addresses are 32-bit words fixed up at load (Ptr32). The state control
// writes two words into them: a state's identifier word (-1 becomes the negated index of the
// transition that first entered it) and a transition's flag mask (built at construction).
//
//   const zyn::StateControlState* s = data.State(definition->defaultState);
//   for (uint16_t i = 0; i < s->entryCount; ++i) Visit(s->entries[i]);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

class Instance;
class StateControl;

/// A value of a script: its kind (1, 2 integer; 3, 4 float; 5 truth value) and payload.
struct StateControlScriptValue {
  uint32_t kind;
  uint32_t payload;
};
static_assert(sizeof(StateControlScriptValue) == 8);

/// A property value a state sets on an entry, with the conversions every reader uses.
struct StateControlValue {
  /// Types with a fixed meaning to the state control itself.
  static constexpr uint16_t kNone = 0;
  static constexpr uint16_t kBool = 19;
  static constexpr uint16_t kFloat = 32;
  static constexpr uint16_t kFloatAlt = 33;
  static constexpr uint16_t kInt = 36;
  static constexpr uint16_t kIntAlt = 37;
  static constexpr uint16_t kVariable = 45;
  static constexpr uint16_t kEnum = 71;
  static constexpr uint16_t kScriptValue = 84;
  static constexpr uint16_t kKeep = 85;
  static constexpr uint16_t kFromLeader = 86;

  int16_t entryId;   ///< the entry the value belongs to; 0: none
  uint16_t type;
  uint32_t payload;  ///< by type: byte, float, integer, symbol id, script-value address
  uint32_t payload2; ///< the name-hash id of an animation goal (goal types)
  uint32_t unused;

  /// The value as an integer, float or truth value (the owner is read for variables).
  static int32_t ToInt(const StateControlValue* value, const StateControl* ctx);
  static float ToFloat(const StateControlValue* value, const StateControl* ctx);
  static bool ToBool(const StateControlValue* value, const StateControl* ctx);
  /// A script value as a float; with floatOnly only the float kinds give their value.
  static float ScriptValueToFloat(const StateControlScriptValue* value, bool floatOnly);
  /// Null: 0; a float, an integer or a variable as a float; other types 0.
  static float ToFloatOrZero(const StateControl* ctx, const StateControlValue* value);

  static bool IsFloatReadable(uint16_t type);
  static bool IsBoolReadable(uint16_t type);
  static bool IsNumberType(uint16_t type);
  static bool IsFloatType(uint16_t type);

  /// A float truncated toward zero, saturating; NaN is 0.
  static int32_t Truncate(float f) {
    if (!(f == f)) return 0;
    if (f >= 2147483647.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(f);
  }

  /// The payload word as a float, an integer, or the script value it addresses.
  float PayloadFloat() const;
  int32_t PayloadInt() const { return static_cast<int32_t>(payload); }
  const StateControlScriptValue* PayloadScriptValue() const {
    return Ptr32<const StateControlScriptValue>::FromWord(payload).Get();
  }
};
static_assert(sizeof(StateControlValue) == 16);

/// One condition of a transition: the entry whose condition handler answers it, the operand
/// and the negate bit.
struct StateControlCondition {
  /// Operand kinds the state control itself reads.
  static constexpr uint32_t kLiteral = 2;
  static constexpr uint32_t kVariable = 3;
  static constexpr uint32_t kDataValue = 35;
  /// Kinds 56..60 name entries 615..619 instead of the entry id.
  static constexpr uint32_t kFirstEntryKind = 56;
  static constexpr uint32_t kLastEntryKind = 60;
  static constexpr int16_t kFirstKindEntry = 615;
  static constexpr uint8_t kNegate = 1;

  uint32_t operandKind;
  int16_t entryId;
  uint16_t unused;
  uint32_t operand;   ///< low 16 bits: the test selector, symbol id or table index
  uint8_t flags;
  uint8_t unused2[3];
  uint32_t flagWord;  ///< a second flag word some handlers read

  bool Negated() const { return (flags & kNegate) != 0; }
  /// The answer flipped when the negate bit is set.
  bool Negate(bool answer) const { return answer != Negated(); }
  /// The entry whose handler answers the condition.
  int16_t HandlerEntry() const {
    return operandKind >= kFirstEntryKind && operandKind <= kLastEntryKind
               ? static_cast<int16_t>(kFirstKindEntry + (operandKind - kFirstEntryKind))
               : entryId;
  }
  /// The operand's value as an integer and as a float (literal, variable, data value).
  /// Alias ReadConditionOperandInt / ReadConditionOperandFloat.
  static int32_t OperandInt(const StateControlCondition* cond, const StateControl* ctx) {
    return cond->ReadsSource() ? SourceOperandInt(cond, ctx) : static_cast<int32_t>(cond->operand);
  }
  static float OperandFloat(const StateControlCondition* cond, const StateControl* ctx) {
    return cond->ReadsSource() ? SourceOperandFloat(cond, ctx) : static_cast<float>(static_cast<int32_t>(cond->operand));
  }
  /// True when the operand names a variable or data value rather than being the value.
  bool ReadsSource() const { return operandKind == kDataValue || operandKind == kVariable; }
  /// The value of a variable or data-value operand.
  static int32_t SourceOperandInt(const StateControlCondition* cond, const StateControl* ctx);
  static float SourceOperandFloat(const StateControlCondition* cond, const StateControl* ctx);
  /// The test selector: 1000 for a data value, 1001 for a literal, else the operand's low half.
  int16_t Selector() const;
};
static_assert(sizeof(StateControlCondition) == 20);

/// A transition: its target state, the flag numbers (whose mask the state control builds)
/// and its conditions.
struct StateControlTransition {
  /// Bits of the mask.
  static constexpr uint16_t kWaitAnimationEnd = 0x0002;
  static constexpr uint16_t kWaitHold = 0x0004;
  static constexpr uint16_t kWaitTime = 0x0008;
  static constexpr uint16_t kWaitBits = 0x000E;
  static constexpr uint16_t kTakePending = 0x0010;
  static constexpr uint16_t kSetLayerFlag = 0x0020;
  static constexpr uint16_t kClearLayerFlag = 0x0040;
  static constexpr uint16_t kReenter = 0x0100;
  static constexpr uint16_t kNotToCurrent = 0x0200;

  int16_t target;  ///< negative: the current state
  uint16_t flagCount;
  int16_t conditionCount;
  uint16_t mask;
  Ptr32<const uint16_t> flags;
  Ptr32<const StateControlCondition> conditions;
  uint32_t unused[2];
};
static_assert(sizeof(StateControlTransition) == 24);

/// One candidate of an event transition: an index into the definition's transition pointers.
struct StateControlEventCandidate {
  int16_t index;  ///< negative: skipped
  int16_t unused;
};
static_assert(sizeof(StateControlEventCandidate) == 4);

/// A transition taken on an event: the event key, the listener's event, and its candidates.
struct StateControlEventTransition {
  uint32_t key;            ///< the id SendEvent matches; the key of the time records
  uint32_t listenerEvent;  ///< the event listeners wait for; 0: none
  uint8_t result;          ///< what SendEvent returns when this transition handles the event
  uint8_t fallThrough;
  uint8_t recordTime;
  uint8_t unused;
  uint16_t candidateCount;
  uint16_t unused2;
  Ptr32<const StateControlEventCandidate> candidates;
};
static_assert(sizeof(StateControlEventTransition) == 20);

/// A state: its animation, parent, property values, entry ids, transitions and events.
struct StateControlState {
  static constexpr int16_t kUnassigned = -1;

  int16_t identifier;   ///< -1: unassigned, written when a transition first enters the state
  uint16_t animKind;    ///< 0 animation id, 1 request entry, 2 controller command
  int16_t animArgument; ///< negative: the state has no animation
  int16_t parent;       ///< negative: a root
  uint16_t unused;
  uint16_t valueCount;
  uint16_t entryCount;
  int16_t conditionCount;
  uint16_t eventCount;
  uint16_t stateEventCount;
  Ptr32<const StateControlValue> values;
  Ptr32<const int16_t> entries;
  Ptr32<const int16_t> conditions;  ///< indices into the definition's transition pointers
  Ptr32<const int16_t> events;      ///< indices into the definition's event-transition pointers
  Ptr32<const uint32_t> stateEvents;
};
static_assert(sizeof(StateControlState) == 40);

/// The definition of one controller.
struct StateControlDefinition {
  int16_t defaultState;   ///< negative: none
  uint16_t layer;         ///< the owner's animation layer this controller plays on
  Ptr32<const StateControlDefinition> leader;
  uint32_t graphOnEvent;
  uint32_t graphOffEvent;
  uint16_t unused16;
  uint16_t transitionCount;
  uint32_t unused20;
  Ptr32<const Ptr32<StateControlState>> states;
  Ptr32<const Ptr32<StateControlTransition>> conditionTransitions;
  Ptr32<const Ptr32<const StateControlEventTransition>> eventTransitions;
  uint32_t unused36;
  Ptr32<StateControlTransition> transitions;
  /// The states' names by state index, for logs and tools (null, or a null slot: unnamed);
  /// the game's own choice, in bytes the state control never reads.
  Ptr32<const Ptr32<const char>> stateNames;
  uint32_t unused48[9];
};
static_assert(sizeof(StateControlDefinition) == 84);
static_assert(offsetof(StateControlDefinition, stateNames) == 44);
static_assert(offsetof(StateControlDefinition, transitionCount) == 18);
static_assert(offsetof(StateControlDefinition, states) == 24);
static_assert(offsetof(StateControlDefinition, transitions) == 40);

}  // namespace zyn
