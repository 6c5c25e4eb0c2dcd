// The core natives: screen lines with their escapes, number prints, random ranges, angle
// constants and the string helpers' bounds.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random/Random.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/ScriptShellRequests.h"
#include "engine/script/natives/events/ScriptPrintLines.h"

namespace zyn::test {
namespace {

// The natives are called straight through their thunks, with a null first argument. Arguments go
// in as 32-bit words, floats as their bits and texts as heap addresses, and an answer comes back
// through the result pointer. Printed text gathers in state shared by the print natives and
// reaches this recorder, which the fixture installs, when a line ends. That state, the global
// random generator and the service slots outlive a single test, so the fixture or the test itself
// puts them back.
class RecordingDebugText final : public ScriptDebugText {
 public:
  void Show(const char* line, int32_t frames) override { shown.emplace_back(line, frames); }
  std::vector<std::pair<std::string, int32_t>> shown;
};

NativeThunk CoreNative(uint32_t position) {
  for (const BuiltNative& native : CoreBaseNatives())
    if (native.position == position) return native.thunk;
  ADD_FAILURE() << "no core native " << position;
  return nullptr;
}

// Copies the bits and does not convert the number: 1.0f becomes 0x3F800000, not 1.
uint32_t FloatWord(float value) {
  uint32_t word = 0;
  memcpy(&word, &value, sizeof word);
  return word;
}

// A script text in the game heap; freed with the fixture.
class CoreBaseNativesTest : public ::testing::Test {
 protected:
  // The body runs before the members are destroyed, so the recorder is still installed while
  // pending print text is cleared. Clearing keeps an unfinished line out of the next test.
  ~CoreBaseNativesTest() override {
    ClearPrintLines();
    for (char* text : texts_) ScriptFree(text);
  }
  // The fixture keeps ownership of the copy, so the returned word stays good until the test ends
  // unless a native frees the text.
  uint32_t Text(const char* text) {
    auto* copy = static_cast<char*>(ScriptAlloc(strlen(text) + 1));
    strcpy(copy, text);
    texts_.push_back(copy);
    return Ptr32<char>(copy).Word();
  }
  // For natives that answer with a text. The answer is copied out and then freed here, so it must
  // be a heap block of its own and not one of the fixture's texts, which would be freed twice. A
  // null answer reads as <null>, which keeps it apart from an empty text.
  std::string Call(uint32_t position, std::vector<uint32_t> arguments) {
    uint32_t result = 0;
    CoreNative(position)(nullptr, static_cast<uint32_t>(arguments.size()), arguments.data(), &result);
    const uint8_t* text = ScriptAddress(result);
    std::string answer = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
    ScriptFree(text != nullptr ? const_cast<uint8_t*>(text) : nullptr);
    return answer;
  }

  RecordingDebugText debugText;
  // Declared after debugText, so it is destroyed first and the slot never refers to a dead
  // recorder.
  ScopedService<ScriptDebugText> useDebugText{ScriptDebugTextSlot(), debugText};
  std::vector<char*> texts_;
};

TEST_F(CoreBaseNativesTest, TextPrintsEndALineAtEachEscapeAndWhenAsked) {
  struct Case {
    const char* text;
    bool end;
    std::vector<std::string> lines;
  };
  // The texts hold a backslash followed by the letter n, not a newline character. A line ended by
  // that escape gains a trailing space, while one ended by the flag does not. Text left open, such
  // as the first case's "three", is not shown, and ending an empty line shows nothing.
  const Case cases[] = {
      {"one\\ntwo\\nthree", false, {"one ", "two "}},
      {"one\\ntwo\\nthree", true, {"one ", "two ", "three"}},
      {"\\n\\nlone", true, {" ", " ", "lone"}},
      {"plain", false, {}},
      {"", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    debugText.shown.clear();
    ClearPrintLines();
    // The second word is a time in seconds: 2.0 comes out as 60 frames, at 30 frames a second.
    const uint32_t arguments[] = {Text(c.text), FloatWord(2.0f), c.end ? 1u : 0u};
    CoreNative(3)(nullptr, 3, arguments, nullptr);
    std::vector<std::string> lines;
    for (const auto& [line, frames] : debugText.shown) {
      lines.push_back(line);
      EXPECT_EQ(frames, 60);
    }
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(CoreBaseNativesTest, NumberPrintsAccumulateUntilTheLineEnds) {
  const uint32_t open[] = {7, FloatWord(1.0f), 0};
  CoreNative(0)(nullptr, 3, open, nullptr);
  const uint32_t flag[] = {1, FloatWord(1.0f), 0};
  CoreNative(1)(nullptr, 3, flag, nullptr);
  // The call that ends the line sets its time: 0.1 seconds gives 3 frames, although the two
  // earlier prints asked for a whole second.
  const uint32_t half[] = {FloatWord(0.5f), FloatWord(0.1f), 1};
  CoreNative(2)(nullptr, 3, half, nullptr);
  ASSERT_EQ(debugText.shown.size(), 1u);
  EXPECT_EQ(debugText.shown[0].first, "7true0.500000");
  EXPECT_EQ(debugText.shown[0].second, 3) << "frames truncate toward zero";
  const uint32_t logged[] = {Text("to the log"), 1};
  CoreNative(7)(nullptr, 2, logged, nullptr);
  EXPECT_EQ(debugText.shown.size(), 1u) << "log lines go nowhere";
}

TEST_F(CoreBaseNativesTest, RandomIntegersWrapAnUnsignedRange) {
  // The generator is global, so its state is restored at the end to keep these draws from shifting
  // later ones.
  Random saved = GlobalRandom();
  const uint32_t range[] = {10, 3};  // lo above hi + 1: the range wraps
  int32_t result = 0;
  // A copy in the same state foretells the native's next draw.
  Random copy = GlobalRandom();
  CoreNative(8)(nullptr, 2, range, &result);
  // Unsigned arithmetic makes this 4294967290, that is 2^32 - 6.
  const uint32_t modulus = 3u - 10u + 1u;
  EXPECT_EQ(static_cast<uint32_t>(result), 10u + copy.Next() % modulus);
  // 4 - 5 + 1 is 0, and a remainder by zero has no value, so this range needs a case of its own.
  const uint32_t none[] = {5, 4};  // no modulus: the draw itself
  copy = GlobalRandom();
  CoreNative(8)(nullptr, 2, none, &result);
  EXPECT_EQ(static_cast<uint32_t>(result), 5u + copy.Next());
  GlobalRandom() = saved;
}

TEST_F(CoreBaseNativesTest, AnglesConvertWithTheFloatPiConstants) {
  float result = 0.0f;
  const uint32_t half[] = {FloatWord(180.0f)};
  CoreNative(13)(nullptr, 1, half, &result);
  EXPECT_EQ(result, static_cast<float>(180.0f * 0.017453293005625408));
  const uint32_t one[] = {FloatWord(1.0f)};
  CoreNative(14)(nullptr, 1, one, &result);
  // 180 divided by the float pi. The constant from a double pi, 57.29577951, rounds to the next
  // float up, so the exact comparison tells the two apart.
  EXPECT_EQ(result, static_cast<float>(57.29577791868205));
}

TEST_F(CoreBaseNativesTest, LoweringChangesHeapTextsInPlaceButNeverOthers) {
  const uint32_t word = Text("MiXed 42");
  EXPECT_EQ(Call(16, {word}), "mixed 42");
  EXPECT_STREQ(reinterpret_cast<const char*>(ScriptAddress(word)), "mixed 42") << "the caller's text changed too";
  // Inside a heap block but not its start (as a text inside a record): lowered in a copy.
  auto* block = static_cast<char*>(ScriptAlloc(16));
  strcpy(block, "xxKEEP");
  EXPECT_EQ(Call(16, {Ptr32<char>(block + 2).Word()}), "keep");
  EXPECT_STREQ(block + 2, "KEEP");
  // This block was not made by Text, so the fixture does not free it.
  ScriptFree(block);
  EXPECT_EQ(Call(16, {0}), "") << "a null string is the empty text";
}

TEST_F(CoreBaseNativesTest, PrefixesAndLengthsStayInsideTheirBuffers) {
  const uint32_t word = Text("abcdef");
  struct Case {
    int32_t count;
    const char* expected;
  };
  // A negative count acts as zero, and one beyond the text stops at its end.
  const Case cases[] = {{3, "abc"}, {0, ""}, {-4, ""}, {6, "abcdef"}, {100000, "abcdef"}};
  for (const Case& c : cases) EXPECT_EQ(Call(32, {word, static_cast<uint32_t>(c.count)}), c.expected) << c.count;
  EXPECT_EQ(Call(32, {0, 3}), "");
  std::string longText(3000, 'x');
  // Both the text and the count exceed the limit; 1999 characters and a terminator make 2000
  // bytes.
  EXPECT_EQ(Call(32, {Text(longText.c_str()), 2500}).size(), 1999u) << "cut at the copy buffer";
  int32_t length = -1;
  const uint32_t arguments[] = {word};
  CoreNative(33)(nullptr, 1, arguments, &length);
  EXPECT_EQ(length, 6);
}


class CountingShellRequests final : public ScriptShellRequests {
 public:
  void TakeScreenshot() override { ++screenshots; }
  void ResetRawInput() override { ++resets; }
  int screenshots = 0;
  int resets = 0;
};

TEST_F(CoreBaseNativesTest, ScreenshotsAndRawInputResetsGoToTheShell) {
  // An arbitrary mark that shows at the end whether any of the calls wrote to the result.
  uint32_t result = 0x7E;
  CoreNative(30)(nullptr, 0, nullptr, &result);  // the least shell: nothing happens
  CoreNative(34)(nullptr, 0, nullptr, &result);
  CountingShellRequests shell;
  {
    // The inner scope ends the replacement before the last call, which must then leave the counts
    // alone.
    ScopedService<ScriptShellRequests> use(ScriptShellRequestsSlot(), shell);
    CoreNative(30)(nullptr, 0, nullptr, &result);
    CoreNative(30)(nullptr, 0, nullptr, &result);
    CoreNative(34)(nullptr, 0, nullptr, nullptr);
  }
  EXPECT_EQ(shell.screenshots, 2) << "one request a call";
  EXPECT_EQ(shell.resets, 1);
  EXPECT_EQ(result, 0x7Eu) << "neither answers anything";
  CoreNative(30)(nullptr, 0, nullptr, &result);
  EXPECT_EQ(shell.screenshots, 2) << "the shell the test replaced is back";
}

}  // namespace
}  // namespace zyn::test
