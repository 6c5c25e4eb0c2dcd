/*
 * Turns the source structs into binary records inside a ByteLayout, tracking every position as a
 * byte offset into the layout. AppendStateControlDefinitions reserves the whole definition array,
 * then PutDefinition fills each entry and appends its states, transitions and event transitions
 * behind it. Arrays of fixed-size records are reserved in one piece before anything they point at
 * is appended, which keeps them contiguous and lets pointer tables be computed by stride. The
 * value and condition makers run earlier: they only fill source structs, and PutValues and
 * PutTransition later turn those into records.
 */
#include "tools/packer/objects/StateControlWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "game/player/melee/MeleeAttack.h"

namespace packer {

namespace {

constexpr uint16_t kSoundRecordType = 18;
constexpr uint16_t kTextType = 89;
constexpr uint16_t kStoredPointerType = 54;

// Copies the bit pattern rather than converting the number, so 1.0f becomes 0x3F800000 and not 1.
uint32_t FloatWord(float f) {
  uint32_t w;
  std::memcpy(&w, &f, sizeof w);
  return w;
}

// Appends `values` and points the word at `pointer` at them (a null word when empty).
template <typename T>
void PointList(ByteLayout& out, uint32_t pointer, const std::vector<T>& values) {
  // Returning before Point leaves the word as it was appended, so no pointer is noted for an empty
  // list.
  if (values.empty()) return;
  out.Point(pointer, out.AppendArray(values));
}

// Writes one record per value, with the type at +2 and the payload words at +4 and +8. The payload
// is stored first; for a value that refers to other data, a branch below then replaces the word at
// +4 with a pointer. Whatever a branch appends lands behind the whole record array, so the stride
// between records holds.
void PutValues(ByteLayout& out, uint32_t pointer, const std::vector<StateControlValueSource>& values,
               uint32_t attackTable) {
  if (values.empty()) return;
  const uint32_t at = out.Append(values.size() * sizeof(zyn::StateControlValue));
  out.Point(pointer, at);
  for (size_t i = 0; i < values.size(); ++i) {
    const StateControlValueSource& v = values[i];
    const uint32_t record = at + static_cast<uint32_t>(i * sizeof(zyn::StateControlValue));
    out.Put<int16_t>(record + 0, v.entry);
    out.Put<uint16_t>(record + 2, v.type);
    out.Put<uint32_t>(record + 4, v.payload);
    out.Put<uint32_t>(record + 8, v.payload2);
    if (v.type == zyn::StateControlValue::kScriptValue) {
      const uint32_t script = out.Append(sizeof(zyn::StateControlScriptValue));
      out.Put(script, v.script);
      out.Point(record + 4, script);
    } else if (v.type == kSoundRecordType) {
      const uint32_t sound = out.Append(2 * sizeof(int32_t));
      // The index goes into the second word of the two-word record; the first stays as appended.
      out.Put<int32_t>(sound + 4, v.soundIndex);
      out.Point(record + 4, sound);
    } else if (v.attackIndex >= 0) {
      // Attack and record values share type 54, so the source field that is set decides between
      // them, and an attack index wins if both are. With 364-byte attacks, index 2 points at
      // attackTable + 728.
      out.Point(record + 4, attackTable + static_cast<uint32_t>(v.attackIndex) * sizeof(zyn::MeleeAttack));
    } else if (!v.record.empty()) {
      out.Point(record + 4, out.AppendArray(v.record));
    } else if (v.type == kTextType) {
      const uint32_t text = out.Append(v.text.size() + 1);  // the terminating zero is appended zeroed
      std::copy(v.text.begin(), v.text.end(), out.bytes.begin() + text);
      out.Point(record + 4, text);
    }
  }
}

// Fills a transition record already reserved at `at`: target, flag count and condition count, then
// pointers to the two lists. The target is copied unchanged.
void PutTransition(ByteLayout& out, uint32_t at, const StateControlTransitionSource& t) {
  out.Put<int16_t>(at + 0, t.target);
  out.Put<uint16_t>(at + 2, static_cast<uint16_t>(t.flags.size()));
  out.Put<int16_t>(at + 4, static_cast<int16_t>(t.conditions.size()));
  PointList(out, at + 8, t.flags);
  // Without conditions the pointer at +12 stays null, matching the zero count at +4.
  if (t.conditions.empty()) return;
  const uint32_t list = out.Append(t.conditions.size() * sizeof(zyn::StateControlCondition));
  out.Point(at + 12, list);
  // Conditions are written field by field because the source form differs from the record:
  // `negate` is a bool there but a flag bit in the byte at +12.
  for (size_t i = 0; i < t.conditions.size(); ++i) {
    const StateControlConditionSource& c = t.conditions[i];
    const uint32_t record = list + static_cast<uint32_t>(i * sizeof(zyn::StateControlCondition));
    out.Put<uint32_t>(record + 0, c.kind);
    out.Put<int16_t>(record + 4, c.entry);
    out.Put<uint32_t>(record + 8, c.operand);
    out.Put<uint8_t>(record + 12, c.negate ? zyn::StateControlCondition::kNegate : 0);
    out.Put<uint32_t>(record + 16, c.flagWord);
  }
}

// Fills a reserved state record: scalars, then the five list counts, then the five list pointers
// at +20 to +36. Counts are stored in 16 bits, so the lists must be short enough to fit.
// Transition and event-transition indices are copied unchecked and must be valid for the owning
// definition.
void PutState(ByteLayout& out, uint32_t at, const StateSource& s, uint32_t attackTable) {
  out.Put<int16_t>(at + 0, s.identifier);
  out.Put<uint16_t>(at + 2, s.animKind);
  out.Put<int16_t>(at + 4, s.animArgument);
  out.Put<int16_t>(at + 6, s.parent);
  out.Put<uint16_t>(at + 10, static_cast<uint16_t>(s.values.size()));
  out.Put<uint16_t>(at + 12, static_cast<uint16_t>(s.entries.size()));
  out.Put<int16_t>(at + 14, static_cast<int16_t>(s.transitions.size()));
  out.Put<uint16_t>(at + 16, static_cast<uint16_t>(s.eventTransitions.size()));
  out.Put<uint16_t>(at + 18, static_cast<uint16_t>(s.stateEvents.size()));
  PutValues(out, at + 20, s.values, attackTable);
  PointList(out, at + 24, s.entries);
  PointList(out, at + 28, s.transitions);
  PointList(out, at + 32, s.eventTransitions);
  PointList(out, at + 36, s.stateEvents);
}

// A table of pointers to `count` records of `size` bytes from `first`.
void PutPointerTable(ByteLayout& out, uint32_t pointer, uint32_t first, size_t count, size_t size) {
  if (count == 0) return;
  const uint32_t table = out.Append(count * sizeof(uint32_t));
  out.Point(pointer, table);
  // Relies on the records lying back to back. With first 1000, size 84 and count 3, the slots
  // point at 1000, 1084 and 1168.
  for (size_t i = 0; i < count; ++i) out.Point(table + static_cast<uint32_t>(i * 4), first + static_cast<uint32_t>(i * size));
}

// The states' name table, when any state is named; an unnamed state's slot stays null.
void PutStateNames(ByteLayout& out, uint32_t pointer, const std::vector<StateSource>& states) {
  if (std::none_of(states.begin(), states.end(), [](const StateSource& s) { return !s.name.empty(); })) return;
  // The table has a slot for every state, named or not, so a state's index also finds its name. If
  // only the second of three states is named, the table takes 12 bytes and just the slot at +4 is
  // pointed.
  const uint32_t table = out.Append(states.size() * sizeof(uint32_t));
  out.Point(pointer, table);
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name.empty()) continue;
    out.Point(table + static_cast<uint32_t>(i * sizeof(uint32_t)), out.AppendText(states[i].name));
  }
}

void PutDefinition(ByteLayout& out, uint32_t at, uint32_t first, const StateControlDefinitionSource& d,
                   uint32_t attackTable) {
  out.Put<int16_t>(at + 0, d.defaultState);
  out.Put<uint16_t>(at + 2, d.layer);
  // The leader may come later in the array, since the space for all definitions is reserved before
  // the first is filled. Leader 2 gives first + 168 with 84-byte definitions.
  if (d.leader >= 0) out.Point(at + 4, first + static_cast<uint32_t>(d.leader) * sizeof(zyn::StateControlDefinition));
  out.Put<uint32_t>(at + 8, d.graphOnEvent);
  out.Put<uint32_t>(at + 12, d.graphOffEvent);
  out.Put<uint16_t>(at + 18, static_cast<uint16_t>(d.transitions.size()));

  // All state records are reserved before PutState runs, because it appends lists of its own that
  // would otherwise fall between them and break the pointer table's stride.
  const uint32_t states = out.Append(d.states.size() * sizeof(zyn::StateControlState));
  for (size_t i = 0; i < d.states.size(); ++i) PutState(out, states + static_cast<uint32_t>(i * sizeof(zyn::StateControlState)), d.states[i], attackTable);
  PutPointerTable(out, at + 24, states, d.states.size(), sizeof(zyn::StateControlState));
  PutStateNames(out, at + offsetof(zyn::StateControlDefinition, stateNames), d.states);

  const uint32_t transitions = out.Append(d.transitions.size() * sizeof(zyn::StateControlTransition));
  for (size_t i = 0; i < d.transitions.size(); ++i) {
    PutTransition(out, transitions + static_cast<uint32_t>(i * sizeof(zyn::StateControlTransition)), d.transitions[i]);
  }
  PutPointerTable(out, at + 28, transitions, d.transitions.size(), sizeof(zyn::StateControlTransition));
  // The word at +40 points straight at the first transition record, while +28 points at the table
  // of pointers to the same records.
  if (!d.transitions.empty()) out.Point(at + 40, transitions);

  const uint32_t events = out.Append(d.eventTransitions.size() * sizeof(zyn::StateControlEventTransition));
  for (size_t i = 0; i < d.eventTransitions.size(); ++i) {
    const StateControlEventTransitionSource& e = d.eventTransitions[i];
    const uint32_t record = events + static_cast<uint32_t>(i * sizeof(zyn::StateControlEventTransition));
    out.Put<uint32_t>(record + 0, e.key);
    out.Put<uint32_t>(record + 4, e.listenerEvent);
    out.Put<uint8_t>(record + 8, e.result);
    out.Put<uint8_t>(record + 9, e.fallThrough ? 1 : 0);
    out.Put<uint8_t>(record + 10, e.recordTime ? 1 : 0);
    out.Put<uint16_t>(record + 12, static_cast<uint16_t>(e.candidates.size()));
    // Source candidates are bare transition indices; each is wrapped in a candidate record whose
    // second field is zero, keeping the given order.
    std::vector<zyn::StateControlEventCandidate> candidates;
    for (int16_t c : e.candidates) candidates.push_back({c, 0});
    PointList(out, record + 16, candidates);
  }
  PutPointerTable(out, at + 32, events, d.eventTransitions.size(), sizeof(zyn::StateControlEventTransition));
}

}  // namespace

StateControlValueSource BoolValue(int16_t entry, bool b) {
  return {.entry = entry, .type = zyn::StateControlValue::kBool, .payload = b ? 1u : 0u};
}

StateControlValueSource FloatValue(int16_t entry, float f) {
  return {.entry = entry, .type = zyn::StateControlValue::kFloat, .payload = FloatWord(f)};
}

// A negative number keeps its two's complement bits: -1 is stored as 0xFFFFFFFF.
StateControlValueSource IntValue(int16_t entry, int32_t i) {
  return {.entry = entry, .type = zyn::StateControlValue::kInt, .payload = static_cast<uint32_t>(i)};
}

StateControlValueSource TypedValue(int16_t entry, uint16_t type, uint32_t payload, uint32_t payload2) {
  return {.entry = entry, .type = type, .payload = payload, .payload2 = payload2};
}

// Leaves the payload at zero; PutValues appends the kind and payload pair as a separate record and
// points the value at it.
StateControlValueSource ScriptValue(int16_t entry, uint32_t kind, uint32_t payload) {
  return {.entry = entry, .type = zyn::StateControlValue::kScriptValue, .script = {kind, payload}};
}

StateControlValueSource SoundValue(int16_t entry, int32_t soundIndex) {
  return {.entry = entry, .type = kSoundRecordType, .soundIndex = soundIndex};
}

StateControlValueSource TextValue(int16_t entry, std::string text) {
  return {.entry = entry, .type = kTextType, .text = std::move(text)};
}

// A negative index selects no attack, and the value is then written with a zero payload word.
StateControlValueSource AttackValue(int16_t entry, int32_t index) {
  return {.entry = entry, .type = kStoredPointerType, .attackIndex = index};
}

// With no words nothing is appended and the payload word stays zero.
StateControlValueSource RecordValue(int16_t entry, std::vector<uint32_t> words) {
  return {.entry = entry, .type = kStoredPointerType, .record = std::move(words)};
}

StateControlConditionSource Condition(int16_t entry, int32_t operand, bool negate) {
  return {.kind = zyn::StateControlCondition::kLiteral, .entry = entry, .operand = static_cast<uint32_t>(operand),
          .negate = negate};
}

// The cast through uint16_t prevents sign extension: selector -1 becomes operand 0x0000FFFF,
// whereas Condition would store 0xFFFFFFFF for the same number.
StateControlConditionSource SelectorCondition(int16_t entry, int16_t selector, bool negate) {
  return {.kind = 0, .entry = entry, .operand = static_cast<uint16_t>(selector), .negate = negate};
}

uint32_t AppendStateControlDefinitions(ByteLayout& out, const std::vector<StateControlDefinitionSource>& definitions,
                                       uint32_t attackTable) {
  // Reserving the array up front gives PutDefinition a fixed `first` from which leader pointers
  // are computed.
  const uint32_t first = out.Append(definitions.size() * sizeof(zyn::StateControlDefinition));
  for (size_t i = 0; i < definitions.size(); ++i) {
    PutDefinition(out, first + static_cast<uint32_t>(i * sizeof(zyn::StateControlDefinition)), first, definitions[i],
                  attackTable);
  }
  return first;
}

}  // namespace packer
