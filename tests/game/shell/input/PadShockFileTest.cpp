// Pad-shock libraries from their readable source to the rumble code: the packer's
// conversion read back by the game's reader, and the library found in the game's data
// through the file system, where Input::Init looks for it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file/FileSystem.h"
#include "engine/file/MSFileSystem.h"
#include "engine/file/VerodArchiveFileSystem.h"
#include "game/shell/input/PadRumble.h"
#include "game/shell/input/PadShockLibrary.h"
#include "game/shell/shell/PCGameShell.h"
#include "tests/support/TempFolder.h"
#include "tools/packer/ArchiveWriters.h"
#include "tools/packer/PackToolConverters.h"

namespace {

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
  EXPECT_TRUE(packer::ConvertSource("shocks.padshock.txt", std::vector<uint8_t>(source, source + strlen(source)),
                                    &bytes, &error))
      << error;
  return bytes;
}

TEST(PadShockFileTest, ConvertedSourceKeepsEffectsChannelsAndLoops) {
  const std::vector<uint8_t> bytes = Convert(kSource);
  const char* fault = nullptr;
  zyn::PadShockLibrary* library = zyn::PadShockLibrary::Create(bytes.data(), bytes.size(), &fault);
  ASSERT_NE(library, nullptr) << fault;
  EXPECT_EQ(library->GetEffectCount(), 2u);

  const zyn::PadShockEffect* thud = library->Find("THUD");
  ASSERT_NE(thud, nullptr);
  EXPECT_EQ(thud->channelCount, 1u);
  EXPECT_EQ(thud->loopMode, 0u);
  bool ended = false;
  EXPECT_FLOAT_EQ(library->Sample(*thud, 0, 0.25f, 1.0f, &ended), 1.0f);
  EXPECT_FALSE(ended);
  library->Sample(*thud, 0, 0.75f, 1.0f, &ended);
  EXPECT_TRUE(ended);

  const zyn::PadShockEffect* hum = library->Find("hum");
  ASSERT_NE(hum, nullptr);
  EXPECT_EQ(hum->loopMode, 1u);
  EXPECT_FLOAT_EQ(hum->loopStart, 0.25f);
  EXPECT_FLOAT_EQ(hum->loopEnd, 0.75f);
  ASSERT_EQ(hum->channelCount, 2u);
  EXPECT_EQ(library->GetChannelKind(*hum, 0), uint32_t{zyn::kPadShockLinear});
  EXPECT_EQ(library->GetChannelKind(*hum, 1), uint32_t{zyn::kPadShockStep});
  EXPECT_FLOAT_EQ(library->Sample(*hum, 0, 0.5f, 1.0f, &ended), 0.5f * 0.5f + 0.1f);  // value x gain + bias
  delete library;
}

// The game data's archive with a library in its "padshock" folder, as the top file system.
struct PadShockGameDataTest : testing::Test {
  PadShockGameDataTest() {
    packer::VerodArchiveContents contents{.baseName = "BIGFILE.000", .headerName = "pc-w", .archiveId = 0,
                                          .partCount = 1, .files = {}};
    contents.files.push_back({.path = "pc-w\\padshock\\padshocklib.tfb", .languageMask = 0xFFFFFFFFu,
                              .bytes = Convert(kSource), .part = 0});
    contents.files.push_back({.path = "pc-w\\padshock\\broken.tfb", .languageMask = 0xFFFFFFFFu,
                              .bytes = {1, 2, 3}, .part = 0});
    EXPECT_TRUE(packer::WriteVerodArchive(folder.Path(), contents));
    native.AddSource("local", folder.Path().c_str());
    native.SetDefaultSource("local");
    EXPECT_TRUE(archive.OpenArchive("BIGFILE.000"));
    zyn::SetFileSystem(&archive);
    zyn::SetShellDataPath("pc-w\\");
    zyn::SetPadShockFileReader(nullptr);  // the game data's reader
  }
  ~PadShockGameDataTest() override {
    zyn::UnloadPadShockLibraries();
    zyn::SetShellDataPath("");
    zyn::SetFileSystem(nullptr);
  }

  ::test::TempFolder folder;
  zyn::MSFileSystem native;
  zyn::VerodArchiveFileSystem archive{&native};
};

TEST_F(PadShockGameDataTest, LibraryIsReadFromThePadShockFolderOfTheData) {
  zyn::PadShockLibrary* library = zyn::LoadPadShockLibrary("padshocklib.tfb", true);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(zyn::GetCurrentPadShockLibrary(), library);
  EXPECT_NE(zyn::StartPadShock(0, "thud", nullptr), 0u);
}

TEST_F(PadShockGameDataTest, MissingOrBrokenLibrariesAreRefusedWithoutHarm) {
  EXPECT_EQ(zyn::LoadPadShockLibrary("missing.tfb", true), nullptr);
  EXPECT_EQ(zyn::LoadPadShockLibrary("broken.tfb", true), nullptr);
  EXPECT_EQ(zyn::GetCurrentPadShockLibrary(), nullptr);
  const std::string tooLong(300, 'x');
  EXPECT_EQ(zyn::LoadPadShockLibrary(tooLong.c_str(), true), nullptr);
  zyn::SetFileSystem(nullptr);  // before the file systems are mounted
  EXPECT_EQ(zyn::LoadPadShockLibrary("padshocklib.tfb", true), nullptr);
}

}  // namespace
