// Record values of the state-control source: a value whose payload points at a record of
// words appended to the object data (the jump tuning of a jump state), and the words it
// refuses.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "game/player/activities/movement/JumpTuning.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "tools/packer/objects/StateControlWriter.h"

namespace state_control_record_value_test {

using namespace packer;

// The type number expected in a value record whose payload is a pointer instead of the value
// itself.
constexpr uint16_t kStoredPointerType = 54;

// The record a noted pointer word at `offset` points at.
uint32_t Target(const ByteLayout& layout, uint32_t offset) {
  // Pointers are kept beside the bytes and matched by the exact offset of the pointer word. A
  // missing one fails the test but still returns 0, so the caller carries on from the start of the
  // layout.
  for (const RecordPointer& p : layout.pointers)
    if (p.offset == offset) return p.target;
  ADD_FAILURE() << "no pointer at " << offset;
  return 0;
}

// The first value record of the first state of the first definition.
uint32_t FirstValue(const ByteLayout& layout) {
  // The definition sits at offset 0. Its states field points at a table of pointers, so one more
  // Target call is needed to get from the table's first slot to the state itself.
  const uint32_t states = Target(layout, offsetof(zyn::StateControlDefinition, states));
  return Target(layout, Target(layout, states) + offsetof(zyn::StateControlState, values));
}

TEST(StateControlRecordValue, PointsAtItsWordsAsAJumpTuningReadsThem) {
  std::vector<StateControlDefinitionSource> parsed;
  std::string error;
  // Words with a decimal point are stored as float bits and the others as integers, so 6 and 0x1
  // land in integer fields while 0.0 lands in a float field.
  ASSERT_TRUE(ParseStateControlSource("definition\nstate\n  value 103 record 6 0.0 4.5 -12.0 0x1 -1.25\n", parsed, error))
      << error;
  ByteLayout layout;
  AppendStateControlDefinitions(layout, parsed);
  const uint32_t value = FirstValue(layout);
  zyn::StateControlValue record;
  // The layout is a plain byte buffer, so records are copied out instead of being read through a
  // cast pointer.
  std::memcpy(&record, layout.bytes.data() + value, sizeof record);
  EXPECT_EQ(record.entryId, 103);
  EXPECT_EQ(record.type, kStoredPointerType);

  const uint32_t at = Target(layout, value + offsetof(zyn::StateControlValue, payload));
  // Keeps the copy below inside the buffer, should the record be shorter than a JumpTuning.
  ASSERT_LE(at + sizeof(zyn::JumpTuning), layout.bytes.size());
  EXPECT_EQ(at % 4, 0u);
  zyn::JumpTuning jump;
  std::memcpy(&jump, layout.bytes.data() + at, sizeof jump);
  EXPECT_EQ(jump.takeOffKind, 6);
  EXPECT_EQ(jump.launchX, 0.0f);
  EXPECT_EQ(jump.launchY, 4.5f);
  EXPECT_EQ(jump.launchZ, -12.0f);
  EXPECT_EQ(jump.headingKind, 1);
  EXPECT_EQ(jump.gravity, -1.25f);

  // The same bytes as the value maker's.
  StateControlDefinitionSource made;
  // The maker takes raw words, so the floats appear as their bit patterns: 0x40900000 is 4.5,
  // 0xC1400000 is -12 and 0xBFA00000 is -1.25.
  made.states = {StateSource{.values = {RecordValue(103, {6, 0, 0x40900000, 0xC1400000, 1, 0xBFA00000})}}};
  ByteLayout fromMaker;
  AppendStateControlDefinitions(fromMaker, {made});
  EXPECT_EQ(layout.bytes, fromMaker.bytes);
}

TEST(StateControlRecordValue, EachValueHasItsOwnRecordAndIntegersKeepTheirBits) {
  std::vector<StateControlDefinitionSource> parsed;
  std::string error;
  // -1 and 0xFFFFFFFF must both be accepted and give the same 32 bits, so signed and unsigned
  // spellings can be mixed.
  ASSERT_TRUE(ParseStateControlSource(
                  "definition\nstate\n  value 103 record -1 0xFFFFFFFF\n  value 156 record 7\n", parsed, error))
      << error;
  ByteLayout layout;
  AppendStateControlDefinitions(layout, parsed);
  const uint32_t first = FirstValue(layout);
  // The values of a state lie side by side, so the second record starts one record size after the
  // first.
  const uint32_t second = first + sizeof(zyn::StateControlValue);
  const uint32_t a = Target(layout, first + offsetof(zyn::StateControlValue, payload));
  const uint32_t b = Target(layout, second + offsetof(zyn::StateControlValue, payload));
  uint32_t words[3];
  // Eight bytes fill words[0] and words[1] from the first record; the second record's only word
  // goes to words[2].
  std::memcpy(&words[0], layout.bytes.data() + a, 8);
  std::memcpy(&words[2], layout.bytes.data() + b, 4);
  EXPECT_EQ(words[0], 0xFFFFFFFFu);
  EXPECT_EQ(words[1], 0xFFFFFFFFu);
  EXPECT_EQ(words[2], 7u);
  EXPECT_GE(b, a + 8) << "the second record must not overlap the first";
}

TEST(StateControlRecordValue, ABadWordNamesItsLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"definition\nstate\nvalue 103 record\n", "line 3: a record value without words"},
      {"definition\nstate\nvalue 103 record 1 2.5x\n", "line 3: a malformed number"},
      {"definition\nstate\nvalue 103 record 1 .\n", "line 3: a malformed number"},
      {"definition\nstate\nvalue 103 record 0x100000000\n", "line 3: a malformed number"},
      {"definition\nstate\nvalue 103 record -2147483649\n", "line 3: a malformed number"},
      {"definition\nstate\nvalue 103 record six\n", "line 3: a malformed number"},
  };
  for (const Case& c : cases) {
    std::vector<StateControlDefinitionSource> parsed;
    std::string error;
    EXPECT_FALSE(ParseStateControlSource(c.text, parsed, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace state_control_record_value_test
