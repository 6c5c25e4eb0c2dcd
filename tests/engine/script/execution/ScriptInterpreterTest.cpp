// Script code run by the interpreter: one row per instruction (what it leaves on the stack,
// stored into a member), calls of functions and natives with their arguments and results,
// deep nesting, and code the verifier refuses at linking.
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/script/values/ScriptContainers.h"
#include "engine/script/gc/GCObject.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/execution/ScriptExec.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/execution/ScriptOpcodeInfo.h"
#include "engine/script/execution/ScriptStepPool.h"
#include "engine/script/values/ScriptValue.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace test {
namespace {

using zyn::GCObjectRef;
using zyn::LoadWord;
using zyn::ScriptExec;
using zyn::ScriptObject;

uint32_t FloatWord(float value) {
  uint32_t word;
  memcpy(&word, &value, sizeof word);
  return word;
}

// A class whose methods store what their code computes into the word member at 4.
std::string ClassWithMethods(const std::vector<std::string>& bodies, const std::string& extra = "") {
  std::string text =
      "type interp 7201\n  package ipk \"test/interp\"\n  membersize 64\n"
      "  member int out 4\n  member string text 8 = \"abc\"\n  member int seven 12 = 7\n"
      "  member array<int> list 16 = {0: 10, 1: 20, 2: 30}\n  member map<int> scores 20 = {\"a\": 1, \"b\": 2, \"c\": 3}\n"
      "  member int[3] fixed 40\n";
  text += extra;
  for (size_t i = 0; i < bodies.size(); ++i)
    text += "  method m" + std::to_string(i) + " stack 8 locals 16\n    member.addr 4\n" + bodies[i] + "\n    store.w\n    ret\n  endmethod\n";
  return text + "end\n";
}

class ScriptInterpreterTest : public ScriptTypeTest {
 protected:
  // Runs a method to its end on the object; answers the frames left.
  uint32_t RunMethod(ScriptObject* object, const zyn::MethodRecord* method) {
    auto* exec = new ScriptExec(object, method, 0, nullptr, nullptr);
    GCObjectRef held(exec);
    exec->Run(0.0f);
    return exec->FrameCount();
  }

  struct CountedWords {
    uint32_t opcode;
    uint32_t words;
  };
  // Runs a method to its end on the object, expecting each listed opcode's counter to rise
  // by its words.
  void RunMethodCounting(ScriptObject* object, const zyn::MethodRecord* method, std::span<const CountedWords> expected) {
    std::vector<uint32_t> before;
    for (const CountedWords& c : expected) before.push_back(ScriptExec::ExecutionCounters()[c.opcode]);
    EXPECT_EQ(RunMethod(object, method), 0u);
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(ScriptExec::ExecutionCounters()[expected[i].opcode] - before[i], expected[i].words) << "opcode " << expected[i].opcode;
  }
};

struct OpcodeRow {
  const char* code;   // pushes what the member receives
  uint32_t expected;
};

TEST_F(ScriptInterpreterTest, EachInstructionLeavesItsValue) {
  const uint32_t kMin = 0x80000000u;
  const OpcodeRow rows[] = {
      {"int -5", static_cast<uint32_t>(-5)},
      {"lit 0x12345678", 0x12345678},
      {"int 0x1234\n byte 0xAB\n drop", 0x1234},
      {"int -1\n drop\n byte 0xAB", 0xFFFFFFAB},   // a byte replaces only the low byte
      {"member.w 12", 7},
      {"member.b 12", 7},
      {"int 3\n int 4\n iadd", 7},
      {"int 7\n word 0x9A000000", 7},            // above the last opcode: counted and skipped
      {"int 3\n int 4\n isub", static_cast<uint32_t>(-1)},
      {"int -3\n int 4\n imul", static_cast<uint32_t>(-12)},
      {"lit 0x7FFFFFFF\n int 1\n iadd", kMin},      // wraps
      {"int -7\n int 2\n idiv", static_cast<uint32_t>(-3)},
      {"int -7\n int 0\n idiv", kMin},
      {"int 7\n int 0\n idiv", 0x7FFFFFFF},
      {"int 0\n int 0\n idiv", 0},
      {"lit 0x80000000\n int -1\n idiv", kMin},
      {"lit 0x80000000\n int -1\n imod", 0},
      {"int -7\n int 2\n imod", static_cast<uint32_t>(-1)},
      {"int 7\n int 0\n imod", 0},
      {"int 5\n ineg", static_cast<uint32_t>(-5)},
      {"lit 0x100\n int 2\n ilt", 0x100},            // only the low byte is written
      {"lit 0x300\n lit 0x400\n ilt", 0x301},
      {"int 2\n int 2\n ile", 1},
      {"int 3\n int 2\n ieq", 0},
      {"int 0x201\n int 0x301\n beq", 0x201},
      {"lit 1.5\n lit 2.0\n fadd", FloatWord(3.5f)},
      {"lit 1.5\n lit 2.0\n fmul", FloatWord(3.0f)},
      {"lit 1.5\n lit 0.0\n fdiv", FloatWord(3.4028235e38f)},
      {"lit -1.5\n lit 0.0\n fdiv", FloatWord(-3.4028235e38f)},
      {"lit 1.5\n fneg", FloatWord(-1.5f)},
      {"lit 1.5\n lit 2.0\n flt\n int 255\n band", 1},
      {"lit 0x7FC00000\n lit 0x7FC00000\n feq\n int 255\n band", 0},
      {"lit 2.5\n f2i", 2},
      {"lit -2.5\n f2i", static_cast<uint32_t>(-2)},
      {"lit 1e20\n f2i", 0x7FFFFFFF},               // saturates
      {"lit -1e20\n f2i", kMin},
      {"lit 0x7FC00000\n f2i", 0},                  // NaN
      {"int -3\n i2f", FloatWord(-3.0f)},
      {"int 0xF0\n b2i", static_cast<uint32_t>(-16)},
      {"int 0xF0\n b2f", FloatWord(-16.0f)},
      {"lit.p \"  -42x\"\n s2i", static_cast<uint32_t>(-42)},
      {"lit.p \"99999999999\"\n s2i", 0x7FFFFFFF},
      {"lit.p \"2.5e1\"\n s2f", FloatWord(25.0f)},
      {"member.w 8\n lit.p \"abc\"\n streq\n int 255\n band", 1},
      {"member.w 8\n int 0\n streq\n int 255\n band", 0},
      {"int 0\n lit.p \"\"\n streq", 1},            // null reads as the empty text
      {"int 0x100\n not", 0x101},
      {"int 1\n int 2\n and", 1},
      {"int 0\n int 0x100\n or", 0},
      {"int 1\n int 1\n xor", 0},
      {"int 12\n int 10\n band", 8},
      {"int 12\n int 3\n bor", 15},
      {"int 1\n int 33\n shl", 2},
      {"int -8\n int 1\n shr", static_cast<uint32_t>(-4)},
      {"int 0\n bnot", 0xFFFFFFFF},
      {"self\n p2b\n int 255\n band", 1},
      {"self\n obj.w 12", 7},
      {"int 0\n obj.w 12", 0},
      {"self\n obj.w 4000", 0},                     // outside the object's members
      {"member.addr 12\n ind.w 0", 7},
      {"int 0\n ind.w 0", 0},
      {"member.w 16\n array.data\n int 2\n check.count\n elem.w", 30},
      {"member.w 16\n array.data\n int -1\n check.count\n elem.w", 0},
      {"member.addr 40\n int 5\n check.fixed 3\n elem.w", 0},
      {"member.addr 44\n int 77\n store.w\n member.addr 40\n int 1\n check.fixed 3\n elem.w", 77},
      {"member.w 20\n lit.p \"b\"\n map.w", 2},
      {"member.w 20\n lit.p \"z\"\n map.w", 0},
      {"member.w 20\n int 2\n mapat.w", 3},
      {"member.w 20\n int 3\n mapat.w", 0},
      {"member.w 20\n int 0\n map.w", 0},
      {"int 1\n jump skip\n int 2\n iadd\n skip:\n", 1},
      {"int 0\n jumpf skip\n int 5\n jump done\n skip:\n int 6\n done:\n", 6},
      {"self\n cast 7201", 0},                    // replaced below by the object word
  };
  std::vector<std::string> bodies;
  for (const OpcodeRow& row : rows) bodies.push_back(std::string("    ") + row.code);
  LoadedScriptTypes types(Assemble(ClassWithMethods(bodies)));
  zyn::ScriptType* type = types.Find(7201);
  ASSERT_NE(type, nullptr);
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  const zyn::TypeRecord& record = type->View();
  ASSERT_EQ(record.methods.Count(), std::size(rows));
  for (uint32_t i = 0; i < std::size(rows); ++i) {
    zyn::StoreWord(object->Members() + 4, 0xDEADBEEF);
    const std::vector<uint32_t> before(ScriptExec::ExecutionCounters(), ScriptExec::ExecutionCounters() + 256);
    EXPECT_EQ(RunMethod(object, &record.methods[i]), 0u) << rows[i].code;
    const uint32_t expected = i + 1 == std::size(rows) ? zyn::Ptr32<ScriptObject>(object).Word() : rows[i].expected;
    EXPECT_EQ(LoadWord(object->Members() + 4), expected) << rows[i].code;
    if (strstr(rows[i].code, "jump") != nullptr) continue;
    // Straight code runs each of its instruction words once: each counted under its opcode.
    std::vector<uint32_t> words(256, 0);
    const zyn::CountedArray<uint32_t>& code = record.methods[i].code;
    for (uint32_t at = 0; at < code.Count(); ++at) {
      ++words[code[at] >> 24];
      if (zyn::TakesExtraWord(code[at] >> 24)) ++at;
    }
    for (uint32_t opcode = 0; opcode < 256; ++opcode)
      EXPECT_EQ(ScriptExec::ExecutionCounters()[opcode] - before[opcode], words[opcode]) << rows[i].code << ", opcode " << opcode;
  }
}

TEST_F(ScriptInterpreterTest, StoresCopyTextsAndContainers) {
  const std::string extra = "  member string copy 24\n  member array<int> other 28\n";
  LoadedScriptTypes types(Assemble(ClassWithMethods(
      {"    member.addr 24\n    member.w 8\n    store.str\n    int 1",
       "    member.addr 28\n    member.w 16\n    store.array\n    int 2",
       "    member.addr 12\n    int 1234\n    store.w\n    int 0\n    int 5\n    store.w\n    int 3"},
      extra)));
  ScriptObject* object = types.Find(7201)->CreateObject();
  GCObjectRef held(object);
  const zyn::TypeRecord& record = types.Find(7201)->View();
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(RunMethod(object, &record.methods[i]), 0u);
  const uint8_t* m = object->Members();
  EXPECT_STREQ(zyn::Ptr32<const char>::FromWord(LoadWord(m + 24)).Get(), "abc");
  EXPECT_NE(LoadWord(m + 24), LoadWord(m + 8)) << "a copy of the text";
  auto* other = zyn::Ptr32<zyn::ScriptDynArrayImpl>::FromWord(LoadWord(m + 28)).Get();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->Count(), 3u);
  EXPECT_EQ(LoadWord(m + 12), 1234u) << "a store to address 0 does nothing";
}

TEST_F(ScriptInterpreterTest, ArrayPushTakesOnlyValuesItsElementsMayHold) {
  // A text array: a live text is pushed (as a copy), a word that is no text arrives as null;
  // an int array takes any word.
  const std::string extra = "  member array<string> names 24 = {0: \"a\"}\n";
  LoadedScriptTypes types(Assemble(ClassWithMethods(
      {"    member.w 8\n    member.w 24\n    native array.Push\n    int 12345\n    member.w 24\n"
       "    native array.Push\n    int 12345\n    member.w 16\n    native array.Push\n    int 1"},
      extra)));
  ScriptObject* object = types.Find(7201)->CreateObject();
  GCObjectRef held(object);
  EXPECT_EQ(RunMethod(object, &types.Find(7201)->View().methods[0]), 0u);
  const uint8_t* m = object->Members();
  EXPECT_EQ(LoadWord(m + 4), 1u);
  auto* names = zyn::Ptr32<zyn::ScriptDynArrayImpl>::FromWord(LoadWord(m + 24)).Get();
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(names->Count(), 3u);
  EXPECT_STREQ(zyn::Ptr32<const char>::FromWord(LoadWord(names->At(1))).Get(), "abc");
  EXPECT_NE(LoadWord(names->At(1)), LoadWord(m + 8)) << "the array holds its own copy";
  EXPECT_EQ(LoadWord(names->At(2)), 0u) << "a word that is no text";
  auto* list = zyn::Ptr32<zyn::ScriptDynArrayImpl>::FromWord(LoadWord(m + 16)).Get();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 4u);
  EXPECT_EQ(LoadWord(list->At(3)), 12345u);
}

constexpr const char* kCalls = R"(
type callee 7211
  package ipk "test/interp"
  membersize 16
  member int total 4
  method Twice
    arg int value 4
    result int
    local.w 0
    local.w 4
    int 2
    imul
    store.w
    ret
  endmethod
  method Depth
    arg int n 4
    local.w 4
    int 0
    ieq
    jumpf deeper
    ret
  deeper:
    member.addr 4
    member.w 4
    int 1
    iadd
    store.w
    local.w 4
    int 1
    isub
    call Depth
    ret
  endmethod
  method Native native
    arg int value 4
    result int
  endmethod
  method Run
    member.addr 8
    int 21
    call Twice
    local.addr 4
    int 5
    int 0
    callobj 2 Twice
    local.addr 4
    int 9
    self
    native Native
    member.addr 12
    local.w 4
    store.w
    ret
    local int scratch 4 = 77
  endmethod
end
)";

int32_t gNativeCalls = 0;
void NativeTimesTen(void*, uint32_t count, const uint32_t* arguments, void* result) {
  ++gNativeCalls;
  if (count == 1 && result != nullptr) zyn::StoreWord(static_cast<uint8_t*>(result), arguments[0] * 10);
}

TEST_F(ScriptInterpreterTest, FunctionsAndNativesTakeTheirArgumentsAndGiveTheirResults) {
  auto* descriptor = new OneNativeType("test/interp", "callee", 2, &NativeTimesTen);
  ScopedNative registered(descriptor);
  LoadedScriptTypes types(Assemble(kCalls));
  zyn::ScriptType* type = types.Find(7211);
  ASSERT_NE(type, nullptr);
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  gNativeCalls = 0;
  const zyn::TypeRecord& record = type->View();
  EXPECT_EQ(RunMethod(object, &record.methods[3]), 0u);
  EXPECT_EQ(LoadWord(object->Members() + 8), 42u);
  EXPECT_EQ(gNativeCalls, 1);
  EXPECT_EQ(LoadWord(object->Members() + 12), 90u) << "the null object's call left the local as it was, the native wrote it";
}

TEST_F(ScriptInterpreterTest, CallsNestFarPastAHundredFrames) {
  auto* descriptor = new OneNativeType("test/interp", "callee", 2, &NativeTimesTen);
  ScopedNative registered(descriptor);
  LoadedScriptTypes types(Assemble(kCalls));
  ScriptObject* object = types.Find(7211)->CreateObject();
  GCObjectRef held(object);
  const zyn::MethodRecord& depth = types.Find(7211)->View().methods[1];
  const uint32_t argument = 500;
  auto* exec = new ScriptExec(object, &depth, 1, &argument, nullptr);
  GCObjectRef heldExec(exec);
  exec->Run(0.0f);
  EXPECT_FALSE(exec->IsPending());
  EXPECT_EQ(LoadWord(object->Members() + 4), 500u);
}

constexpr const char* kObjectCalls = R"(
type counter 7231
  package ipk "test/interp"
  membersize 8
  member int total 4
  method Add
    arg int value 4
    member.addr 4
    member.w 4
    local.w 4
    iadd
    store.w
    ret
  endmethod
end
type caller 7232
  package ipk "test/interp"
  base 7231
  membersize 16
  member object@7231:counter other 12 = new@7231
  method Calls
    local int i 4
  loop:
    local.w 4
    int 1000
    ilt
    jumpf done
    local.w 4
    member.w 12
    callobj 1 Add
    local.addr 4
    local.w 4
    int 1
    iadd
    store.w
    jump loop
  done:
    ret
  endmethod
end
)";

// Each call frame takes its block from the step pool right above its caller's locals.
TEST_F(ScriptInterpreterTest, MethodsOfOtherObjectsAreCalledInALoop) {
  LoadedScriptTypes types(Assemble(kObjectCalls));
  ScriptObject* object = types.Find(7232)->CreateObject();
  GCObjectRef held(object);
  EXPECT_EQ(RunMethod(object, &types.Find(7232)->View().methods[0]), 0u);
  auto* other = zyn::Ptr32<ScriptObject>::FromWord(LoadWord(object->Members() + 12)).Get();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(LoadWord(other->Members() + 4), 999u * 1000u / 2);
}

constexpr const char* kMixedArguments = R"(
type mixer 7241
  package ipk "test/interp"
  membersize 16
  member int total 4
  method Mix
    arg int big 4
    arg byte small 9
    arg bool flag 8
    result int
    local.w 0
    local.w 4
    local.b 9
    iadd
    local.b 8
    iadd
    store.w
    ret
  endmethod
  method Run
    local int i 4
    local int got 8
  loop:
    local.w 4
    int 3
    ilt
    jumpf done
    local.addr 8
    local.w 4
    byte 200
    byte 1
    call Mix
    member.addr 4
    member.w 4
    local.w 8
    iadd
    store.w
    local.addr 4
    local.w 4
    int 1
    iadd
    store.w
    jump loop
  done:
    ret
  endmethod
end
)";

// The first call through a site finds the function; later ones push its frame from what the
// site learned: a bool and a byte land as single bytes, the one after not overwriting the one before, the result comes back.
TEST_F(ScriptInterpreterTest, ACallSiteCallsItsFunctionAgainWithTheSameArguments) {
  LoadedScriptTypes types(Assemble(kMixedArguments));
  zyn::ScriptType* type = types.Find(7241);
  ASSERT_NE(type, nullptr);
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  const uint32_t poolBefore = zyn::ScriptStepPool::Offset();
  EXPECT_EQ(RunMethod(object, &type->View().methods[1]), 0u);
  EXPECT_EQ(LoadWord(object->Members() + 4), (1u + 200u + 0u) + (1u + 200u + 1u) + (1u + 200u + 2u));
  EXPECT_EQ(zyn::ScriptStepPool::Offset(), poolBefore);
}

constexpr const char* kCountdown = R"(
type countdown 7251
  package ipk "test/interp"
  membersize 12
  member int out 4
  member float scaled 8
  method Countdown
    local int i 4
    local.addr 4
    int 10
    store.w
  again:
    local.addr 4
    local.w 4
    int -1
    iadd
    store.w
    local.w 4
    int 5
    ilt
    jumpf again
    member.addr 4
    local.w 4
    local.w 4
    iadd
    store.w
    member.addr 8
    local.w 4
    i2f
    lit 2.5
    fmul
    store.w
    ret
  endmethod
end
)";

struct CountedRun {
  const char* what;
  int64_t budget;
  uint32_t out;
  float scaled;
  // Words counted for: local.addr, local.w, int, iadd, store.w, ilt, jumpf, member.addr, ret,
  // i2f, lit, fmul.
  uint32_t counts[12];
};

// Runs of instructions the interpreter does at once still count every word, and a backward
// branch among them spends a step of the budget like any other.
TEST_F(ScriptInterpreterTest, EveryInstructionOfALoopIsCounted) {
  static constexpr uint32_t kOpcodes[12] = {9, 8, 3, 62, 47, 67, 100, 15, 117, 92, 2, 74};
  const CountedRun runs[] = {
      {"to the end", std::numeric_limits<int64_t>::max(), 8, 10.0f, {7, 15, 13, 7, 9, 6, 6, 2, 1, 1, 1, 1}},
      {"budget of 3", 3, 0, 0.0f, {5, 8, 9, 4, 5, 4, 4, 0, 0, 0, 0, 0}},
  };
  LoadedScriptTypes types(Assemble(kCountdown));
  zyn::ScriptType* type = types.Find(7251);
  ASSERT_NE(type, nullptr);
  for (const CountedRun& run : runs) {
    ScriptObject* object = type->CreateObject();
    GCObjectRef held(object);
    uint32_t before[12];
    for (uint32_t i = 0; i < 12; ++i) before[i] = ScriptExec::ExecutionCounters()[kOpcodes[i]];
    ScriptExec::SetStepBudget(run.budget);
    EXPECT_EQ(RunMethod(object, &type->View().methods[0]), 0u) << run.what;
    ScriptExec::SetStepBudget(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(LoadWord(object->Members() + 4), run.out) << run.what;
    EXPECT_EQ(LoadWord(object->Members() + 8), FloatWord(run.scaled)) << run.what;
    for (uint32_t i = 0; i < 12; ++i)
      EXPECT_EQ(ScriptExec::ExecutionCounters()[kOpcodes[i]] - before[i], run.counts[i]) << run.what << ", opcode " << kOpcodes[i];
  }
}

// Words are counted whole by block when read: what a type's methods ran stays counted after
// its records go (nothing reads the counts between the run and the unloading here).
TEST_F(ScriptInterpreterTest, WordsRunByATypeStayCountedAfterItGoes) {
  static constexpr uint32_t kOpcodes[] = {9, 8, 3, 62, 47, 67, 100, 117};
  static constexpr uint32_t kWords[] = {7, 15, 13, 7, 9, 6, 6, 1};
  uint32_t before[std::size(kOpcodes)];
  for (size_t i = 0; i < std::size(kOpcodes); ++i) before[i] = ScriptExec::ExecutionCounters()[kOpcodes[i]];
  {
    LoadedScriptTypes types(Assemble(kCountdown));
    zyn::ScriptType* type = types.Find(7251);
    ASSERT_NE(type, nullptr);
    {
      ScriptObject* object = type->CreateObject();
      GCObjectRef held(object);
      EXPECT_EQ(RunMethod(object, &type->View().methods[0]), 0u);
    }
    gc.FullCollect();  // the object goes first, so the types' last references unload them
  }
  for (size_t i = 0; i < std::size(kOpcodes); ++i)
    EXPECT_EQ(ScriptExec::ExecutionCounters()[kOpcodes[i]] - before[i], kWords[i]) << "opcode " << kOpcodes[i];
}

constexpr const char* kJoiner = R"(
type joiner 7256
  package ipk "test/interp"
  membersize 8
  method Child kind 2
    yield
    ret
  endmethod
  method Parent kind 2
    spawn Child
    nop
    join
    ret
  endmethod
end
)";

// A join waiting for a child is fetched again at every step until the child has ended: each
// fetch counts, and the word before it only once.
TEST_F(ScriptInterpreterTest, AJoinCountsEachTimeItIsRun) {
  static constexpr uint32_t kOpcodes[] = {110, 0, 116, 118, 117};  // spawn, nop, join, yield, ret
  static constexpr uint32_t kWordsAfterStep[][std::size(kOpcodes)] = {
      {1, 1, 1, 1, 0},  // the child yields, the parent waits at the join
      {1, 1, 2, 1, 1},  // the child ends, then the parent's join ends it too
  };
  LoadedScriptTypes types(Assemble(kJoiner));
  zyn::ScriptType* type = types.Find(7256);
  ASSERT_NE(type, nullptr);
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  uint32_t before[std::size(kOpcodes)];
  for (size_t i = 0; i < std::size(kOpcodes); ++i) before[i] = ScriptExec::ExecutionCounters()[kOpcodes[i]];
  auto* exec = new ScriptExec(object, &type->View().methods[1], 0, nullptr, nullptr);
  GCObjectRef heldExec(exec);
  for (size_t step = 0; step < std::size(kWordsAfterStep); ++step) {
    exec->Run(0.1f);
    for (size_t i = 0; i < std::size(kOpcodes); ++i)
      EXPECT_EQ(ScriptExec::ExecutionCounters()[kOpcodes[i]] - before[i], kWordsAfterStep[step][i]) << "step " << step << ", opcode " << kOpcodes[i];
  }
  EXPECT_FALSE(exec->IsPending());
  zyn::FlushDeferredReleases();  // the child, released while its parent ran
}

constexpr const char* kNativeSites = R"(
type nativesite 7261
  package ipk "test/interp"
  membersize 8
  member int got 4
  method Note native
    arg object@7261:nativesite who 4
    arg int value 8
    result int
  endmethod
end
type nativecaller 7262
  package ipk "test/interp"
  base 7261
  membersize 32
  member object@7261:nativesite other 8 = new@7261
  member int a 12
  member int b 16
  member int c 20
  member int d 24
  method Run
    local int i 4
  loop:
    local.w 4
    int 2
    ilt
    jumpf done
    member.addr 12
    self
    int 1
    call Note
    member.addr 16
    int 99999
    int 2
    member.w 8
    callobj 3 Note
    member.addr 20
    member.w 8
    int 3
    self
    callobj 3 Note
    int 0
    self
    int 4
    self
    callobj 3 Note
    member.addr 24
    self
    int 5
    int 0
    callobj 3 Note
    local.addr 4
    local.w 4
    int 1
    iadd
    store.w
    jump loop
  done:
    ret
  endmethod
end
)";

struct NotedCall {
  const void* receiver;
  uint32_t who;
  uint32_t value;
};
std::vector<NotedCall> gNotedCalls;
void NoteCall(void* receiver, uint32_t count, const uint32_t* arguments, void* result) {
  if (count != 2) return;
  gNotedCalls.push_back({receiver, arguments[0], arguments[1]});
  zyn::StoreWord(static_cast<uint8_t*>(result), arguments[1] * 10);
}

// A native found by name, called again through the same sites: on the frame's own object
// and on another, an object argument that is no object arriving as null, a null result
// address skipping the call and a null receiver dropping its words.
TEST_F(ScriptInterpreterTest, NativesCalledByNameTakeCheckedWordsAtEveryCall) {
  ScopedNative registered(new OneNativeType("test/interp", "nativesite", 0, &NoteCall));
  LoadedScriptTypes types(Assemble(kNativeSites));
  zyn::ScriptType* type = types.Find(7262);
  ASSERT_NE(type, nullptr);
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  const uint8_t* m = object->Members();
  const uint32_t self = zyn::Ptr32<ScriptObject>(object).Word();
  const uint32_t other = LoadWord(m + 8);
  ASSERT_NE(other, 0u);
  gNotedCalls.clear();
  EXPECT_EQ(RunMethod(object, &type->View().methods[0]), 0u);
  const NotedCall expected[] = {
      {object, self, 1}, {zyn::Ptr32<ScriptObject>::FromWord(other).Get(), 0, 2}, {object, other, 3}};
  ASSERT_EQ(gNotedCalls.size(), 6u);
  for (size_t i = 0; i < gNotedCalls.size(); ++i) {
    EXPECT_EQ(gNotedCalls[i].receiver, expected[i % 3].receiver) << i;
    EXPECT_EQ(gNotedCalls[i].who, expected[i % 3].who) << i;
    EXPECT_EQ(gNotedCalls[i].value, expected[i % 3].value) << i;
  }
  EXPECT_EQ(LoadWord(m + 12), 10u);
  EXPECT_EQ(LoadWord(m + 16), 20u);
  EXPECT_EQ(LoadWord(m + 20), 30u);
  EXPECT_EQ(LoadWord(m + 24), 0u);
  gNotedCalls.clear();
}

// A loop of three rounds over statements of the usual stack shape (an address, locals,
// constant operations, a store), up to its step; the scripts that count words end it.
constexpr const char* kArithmeticRounds = R"(    local int i 4
    local int acc 8
    local float f 12
  loop:
    local.w 4
    int 3
    ilt
    jumpf done
    local.addr 8
    local.w 8
    local.w 4
    int 3
    imul
    iadd
    int 7
    bxor
    store.w
    local.addr 12
    local.w 12
    lit 0.5
    fmul
    local.w 4
    i2f
    fadd
    store.w
    local.addr 4
    local.w 4
    int 1
    iadd
    store.w
)";

const std::string kArithmeticLoop = R"(
type fused 7271
  package ipk "test/interp"
  membersize 16
  member int acc 4
  member float f 8
  member int sum 12
  method Run
)" + std::string(kArithmeticRounds) + R"(    jump loop
  done:
    member.addr 4
    local.w 8
    store.w
    member.addr 8
    local.w 12
    store.w
    member.addr 12
    local.w 8
    local.w 4
    local.w 4
    iadd
    iadd
    store.w
    ret
  endmethod
end
)";

// Statements of the usual stack shape (an address, locals, constant operations, a store)
// give their results and count each of their words, however the interpreter groups them.
TEST_F(ScriptInterpreterTest, StatementsCountEveryWordTheyRun) {
  // local.addr, local.w, int, ilt, jumpf, imul, iadd, bxor, store.w, lit, fmul, i2f, fadd,
  // jump, member.addr, ret over three rounds and the way out.
  const CountedWords expected[] = {{9, 9}, {8, 24}, {3, 13}, {67, 4}, {100, 4}, {64, 3}, {62, 8}, {86, 3},
                              {47, 12}, {2, 3}, {74, 3}, {92, 3}, {72, 3}, {99, 3}, {15, 3}, {117, 1}};
  LoadedScriptTypes types(Assemble(kArithmeticLoop));
  zyn::ScriptType* type = types.Find(7271);
  ASSERT_NE(type, nullptr);
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  RunMethodCounting(object, &type->View().methods[0], expected);
  EXPECT_EQ(LoadWord(object->Members() + 4), ((((0u ^ 7u) + 3u) ^ 7u) + 6u) ^ 7u);
  EXPECT_EQ(LoadWord(object->Members() + 8), FloatWord(2.5f));
  EXPECT_EQ(LoadWord(object->Members() + 12), 20u + 3u + 3u);
}

// A branch landing inside a run of instructions the interpreter does at once: the entry
// jumps into the middle of "x += 5" (past its address and load), and the loop goes back to
// the statement's start.
const std::string kBranchIntoRuns = R"(
type intorun 7291
  package ipk "test/interp"
  membersize 8
  member int x 4
  method Run
    local int i 4
    local int x 8
    local.addr 8
    local.w 4
    jump middle
  again:
    local.addr 8
    local.w 8
  middle:
    int 5
    iadd
    store.w
    local.addr 4
    local.w 4
    int 1
    iadd
    store.w
    local.w 4
    int 3
    ilt
    jumpf done
    jump again
  done:
    member.addr 4
    local.w 8
    store.w
    ret
  endmethod
end
)";

TEST_F(ScriptInterpreterTest, BranchesIntoARunRunTheWordsFromThere) {
  // local.addr, local.w, jump, int, iadd, store.w, ilt, jumpf, member.addr, ret.
  const CountedWords expected[] = {{9, 6}, {8, 10}, {99, 3}, {3, 9}, {62, 6}, {47, 7}, {67, 3}, {100, 3}, {15, 1}, {117, 1}};
  LoadedScriptTypes types(Assemble(kBranchIntoRuns));
  zyn::ScriptType* type = types.Find(7291);
  ASSERT_NE(type, nullptr);
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  RunMethodCounting(object, &type->View().methods[0], expected);
  EXPECT_EQ(LoadWord(object->Members() + 4), 15u);
}

// Statements the interpreter runs as runs of instructions; after each, a native is given
// the address of the first local and the bytes of locals to read (the stack block lies
// below the locals).
constexpr const char* kRunStatements[] = {
    "local.addr 4; int 10; store.w",                                   // a = 10
    "local.addr 8; local.w 4; int 3; isub; store.w",                   // x = a - 3
    "local.addr 8; local.w 8; int 5; iadd; store.w",                   // x += 5
    "local.addr 12; lit 1.5; local.w 4; i2f; fadd; store.w",           // f = 1.5 + a
    "local.addr 16; lit 2.0; local.w 8; i2f; fadd; lit 0.5; fmul; store.w",  // g = (2 + x) * 0.5
    "local.addr 4; local.w 8; int 2; iadd; store.w",                   // a = x + 2
    "local.addr 12; local.w 12; lit 0.5; fmul; store.w",               // f *= 0.5
    "local.addr 16; local.w 16; lit 1.0; fadd; store.w",               // g += 1
    "local.addr 8; local.w 4; int 1; iadd; int 3; imul; store.w",      // x = (a + 1) * 3
    "member.addr 4; local.w 8; int 4; isub; store.w",                  // out = x - 4
    "member.addr 4; local.w 4; local.w 8; int 7; bxor; iadd; store.w",  // out = a + (x ^ 7)
    "local.addr 20; local.w 20; local.w 4; int -3; imul; iadd; store.w",  // y += a * -3
    "local.addr 20; local.w 8; call Put",                              // y = x
    "local.addr 20; local.w 4; local.w 8; call Sum",                   // y = a + x
    "member.addr 4; local.w 20; store.w",                              // out = y
};

// The statements, each instruction followed by a nop when `separated` (no run can form).
// Put and Sum store through their result address.
std::string RunStatementsType(bool separated) {
  std::string text = R"(
type runwords 7292
  package ipk "test/interp"
  membersize 8
  member int out 4
  method Snap native
    arg int at 4
    arg int bytes 8
  endmethod
)";
  auto add = [&](const std::string& words) {
    for (size_t start = 0, end; start < words.size(); start = end + 2) {
      end = std::min(words.find(';', start), words.size());
      text += "    " + words.substr(start, end - start) + (separated ? "\n    nop\n" : "\n");
    }
  };
  text += "  method Run\n    local int a 4\n    local int x 8\n    local float f 12\n    local float g 16\n    local int y 20\n";
  for (const char* statement : kRunStatements) {
    add(statement);
    add("local.addr 4; int 24; call Snap");
  }
  add("ret");
  text += "  endmethod\n  method Put\n    arg int v 4\n    result int\n";
  add("local.w 0; local.w 4; store.w; local.addr 4; int 8; call Snap; ret");
  text += "  endmethod\n  method Sum\n    arg int a 4\n    arg int b 8\n    result int\n";
  add("local.w 0; local.w 4; local.w 8; iadd; store.w; local.addr 4; int 12; call Snap; ret");
  return text + "  endmethod\nend\n";
}

std::vector<uint32_t> gBlockWords;  // every snapshot in a row
uint32_t gSnapStackWords = 0;
void SnapBlock(void*, uint32_t, const uint32_t* arguments, void*) {
  const uint32_t stackBytes = ((gSnapStackWords + 1) * 4 + zyn::ScriptStepPool::kGranule - 1) / zyn::ScriptStepPool::kGranule *
                              zyn::ScriptStepPool::kGranule;
  const uint8_t* locals = zyn::Ptr32<uint8_t>::FromWord(arguments[0]).Get() - 4;
  for (const uint8_t* at = locals - stackBytes; at < locals + arguments[1]; at += 4) gBlockWords.push_back(LoadWord(at));
}

// Runs done at once leave what their words leave one by one: the same results, the same
// stack words (stale ones above the top included) and the same counts.
TEST_F(ScriptInterpreterTest, RunsLeaveWhatTheirWordsLeaveOneByOne) {
  ScopedNative registered(new OneNativeType("test/interp", "runwords", 0, &SnapBlock));
  struct Outcome {
    std::vector<uint32_t> block;
    std::vector<uint32_t> counts;
    uint32_t out;
  };
  auto run = [&](bool separated) {
    LoadedScriptTypes types(Assemble(RunStatementsType(separated)));
    zyn::ScriptType* type = types.Find(7292);
    Outcome outcome{};
    if (type == nullptr) return outcome;
    ScriptObject* object = type->CreateObject();
    GCObjectRef held(object);
    gSnapStackWords = type->View().methods[1].stackWords;
    gBlockWords.clear();
    std::vector<uint32_t> before(ScriptExec::ExecutionCounters(), ScriptExec::ExecutionCounters() + 256);
    EXPECT_EQ(RunMethod(object, &type->View().methods[1]), 0u);
    for (uint32_t opcode = 1; opcode < 256; ++opcode) outcome.counts.push_back(ScriptExec::ExecutionCounters()[opcode] - before[opcode]);
    outcome.block = gBlockWords;
    gBlockWords.clear();
    outcome.out = LoadWord(object->Members() + 4);
    return outcome;
  };
  const Outcome runs = run(false);
  const Outcome words = run(true);
  EXPECT_EQ(runs.out, 14u + 45u);
  ASSERT_FALSE(runs.block.empty());
  const std::vector<uint32_t> locals(runs.block.end() - 5, runs.block.end());
  EXPECT_EQ(locals, (std::vector<uint32_t>{14u, 45u, FloatWord(5.75f), FloatWord(8.0f), 14u + 45u}));
  EXPECT_EQ(runs.block, words.block);
  EXPECT_EQ(runs.counts, words.counts);
  EXPECT_EQ(runs.out, words.out);
}

const std::string kCountsSeenByNatives = R"(
type countseen 7281
  package ipk "test/interp"
  membersize 8
  method Snap native
  endmethod
  method Tail
    local int x 4
    local.addr 4
    local.w 4
    int 5
    iadd
    store.w
    call Snap
    ret
  endmethod
  method Run
)" + std::string(kArithmeticRounds) + R"(    call Snap
    jump loop
  done:
    call Tail
    ret
  endmethod
end
)";

// local.w, int, ilt, jumpf, local.addr, imul, iadd, bxor, store.w, lit, fmul, i2f, fadd,
// call, jump, ret.
constexpr uint32_t kSeenOpcodes[] = {8, 3, 67, 100, 9, 64, 62, 86, 47, 2, 74, 92, 72, 102, 99, 117};
constexpr size_t kSeenCount = std::size(kSeenOpcodes);
using SeenCounts = std::array<uint32_t, kSeenCount>;
std::vector<SeenCounts> gSeenCounts;
void SnapCounts(void*, uint32_t, const uint32_t*, void*) {
  SeenCounts seen;
  for (size_t i = 0; i < kSeenCount; ++i) seen[i] = ScriptExec::ExecutionCounters()[kSeenOpcodes[i]];
  gSeenCounts.push_back(seen);
}

// A native reads the counters exactly: every word fetched before its call is counted,
// however the interpreter grouped them, from a method's frame and from a function called
// light; and the run's end leaves the counts of its last words too.
TEST_F(ScriptInterpreterTest, NativesSeeTheCountsOfEveryWordBeforeTheirCall) {
  ScopedNative registered(new OneNativeType("test/interp", "countseen", 0, &SnapCounts));
  LoadedScriptTypes types(Assemble(kCountsSeenByNatives));
  zyn::ScriptType* type = types.Find(7281);
  ASSERT_NE(type, nullptr);
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  gSeenCounts.clear();
  SnapCounts(nullptr, 0, nullptr, nullptr);
  EXPECT_EQ(RunMethod(object, &type->View().methods[2]), 0u);
  SnapCounts(nullptr, 0, nullptr, nullptr);
  const SeenCounts expected[] = {
      {6, 4, 1, 1, 3, 1, 2, 1, 3, 1, 1, 1, 1, 1, 0, 0},
      {12, 8, 2, 2, 6, 2, 4, 2, 6, 2, 2, 2, 2, 2, 1, 0},
      {18, 12, 3, 3, 9, 3, 6, 3, 9, 3, 3, 3, 3, 3, 2, 0},
      {20, 14, 4, 4, 10, 3, 7, 3, 10, 3, 3, 3, 3, 5, 3, 0},  // in the function, after its step
      {20, 14, 4, 4, 10, 3, 7, 3, 10, 3, 3, 3, 3, 5, 3, 2},  // after the run
  };
  ASSERT_EQ(gSeenCounts.size(), std::size(expected) + 1);
  for (size_t call = 0; call < std::size(expected); ++call)
    for (size_t i = 0; i < kSeenCount; ++i)
      EXPECT_EQ(gSeenCounts[call + 1][i] - gSeenCounts[0][i], expected[call][i]) << "snapshot " << call << ", opcode " << kSeenOpcodes[i];
  gSeenCounts.clear();
}

struct RefusedCode {
  const char* what;
  const char* method;
};

TEST_F(ScriptInterpreterTest, UnsoundCodeRefusesItsType) {
  const RefusedCode cases[] = {
      {"branch outside", "  method m\n    word 0x63000028\n    ret\n  endmethod\n"},
      {"branch into an extra word", "  method m\n    word 0x63000001\n    lit 5\n    ret\n  endmethod\n"},
      {"running off the end", "  method m\n    nop\n  endmethod\n"},
      {"underflow", "  method m\n    drop\n    ret\n  endmethod\n"},
      {"deeper than the stack size", "  method m stack 1\n    int 1\n    int 2\n    ret\n  endmethod\n"},
      {"depths meeting", "  method m\n    int 0\n    jumpf j\n    int 1\n  j:\n    ret\n  endmethod\n"},
      {"local outside", "  method m locals 8\n    local.w 6\n    ret\n  endmethod\n"},
      {"member outside", "  method m\n    member.w 14\n    ret\n  endmethod\n"},
      {"missing method", "  method m\n    call Nothing\n    ret\n  endmethod\n"},
      {"wrong word count", "  method m\n    int 0\n    callobj 3 m\n    ret\n  endmethod\n"},
      {"function yields", "  method m\n    yield\n    ret\n  endmethod\n"},
      {"values across a yield", "  method m kind 2\n    int 1\n    yield\n    ret\n  endmethod\n"},
      {"missing extra word", "  method m\n    ret\n    word 0x02000000\n  endmethod\n"},
  };
  for (const RefusedCode& c : cases) {
    const std::string text =
        "type refused 7221\n  package ipk \"test/interp\"\n  membersize 16\n  member int a 12\n" + std::string(c.method) + "end\n";
    LoadedScriptTypes types(Assemble(text));
    EXPECT_EQ(types.Find(7221) != nullptr && types.Find(7221)->IsLinked(), false) << c.what;
  }
  LoadedScriptTypes sound(Assemble(
      "type sound 7222\n  package ipk \"test/interp\"\n  membersize 16\n  member int a 12\n"
      "  method m kind 2\n    member.w 12\n    drop\n    yield\n    ret\n  endmethod\nend\n"));
  ASSERT_NE(sound.Find(7222), nullptr);
  EXPECT_TRUE(sound.Find(7222)->IsLinked());
}

}  // namespace
}  // namespace test
