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
  uint32_t InputCount() override { return 2; }
  const char* InputName(uint32_t port) override { return port == 0 ? "In" : "Where"; }
  uint32_t OutputCount() override { return 2; }
  const char* OutputName(uint32_t port) override { return port == 0 ? "Done" : "Spare"; }
  uint16_t& Flags() override { return flags; }
  void AppendToUpdateList() override { ++appended; }
  void QueueDeferred() override { ++deferred; }
  bool QueuesOutputs() override { return queues; }
  void QueueOutput(int32_t port, const AGPortValue& value) override { queued.push_back({port, value.kind, value.words[0]}); }
  void FireOutput(int32_t port, const AGPortValue& value) override {
    fired.push_back({port, value.kind, value.words[0]});
    if (value.text != nullptr) lastText = value.text;
  }
  bool IsInputWritten(int32_t port) override { return port == 0; }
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
    node = ::new (ScriptAlloc(sizeof(FakeNode))) FakeNode();
    value = static_cast<uint32_t*>(ScriptAlloc(4));
    *value = Ptr32<ScriptGraphNode>(node).Word();
  }
  ~ActionGraphNativesTest() override {
    for (char* text : texts_) ScriptFree(text);
    node->~FakeNode();
    ScriptFree(node);
    ScriptFree(value);
  }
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
  Call(5, {Text("dONE"), 12});
  ASSERT_EQ(node->fired.size(), 1u);
  EXPECT_EQ(node->fired[0].port, 0);
  EXPECT_EQ(node->fired[0].kind, AGPortValue::kInt);
  EXPECT_EQ(node->fired[0].word, 12u);
  Call(5, {Text("nowhere"), 1});
  EXPECT_EQ(node->fired.size(), 1u) << "a name that matches no port does nothing";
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
  float vector[4] = {9, 9, 9, 9};
  Call(22, {Text("where")}, vector);
  EXPECT_EQ(vector[2], 3.0f);
  EXPECT_EQ(vector[3], 0.0f);
  Call(22, {Text("missing")}, vector);
  EXPECT_EQ(vector[0], 0.0f);
  uint32_t text = 0;
  Call(25, {Text("missing")}, &text);
  EXPECT_STREQ(Ptr32<char>::FromWord(text).Get(), "");
  ScriptFree(Ptr32<char>::FromWord(text).Get());
}

TEST_F(ActionGraphNativesTest, TheUpdateListHoldsANodeOnceAndTheDeferredQueueTakesItOnce) {
  Call(0, {});
  Call(0, {});
  EXPECT_EQ(node->appended, 1u);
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

TEST(ActionGraphStreamTest, ReadsStopAtTheCapacityAndConsumeNothingThatDoesNotFit) {
  const uint8_t bytes[] = {1, 'a', 'b', 0, 5, 6, 7};
  AGReadStream stream{4, sizeof bytes, bytes};
  uint32_t word = 0;
  EXPECT_FALSE(ReadStreamBytes(stream, &word, 4)) << "three bytes left";
  EXPECT_EQ(stream.position, 4u);
  uint8_t byte = 0;
  EXPECT_TRUE(ReadStreamBytes(stream, &byte, 1));
  EXPECT_EQ(byte, 5);
  stream.position = 1;
  uint32_t next = 0;
  EXPECT_EQ(StreamTextLength(stream, &next), 2u);
  EXPECT_EQ(next, 4u);
  stream.position = 4;
  EXPECT_EQ(StreamTextLength(stream, &next), 3u) << "no terminator: the text ends at the capacity";
  EXPECT_EQ(next, 7u);
}

TEST(ActionGraphStreamTest, WritesCountFitOrMeasure) {
  uint8_t bytes[6] = {};
  AGWriteStatistics block = {};
  AGWriteStream stream{0, sizeof bytes, bytes, 0, &block};
  const uint32_t word = 0x04030201;
  WriteStreamBytes(stream, AGWriteStatistics::kInt, &word, 4);
  WriteStreamBytes(stream, AGWriteStatistics::kInt, &word, 4);
  EXPECT_EQ(stream.length, 4u) << "the second int does not fit";
  EXPECT_EQ(block.counts[AGWriteStatistics::kInt], 2u);
  WriteStreamText(stream, "xyz");
  EXPECT_EQ(stream.length, 6u);
  EXPECT_EQ(bytes[5], 'y') << "characters are written while they fit";
  AGWriteStream measure{0, 0, nullptr, 1, nullptr};
  WriteStreamBytes(measure, AGWriteStatistics::kBool, &word, 1);
  WriteStreamText(measure, "abc");
  EXPECT_EQ(measure.length, 5u);
}

}  // namespace
}  // namespace zyn::test
