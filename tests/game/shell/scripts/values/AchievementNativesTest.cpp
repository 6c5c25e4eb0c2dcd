// Achievements from scripts: a value made with an id reads its award-level entry of table 0
// (the name and description string indices and texts, whether it names a reward and that
// reward as a value without its record); the default value, an id outside the table and an
// entry of a record no longer loaded read as no entry (-1, false, reward -1).
#include "game/shell/scripts/values/AchievementNatives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/file/LocalizedText.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "game/player/progression/ProgressionData.h"
#include "game/shell/scripts/values/RewardNatives.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/game/player/PackedProgressionRecord.h"

namespace zyn::test {
namespace achievement_natives_test {

// A packed record with two awards is made the current progression data for each test, and the
// previous data is put back afterwards. Values are built by the native type's Construct and read
// through the natives by position, which look up the entry the value found when it was made. The
// tests compare those answers with the record's numbers, and with the no-entry answers when there
// is nothing to read.
constexpr uint16_t kRewardedName = 302, kRewardedDescription = 303;
constexpr int32_t kReward = 3;

// An award's id is its index in table 0: id 0 has no reward and id 1 has reward 3. No other id has
// an entry.
packer::ProgressionSource TwoAwards() {
  packer::ProgressionSource source;
  packer::ProgressionLevelSource plain;
  plain.kind = 1;
  plain.nameText = 300;
  plain.descriptionText = 301;
  packer::ProgressionLevelSource rewarded = plain;
  rewarded.nameText = kRewardedName;
  rewarded.descriptionText = kRewardedDescription;
  rewarded.rewardId = kReward;
  source.levels[0] = {plain, rewarded};
  return source;
}

class AchievementNativesTest : public ::testing::Test {
 protected:
  AchievementNativesTest() { ProgressionData::SetCurrent(record_.View()); }
  // This body runs before the members are destroyed, so the current data stops referring to
  // record_ while it still exists.
  ~AchievementNativesTest() override { ProgressionData::SetCurrent(saved_); }

  /// A value as Construct leaves it: of the id, or the default without one.
  AchievementValue Make(const int32_t* id) {
    AchievementValue value;
    // Filled with a pattern first, so a field that Construct fails to set does not pass for a zero
    // or a null.
    std::memset(static_cast<void*>(&value), 0x5A, sizeof value);
    descriptor_.Construct(reinterpret_cast<uint8_t*>(&value), id);
    return value;
  }
  AchievementValue Of(int32_t id) { return Make(&id); }
  static int32_t Int(AchievementValue& value, uint16_t position) {
    int32_t result = 0x5A5A5A5A;
    ::test::NativeAt(AchievementNatives(), position)(&value, 0, nullptr, &result);
    return result;
  }
  // Native 4 answers a boolean in the low byte; the upper bytes may still hold the starting
  // pattern and are masked off.
  static bool Bool(AchievementValue& value) { return (Int(value, 4) & 0xFF) != 0; }
  static std::string Text(AchievementValue& value, uint16_t position) {
    uint32_t result = 0;
    ::test::NativeAt(AchievementNatives(), position)(&value, 0, nullptr, &result);
    std::string text = reinterpret_cast<const char*>(ScriptAddress(result));
    // The native returns the address of a text on the script heap, which the caller must free; it
    // is copied into the string first.
    ScriptFree(ScriptAddress(result));
    return text;
  }
  static RewardValue Reward(AchievementValue& value) {
    RewardValue reward;
    std::memset(static_cast<void*>(&reward), 0x5A, sizeof reward);
    ::test::NativeAt(AchievementNatives(), 5)(&value, 0, nullptr, &reward);
    return reward;
  }

  // Members are initialised before the constructor's body runs, so this captures the data that was
  // current before the test's record is installed.
  const ProgressionData saved_ = ProgressionData::Current();
  const ::test::PackedProgressionRecord record_{TwoAwards()};
  AchievementNativeType descriptor_{::test::NativeRowOf("NtAchievement")};
};

TEST_F(AchievementNativesTest, AnIdReadsItsEntrysTextsAndReward) {
  AchievementValue rewarded = Of(1);
  EXPECT_EQ(rewarded.id, 1);
  // The arguments are the entry and then the table, so this is entry 1 of table 0.
  EXPECT_EQ(rewarded.entry.Get(), ProgressionData::Current().GetLevelEntry(1, 0));
  EXPECT_EQ(Int(rewarded, 0), kRewardedName);
  EXPECT_EQ(Int(rewarded, 1), kRewardedDescription);
  EXPECT_EQ(Text(rewarded, 2), GetLocalizedString(kRewardedName));
  EXPECT_EQ(Text(rewarded, 3), GetLocalizedString(kRewardedDescription));
  EXPECT_TRUE(Bool(rewarded));
  const RewardValue reward = Reward(rewarded);
  EXPECT_EQ(reward.rewardId, kReward);
  EXPECT_EQ(reward.record.Get(), nullptr) << "a reward value of the id alone";

  AchievementValue plain = Of(0);
  EXPECT_EQ(Int(plain, 0), 300);
  EXPECT_FALSE(Bool(plain)) << "an award without a reward";
  EXPECT_EQ(Reward(plain).rewardId, -1);
}

TEST_F(AchievementNativesTest, NoEntryReadsAsNone) {
  struct Case {
    const char* name;
    AchievementValue value;
  };
  // With two awards, 2 is the first id past the end and -1 lies before the start.
  Case cases[] = {{"the default value", Make(nullptr)}, {"an id past the table", Of(2)}, {"id -1", Of(-1)}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.entry.Get(), nullptr);
    EXPECT_EQ(Int(c.value, 0), -1);
    EXPECT_EQ(Int(c.value, 1), -1);
    // With no entry the string index is -1, and the text is the fixed one for an invalid id, not
    // an empty string.
    EXPECT_EQ(Text(c.value, 2), kInvalidStringIdText);
    EXPECT_FALSE(Bool(c.value));
    EXPECT_EQ(Reward(c.value).rewardId, -1);
  }
  EXPECT_EQ(Make(nullptr).id, -1);
}

TEST_F(AchievementNativesTest, AnEntryOfARecordNoLongerLoadedIsNotRead) {
  AchievementValue rewarded = Of(1);
  // The value found its entry while the record was current. Swapping in empty data afterwards
  // shows that the natives check the entry at each read and not only when the value is made.
  ProgressionData::SetCurrent(ProgressionData());
  EXPECT_EQ(Int(rewarded, 0), -1);
  EXPECT_FALSE(Bool(rewarded));
  EXPECT_EQ(Reward(rewarded).rewardId, -1);
}

}  // namespace achievement_natives_test
}  // namespace zyn::test
