#pragma once
// Lays out state-control definitions as the player's (or an NPC's) object data holds them:
// the array of 84-byte definitions, and for each its states, transition records, the pointer
// tables that index them, conditions, event transitions with their candidates, property
// values and the script values, sound records, texts and records values point at. A state's
// transition indices and an event transition's candidates index the definition's transition
// records.
//
//   packer::StateControlDefinitionSource walk{.defaultState = 0};
//   walk.states = {packer::StateSource{.entries = {3}, .transitions = {0}}, packer::StateSource{}};
//   walk.transitions = {{.target = 1, .conditions = {packer::Condition(3, 30)}}};
//   uint32_t at = packer::AppendStateControlDefinitions(layout, {walk});

#include <cstdint>
#include <string>
#include <vector>

#include "game/player/statecontrol/StateControlRecords.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct StateControlValueSource {
  int16_t entry = 0;
  uint16_t type = zyn::StateControlValue::kNone;
  uint32_t payload = 0;
  uint32_t payload2 = 0;
  /// Type 84: the script value the payload points at.
  zyn::StateControlScriptValue script = {};
  /// Type 18: the sound-list index of the record the payload points at.
  int32_t soundIndex = -1;
  /// Type 89: the text the payload points at.
  std::string text = {};
  /// The attack of the record's attack table the payload points at (-1: none).
  int32_t attackIndex = -1;
  /// A record of the object data the payload points at, word by word (empty: none).
  std::vector<uint32_t> record = {};
};

struct StateControlConditionSource {
  uint32_t kind = zyn::StateControlCondition::kLiteral;
  int16_t entry = 0;
  uint32_t operand = 0;
  bool negate = false;
  uint32_t flagWord = 0;
};

struct StateControlTransitionSource {
  int16_t target = -1;
  std::vector<uint16_t> flags = {};  ///< flag numbers (1 wait for animation end, 8 re-enter ...)
  std::vector<StateControlConditionSource> conditions = {};
};

struct StateControlEventTransitionSource {
  uint32_t key = 0;
  uint32_t listenerEvent = 0;
  uint8_t result = 0;
  bool fallThrough = false;
  bool recordTime = false;
  std::vector<int16_t> candidates = {};  ///< transition indices
};

struct StateSource {
  std::string name = {};  ///< empty: unnamed
  int16_t identifier = zyn::StateControlState::kUnassigned;
  uint16_t animKind = 0;
  int16_t animArgument = -1;
  int16_t parent = -1;
  std::vector<StateControlValueSource> values = {};
  std::vector<int16_t> entries = {};
  std::vector<int16_t> transitions = {};       ///< transition indices
  std::vector<int16_t> eventTransitions = {};  ///< event-transition indices
  std::vector<uint32_t> stateEvents = {};
};

struct StateControlDefinitionSource {
  int16_t defaultState = 0;
  uint16_t layer = 0;
  int32_t leader = -1;  ///< index of the leader's definition in the same array; -1: none
  uint32_t graphOnEvent = 0;
  uint32_t graphOffEvent = 0;
  std::vector<StateSource> states = {};
  std::vector<StateControlTransitionSource> transitions = {};
  std::vector<StateControlEventTransitionSource> eventTransitions = {};
};

/// Value makers.
StateControlValueSource BoolValue(int16_t entry, bool b);
StateControlValueSource FloatValue(int16_t entry, float f);
StateControlValueSource IntValue(int16_t entry, int32_t i);
StateControlValueSource TypedValue(int16_t entry, uint16_t type, uint32_t payload = 0, uint32_t payload2 = 0);
StateControlValueSource ScriptValue(int16_t entry, uint32_t kind, uint32_t payload);
StateControlValueSource SoundValue(int16_t entry, int32_t soundIndex);
StateControlValueSource TextValue(int16_t entry, std::string text);
/// A pointer to attack `index` of the object's attack table (type 54, stored as it stands).
StateControlValueSource AttackValue(int16_t entry, int32_t index);
/// A pointer (type 54) to a record of `words` appended to the object data, such as the jump
/// tuning entry 103 names.
StateControlValueSource RecordValue(int16_t entry, std::vector<uint32_t> words);
/// A condition on an entry with a literal operand (selector 1001) or a selector.
StateControlConditionSource Condition(int16_t entry, int32_t operand, bool negate = false);
StateControlConditionSource SelectorCondition(int16_t entry, int16_t selector, bool negate = false);

/// Appends the definitions (contiguous, 84 bytes each) and what they point at; returns the
/// offset of the first. Attack values point into the attack table at `attackTable` (364-byte
/// records).
uint32_t AppendStateControlDefinitions(ByteLayout& out, const std::vector<StateControlDefinitionSource>& definitions,
                                       uint32_t attackTable = 0);

/// Reads the readable source form (StateControlSource.cpp describes it); false with a
/// message naming the line on a mistake.
bool ParseStateControlSource(const std::string& text, std::vector<StateControlDefinitionSource>& out,
                             std::string& error);

}  // namespace packer
