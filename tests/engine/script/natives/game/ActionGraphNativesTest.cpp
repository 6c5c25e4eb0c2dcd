// The action-graph bridge: a scriptable node's ports by name in any case, its outputs (sent
// or queued), its update list and deferred queue, and the graph's binary streams.

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/game/ActionGraphBridge.h"
#include "engine/script/natives/game/ActionGraphNatives.h"
#include "tests/engine/script/NativeRows.h"

namespace zyn::test {
namespace {

// Inputs "In" (int 7, written) and "Where" (a vector); outputs "Done" and "Spare".
class FakeNode final : public ScriptGraphNode {
 public:
  // Ports count from 0, and the name functions give their second name for every port but 0, so the
  // counts and names have to change together.
  uint32_t InputCount() override { return 2; }
  const char* InputName(uint32_t port) override { return port == 0 ? "In" : "Where"; }
  uint32_t OutputCount() override { return 2; }
  const char* OutputName(uint32_t port) override { return port == 0 ? "Done" : "Spare"; }
  // Returned by reference: the natives change the bits in place and the tests read them from the
  // field.
  uint16_t& Flags() override { return flags; }
  void AppendToUpdateList() override { ++appended; }
  void QueueDeferred() override { ++deferred; }
  // Picks the path of a sent output: false leads to FireOutput and the fired list, true to
  // QueueOutput and the queued list.
  bool QueuesOutputs() override { return queues; }
  void QueueOutput(int32_t port, const AGPortValue& value) override { queued.push_back({port, value.kind, value.words[0]}); }
  void FireOutput(int32_t port, const AGPortValue& value) override {
    fired.push_back({port, value.kind, value.words[0]});
    // Copied, so the test does not depend on how long the sender keeps the text; outputs without a
    // text leave the last one standing.
    if (value.text != nullptr) lastText = value.text;
  }
  bool IsInputWritten(int32_t port) override { return port == 0; }
  // 0x1003 and 0x0003 differ only in bit 12 (0x1000), so a native that tests this bit answers 1
  // for "In" and 0 for "Where".
  uint16_t InputRecordWord(int32_t port) override { return port == 0 ? 0x1003 : 0x0003; }
  bool IsOutputConnected(int32_t port) override { return port == 0; }
  AGPortValue InputValue(int32_t port) override {
    AGPortValue value;
    value.kind = port == 0 ? AGPortValue::kInt : AGPortValue::kVector;
    if (port == 0) value.words[0] = 7;
    else memcpy(value.words, kWhere, sizeof kWhere);
    return value;
  }
  uint32_t GraphOwnerId() override { return 55; }

  struct Sent {
    int32_t port;
    uint32_t kind, word;
  };
  static constexpr float kWhere[3] = {1.0f, 2.0f, 3.0f};
  uint16_t flags = 0;
  uint32_t appended = 0, deferred = 0;
  bool queues = false;
  std::vector<Sent> fired, queued;
  std::string lastText;
};

class ActionGraphNativesTest : public ::testing::Test {
 protected:
  ActionGraphNativesTest() {
    // Placed on the script heap because the receiver holds the node as a 32-bit Ptr32 word, not as
    // a full pointer.
    node = ::new (ScriptAlloc(sizeof(FakeNode))) FakeNode();
    // The receiver handed to the natives is the address of this word, and the word names the node;
    // zero means unbound.
    value = static_cast<uint32_t*>(ScriptAlloc(4));
    *value = Ptr32<ScriptGraphNode>(node).Word();
  }
  ~ActionGraphNativesTest() override {
    for (char* text : texts_) ScriptFree(text);
    // Placement new has no matching delete, so the destructor runs by hand before the memory goes
    // back to the script heap.
    node->~FakeNode();
    ScriptFree(node);
    ScriptFree(value);
  }
  // The fixture owns the copy until teardown, so the returned word stays valid for the whole test.
  uint32_t Text(const char* text) {
    auto* copy = static_cast<char*>(ScriptAlloc(strlen(text) + 1));
    strcpy(copy, text);
    texts_.push_back(copy);
    return Ptr32<char>(copy).Word();
  }
  void Call(uint32_t position, std::vector<uint32_t> arguments, void* result = nullptr) {
    ::test::NativeAt(ActionGraphNodeNatives(), position)(value, static_cast<uint32_t>(arguments.size()), arguments.data(), result);
  }

  FakeNode* node = nullptr;
  uint32_t* value = nullptr;

 private:
  std::vector<char*> texts_;
};

TEST_F(ActionGraphNativesTest, OutputsAreFoundInAnyCaseAndSentOrQueued) {
  // "dONE" matches "Done" at port 0 without regard to case, and the second argument travels as the
  // int payload.
  Call(5, {Text("dONE"), 12});
  ASSERT_EQ(node->fired.size(), 1u);
  EXPECT_EQ(node->fired[0].port, 0);
  EXPECT_EQ(node->fired[0].kind, AGPortValue::kInt);
  EXPECT_EQ(node->fired[0].word, 12u);
  Call(5, {Text("nowhere"), 1});
  EXPECT_EQ(node->fired.size(), 1u) << "a name that matches no port does nothing";
  // This is the second fired output, which is why the count is still 2 after the queued signal
  // below.
  Call(8, {Text("spare"), Text("hello")});
  EXPECT_EQ(node->lastText, "hello");
  node->queues = true;
  Call(3, {Text("Done")});
  ASSERT_EQ(node->queued.size(), 1u);
  EXPECT_EQ(node->queued[0].kind, AGPortValue::kSignal);
  EXPECT_EQ(node->fired.size(), 2u);
}

TEST_F(ActionGraphNativesTest, InputsReadTheirValuesOrZero) {
  int32_t number = -1;
  Call(18, {Text("IN")}, &number);
  EXPECT_EQ(number, 7);
  // A name without a port overwrites the result with zero; the 7 from the call before must not
  // survive.
  Call(18, {Text("missing")}, &number);
  EXPECT_EQ(number, 0);
  uint8_t truth = 9;
  Call(14, {Text("in")}, &truth);
  EXPECT_EQ(truth, 1);
  Call(15, {Text("In")}, &truth);
  EXPECT_EQ(truth, 1) << "bit 12 of the port record's second word";
  Call(15, {Text("Where")}, &truth);
  EXPECT_EQ(truth, 0);
  Call(16, {Text("spare")}, &truth);
  EXPECT_EQ(truth, 0);
  // Filled with nines to show that all four floats are written: three from the port and a zero in
  // the fourth.
  float vector[4] = {9, 9, 9, 9};
  Call(22, {Text("where")}, vector);
  EXPECT_EQ(vector[2], 3.0f);
  EXPECT_EQ(vector[3], 0.0f);
  Call(22, {Text("missing")}, vector);
  EXPECT_EQ(vector[0], 0.0f);
  // A missing text port still yields an allocated empty text, not null, and the caller has to free
  // it.
  uint32_t text = 0;
  Call(25, {Text("missing")}, &text);
  EXPECT_STREQ(Ptr32<char>::FromWord(text).Get(), "");
  ScriptFree(Ptr32<char>::FromWord(text).Get());
}

TEST_F(ActionGraphNativesTest, TheUpdateListHoldsANodeOnceAndTheDeferredQueueTakesItOnce) {
  Call(0, {});
  // The fake only counts its calls, so the guard against a second entry must come from the native
  // and the flag word.
  Call(0, {});
  EXPECT_EQ(node->appended, 1u);
  // Leaving only marks the node, it stays listed. Adding it again clears the mark, which leaves
  // kOnUpdateList as the only flag.
  Call(1, {});
  EXPECT_EQ(node->flags & ScriptGraphNode::kLeavingUpdateList, ScriptGraphNode::kLeavingUpdateList);
  Call(0, {});
  EXPECT_EQ(node->appended, 1u) << "still listed: no second entry";
  EXPECT_EQ(node->flags, ScriptGraphNode::kOnUpdateList);
  Call(2, {});
  Call(2, {});
  EXPECT_EQ(node->deferred, 1u);
  *value = 0;  // an unbound node: nothing happens
  Call(0, {});
  EXPECT_EQ(node->appended, 1u);
}

TEST(ActionGraphStreamTest, ReadsStopAtTheSizeAndConsumeNothingThatDoesNotFit) {
  // Offsets 1 to 3 hold "ab" with its zero byte; offsets 4 to 6 have no zero after them, so a
  // string read there can only end at the size, 7.
  const uint8_t bytes[] = {1, 'a', 'b', 0, 5, 6, 7};
  // The position and the pointer must describe the same place, here 4 and bytes + 4. With 7 - 4 =
  // 3 bytes left, a four-byte word does not fit.
  ActionGraphBinaryReader stream{4, sizeof bytes, bytes + 4};
  uint32_t word = 0;
  EXPECT_FALSE(stream.ReadWord(&word)) << "three bytes left";
  EXPECT_EQ(stream.position, 4u);
  for (uint8_t expected : {5, 6, 7}) {
    uint8_t byte = 0;
    EXPECT_TRUE(stream.ReadByte(&byte));
    EXPECT_EQ(byte, expected);
  }
  uint8_t byte = 9;
  EXPECT_FALSE(stream.ReadByte(&byte));
  EXPECT_EQ(byte, 9) << "unchanged";

  AGRCString* text = nullptr;
  ActionGraphBinaryReader texts{1, sizeof bytes, bytes + 1};
  texts.ReadString(&text);
  EXPECT_STREQ(text->Text(), "ab");
  // Started at 1, plus two characters and the zero byte, gives 4.
  EXPECT_EQ(texts.position, 4u);
  texts.ReadString(&text);
  EXPECT_STREQ(text->Text(), "\x05\x06\x07") << "no zero byte: the text ends at the size";
  EXPECT_EQ(texts.position, 7u);
  texts.ReadString(&text);
  EXPECT_STREQ(text->Text(), "");
  EXPECT_EQ(texts.position, 7u);
  // Lets go of the string the last read left in the pointer.
  AssignCounted(text, nullptr);
}

// The braces zero the position, both mode switches and all statistics, so each writer starts from
// nothing. Section 2 is the statistics row the tests look at.
ActionGraphBinaryWriter Writer(uint8_t* bytes, uint32_t capacity) {
  ActionGraphBinaryWriter writer{};
  writer.capacity = capacity;
  writer.cursor = bytes;
  writer.section = 2;
  return writer;
}

TEST(ActionGraphStreamTest, WritesFitOrAreDroppedAndStringsAreCutAtTheCapacity) {
  uint8_t bytes[6] = {};
  ActionGraphBinaryWriter ints = Writer(bytes, sizeof bytes);
  // The first int fills bytes 0 to 3; the second would need bytes 4 to 7 of a six-byte buffer, so
  // none of it is stored.
  ints.WriteInt(0x04030201);
  ints.WriteInt(0x08070605);
  EXPECT_EQ(ints.position, 4u) << "the second int does not fit";
  EXPECT_EQ(ints.itemStatistics[2][3], 2u) << "both were accounted";
  ActionGraphBinaryWriter text = Writer(bytes, sizeof bytes);
  // Seven bytes are needed with the zero byte and six are there. Unlike an int, a string is stored
  // as far as it fits.
  text.WriteString("abcdef");
  EXPECT_EQ(text.position, 6u);
  EXPECT_EQ(memcmp(bytes, "abcdef", 6), 0) << "six characters stored, the zero byte dropped";
}

TEST(ActionGraphStreamTest, MeasuringOnlyCountsThePosition) {
  // With no buffer and no capacity, measuring can neither store nor apply the limit. The sizes add
  // up to 1 + 4 + 4 + (3 + 1) = 13.
  ActionGraphBinaryWriter measure = Writer(nullptr, 0);
  measure.measuring = 1;
  measure.WriteByte(1);
  measure.WriteInt(2);
  measure.WriteFloat(3.0f);
  measure.WriteString("abc");
  EXPECT_EQ(measure.position, 13u);
  const ActionGraphBinaryWriter untouched = Writer(nullptr, 0);
  EXPECT_EQ(memcmp(measure.byteStatistics, untouched.byteStatistics, sizeof measure.byteStatistics), 0);
  EXPECT_EQ(memcmp(measure.itemStatistics, untouched.itemStatistics, sizeof measure.itemStatistics), 0);
}

TEST(ActionGraphStreamTest, StatisticsCountPlainAndTaggedSizes) {
  uint8_t bytes[64] = {};
  ActionGraphBinaryWriter plain = Writer(bytes, sizeof bytes);
  plain.WriteString("abc");
  plain.WriteByte(1);
  plain.WriteFloat(1.0f);
  // Plain mode books the string's 4 bytes, zero included, as one item in column 7, while column 15
  // gets just the 3 characters and no item.
  EXPECT_EQ(plain.byteStatistics[2][7], 4u);
  EXPECT_EQ(plain.byteStatistics[2][15], 3u);
  EXPECT_EQ(plain.itemStatistics[2][7], 1u);
  EXPECT_EQ(plain.itemStatistics[2][15], 0u);
  EXPECT_EQ(plain.byteStatistics[2][0], 1u);
  EXPECT_EQ(plain.byteStatistics[2][5], 4u);
  ActionGraphBinaryWriter tagged = Writer(bytes, sizeof bytes);
  tagged.tagged = 1;
  tagged.WriteString("abc");
  tagged.WriteByte(1);
  tagged.WriteInt(1);
  // Tagged columns lie 8 above the plain ones: byte 0 to 8, int 3 to 11, string 7 to 15. The
  // accounted sizes grow too: 1 to 5 for the byte, 4 to 8 for the int, 4 to 11 for the string.
  EXPECT_EQ(tagged.byteStatistics[2][15], 11u);
  EXPECT_EQ(tagged.itemStatistics[2][15], 1u);
  EXPECT_EQ(tagged.byteStatistics[2][8], 5u);
  EXPECT_EQ(tagged.byteStatistics[2][11], 8u);
  EXPECT_EQ(tagged.byteStatistics[2][7], 0u);
  // Both stored 4 + 1 + 4 = 9 bytes; the float in one and the int in the other have the same size.
  EXPECT_EQ(tagged.position, plain.position) << "what is stored is the same in both modes";
  ActionGraphBinaryWriter outside = Writer(bytes, sizeof bytes);
  outside.section = 8;
  outside.WriteInt(1);
  EXPECT_EQ(outside.position, 4u) << "a section beyond the rows is stored but not accounted";
}

}  // namespace
}  // namespace zyn::test
