/*
 * Checks how graph values are converted, compared and read from data records, and how node types
 * are registered and floats truncated. The conversion tests pass a source and its kind to
 * ConvertAGValue with a Member as destination, then look at both the returned flag and what was
 * written, since a refusal must be told apart from a written value. Most tests run tables of
 * cases. Strings are reference counted, so the tests release what they hold, and registry entries
 * are changed through a scope that restores them.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/math/Truncate.h"
#include "game/actiongraph/GraphValue.h"
#include "tests/game/actiongraph/GraphFixture.h"

namespace graphtest {
namespace {

using zyn::AGRCString;
using zyn::AGValue;
using zyn::ConvertAGValue;

// A destination member of any kind, with its string released at the end.
struct Member {
  ~Member() {
    // Assigning null gives up the reference this member holds. The variant may hold a string of
    // its own, so it is released separately.
    zyn::AssignCounted(string, nullptr);
    variant.Release();
  }
  uint8_t flag = 0;
  int32_t number = 0;
  uint32_t word = 0;
  float real = 0.0f;
  // Distinct nonzero values show which components a conversion left alone.
  float vector[3] = {9, 8, 7};
  AGRCString* string = nullptr;
  AGValue variant;
  const char* Text() const { return string != nullptr ? string->Text() : nullptr; }
};

TEST(ConvertAGValueTest, ASignalWritesOneInEveryKind) {
  Member m;
  // A signal carries no data, so its source pointer may be null.
  EXPECT_TRUE(ConvertAGValue(nullptr, AGValue::kSignal, &m.real, AGValue::kFloat));
  EXPECT_EQ(m.real, 1.0f);
  EXPECT_TRUE(ConvertAGValue(nullptr, AGValue::kSignal, m.vector, AGValue::kVector));
  // The whole vector is replaced. Had only the first component been set, the sum would be 1 + 8 +
  // 7 = 16.
  EXPECT_EQ(m.vector[0] + m.vector[1] + m.vector[2], 1.0f);
  EXPECT_TRUE(ConvertAGValue(nullptr, AGValue::kSignal, &m.string, AGValue::kString));
  EXPECT_STREQ(m.Text(), "signal");
  EXPECT_TRUE(ConvertAGValue(nullptr, AGValue::kSignal, &m.variant, AGValue::kVariant));
  EXPECT_EQ(m.variant.kind, AGValue::kSignal);
  EXPECT_FALSE(ConvertAGValue(nullptr, AGValue::kSignal, &m.word, AGValue::kUnbound));
  EXPECT_TRUE(ConvertAGValue(nullptr, AGValue::kInt, nullptr, AGValue::kSignal)) << "a signal input takes anything";
}

TEST(ConvertAGValueTest, NumbersFollowTheTable) {
  struct Case {
    float value;
    int32_t asInt;
    uint32_t asUnsigned;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Fractions are cut toward zero. For the unsigned column -2 wraps to 4294967296 - 2 =
  // 4294967294, and 3.0e9 survives because it fits in 32 unsigned bits though not in a signed
  // integer.
  const Case cases[] = {
      {-2.7f, -2, 4294967294u},
      {2.9f, 2, 2u},
      {3.0e9f, std::numeric_limits<int32_t>::min(), 3000000000u},  // x86: out of range gives 0x80000000
      {nan, std::numeric_limits<int32_t>::min(), 0u},              // x86: 64-bit indefinite, low word 0
  };
  for (const Case& c : cases) {
    Member m;
    EXPECT_TRUE(ConvertAGValue(&c.value, AGValue::kFloat, &m.number, AGValue::kInt));
    EXPECT_EQ(m.number, c.asInt) << c.value;
    EXPECT_TRUE(ConvertAGValue(&c.value, AGValue::kFloat, &m.word, AGValue::kUnsigned));
    EXPECT_EQ(m.word, c.asUnsigned) << c.value;
  }
  Member m;
  const float nanValue = nan;
  EXPECT_TRUE(ConvertAGValue(&nanValue, AGValue::kFloat, &m.flag, AGValue::kBool));
  EXPECT_EQ(m.flag, 1) << "a NaN is not 0.0";
  // Read as signed, this word would be -2147483647, so a positive result proves that the unsigned
  // path was taken.
  const uint32_t big = 0x80000001u;
  EXPECT_TRUE(ConvertAGValue(&big, AGValue::kUnsigned, &m.real, AGValue::kFloat));
  EXPECT_GT(m.real, 2.0e9f) << "unsigned values stay positive";
  const int32_t five = 5;
  // Unlike a signal, a number sets only the first component, and 8 and 7 stay from the initial
  // value.
  EXPECT_TRUE(ConvertAGValue(&five, AGValue::kInt, m.vector, AGValue::kVector));
  EXPECT_EQ(m.vector[0], 5.0f);
  EXPECT_EQ(m.vector[1], 8.0f);
  EXPECT_EQ(m.vector[2], 7.0f);
}

TEST(ConvertAGValueTest, TextsParseAndPrint) {
  Member m;
  AGRCString* text = AGRCString::Create("TRUE");
  zyn::AssignCounted(m.string, text);
  EXPECT_TRUE(ConvertAGValue(&m.string, AGValue::kString, &m.flag, AGValue::kBool));
  EXPECT_EQ(m.flag, 1);
  // The word must be one the parser knows: "TRUE" was accepted in capitals, while "yes" is refused
  // and leaves the flag as it was.
  zyn::AssignCounted(m.string, AGRCString::Create("yes"));
  m.flag = 0;
  EXPECT_FALSE(ConvertAGValue(&m.string, AGValue::kString, &m.flag, AGValue::kBool));
  EXPECT_EQ(m.flag, 0) << "unchanged";
  EXPECT_FALSE(ConvertAGValue(&m.string, AGValue::kString, m.vector, AGValue::kVector));

  struct Case {
    AGValue value;
    const char* text;
  };
  // Floats print with five decimals, and the largest unsigned value must not come out as -1.
  const Case cases[] = {
      {AGValue::Float(0.5f), "0.50000"}, {AGValue::Unsigned(4294967295u), "4294967295"},
      {AGValue::Int(-3), "-3"},          {AGValue::Bool(false), "false"},
  };
  for (const Case& c : cases) {
    Member out;
    // The source is passed as a variant, so the kind to print is taken from the value itself.
    EXPECT_TRUE(ConvertAGValue(&c.value, AGValue::kVariant, &out.string, AGValue::kString));
    EXPECT_STREQ(out.Text(), c.text);
  }
  const float vector[3] = {1, 2, 3};
  EXPECT_FALSE(ConvertAGValue(vector, AGValue::kVector, &m.flag, AGValue::kBool));
  EXPECT_FALSE(ConvertAGValue(vector, AGValue::kVector, &m.string, AGValue::kString));
  // A string into a string shares the object.
  Member shared;
  EXPECT_TRUE(ConvertAGValue(&m.string, AGValue::kString, &shared.string, AGValue::kString));
  EXPECT_EQ(shared.string, m.string);
  // One count belongs to m and one to shared, and each gives up its own in its destructor.
  EXPECT_EQ(m.string->GetRefCount(), 2);
}

TEST(ConvertAGValueTest, VariantsKeepTheKindTheyAreSent) {
  Member m;
  const float where[3] = {1, 2, 3};
  EXPECT_TRUE(ConvertAGValue(where, AGValue::kPosition, &m.variant, AGValue::kVariant));
  EXPECT_EQ(m.variant.kind, AGValue::kPosition);
  // A vector-like value read as a number gives its first component, here 1.
  EXPECT_TRUE(ConvertAGValue(&m.variant, AGValue::kVariant, &m.number, AGValue::kInt));
  EXPECT_EQ(m.number, 1);
  const AGValue signal = AGValue::Signal();
  EXPECT_TRUE(ConvertAGValue(&signal, AGValue::kVariant, &m.number, AGValue::kInt));
  EXPECT_EQ(m.number, 1) << "a variant signal reads as true";
  EXPECT_TRUE(ConvertAGValue(&signal, AGValue::kVariant, &m.string, AGValue::kString));
  EXPECT_STREQ(m.Text(), "signal");
  AGValue unbound;
  // A variant whose kind is unbound has no value to read, so the conversion is refused.
  unbound.kind = AGValue::kUnbound;
  EXPECT_FALSE(ConvertAGValue(&unbound, AGValue::kVariant, &m.number, AGValue::kInt));
}

TEST(AGValueTest, EqualsFollowsTheMixedKindRules) {
  struct Case {
    AGValue a;
    AGValue b;
    bool equal;
  };
  // Floats compare with a tolerance: 0.0005 apart counts as equal, 0.01 does not. A signal counts
  // as 1, and -1 equals 0xFFFFFFFF because the two share the same bits. A vector never equals the
  // lone float here, even though its first component matches.
  const Case cases[] = {
      {AGValue::Signal(), AGValue::Signal(), true},
      {AGValue::Signal(), AGValue::Float(1.0005f), true},
      {AGValue::Signal(), AGValue::Int(2), false},
      {AGValue::Bool(true), AGValue::Unsigned(1), true},
      {AGValue::Bool(false), AGValue::Float(0.0f), true},
      {AGValue::Int(3), AGValue::Float(3.0004f), true},
      {AGValue::Int(-1), AGValue::Unsigned(0xFFFFFFFFu), true},
      {AGValue::Unsigned(7), AGValue::Float(7.0f), true},
      {AGValue::Int(1), AGValue::Int(2), false},
      {AGValue::Vector(1, 2, 3), AGValue::Vector(1, 2, 3.0005f), true},
      {AGValue::Vector(1, 2, 3), AGValue::Float(1), false},
      {AGValue::Float(2.0f), AGValue::Float(2.01f), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AGValue::Equals(c.a, c.b), c.equal) << c.a.kind << " " << c.b.kind;
    // The swapped call checks that the order of the operands does not matter.
    EXPECT_EQ(AGValue::Equals(c.b, c.a), c.equal) << c.b.kind << " " << c.a.kind;
  }
  // Two strings made separately must compare by their text.
  AGValue a = AGValue::String("door");
  AGValue b = AGValue::String("door");
  EXPECT_TRUE(AGValue::Equals(a, b));
  // These values are not held by a Member, so their references are dropped by hand.
  a.Release();
  b.Release();
}

TEST(GraphValueTest, ValueRecordsBecomeValuesAndBrokenReferencesAreRefused) {
  const float floats[3] = {1, 2, 3};
  const char text[] = "hi";
  const auto* low = reinterpret_cast<const uint8_t*>(floats);
  // A block holding the floats but not the text.
  const zyn::GraphDataBlock floatsOnly = {low, low + sizeof floats};
  struct Case {
    uint32_t code;
    uint32_t word;
    uint32_t kind;
    uint32_t storage;
  };
  // The storage column is the room an input of that code needs: none for a signal, four bytes for
  // a plain number. Code 15 yields an integer value but asks for a whole AGValue.
  const Case cases[] = {
      {0, 5, AGValue::kSignal, 0},   {1, 0x101, AGValue::kBool, 4},  {2, 7, AGValue::kInt, 4},
      {3, 0x3F800000, AGValue::kFloat, 4}, {13, 0x12345, AGValue::kUnsigned, 4}, {15, 9, AGValue::kInt, sizeof(AGValue)},
      {11, 9, AGValue::kUnsigned, 4}, {17, 9, AGValue::kSignal, 0},
  };
  for (const Case& c : cases) {
    zyn::ActionGraphValueRecord record{c.code, {}, c.word, {}};
    AGValue value;
    // Starting at 99 exposes a reader that leaves the size unset, even where 0 is expected.
    uint32_t storage = 99;
    EXPECT_TRUE(zyn::ReadGraphValue(record, value, &storage, floatsOnly)) << c.code;
    EXPECT_EQ(value.kind, c.kind) << c.code;
    EXPECT_EQ(storage, c.storage) << c.code;
  }
  AGValue value;
  zyn::ActionGraphValueRecord shortRecord{13, {}, 0x12345, {}};
  // The size pointer may be null. Code 13 keeps the low 16 bits of the word, so 0x12345 becomes
  // 0x2345.
  zyn::ReadGraphValue(shortRecord, value, nullptr, floatsOnly);
  EXPECT_EQ(value.words[0], 0x2345u);
  // References: only static data here, which sits low as the design requires.
  static const float kStaticFloats[3] = {4, 5, 6};
  static const char kStaticText[] = "door";
  const auto* at = reinterpret_cast<const uint8_t*>(kStaticFloats);
  const zyn::GraphDataBlock holdsFloats = {at, at + sizeof kStaticFloats};
  zyn::ActionGraphValueRecord position{9, {}, zyn::Ptr32<const float>(kStaticFloats).Word(), {}};
  // The record holds a 32-bit address, and the read succeeds because all three floats lie within
  // the given block.
  EXPECT_TRUE(zyn::ReadGraphValue(position, value, nullptr, holdsFloats));
  EXPECT_EQ(value.kind, AGValue::kPosition);
  EXPECT_EQ(value.AsFloat(2), 6.0f);
  zyn::ActionGraphValueRecord string{14, {}, zyn::Ptr32<const char>(kStaticText).Word(), {}};
  EXPECT_FALSE(zyn::ReadGraphValue(string, value, nullptr, holdsFloats)) << "the text lies outside the block";
  EXPECT_EQ(value.string, nullptr);
  const auto* textAt = reinterpret_cast<const uint8_t*>(kStaticText);
  // Three bytes cover only "doo", so the text has no terminator inside the block. The next call
  // uses sizeof, which counts the zero byte.
  EXPECT_FALSE(zyn::ReadGraphValue(string, value, nullptr, {textAt, textAt + 3})) << "cut before its zero byte";
  EXPECT_TRUE(zyn::ReadGraphValue(string, value, nullptr, {textAt, textAt + sizeof kStaticText}));
  EXPECT_STREQ(value.string->Text(), "door");
  value.Release();
  (void)text;
}

TEST(NodeTypeRegistryTest, SizesRoundUpToSixteenAndTheEmptySlotTakesNone) {
  struct Case {
    int32_t type;
    size_t size;
    uint16_t stored;
  };
  // Sizes go up to the next multiple of 16, so 65 becomes 80 while 64 stays. The stored size has
  // 16 bits, so 100000 is capped at 65520, the largest multiple of 16 that fits.
  const Case cases[] = {{2, 28, 32}, {2, 64, 64}, {2, 65, 80}, {2, 1, 16}, {2, 16, 16}, {2, 17, 32},
                        {2, 100000, 65520}, {zyn::kNodeTypeEmptySlot, 500, 0}};
  for (const Case& c : cases) {
    // The scope ends with each pass, so every case starts from the previous entry and the registry
    // is unchanged after the loop.
    ScopedNodeType type(c.type, MakeProbe, c.size, 0);
    ASSERT_NE(zyn::FindNodeType(c.type), nullptr);
    EXPECT_EQ(zyn::FindNodeType(c.type)->size, c.stored) << c.size;
  }
  EXPECT_EQ(zyn::FindNodeType(2), nullptr) << "the scope restored the empty entry";
}

TEST(NodeTypeRegistryTest, TheRuntimeRegistersItsOwnTypesAndNoOthers) {
  EXPECT_NE(zyn::FindNodeType(zyn::kNodeTypeNull), nullptr);
  EXPECT_NE(zyn::FindNodeType(zyn::kNodeTypeSubGraph), nullptr);
  EXPECT_EQ(zyn::FindNodeType(zyn::kNodeTypeEmptySlot)->size, 0);
  // The empty slot is a real entry that takes no memory and shares its factory with the null type.
  EXPECT_EQ(zyn::FindNodeType(zyn::kNodeTypeEmptySlot)->factory, zyn::FindNodeType(zyn::kNodeTypeNull)->factory);
  // These ids, some of them outside the table, must all give null and never a stray entry.
  for (int32_t id : {-1, 163, 571, 572, 40000}) EXPECT_EQ(zyn::FindNodeType(id), nullptr) << id;
  // The refused registration returns -1 and leaves nothing to restore, so no scope is needed.
  EXPECT_EQ(zyn::RegisterActionGraphNodeType(572, MakeProbe, 16), -1);
  EXPECT_STREQ(zyn::ActionGraphNodeTypeName(564), "AGSubGraphNode");
  EXPECT_STREQ(zyn::ActionGraphNodeTypeName(306), "AGNullNode");
  EXPECT_STREQ(zyn::ActionGraphNodeTypeName(567), "AGPCBenchmarkNode");
  EXPECT_EQ(zyn::ActionGraphNodeTypeName(163), nullptr);
  EXPECT_EQ(zyn::ActionGraphNodeTypeName(572), nullptr);
}

TEST(TruncateTest, X86TruncationGivesTheIndefiniteIntegerOutsideTheRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Here the minimum is the true result, since -2147483648 fits exactly. In the cases below, the
  // same number marks an input that does not fit.
  EXPECT_EQ(zyn::TruncateX86(-2147483648.0f), std::numeric_limits<int32_t>::min());
  // This is the largest float below 2147483648, because floats of this size lie 128 apart. The
  // next one up is already out of range.
  EXPECT_EQ(zyn::TruncateX86(2147483520.0f), 2147483520);
  EXPECT_EQ(zyn::TruncateX86(2147483648.0f), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(zyn::TruncateX86(-1.0e20f), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(zyn::TruncateX86(nan), std::numeric_limits<int32_t>::min());
  // Truncation goes toward zero, so -0.9 gives 0, where rounding down would give -1.
  EXPECT_EQ(zyn::TruncateX86(-0.9f), 0);
  EXPECT_EQ(zyn::TruncateX86To64(nan), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(zyn::TruncateX86To64(-2.5f), -2);
}

}  // namespace
}  // namespace graphtest
