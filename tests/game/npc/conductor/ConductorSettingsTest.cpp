/*
 * Checks how packed conductor settings are verified, made current and read back, and how text
 * lines fill the source they are packed from. A test fills a source and hands it over with Use;
 * the conductor then answers from that block until another replaces it, a reset drops it or the
 * frame step takes the level's settings. Without a block the getters fall back to defaults. The
 * fixture's shell clock counts in milliseconds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/game/npc/conductor/ConductorFixture.h"

namespace test {
namespace {

using ConductorSettingsTest = ConductorTest;

using Packed = PackedConductorSettings;

// Adds groups that contain each other and themselves, so a walk that kept no note of visited
// groups would not end.
packer::ConductorSettingsSource Grouped() {
  packer::ConductorSettingsSource source = Channels();
  source.groups.push_back({-3, {1, -5}});
  source.groups.push_back({-5, {-3, -5, 7}});  // lists itself and the group that lists it
  source.groups.push_back({-6, {-6}});
  return source;
}

TEST_F(ConductorSettingsTest, EveryCountAndOffsetIsCheckedBeforeTheBlockBecomesCurrent) {
  // The unspoiled block has to pass first; otherwise the refusals below would prove nothing about
  // the spoiled values.
  EXPECT_TRUE(Packed(Grouped()).Check());
  struct Case {
    const char* name;
    void (*spoil)(Packed&);
  };
  // Each entry breaks one value. Offsets are put at the end of the block, inside its header, off
  // alignment and near the 32-bit limit, where adding a size would wrap round to a small number.
  // The link template is left only four bytes before the end.
  const Case cases[] = {
      {"short", [](Packed& p) { p.size = sizeof(ConductorSettingsBlock) - 4; }},
      {"channel count", [](Packed& p) { p.Block().channelDefCount = 1000; }},
      {"channel offset", [](Packed& p) { p.Block().channelDefs = p.size; }},
      {"channel offset inside the block", [](Packed& p) { p.Block().channelDefs = 4; }},
      {"misaligned channels", [](Packed& p) { p.Block().channelDefs += 1; }},
      {"linked keys",
       [](Packed& p) {
         // The count sits in the channel definition and not in the block header, so it is reached
         // through the still valid offset.
         reinterpret_cast<CooldownChannelDef*>(reinterpret_cast<uint8_t*>(p.words.data()) + p.Block().channelDefs)
             ->linkedCount = 0xFFFFFFFF;
       }},
      {"group count", [](Packed& p) { p.Block().groupCount = kMaxConductorGroups + 1; }},
      {"group offset", [](Packed& p) { p.Block().groups = 0xFFFFFFF0; }},
      {"members",
       [](Packed& p) {
         // 0x40000000 members of four bytes are 2^32 bytes, which is 0 in 32-bit arithmetic; a
         // size worked out that way would seem to fit.
         reinterpret_cast<ConductorGroupDef*>(reinterpret_cast<uint8_t*>(p.words.data()) + p.Block().groups)
             ->memberCount = 0x40000000;
       }},
      {"tokens", [](Packed& p) { p.Block().tokenCount = kMaxConductorTokens + 1; }},
      {"link template", [](Packed& p) { p.Block().linkTemplate = p.size - 4; }},
  };
  for (const Case& c : cases) {
    // Packed anew for each case, so that one case's damage cannot explain the next refusal.
    Packed packed(Grouped());
    c.spoil(packed);
    EXPECT_FALSE(packed.Check()) << c.name;
    // The conductor has to make the same check itself: after a refusal it holds no settings, and
    // MaxActive gives its default of 1.
    conductor.SetSettings(packed.words.data(), packed.size);
    EXPECT_EQ(conductor.Settings(), nullptr) << c.name << ": a refused block counts as none";
    EXPECT_EQ(conductor.MaxActive(), 1) << c.name;
  }
  Packed misaligned(Grouped());
  // The start moves on by two bytes and the size shrinks by two, so the range still ends within
  // the words.
  EXPECT_FALSE(CheckConductorSettings(reinterpret_cast<uint8_t*>(misaligned.words.data()) + 2, misaligned.size - 2,
                                      nullptr));
}

TEST_F(ConductorSettingsTest, GroupWalksVisitEachGroupOnceThroughCycles) {
  Use(Grouped());
  // Group -3 lists 1 and -5, and -5 lists 7. The next check goes the other way, from -5 through -3
  // to 1.
  EXPECT_TRUE(conductor.IsInGroup(7, -3)) << "through member group -5";
  EXPECT_TRUE(conductor.IsInGroup(1, -5)) << "through -3, which lists -5 back";
  EXPECT_FALSE(conductor.IsInGroup(7, 3)) << "a group id is negative";
  EXPECT_FALSE(conductor.IsInGroup(9, -3)) << "the cycle ends";
  EXPECT_FALSE(conductor.IsInGroup(9, -6)) << "a group that lists only itself";
  EXPECT_FALSE(conductor.IsInGroup(7, -9)) << "no such group";
  conductor.Reset();
  EXPECT_FALSE(conductor.IsInGroup(7, -3)) << "no settings";
}

TEST_F(ConductorSettingsTest, TokensAreRateLimitedAndANegativeCountGivesNone) {
  packer::ConductorSettingsSource source;
  // Both tokens are taken at the same time, so both are out for 5000 ms: at 4999 there is still
  // none, at 5000 one is free.
  source.tokenCount = 2;
  source.tokenInterval = 5.0f;
  Use(source);
  EXPECT_TRUE(conductor.TryTakeToken());
  EXPECT_TRUE(conductor.TryTakeToken());
  EXPECT_FALSE(conductor.TryTakeToken());
  shell.now += 4999;
  EXPECT_FALSE(conductor.TryTakeToken());
  shell.now += 1;
  EXPECT_TRUE(conductor.TryTakeToken()) << "the first is free again 5 s later";
  // Read as an unsigned number, -4 would be more than four billion tokens.
  source.tokenCount = -4;
  Use(source);
  EXPECT_FALSE(conductor.TryTakeToken());
  conductor.Reset();
  EXPECT_FALSE(conductor.TryTakeToken()) << "no settings";
}

TEST_F(ConductorSettingsTest, SettingsGiveTheValuesAndTheirDefaultsWithout) {
  // Nothing has been set yet, so these are the defaults. Alarms last 5 seconds even without
  // settings, and the lookups give null, which a caller has to expect.
  EXPECT_EQ(conductor.MaxActive(), 1);
  EXPECT_EQ(conductor.GetCrowdRadius(), 0.0f);
  EXPECT_EQ(conductor.AlarmSeconds(), 5.0f);
  EXPECT_EQ(conductor.GetSettingsSubBlock(), nullptr);
  EXPECT_EQ(conductor.FindChannelDef(3), nullptr);
  packer::ConductorSettingsSource source = Channels();
  source.crowdRadius = 600.0f;
  source.alarmSeconds = 7.5f;
  source.traversalEnabled = true;
  source.climbDegrees = 30.0f;
  source.dropDegrees = -30.0f;
  Use(source);
  EXPECT_EQ(conductor.GetCrowdRadius(), 600.0f);
  EXPECT_EQ(conductor.AlarmSeconds(), 7.5f);
  ASSERT_NE(conductor.FindChannelDef(5), nullptr);
  EXPECT_EQ(conductor.FindChannelDef(5)->duration, 3.0f);
  // Handing over settings also sets this flag, and the flag is what keeps the frame step from
  // replacing them.
  EXPECT_EQ(conductor.controlFlags & BattleConductor::kExplicitSettings, BattleConductor::kExplicitSettings);
  ASSERT_NE(conductor.Settings(), nullptr);
  EXPECT_EQ(conductor.Settings()->linkTraversal.climbDegrees, 30.0f);
}

TEST_F(ConductorSettingsTest, TheFrameStepKeepsSettingsGivenExplicitlyAndElseTakesTheLevels) {
  Use(Channels());
  const ConductorSettingsBlock* given = conductor.Settings();
  ASSERT_NE(given, nullptr);
  // Despite its name, this step also chooses the settings. Comparing the pointers shows that the
  // same block stays current, not merely an equal one.
  conductor.UpdateIntensityAndObstacles();
  EXPECT_EQ(conductor.Settings(), given) << "pinned by level logic";
  // Unpinned, the frame takes the level's settings again: this level has none.
  conductor.controlFlags = static_cast<uint8_t>(conductor.controlFlags & ~BattleConductor::kExplicitSettings);
  conductor.UpdateIntensityAndObstacles();
  EXPECT_EQ(conductor.Settings(), nullptr);
  EXPECT_EQ(conductor.MaxActive(), 1);
}

TEST_F(ConductorSettingsTest, ChannelDefinitionsAreFoundByKeyFirstListedWinsAndANewBlockReplacesThem) {
  packer::ConductorSettingsSource source;
  // The first value of an entry is its key and the third its duration. Key 2 is listed twice, with
  // 1 and 9 seconds, and the lookup has to give 1.
  source.channels = {{2, 0, 1.0f, 0.0f, {}}, {40, 0, 5.0f, 0.0f, {}}, {2, 0, 9.0f, 0.0f, {}}, {16, 0, 4.0f, 0.0f, {}}};
  Use(source);
  ASSERT_NE(conductor.FindChannelDef(2), nullptr);
  EXPECT_EQ(conductor.FindChannelDef(2)->duration, 1.0f) << "the first definition of a key";
  ASSERT_NE(conductor.FindChannelDef(16), nullptr);
  EXPECT_EQ(conductor.FindChannelDef(16)->duration, 4.0f);
  ASSERT_NE(conductor.FindChannelDef(40), nullptr) << "a key beyond the channels is still listed";
  EXPECT_EQ(conductor.FindChannelDef(40)->duration, 5.0f);
  EXPECT_EQ(conductor.FindChannelDef(0), nullptr);
  EXPECT_EQ(conductor.FindChannelDef(-1), nullptr);
  // Key 0 was absent from the first block and key 2 is absent from this one, so a lookup left over
  // from the old block would show both ways.
  packer::ConductorSettingsSource other;
  other.channels = {{0, 0, 3.0f, 0.0f, {}}};
  Use(other);
  EXPECT_EQ(conductor.FindChannelDef(2), nullptr) << "the old block's definitions are gone";
  ASSERT_NE(conductor.FindChannelDef(0), nullptr);
  EXPECT_EQ(conductor.FindChannelDef(0)->duration, 3.0f);
  conductor.Reset();
  EXPECT_EQ(conductor.FindChannelDef(0), nullptr) << "no settings, no channels";
}

TEST_F(ConductorSettingsTest, IntensityReadsWorkOnAnEmptyTable) {
  EXPECT_EQ(conductor.Intensity(12), 0) << "no buckets, no division";
  EXPECT_EQ(conductor.AverageIntensity(), 0);
  conductor.SetIntensity(1, 3);
  conductor.SetIntensity(2, 4);
  // A negative key has to find its place in the table as well.
  conductor.SetIntensity(-7, 4);
  EXPECT_EQ(conductor.Intensity(-7), 4);
  // 3 + 4 + 4 is 11, and 11 / 3 is cut down to 3.
  EXPECT_EQ(conductor.AverageIntensity(), 3);
}

TEST(ConductorSettingsLinesTest, LinesFillTheSourceAndBadOnesSayWhy) {
  packer::ConductorSettingsSource source;
  std::string problem;
  // Takes the first word off the line as the key and passes the stream on with the rest, as
  // ReadConductorLine expects.
  const auto read = [&](const std::string& line) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    return packer::ReadConductorLine(key, words, &source, &problem);
  };
  EXPECT_TRUE(read("conductor max-active 2"));
  EXPECT_TRUE(read("conductor tokens 3 1.5"));
  EXPECT_TRUE(read("conductor-channel 3 2 1.5 0.5 4 5"));
  EXPECT_TRUE(read("conductor-group -2 10 -3"));
  EXPECT_TRUE(read("conductor traversal-entry 2 0 1 2 3 4 5 6 7"));
  EXPECT_EQ(source.maxActive, 2);
  EXPECT_EQ(source.tokenCount, 3);
  ASSERT_EQ(source.channels.size(), 1u);
  // The words after the four fixed numbers are the linked keys, as many as the line holds.
  EXPECT_EQ(source.channels[0].linked, (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(source.groups[0].members, (std::vector<int32_t>{10, -3}));
  // The first number of the line picks the entry and the eight after it fill it, so 7 ends up in
  // the last place of entry 2.
  EXPECT_EQ(source.traversalEntries[2][7], 7.0f);
  // In order: a missing value, an unknown word, a group id that is not negative, a word where a
  // number belongs, an entry past the last one and a word too many.
  for (const char* bad : {"conductor max-active", "conductor nonsense 1", "conductor-group 2 1", "conductor-channel 1 x",
                          "conductor traversal-entry 3 0 0 0 0 0 0 0 0", "conductor max-active 1 2"}) {
    // Emptied each time, so that every refused line has to give its own reason.
    problem.clear();
    EXPECT_FALSE(read(bad)) << bad;
    EXPECT_FALSE(problem.empty()) << bad;
  }
}

}  // namespace
}  // namespace test
