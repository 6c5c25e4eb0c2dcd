// The game-globals natives: the start-unit names, the level-name history, the difficulty
// and its profile, and the level-start name kept when a level starts.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/game/GameGlobalsNatives.h"
#include "engine/script/natives/game/GameGlobalsServices.h"

namespace zyn::test {
namespace {

// Calls the game-globals natives by their table position and checks what reaches a faked profile
// and what is remembered between calls. A native gets to the fake through the services slot, which
// the fixture fills for the length of a test; results come back through the result pointer or are
// read from the fake's fields. The level-name history and the kept start name live outside the
// fixture, so its teardown resets them. Text arguments are script-heap copies that stay alive
// until then.
NativeThunk GlobalsNative(uint32_t position) {
  for (const BuiltNative& native : GameGlobalsBaseNatives())
    if (native.position == position) return native.thunk;
  ADD_FAILURE() << "no game-globals native " << position;
  return nullptr;
}

// A profile with a difficulty, a main-menu switch and a recorded start unit.
class FakeGameGlobals final : public GameGlobalsServices {
 public:
  // The pointer is into startUnit and does not outlast a change of that string, so a name that
  // must survive has to be copied.
  const char* StartUnitName() override { return startUnit.c_str(); }
  void SetStartUnitName(const char* name) override { startUnit = name; }
  void RequestLevelLoad(const char*) override {}
  void SetLevelStartHold(bool) override {}
  void SetDeferredLeave() override {}
  void ReturnToMainMenu(int32_t, int32_t) override {}
  bool IsInMainMenu() override { return inMainMenu; }
  void QueueProfileSlotLoad() override {}
  bool HasSaveInProfileSlot() override { return false; }
  void LoadSlotZeroWhenPresent() override {}
  void ToggleProfileOptionBits() override {}
  bool ProfileDifficulty(int32_t* difficulty) override {
    *difficulty = profileDifficulty;
    return true;
  }
  // The value is stored whether or not it counts as a change; only the flag moves the counter.
  void SetProfileDifficulty(int32_t difficulty, bool changed) override {
    profileDifficulty = difficulty;
    changes += changed ? 1 : 0;
  }
  void SetScriptPause(bool) override {}
  uint32_t GamePauseState() override { return pauseState; }
  bool IsCinematicActive() override { return false; }
  void SetDisplayGamma(float) override {}
  int32_t CurrentGameMode() override { return 0; }
  int32_t ObjectiveState(int32_t) override { return 0; }

  std::string startUnit = "den";
  bool inMainMenu = false;
  int32_t profileDifficulty = 1;
  int32_t changes = 0;
  uint32_t pauseState = 0;
};

class GameGlobalsNativesTest : public ::testing::Test {
 protected:
  ~GameGlobalsNativesTest() override {
    for (char* text : texts_) ScriptFree(text);
    // Runs while the fake is still in its slot, as members are destroyed after this body. Without
    // it the names would carry over into the next test.
    ResetGameGlobalsState();
  }
  // A script text (heap) as a native's argument word.
  uint32_t Text(const std::string& text) {
    char* copy = static_cast<char*>(ScriptAlloc(text.size() + 1));
    memcpy(copy, text.c_str(), text.size() + 1);
    texts_.push_back(copy);
    return Ptr32<char>(copy).Word();
  }
  static void Call(uint32_t position, uint32_t argument, void* result = nullptr) {
    GlobalsNative(position)(nullptr, 1, &argument, result);
  }
  FakeGameGlobals fake;
  // Declared after the fake, so it is destroyed first and the slot is released before the fake
  // goes.
  ScopedService<GameGlobalsServices> use{GameGlobalsServicesSlot(), fake};

 private:
  std::vector<char*> texts_;
};

TEST_F(GameGlobalsNativesTest, TheHistoryMovesANonEmptyFirstEntryAndCutsLongNames) {
  Call(5, Text("first"));
  EXPECT_STREQ(LevelNameHistory(0), "first");
  EXPECT_STREQ(LevelNameHistory(1), "");
  Call(5, Text("second"));
  EXPECT_STREQ(LevelNameHistory(0), "second");
  EXPECT_STREQ(LevelNameHistory(1), "first");
  // 400 characters are cut to 255, which leaves one byte of the entry for the zero.
  const std::string longName(400, 'x');
  Call(5, Text(longName));
  EXPECT_EQ(strlen(LevelNameHistory(0)), kLevelNameBytes - 1) << "cut to the 256-byte entry";
  EXPECT_STREQ(LevelNameHistory(1), "second");
  // The empty name still pushes the long one to entry 1. The next call finds entry 0 empty and
  // moves nothing, so the long name stays there.
  Call(5, Text(""));
  Call(5, Text("after empty"));
  EXPECT_STREQ(LevelNameHistory(0), "after empty");
  EXPECT_EQ(LevelNameHistory(1), longName.substr(0, kLevelNameBytes - 1)) << "an empty first entry moved nothing";
}

TEST_F(GameGlobalsNativesTest, TheLevelStartNameIsTheStartUnitWhenTheLevelStarted) {
  Call(3, Text("cliffs"));
  EXPECT_EQ(fake.startUnit, "cliffs");
  OnLevelLoadedAndStarted();  // no game-globals object: only the name is kept
  // Changing the start unit after the level started must not touch the kept name, which stays
  // "cliffs".
  Call(3, Text("valley"));
  EXPECT_STREQ(LevelStartUnitName(), "cliffs");
  uint32_t result = 0;
  // The native hands out a script-heap text that the caller has to free.
  GlobalsNative(22)(nullptr, 0, nullptr, &result);
  EXPECT_STREQ(reinterpret_cast<const char*>(Ptr32<char>::FromWord(result).Get()), "cliffs");
  ScriptFree(Ptr32<char>::FromWord(result).Get());
}

TEST_F(GameGlobalsNativesTest, DifficultyMarksTheProfileChangedOnlyOutsideTheMainMenu) {
  struct Case {
    int32_t stored;
    bool inMainMenu;
    int32_t set;
    int32_t changes;
  };
  // A stored 7 is compared as if it were 1: setting 1 marks no change, setting 0 marks one. In the
  // main menu even 1 to 2 marks none, though the new value is stored.
  const Case cases[] = {{1, false, 2, 1}, {2, false, 2, 0}, {1, true, 2, 0}, {7, false, 1, 0}, {7, false, 0, 1}};
  for (const Case& test : cases) {
    fake.profileDifficulty = test.stored;
    fake.inMainMenu = test.inMainMenu;
    fake.changes = 0;
    // The argument is the address of a heap word holding the difficulty, not the number itself.
    uint32_t* value = static_cast<uint32_t*>(ScriptAlloc(4));
    *value = static_cast<uint32_t>(test.set);
    Call(17, Ptr32<uint32_t>(value).Word());
    ScriptFree(value);
    EXPECT_EQ(fake.changes, test.changes) << test.stored << " -> " << test.set;
    EXPECT_EQ(fake.profileDifficulty, test.set);
    int32_t copy = -1;
    GlobalsNative(18)(nullptr, 0, nullptr, &copy);
    EXPECT_EQ(copy, test.set);
  }
  uint8_t paused = 0;
  fake.pauseState = 2;
  GlobalsNative(20)(nullptr, 0, nullptr, &paused);
  EXPECT_EQ(paused, 1);
  // The result still holds 1 from the call before, so the 0 shows that this native wrote its own
  // answer for pause state 2.
  GlobalsNative(21)(nullptr, 0, nullptr, &paused);
  EXPECT_EQ(paused, 0);
}

}  // namespace
}  // namespace zyn::test
