/*
 * Builds the game's whole stack of file systems over small archives written to a temporary folder,
 * and checks which archive serves a path. The order is fixed: archives are written first, then the
 * base file systems and the game archives are mounted, then languages are chosen, and the threaded
 * layer is pushed on top. Reads go through the global file system, so they pass through whatever
 * layers are in place at that moment. Since that stack is global, a test that mounts it in this
 * process must also shut it down.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/file/FileSystemHooks.h"
#include "engine/file/FileSystemStack.h"
#include "engine/file/Language.h"
#include "engine/file/MultiLanguageVerodArchiveFileSystem.h"
#include "engine/file/ThreadedFileSystem.h"
#include "tests/engine/file/ArchiveTestSupport.h"

namespace zyn {
namespace {

using test::PatternBytes;
using test::ReadAll;

constexpr uint32_t kAllLanguages = 0xFFFF;

std::vector<uint8_t> Text(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Writes a one-part archive whose files carry the mask for all languages. On disk it gets the
// extension ".verod" after baseName, which is the name MountArchive needs.
void WriteArchive(const test::TempFolder& folder, const char* baseName, uint32_t id,
                  std::vector<std::pair<std::string, std::string>> files) {
  packer::VerodArchiveContents contents{.baseName = baseName, .headerName = "pc-w", .archiveId = id, .partCount = 1,
                                .files = {}};
  for (auto& [path, text] : files)
    contents.files.push_back({.path = path, .languageMask = kAllLanguages, .bytes = Text(text)});
  ASSERT_TRUE(packer::WriteVerodArchive(folder.Path(), contents));
}

std::string ReadText(const char* path) {
  const auto bytes = ReadAll(*GetFileSystem(), path);
  return std::string(bytes.begin(), bytes.end());
}

// The last root passed to the handler that GameData installs.
std::string g_dataRoot;

// The game's data: main, title and patch archives, French and English language archives.
struct GameData : testing::Test {
  // The texts tell which archive answered a read. common.bin lies in main, title and patch;
  // speech.bin in main, French and English; text.bin in main and French but not in English, so a
  // read of it can fall through an English archive.
  GameData() : cwd(folder.Path()) {
    WriteArchive(folder, "BIGFILE.000", 0,
                 {{"pc-w\\common.bin", "main"}, {"pc-w\\speech.bin", "main speech"}, {"pc-w\\text.bin", "main text"}});
    WriteArchive(folder, "TITLE.000", 1, {{"pc-w\\common.bin", "title"}, {"pc-w\\title.bin", "title only"}});
    WriteArchive(folder, "PATCH.000", 2, {{"pc-w\\common.bin", "patch"}});
    WriteArchive(folder, "BIGFILE_FRENCH.000", 0, {{"pc-w\\speech.bin", "parole"}, {"pc-w\\text.bin", "texte"}});
    WriteArchive(folder, "BIGFILE_ENGLISH.000", 0, {{"pc-w\\speech.bin", "speech"}});
    SetDataRootHandler([](const char* root) { g_dataRoot = root; });
  }
  // Shuts the stack down while the current directory and the folder still exist, since members are
  // destroyed after this body. A test may already have called ShutdownFileSystems itself, so a
  // second call has to be harmless.
  ~GameData() override {
    ShutdownFileSystems();
    SetDataRootHandler(nullptr);
  }
  // Kept out of the constructor so that a test can add archives to the folder before mounting.
  void Mount() {
    MountBaseFileSystems();
    MountGameArchives();
  }
  test::TempFolder folder;
  test::ScopedCurrentDirectory cwd;
};

// Mount 0 is searched first. common.bin is in all three archives and reads as "patch", while
// speech.bin is only in the last one and is found after the other two miss.
TEST_F(GameData, GameArchivesAreSearchedPatchTitleMain) {
  Mount();
  EXPECT_TRUE(IsArchiveMode());
  EXPECT_EQ(g_dataRoot, "pc-w");
  MultiFileSystem* base = GetBaseFileSystem();
  ASSERT_EQ(base->GetMountCount(), 3u);  // no PATCH2 on disk
  EXPECT_STREQ(base->GetMountName(0), "PATCH.000");
  EXPECT_STREQ(base->GetMountName(1), "TITLE.000");
  EXPECT_STREQ(base->GetMountName(2), "BIGFILE.000");
  EXPECT_EQ(ReadText("pc-w\\common.bin"), "patch");
  EXPECT_EQ(ReadText("pc-w\\title.bin"), "title only");
  EXPECT_EQ(ReadText("pc-w\\speech.bin"), "main speech");
  EXPECT_EQ(MountArchive("NONE.000.verod", false), nullptr);
}

TEST_F(GameData, LanguageArchivesGoInFrontVoiceFirst) {
  Mount();
  // Language 1 is French and has an archive on disk; 2 is German and has none.
  EXPECT_TRUE(HasVoiceArchive(1));
  EXPECT_FALSE(HasVoiceArchive(2));
  // Text language first, voice second: French text goes to slot 0, English voice to slot 1. The
  // voice archive is searched first, so speech.bin reads "speech" although French has it too.
  // text.bin is missing from the English archive and falls through to the French "texte".
  SetArchiveLanguages(1, 0);
  auto* main = static_cast<MultiLanguageVerodArchiveFileSystem*>(GetMainArchive());
  VerodArchiveFileSystem* text = main->GetLanguageArchive(0);
  VerodArchiveFileSystem* voice = main->GetLanguageArchive(1);
  ASSERT_NE(text, nullptr);
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(main->GetInnerFileSystem().GetMount(0), voice);
  EXPECT_EQ(ReadText("pc-w\\speech.bin"), "speech");
  EXPECT_EQ(ReadText("pc-w\\text.bin"), "texte");
  EXPECT_EQ(ReadText("pc-w\\common.bin"), "patch");  // title has no French archive: still serves

  SetArchiveLanguages(1, 0);  // the same pair: nothing is remounted
  EXPECT_EQ(main->GetLanguageArchive(0), text);
  EXPECT_EQ(main->GetLanguageArchive(1), voice);

  SetArchiveLanguages(0, 0);  // one language: the text slot only
  EXPECT_NE(main->GetLanguageArchive(0), nullptr);
  EXPECT_EQ(main->GetLanguageArchive(1), nullptr);
  EXPECT_EQ(ReadText("pc-w\\speech.bin"), "speech");

  SetArchiveLanguages(2, -1);  // no German archive on disk: the base serves
  EXPECT_EQ(main->GetLanguageArchive(0), nullptr);
  EXPECT_EQ(ReadText("pc-w\\text.bin"), "main text");
}

TEST_F(GameData, TheThreadedLayerServesTheWholeStackAndShutdownClearsTheTop) {
  Mount();
  // French for both, so speech.bin must read "parole" rather than the English "speech" or the
  // base's "main speech".
  SetArchiveLanguages(1, 1);
  PushThreadedFileSystem();
  ASSERT_NE(GetThreadedFileSystem(), nullptr);
  EXPECT_EQ(GetFileSystem(), GetThreadedFileSystem());
  EXPECT_EQ(ReadText("pc-w\\speech.bin"), "parole");
  LockFileSystem();
  UnlockFileSystem();
  ShutdownFileSystems();
  EXPECT_EQ(GetFileSystem(), nullptr);
  EXPECT_EQ(GetThreadedFileSystem(), nullptr);
  EXPECT_EQ(GetMultiLanguageArchives(), nullptr);
}

TEST_F(GameData, ALanguageChangeWhileAReadWaitsForItsReceiverStillOpensTheArchives) {
  packer::VerodArchiveContents contents{.baseName = "BULK.000", .headerName = "pc-w", .archiveId = 9,
                                        .partCount = 1, .files = {}};
  const auto bulk = PatternBytes(4 << 20, 5);
  contents.files.push_back({.path = "pc-w\\bulk.bin", .bytes = bulk});
  ASSERT_TRUE(packer::WriteVerodArchive(folder.Path(), contents));
  Mount();
  ASSERT_NE(MountArchive("BULK.000.verod", false), nullptr);
  PushThreadedFileSystem();
  // The receiver refuses its bytes, so the staging buffer fills and the read waits.
  test::RecordingReceiver receiver;
  bool accept = false;
  // Each Receive call uses up one entry, and a receiver with an empty script takes everything. The
  // script must therefore outlast the refused calls. The entries capture accept by reference, so
  // setting it later lets the same script take the data.
  receiver.script.assign(1 << 20, [&](uint32_t count, bool*) { return accept ? count : 0u; });
  FileRequest* request = GetFileSystem()->RequestRead(&receiver, "pc-w\\bulk.bin", 0);
  request->Submit(3);
  while (receiver.calls.size() < 20) GetFileSystem()->Update();
  SetArchiveLanguages(1, 0);  // reads archive tables under the lock: must not wait for that read
  EXPECT_NE(static_cast<MultiLanguageVerodArchiveFileSystem*>(GetMainArchive())->GetLanguageArchive(0), nullptr);
  EXPECT_EQ(GetFileSystem()->GetFileSize("pc-w\\text.bin"), 5u);  // "texte"
  // From here the waiting read can drain; before this, WaitForRequest would have kept retrying a
  // receiver that refuses.
  accept = true;
  GetFileSystem()->WaitForRequest(request);
  request->Release();
  EXPECT_EQ(receiver.bytes, bulk);
  EXPECT_EQ(ReadText("pc-w\\text.bin"), "texte");
}

TEST(FileSystemStackTest, WithoutVerodArchivesTheOlderFormatIsRead) {
  test::TempFolder folder;
  test::ScopedCurrentDirectory cwd(folder.Path());
  packer::LegacyArchiveContents contents{.baseName = "BIGFILE", .longHeader = true, .name = "pc-w", .files = {}};
  contents.files.push_back({.path = "pc-w\\a.bin", .bytes = Text("legacy")});
  ASSERT_TRUE(packer::WriteLegacyArchive(folder.Path(), contents));
  // A decoy: title archives are searched before the main one, so if this were mounted, a.bin would
  // read "title" instead of "legacy".
  WriteArchive(folder, "TITLE.000", 1, {{"pc-w\\a.bin", "title"}});
  MountBaseFileSystems();
  MountGameArchives();
  EXPECT_FALSE(IsArchiveMode());
  EXPECT_EQ(GetBaseFileSystem()->GetMountCount(), 1u);  // optional archives need archive mode
  EXPECT_EQ(ReadText("pc-w\\a.bin"), "legacy");
  EXPECT_STREQ(GetMainArchive()->GetArchiveName(), "pc-w");
  ShutdownFileSystems();
}

TEST(FileSystemStackDeathTest, AMissingMainArchiveIsFatal) {
  // The block builds its own folder because it runs in the child process. The folder stays without
  // archives, so mounting the main one must end in the fatal handler and exit code 3.
  EXPECT_EXIT(
      {
        test::ExitOnFatal();
        test::TempFolder folder;
        test::ScopedCurrentDirectory cwd(folder.Path());
        MountBaseFileSystems();
        MountGameArchives();
      },
      testing::ExitedWithCode(3), "Failed to open BIGFILE.000");
}

TEST(LanguageTest, NamesOfTheLanguageIds) {
  // A null name marks an id outside the range. The valid ids run from -1 to 15, so -2 and 16 test
  // the first value beyond either end.
  struct Case {
    int32_t id;
    const char* name;
  } cases[] = {{-1, "default"}, {0, "english"}, {5, "japanese"}, {8, "ukenglish"}, {15, "chinese"}, {16, nullptr},
               {-2, nullptr}};
  for (const Case& c : cases) {
    if (c.name == nullptr) {
      EXPECT_EQ(GetLanguageName(c.id), nullptr) << c.id;
    } else {
      EXPECT_STREQ(GetLanguageName(c.id), c.name) << c.id;
    }
  }
}

}  // namespace
}  // namespace zyn
