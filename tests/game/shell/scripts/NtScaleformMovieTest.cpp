// Menus and Flash movies as scripts hold them: values that are plain copies name their movie
// by its live id, so a copy of a value whose movie went acts as one without.

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/ScriptHeap.h"
#include "game/shell/scripts/movies/NtMenu.h"
#include "game/shell/scripts/movies/NtScaleformMovie.h"
#include "game/shell/scripts/movies/ScriptMovieCalls.h"
#include "game/ui/flash/NtScaleformValue.h"
#include "tests/game/ui/flash/FlashUiFixture.h"

namespace test {
namespace movies {

using zyn::NtScaleformValue;

// Lets the Flash fixture live as a member of another fixture. The using lines open its protected
// helpers, and the empty TestBody makes the class concrete. The test runner does not drive this
// object, so only its constructor and destructor do the setting up and clearing away.
struct MovieBench final : zyn::test::FlashUiTest {
  using FlashUiTest::manager;
  using FlashUiTest::Movie;
  void TestBody() override {}
};

// One variable, one text field and one function that answers true; the tests below reach them by
// these same paths.
constexpr const char* kMapBody =
    "var _root.score 5\n"
    "text _root.title.text \"Map\"\n"
    "function _root.Show true\n";

class NtScaleformMovieTest : public ::testing::Test {
 protected:
  // Frees the blocks made by Text and Row only after the test body, so argument words stay valid
  // for the whole test.
  ~NtScaleformMovieTest() override {
    for (void* block : blocks_) zyn::ScriptFree(block);
  }
  static void Call(std::span<const zyn::BuiltNative> natives, uint16_t position, uint8_t* value,
                   std::vector<uint32_t> args, void* result) {
    // Looks for the position stored in the row rather than indexing, so the order of the table
    // does not matter. An unknown position fails the test instead of passing quietly.
    for (const zyn::BuiltNative& native : natives)
      if (native.position == position) {
        native.thunk(value, static_cast<uint32_t>(args.size()), args.data(), result);
        return;
      }
    ADD_FAILURE() << "no native " << position;
  }
  void Movie(uint16_t position, std::vector<uint32_t> args = {}, void* result = nullptr) {
    Call(zyn::ScaleformMovieNatives(), position, value_, std::move(args), result);
  }
  bool MovieBool(uint16_t position, std::vector<uint32_t> args = {}) {
    // The fill's low byte is not zero, so a native that wrote nothing would read as true. A false
    // answer therefore proves that the native wrote it.
    uint32_t result = 0xAAu;
    Movie(position, std::move(args), &result);
    return (result & 0xFF) != 0;
  }
  // Arguments are 32-bit words, so the string has to sit in script memory, where Ptr32 can name
  // it. blocks_ owns the copy.
  uint32_t Text(const char* text) {
    auto* copy = static_cast<char*>(zyn::ScriptAlloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    blocks_.push_back(copy);
    return zyn::Ptr32<char>(copy).Word();
  }
  // A value row in script memory, as natives get value arguments.
  uint32_t Row(const void* bytes, size_t size) {
    void* row = zyn::ScriptAlloc(size);
    // Copies raw bytes without running a constructor, so a row is a plain image of the value and
    // owns nothing of its own.
    std::memcpy(row, bytes, size);
    blocks_.push_back(row);
    return zyn::Ptr32<void>(row).Word();
  }
  std::string MovieName() {
    // The string result takes two words and the first points to the text. That text belongs to the
    // caller, so it is copied out and then freed here.
    uint32_t result[2] = {0, 0};
    Movie(4, {}, result);
    const char* text = zyn::Ptr32<const char>::FromWord(result[0]).Get();
    std::string copy = text != nullptr ? text : "<null>";
    zyn::ScriptFree(const_cast<char*>(text));
    return copy;
  }

  // Declared first, so the movie manager is built before the other members and destroyed after
  // them.
  MovieBench bench_;
  zyn::ScaleformMovieNativeType movieType_{0};
  alignas(4) uint8_t value_[8] = {};
  std::vector<void*> blocks_;
};

TEST_F(NtScaleformMovieTest, LoadsOnceReadsAndCallsTheMovieAndUnloads) {
  const zyn::ScaleformMovieDesc* record = bench_.Movie("Menus\\Map", 2300, kMapBody);
  const uint32_t resource = zyn::Ptr32<const zyn::ScaleformMovieDesc>(record).Word();
  movieType_.Construct(value_, &resource);
  EXPECT_EQ(zyn::ScaleformMovieResourceOf(value_), record);
  EXPECT_EQ(MovieName(), "Menus\\Map");

  Movie(1);
  zyn::IScaleformMovieInstance* movie = zyn::ScaleformMovieOf(value_);
  ASSERT_NE(movie, nullptr);
  // A second load on a value whose movie is live must keep that instance; a new one would leave
  // the first without a value to unload it.
  Movie(1);
  EXPECT_EQ(zyn::ScaleformMovieOf(value_), movie) << "loaded once";

  NtScaleformValue read;
  Movie(8, {Text("_root.score")}, &read);
  EXPECT_EQ(read.GetNumber(), 5.0);
  const NtScaleformValue seven(7.0);
  EXPECT_TRUE(MovieBool(7, {Text("_root.score"), Row(&seven, sizeof seven)}));
  // The word 0 stands for a null value row. The native answers false, and the read below finds the
  // 7 from the call before.
  EXPECT_FALSE(MovieBool(7, {Text("_root.score"), 0})) << "a missing value sets nothing";
  Movie(8, {Text("_root.score")}, &read);
  EXPECT_EQ(read.GetNumber(), 7.0);

  NtScaleformValue answer;
  Movie(9, {Text("_root.Show"), 0}, &answer);
  EXPECT_TRUE(answer.IsBoolean() && answer.GetBool());
  EXPECT_TRUE(MovieBool(10, {Text("_root.Show"), 3}));
  EXPECT_FALSE(MovieBool(6, {1, 2}));
  EXPECT_FALSE(MovieBool(5, {Text("_root.title"), 0xFFFFu})) << "no text for the index";

  uint8_t copy[8];
  // The copy's bytes are uninitialised, so Assign may only overwrite them and must not release
  // anything it finds there.
  movieType_.Assign(copy, value_);
  uint32_t same = 0;
  Movie(0, {Row(copy, sizeof copy)}, &same);
  EXPECT_EQ(same & 0xFF, 1u);
  // The id is taken before the unload, because the instance may be gone once updates have run and
  // its pointer can no longer be asked.
  const uint32_t id = movie->Id();
  Movie(2);
  EXPECT_EQ(zyn::ScaleformMovieOf(value_), nullptr);
  // The value drops its movie at once, but the instance needs updates to fade out. The limit of 20
  // frames turns a movie that never goes into a failed assertion instead of an endless loop.
  for (int frame = 0; frame < 20 && bench_.manager().IsInstanceAlive(id); ++frame) bench_.manager().Update(false);
  ASSERT_FALSE(bench_.manager().IsInstanceAlive(id)) << "closed, it fades out and goes";
  EXPECT_EQ(zyn::ScaleformMovieOf(copy), nullptr) << "the copy's id names no live movie";
  EXPECT_EQ(MovieName(), "Menus\\Map") << "the resource stays";
  movieType_.Destroy(copy);  // nothing left to unload
  movieType_.Destroy(value_);
}

TEST_F(NtScaleformMovieTest, WithoutAMovieReadsGiveZeroAndCallsNothing) {
  movieType_.Construct(value_, nullptr);
  EXPECT_EQ(MovieName(), zyn::kInvalidMovieName);
  // With no resource in the value the load has nothing to open, so the natives below take their
  // path without a movie.
  Movie(1);  // no resource: nothing loads
  EXPECT_EQ(zyn::ScaleformMovieOf(value_), nullptr);
  NtScaleformValue read;
  // A read without a movie stores the number 0, while the call below stores undefined. Scripts can
  // tell the two apart, so both results are fixed here.
  Movie(8, {Text("_root.score")}, &read);
  EXPECT_TRUE(read.IsNumber());
  EXPECT_EQ(read.GetNumber(), 0.0);
  NtScaleformValue answer;
  Movie(9, {Text("_root.Show"), 0}, &answer);
  EXPECT_TRUE(answer.IsUndefined());
  EXPECT_FALSE(MovieBool(10, {Text("_root.Show"), 3}));
  EXPECT_FALSE(MovieBool(7, {Text("_root.score"), 0}));
  movieType_.Destroy(value_);
}

TEST_F(NtScaleformMovieTest, MenuValuesKeepTheirNumberAndActWithoutAMovieTheyDidNotOpen) {
  zyn::MenuNativeType menuType{0};
  alignas(4) uint8_t menu[8];
  menuType.Construct(menu, nullptr);
  zyn::MenuValue row;
  // The cell is raw bytes, so the row is copied out instead of being read through a cast pointer.
  std::memcpy(&row, menu, sizeof row);
  EXPECT_EQ(row.number, zyn::kNoMenuNumber);
  const int32_t number = 8;
  // Constructs over the same cell without a Destroy in between, which works because a menu value
  // is plain data that owns nothing.
  menuType.Construct(menu, &number);
  const auto call = [&](uint16_t position, std::vector<uint32_t> args, void* result) {
    Call(zyn::MenuNatives(), position, menu, std::move(args), result);
  };
  uint32_t flag = 0xAAu;
  call(1, {}, &flag);
  EXPECT_EQ(flag & 0xFF, 0u) << "no movie of that number is open";
  call(2, {}, &flag);
  EXPECT_EQ(flag & 0xFF, 0u) << "the menu manager knows no movie 8 here";
  EXPECT_EQ(zyn::MenuMovieOf(menu), nullptr);
  NtScaleformValue read;
  call(7, {Text("_root.score")}, &read);
  // This differs from a movie value, whose read without a movie gives the number 0.
  EXPECT_TRUE(read.IsUndefined()) << "a menu without a movie reads undefined";
  uint8_t other[8];
  menuType.Assign(other, menu);
  call(0, {Row(other, sizeof other)}, &flag);
  EXPECT_EQ(flag & 0xFF, 1u);
  // Refilled so that an untouched result is visible; the check compares the whole word, not just
  // its low byte.
  flag = 0xAAu;
  call(0, {0}, &flag);
  EXPECT_EQ(flag, 0xAAu) << "a missing argument leaves the result";
  call(3, {}, nullptr);  // nothing to close
}

}  // namespace movies
}  // namespace test
