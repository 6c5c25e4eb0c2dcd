// Pad-shock banks from their readable source to the player: the packer's conversion read
// back by the engine's reader, and the bank found in the game's data through the file
// system, where Input::Init looks for it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file/FileSystem.h"
#include "engine/file/MSFileSystem.h"
#include "engine/file/VerodArchiveFileSystem.h"
#include "engine/padshock/PadShock.h"
#include "engine/padshock/PadShockFileSource.h"
#include "game/shell/input/PadShockFile.h"
#include "game/shell/shell/PCGameShell.h"
#include "tests/support/TempFolder.h"
#include "tools/packer/archives/ArchiveWriters.h"
#include "tools/packer/PackToolConverters.h"

namespace {

// The first two lines end in CR LF and the others in LF alone. Some channels leave out bias or
// gain, so the defaults are read as well.
const char kSource[] =
    "# rumble\r\n"
    "effect Thud\r\n"
    "  channel step\n"
    "    0.0 1.0\n"
    "    0.5 0.0\n"
    "\n"
    "effect hum loop 0.25 0.75\n"
    "  channel linear bias 0.1 gain 0.5\n"
    "    0 0\n"
    "    1 1\n"
    "  channel step gain 2\n"
    "    0 0.5\n"
    "    1 0\n";

std::vector<uint8_t> Convert(const char* source) {
  std::vector<uint8_t> bytes;
  std::string error;
  // A soft check, because the fatal ones cannot be used in a function that returns a value. The
  // length from strlen leaves the closing zero out of the source.
  EXPECT_TRUE(packer::ConvertSource("shocks.padshock.txt", std::vector<uint8_t>(source, source + strlen(source)),
                                    &bytes, &error))
      << error;
  return bytes;
}

// The sample of a bank's effect channel at a time, through a running slot.
float SampleAt(const zyn::PadShockBank& bank, const zyn::PadShockEffect& effect, uint32_t channel, float time,
               bool* ended) {
  // The slot is filled in by hand, so a channel can be sampled at any time without a player or a
  // device.
  zyn::PadShockSlot slot;
  slot.effect = &effect;
  slot.bank = &bank;
  slot.active = slot.running = 1;
  slot.time = time;
  // Sample also clears the slot's active flag once the time is past the effect's end, so the flag
  // has to be read after this call.
  const float value = slot.Sample(channel);
  *ended = !slot.active;
  return value;
}

TEST(PadShockFileTest, ConvertedSourceKeepsEffectsChannelsAndLoops) {
  const std::vector<uint8_t> bytes = Convert(kSource);
  const char* fault = nullptr;
  // The bank returned belongs to the caller, who deletes it at the end of the test.
  zyn::PadShockBank* bank = zyn::PadShockBank::Create(bytes.data(), bytes.size(), &fault);
  ASSERT_NE(bank, nullptr) << fault;
  EXPECT_EQ(bank->GetEffectCount(), 2u);

  // Written as Thud in the source: names are found whatever their case.
  const zyn::PadShockEffect* thud = bank->Find("THUD");
  ASSERT_NE(thud, nullptr);
  EXPECT_EQ(thud->channelCount, 1u);
  EXPECT_EQ(thud->loopMode, 0);
  bool ended = false;
  // A step channel holds a key's value until the next key, so 0.25 s still gives the 1.0 set at 0
  // s.
  EXPECT_FLOAT_EQ(SampleAt(*bank, *thud, 0, 0.25f, &ended), 1.0f);
  EXPECT_FALSE(ended);
  // 0.75 s lies past the last key at 0.5 s, and the effect has no loop to take it back.
  SampleAt(*bank, *thud, 0, 0.75f, &ended);
  EXPECT_TRUE(ended);

  const zyn::PadShockEffect* hum = bank->Find("hum");
  ASSERT_NE(hum, nullptr);
  EXPECT_EQ(hum->loopMode, 1);
  EXPECT_FLOAT_EQ(hum->loopStart, 0.25f);
  EXPECT_FLOAT_EQ(hum->loopEnd, 0.75f);
  ASSERT_EQ(hum->channelCount, 2u);
  EXPECT_EQ(bank->GetChannel(*hum, 0).kind, zyn::kPadShockLinear);
  EXPECT_EQ(bank->GetChannel(*hum, 1).kind, zyn::kPadShockStep);
  // The line from 0 to 1 is at 0.5 here, which makes 0.5 x 0.5 + 0.1 = 0.35. Adding the bias
  // before the gain would give 0.3.
  EXPECT_FLOAT_EQ(SampleAt(*bank, *hum, 0, 0.5f, &ended), 0.5f * 0.5f + 0.1f);  // value x gain + bias
  delete bank;
}

// The game data's archive with a library in its "padshock" folder, as the top file system.
struct PadShockGameDataTest : testing::Test {
  // The steps build on each other: the archive is written to the folder, the native file system
  // gets that folder as its default source, and the archive can then be opened by its bare name
  // and put on top.
  PadShockGameDataTest() {
    packer::VerodArchiveContents contents{.baseName = "BIGFILE.000", .headerName = "pc-w", .archiveId = 0,
                                          .partCount = 1, .files = {}};
    contents.files.push_back({.path = "pc-w\\padshock\\padshocklib.tfb", .languageMask = 0xFFFFFFFFu,
                              .bytes = Convert(kSource), .part = 0});
    // Three bytes: a file that is found and read but cannot be a bank, unlike one that is missing.
    contents.files.push_back({.path = "pc-w\\padshock\\broken.tfb", .languageMask = 0xFFFFFFFFu,
                              .bytes = {1, 2, 3}, .part = 0});
    EXPECT_TRUE(packer::WriteVerodArchive(folder.Path(), contents));
    native.AddSource("local", folder.Path().c_str());
    native.SetDefaultSource("local");
    EXPECT_TRUE(archive.OpenArchive("BIGFILE.000"));
    zyn::SetFileSystem(&archive);
    // Matches the start of the paths stored in the archive, so a bank asked for by its bare name
    // is looked up under pc-w\padshock.
    zyn::SetShellDataPath("pc-w\\");
  }
  // The global pointers are cleared here because the archive they lead to is a member and is
  // destroyed straight after this body.
  ~PadShockGameDataTest() override {
    zyn::PadShock::Reset();
    zyn::SetShellDataPath("");
    zyn::SetFileSystem(nullptr);
  }

  ::test::TempFolder folder;
  zyn::MSFileSystem native;
  // Reads through the native file system, so it has to be declared after it; members are destroyed
  // in reverse order and the archive goes first.
  zyn::VerodArchiveFileSystem archive{&native};
  zyn::ScopedService<zyn::PadShockFileSource> useGameData{zyn::PadShockFileSourceSlot(),
                                                          zyn::GetGameDataPadShockFiles()};
};

TEST_F(PadShockGameDataTest, BankIsReadFromThePadShockFolderOfTheData) {
  zyn::PadShockBank* bank = zyn::PadShock::LoadBank("padshocklib.tfb", true);
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(zyn::PadShock::GetDefaultBank(), bank);
  // An id other than 0 shows that the effect was found in the bank just loaded, which Play uses
  // without being told its name.
  EXPECT_NE(zyn::PadShock::Play(0, "thud", nullptr), 0u);
}

TEST_F(PadShockGameDataTest, MissingOrBrokenBanksAreRefusedWithoutHarm) {
  EXPECT_EQ(zyn::PadShock::LoadBank("missing.tfb", true), nullptr);
  EXPECT_EQ(zyn::PadShock::LoadBank("broken.tfb", true), nullptr);
  // Neither failed load may leave a default bank behind, even though both asked for one.
  EXPECT_EQ(zyn::PadShock::GetDefaultBank(), nullptr);
  // 300 characters before the folder is even added, so the name has to be refused rather than cut
  // or written past a buffer.
  const std::string tooLong(300, 'x');
  EXPECT_EQ(zyn::PadShock::LoadBank(tooLong.c_str(), true), nullptr);
  zyn::SetFileSystem(nullptr);  // before the file systems are mounted
  EXPECT_EQ(zyn::PadShock::LoadBank("padshocklib.tfb", true), nullptr);
}

}  // namespace
