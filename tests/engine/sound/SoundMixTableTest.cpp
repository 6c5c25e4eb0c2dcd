// The mix table over the global sound data: options, fades, the lowpass that follows level
// two, mutes, pause groups and reset; indices from data outside the table are ignored, and a
// record whose arrays leave it is refused before anything reads it.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/SoundContext.h"
#include "engine/sound/SoundInputHooks.h"
#include "engine/sound/SoundMixTable.h"
#include "tests/engine/sound/SoundFixtures.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/SoundInfoWriter.h"

namespace zyn::test {
namespace {

// A small sample record is packed, checked, installed as the global sound data and turned into the
// mix table, and the tests then work on that table through its entries. Each entry has live values
// that options, fades, mutes and pause groups change; a pass over the sound contexts combines them
// with the configured values down the tree, and the table's own update moves fades and effect
// parameters. The fixture owns the record, which the global data points into. The last test
// damages packed records and needs neither kit nor table.
packer::SoundMixEntrySource MixEntry(const char* name, int32_t parent, float volume = 1.0f, uint16_t effect = 0) {
  packer::SoundMixEntrySource entry;
  entry.name = name;
  entry.parent = parent;
  entry.volume = volume;
  entry.effectKind = effect;
  if (effect != 0) entry.effectParameters = {22000.0f, 1.0f};
  return entry;
}

// Six entries, with ambience under sfx and the rest under master. Several indices deliberately lie
// outside the table, so every test built on this record also shows that they are skipped.
packer::SoundInfoSource SampleInfo() {
  packer::SoundInfoSource info;
  info.entries = {MixEntry("master", -1), MixEntry("sfx", 0), MixEntry("ambience", 1, 0.8f), MixEntry("music", 0),
                  MixEntry("dialogue", 9),  // later than itself: hangs under master
                  MixEntry("menu", 0, 1.0f, 8)};
  // Options are numbered from 1: option 1 drives entry 1 (sfx), option 2 drives entry 3 (music),
  // and option 3 drives nothing.
  info.options[0] = 1;
  info.options[1] = 3;
  info.options[2] = 0;  // not above 0: ignored
  info.special = 3;
  // The list of mute option 1: only entry 3 exists; 77 and -2 must be passed over.
  info.muteLists[0] = {3, 77, -2};
  packer::SoundPauseGroupSource group;
  group.key = 5;
  // Pause group 5 reaches entries 1 and 2; 1000 is outside the table.
  group.entries = {1, 2, 1000};
  info.pauseGroups = {group};
  info.reverbPresets.push_back({});
  return info;
}

class SoundMixTableTest : public ::testing::Test {
 protected:
  SoundMixTableTest() {
    // The engine and the kit are global, so whatever an earlier test left is taken down before the
    // script and clock are set and sound starts again.
    ShutdownSoundEngine();
    kit.Release();
    kit.script = KitScript{};
    // Set before InitSound, which then finds a driver list with nothing in it.
    kit.script.drivers = std::vector<KitDriver>{};
    kit.SetClockHook(&SoundTestClock);
    InitSound();
    record = std::make_unique<::test::LowPlacedLayout>(packer::SoundInfoRecord(SampleInfo()));
    auto* data = record->As<uint8_t>(0);
    // The check runs before anything reads the record, as the table follows its counts and
    // pointers directly.
    EXPECT_EQ(CheckGlobalSoundInfo(data, static_cast<uint32_t>(record->size())), nullptr);
    SetGlobalSoundInfo(reinterpret_cast<GlobalSoundInfo*>(data));
    InitSoundMixTable();
  }
  ~SoundMixTableTest() override {
    // The order matters: the table lets go of its contexts and a pass retires them while the kit
    // still runs, then the global data is unset, and only then does the engine shut down. The
    // record itself is freed after this body.
    GetSoundMixTable().Clear();
    UpdateSoundContexts();
    SetGlobalSoundInfo(nullptr);
    ShutdownSoundEngine();
    kit.script = KitScript{};
    kit.SetClockHook(nullptr);
  }
  // The result is dereferenced unchecked, so the index must be inside the table.
  SoundMixEntry& Entry(int32_t index) { return *GetSoundMixTable().Entry(index); }

  SoundKit& kit = GetSoundKit();
  std::unique_ptr<::test::LowPlacedLayout> record;
};

TEST_F(SoundMixTableTest, BuildsTheTreeWithItsGroups) {
  SoundMixTable& table = GetSoundMixTable();
  ASSERT_EQ(table.Count(), 6u);
  // Master has one context in both roles, while other entries use the second one for their group.
  EXPECT_EQ(Entry(0).first.Get(), Entry(0).second.Get());
  EXPECT_EQ(Entry(4).parent, 0);  // a later parent falls back to master
  EXPECT_EQ(Entry(2).second->Group().Parent(), &Entry(1).second->Group());
  char name[16];
  Entry(3).second->Group().KitGroup()->GetName(name, sizeof(name));
  EXPECT_STREQ(name, "music");
  KitChannelGroup* above = nullptr;
  Entry(2).second->Group().KitGroup()->GetParentGroup(&above);
  EXPECT_EQ(above, Entry(1).second->Group().KitGroup());
  // The second context inherits configured x live down the tree.
  Entry(1).live.volume = 0.5f;
  UpdateSoundContexts();
  // sfx contributes 1.0 x 0.5 and ambience 0.8 x 1.0, which makes 0.4.
  EXPECT_FLOAT_EQ(Entry(2).second->Combined().volume, 0.4f);
  EXPECT_TRUE(IsSoundMixChanged());
  // Even an update of zero seconds clears the changed mark.
  UpdateSoundMixTable(0.0f);
  EXPECT_FALSE(IsSoundMixChanged());
}

TEST_F(SoundMixTableTest, OptionVolumesMapTo128) {
  SetSoundOptionVolume(1, 64);
  // 64 / 128 = 0.5, and reading it back multiplies by 128 again.
  EXPECT_FLOAT_EQ(Entry(1).live.volume, 0.5f);
  EXPECT_EQ(GetSoundOptionVolume(1), 64);
  SetSoundOptionVolume(3, 32);  // option 3 names no entry
  // An option without an entry, or outside the options, reads as full volume.
  EXPECT_EQ(GetSoundOptionVolume(3), 128);
  EXPECT_EQ(GetSoundOptionVolume(7), 128);
  // The 0 stored for option 3 must not be taken as entry 0, or this option would turn down
  // everything.
  EXPECT_FLOAT_EQ(Entry(0).live.volume, 1.0f);
}

TEST_F(SoundMixTableTest, FadesMoveLinearlyAndLandOnTheTarget) {
  SoundMixTable& table = GetSoundMixTable();
  table.SetVolume(2, 0.0f, 2.0f);
  for (int i = 0; i < 30; ++i) table.Update(1.0f / 30.0f);
  // 30 steps of 1/30 s are half of the two seconds, so the volume has gone from 1 to 0.5, give or
  // take rounding.
  EXPECT_NEAR(Entry(2).live.volume, 0.5f, 1e-4f);
  for (int i = 0; i < 30; ++i) table.Update(1.0f / 30.0f);
  // Compared exactly: the fade ends by taking the target itself, not the sum of its steps.
  EXPECT_EQ(Entry(2).live.volume, 0.0f);
  // A fade of zero seconds still waits for the next update, which completes it at once.
  table.ShiftPitch(2, 3.0f, 0.0f);
  table.Update(0.01f);
  EXPECT_EQ(Entry(2).live.pitch, 3.0f);
  table.SetVolume(99, 0.0f, 1.0f);  // outside the table: nothing
}

// The cutoff runs from 10 to 22000 with the square of level two: at 0.5 it is 10 + 21990 x 0.25 =
// 5507.5. The square keeps a middle setting well below the midpoint of the range.
TEST_F(SoundMixTableTest, TheLowpassCutoffFollowsLevelTwo) {
  SoundMixTable& table = GetSoundMixTable();
  struct Case {
    float levelTwo;
    float cutoff;
  };
  for (const Case& c : {Case{0.0f, 10.0f}, Case{1.0f, 22000.0f}, Case{0.5f, 5507.5f}}) {
    Entry(5).live.levelTwo = c.levelTwo;
    table.Update(0.0f);
    // An entry without a lowpass has no usable id, so the test stops here rather than look up a
    // unit that does not exist.
    ASSERT_GT(Entry(5).lowpassId, 0);
    float cutoff = 0.0f;
    Entry(5).second->Group().EffectUnit(Entry(5).lowpassId)->GetParameter(0, &cutoff);
    EXPECT_FLOAT_EQ(cutoff, c.cutoff) << c.levelTwo;
  }
}

TEST_F(SoundMixTableTest, MutesAndPauseGroupsSetTheirFlagsOnListedEntriesOnly) {
  SetSoundMuteOption(1, true);
  // Muting sets two flags together, and unmuting must clear both.
  EXPECT_EQ(Entry(3).live.flags, kSoundParamMuted | kSoundParamStreamMode2);
  SetSoundMuteOption(1, false);
  EXPECT_EQ(Entry(3).live.flags, 0u);
  SetPauseGroup(5, true);
  // The state reads 1 after a pause and 2 after a resume.
  EXPECT_EQ(GetSoundPauseState(), 1);
  EXPECT_TRUE(Entry(1).live.flags & kSoundParamPaused);
  EXPECT_TRUE(Entry(2).second->Combined().flags & kSoundParamPaused);  // the pass ran at once
  EXPECT_FALSE(Entry(3).live.flags & kSoundParamPaused);
  HoldPauseSound(5);
  ResumeSoundGroups(5);  // held: nothing
  EXPECT_TRUE(Entry(1).live.flags & kSoundParamPaused);
  // Releasing drops the hold and resumes the group in the same call.
  ReleaseResumeSound(5);
  EXPECT_EQ(GetSoundPauseState(), 2);
  EXPECT_FALSE(Entry(1).live.flags & kSoundParamPaused);
  PauseAllSound();
  bool paused = false;
  GetSoundSystem().masterGroup->GetPaused(&paused);
  EXPECT_TRUE(paused);
  // Pausing everything acts in two places, on the kit's master group and on the flags of entry 0.
  EXPECT_TRUE(Entry(0).live.flags & kSoundParamPaused);
  ResumeAllSound();
  GetSoundSystem().masterGroup->GetPaused(&paused);
  EXPECT_FALSE(paused);
}

// The shell's wrappers tell the input device after the pause group has moved; a held pause
// and the pause group's own operation tell it nothing.
class RecordingInputHooks final : public SoundInputHooks {
 public:
  // The watched entry is not owned and must outlive the hooks.
  explicit RecordingInputHooks(const SoundMixEntry* watched) : watched_(watched) {}
  // The entry's flag is read at the moment of the call, so a hook that runs before the pause group
  // has moved records "early" and fails the comparison.
  void OnSoundPaused() override { calls.push_back((watched_->live.flags & kSoundParamPaused) ? "paused" : "early"); }
  void OnSoundResumed() override { calls.push_back((watched_->live.flags & kSoundParamPaused) ? "early" : "resumed"); }
  std::vector<std::string> calls;

 private:
  const SoundMixEntry* watched_;
};

TEST_F(SoundMixTableTest, ThePauseWrappersCallTheInputDeviceHooksAfterThePauseGroup) {
  RecordingInputHooks hooks(&Entry(1));
  // The hooks are installed for this scope only, so later tests do not call into a destroyed
  // object.
  ScopedService<SoundInputHooks> use(SoundInputHooksSlot(), hooks);
  SetPauseGroup(5, true);
  SetPauseGroup(5, false);
  EXPECT_TRUE(hooks.calls.empty()) << "the pause group alone";
  PauseSoundGroups(5);
  ResumeSoundGroups(5);
  HoldPauseSound(5);
  PauseSoundGroups(5);   // held: nothing
  ResumeSoundGroups(5);  // held: nothing
  ReleaseResumeSound(5);
  // Four of the six wrapper calls report: pause, resume, hold and release. The two made during the
  // hold leave no trace.
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"paused", "resumed", "paused", "resumed"}));
}

TEST_F(SoundMixTableTest, AudibilityIsTheLoudestChannelOfTheEntrysGroups) {
  SoundMixTable& table = GetSoundMixTable();
  EXPECT_EQ(table.GetAudibility(1, true), 0.0f);
  // An index outside the table gives -1, which cannot be confused with the 0 of an entry where
  // nothing plays.
  EXPECT_EQ(table.GetAudibility(40, true), -1.0f);
  std::vector<int16_t> samples(48000, 1000);
  KitCreateInfo info;
  info.length = static_cast<uint32_t>(samples.size() * 2);
  info.channels = 1;
  info.format = KitFormat::kPcm16;
  KitSound* sound = nullptr;
  ASSERT_EQ(kit.CreateSound(samples.data(), kKitModeOpenMemoryPoint | kKitModeOpenRaw, &info, &sound), kKitOk);
  KitChannel channel;
  kit.PlaySound(sound, false, &channel);
  channel.SetVolume(0.5f);
  Entry(2).second->Group().RouteChannel(channel);  // ambience, under sfx
  Entry(2).second->Group().KitGroup()->SetVolume(0.5f);
  kit.MixBlocks(1, nullptr);
  // Channel 0.5 times group 0.5 is 0.25. With false only the entry's own group is searched, so sfx
  // gives 0; with true it also finds the channel in ambience below it.
  EXPECT_FLOAT_EQ(table.GetAudibility(2, false), 0.25f);
  EXPECT_EQ(table.GetAudibility(1, false), 0.0f);
  EXPECT_FLOAT_EQ(table.GetAudibility(1, true), 0.25f);
  sound->Release();
}

TEST_F(SoundMixTableTest, ResetKeepsTheOptionEntries) {
  SetSoundOptionVolume(1, 64);
  Entry(2).live.volume = 0.25f;
  Entry(2).live.flags = kSoundParamMuted;
  ResetSoundMix();
  // Entry 1 belongs to option 1, so the player's setting survives, while entry 2 returns to a live
  // volume of 1 and no flags.
  EXPECT_FLOAT_EQ(Entry(1).live.volume, 0.5f);
  EXPECT_EQ(Entry(2).live.volume, 1.0f);
  EXPECT_EQ(Entry(2).live.flags, 0u);
}

TEST_F(SoundMixTableTest, SoundModeAndReverbLatchOncePerFrame) {
  RequestSoundMode(12, 70);  // outside 0-9: mode 0
  int32_t mode = -1;
  int32_t level = -1;
  // A request is only stored; the latch makes it current. The bad mode falls back to 0 but its
  // level of 70 is kept.
  LatchSoundMode();
  GetSoundMode(&mode, &level);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(level, 70);
  SetSoundModeMute(true);
  RequestSoundMode(4, 70);
  LatchSoundMode();
  GetSoundMode(&mode, &level);
  EXPECT_EQ(mode, 4);
  // The mute replaces the level with 0 and leaves the mode alone.
  EXPECT_EQ(level, 0);
  SetSoundModeMute(false);
  float settings[15] = {};
  // Setting 1 ends up as parameter 1 of the reverb unit, and only at the latch.
  settings[1] = -500.0f;
  SetSoundReverbSettings(settings);
  LatchSoundMode();
  float room = 0.0f;
  GetSoundSystem().reverb->Unit()->GetParameter(1, &room);
  EXPECT_EQ(room, -500.0f);
}

TEST(GlobalSoundInfoTest, RecordsWhoseArraysLeaveThemAreRefused) {
  const packer::ByteLayout good = packer::SoundInfoRecord(SampleInfo());
  struct Case {
    const char* name;
    uint32_t offset;  // a word of the header
    uint32_t value;   // added to it
  };
  // Large additions push an array past the record, while 2, 1 and 4 barely move a pointer and
  // break only its alignment. 0x40000000 times four is 0 in 32-bit arithmetic, so a size check
  // that wraps would let that count through.
  const Case cases[] = {
      {"entry count past the end", offsetof(GlobalSoundInfo, entryCount), 1000},
      {"entries moved out", offsetof(GlobalSoundInfo, entries), 0x100000},
      {"mute list longer than the record", offsetof(GlobalSoundInfo, muteCounts), 100000},
      {"pause groups past the end", offsetof(GlobalSoundInfo, pauseGroupCount), 50000},
      {"menu sounds past the end", offsetof(GlobalSoundInfo, menuSoundCount), 0x40000000},
      {"reverb presets past the end", offsetof(GlobalSoundInfo, reverbPresetCount), 1000},
      {"reverb presets off their alignment", offsetof(GlobalSoundInfo, reverbPresets), 2},
      {"a mute list off its alignment", offsetof(GlobalSoundInfo, muteLists), 1},
      {"entries off their alignment", offsetof(GlobalSoundInfo, entries), 4},
  };
  for (const Case& c : cases) {
    ::test::LowPlacedLayout placed(good);
    auto* data = placed.As<uint8_t>(0);
    // Each case starts from a fresh copy that passes, so the refusal below can come only from the
    // one changed word.
    EXPECT_EQ(CheckGlobalSoundInfo(data, static_cast<uint32_t>(placed.size())), nullptr);
    uint32_t word = 0;
    memcpy(&word, data + c.offset, 4);
    word += c.value;
    memcpy(data + c.offset, &word, 4);
    EXPECT_NE(CheckGlobalSoundInfo(data, static_cast<uint32_t>(placed.size())), nullptr) << c.name;
  }
  ::test::LowPlacedLayout placed(good);
  // The record is intact here; only the stated size is too small.
  EXPECT_NE(CheckGlobalSoundInfo(placed.As<uint8_t>(0), 100), nullptr);
  // Arrays the table reads may not share the entries' bytes, which it writes.
  auto* header = placed.As<GlobalSoundInfo>(0);
  // The pointer stays inside the record, so bounds alone would accept it; the exact message shows
  // that the overlap was what refused it.
  header->pauseGroups = Ptr32<SoundPauseGroup>::FromWord(header->entries.Word());
  EXPECT_STREQ(CheckGlobalSoundInfo(placed.As<uint8_t>(0), static_cast<uint32_t>(placed.size())),
               "pause groups inside the entries");
}

}  // namespace
}  // namespace zyn::test
