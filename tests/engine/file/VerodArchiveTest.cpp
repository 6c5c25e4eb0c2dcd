/*
 * Writes small archives to a temporary folder with the packer and opens them through the archive
 * file system, checking lookup, reading, language variants, direct locations and the refusal of
 * damaged archives. A path is lowered and hashed, the hash and the language mask select an entry,
 * and the entry's location word names the part file and the offset for a read that the native
 * system below carries out. OpenArchive must succeed before an archive serves anything. Queries
 * answer false, 0 or null for what is not there, while read requests for it are fatal.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Crc32.h"
#include "engine/file/ArchivePath.h"
#include "engine/file/VerodArchiveFileSystem.h"
#include "tests/engine/file/ArchiveTestSupport.h"

namespace zyn {
namespace {

using test::DiskFolder;
using test::PatternBytes;
using test::ReadAll;

TEST(ArchivePathTest, LowersOnlyAsciiCapitals) {
  // Digits have no case, so this value pins the checksum itself, apart from the lowering.
  EXPECT_EQ(HashArchivePath("123456789"), 0xFC891918u);
  EXPECT_EQ(HashArchivePath("Textures\\Stone.DDS"), HashArchivePath("textures\\stone.dds"));
  // Slash and backslash are hashed as different characters, so a path must use the separator it
  // was packed with.
  EXPECT_NE(HashArchivePath("textures/stone.dds"), HashArchivePath("textures\\stone.dds"));
  const char upperHigh[] = "\xC3\x89T\xC3\x89";  // high bytes are hashed as they are
  const char lowered[] = "\xC3\x89t\xC3\x89";
  EXPECT_EQ(HashArchivePath(upperHigh), Crc32(lowered, strlen(lowered)));
}

TEST(ArchivePathTest, LocationWordFields) {
  // The low four bits, 5, are the part, the bits above them, 3, are the archive id, and the
  // remaining 0x12800 is the offset. Offsets are multiples of 2048, which leaves the low eleven
  // bits free for the other two fields.
  EXPECT_EQ(LocationPart(0x00012835), 5u);
  EXPECT_EQ(LocationArchiveId(0x00012835), 3u);
  EXPECT_EQ(LocationOffset(0x00012835), 0x12800u);
}

// X.000 with three parts and id 3: files in every part, two language variants of one path.
packer::VerodArchiveContents ThreePartArchive() {
  packer::VerodArchiveContents contents{.baseName = "X.000", .headerName = "pc-w", .archiveId = 3, .partCount = 3, .files = {}};
  contents.files.push_back({.path = "pc-w\\Textures\\Stone.DDS", .bytes = PatternBytes(5000, 1), .part = 0});
  contents.files.push_back({.path = "pc-w\\big.bin", .bytes = PatternBytes(700000, 2), .part = 1});
  // Both entries for this path hash alike, so only the language mask can tell them apart; the
  // sizes 100 and 200 show which one was picked.
  contents.files.push_back({.path = "pc-w\\voice.bin", .languageMask = 0x1, .bytes = PatternBytes(100, 3), .part = 2});
  contents.files.push_back({.path = "pc-w\\voice.bin", .languageMask = 0x2, .bytes = PatternBytes(200, 4), .part = 2});
  return contents;
}

TEST(VerodArchiveTest, ServesFilesFromEveryPartByCaseInsensitivePath) {
  DiskFolder disk;
  ASSERT_TRUE(packer::WriteVerodArchive(disk.folder.Path(), ThreePartArchive()));
  VerodArchiveFileSystem archive(&disk.native);
  // An archive that is not there is an ordinary false, unlike a damaged one, which is fatal.
  EXPECT_FALSE(archive.OpenArchive("MISSING.000"));
  ASSERT_TRUE(archive.OpenArchive("X.000"));
  EXPECT_STREQ(archive.GetArchiveName(), "pc-w");
  EXPECT_EQ(archive.GetArchiveId(), 3);
  EXPECT_TRUE(archive.FileExists("PC-W\\textures\\stone.dds"));
  EXPECT_FALSE(archive.FileExists("pc-w/textures/stone.dds"));
  EXPECT_EQ(archive.GetFileSize("pc-w\\big.bin"), 700000u);
  EXPECT_EQ(ReadAll(archive, "pc-w\\textures\\stone.dds"), PatternBytes(5000, 1));
  EXPECT_EQ(ReadAll(archive, "pc-w\\big.bin"), PatternBytes(700000, 2));
  // A slice: the caller sets its own size after the offset.
  const auto big = PatternBytes(700000, 2);
  // Offsets count from the start of the entry, not of the part file: bytes 1000 to 1009 of big.bin
  // are expected.
  EXPECT_EQ(ReadAll(archive, "pc-w\\big.bin", 1000, 10), std::vector<uint8_t>(big.begin() + 1000, big.begin() + 1010));
  File* file = archive.OpenFile("pc-w\\big.bin");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetSize(), 700000u);
  test::RecordingReceiver receiver;
  FileRequest* request = file->RequestRead(&receiver, nullptr, 0);
  request->Submit(3);
  archive.WaitForRequest(request);
  request->Release();
  EXPECT_EQ(receiver.bytes, PatternBytes(700000, 2));
  delete file;
  // Opening a path without an entry gives null, whereas RequestRead on such a path is fatal.
  EXPECT_EQ(archive.OpenFile("pc-w\\none.bin"), nullptr);
}

TEST(VerodArchiveTest, LanguageVariantsMatchWhenTheEntryHasEveryBitOfTheMask) {
  DiskFolder disk;
  ASSERT_TRUE(packer::WriteVerodArchive(disk.folder.Path(), ThreePartArchive()));
  VerodArchiveFileSystem archive(&disk.native);
  ASSERT_TRUE(archive.OpenArchive("X.000"));
  // An entry fits when its mask combined by AND with the wanted mask gives the wanted mask. For
  // 0x3 the two entries give 0x1 and 0x2, so neither fits; for 0x0 every entry fits and the first
  // one, of 100 bytes, is served.
  struct Case {
    uint32_t mask;
    uint32_t size;  // 0: no entry
  } cases[] = {{0x1, 100}, {0x2, 200}, {0x3, 0}, {0x4, 0}, {0x0, 100}};
  for (const Case& c : cases) {
    archive.SetLanguageMask(c.mask);
    EXPECT_EQ(archive.GetLanguageMask(), c.mask);
    EXPECT_EQ(archive.GetFileSize("pc-w\\voice.bin"), c.size) << c.mask;
    if (c.size != 0) {
      EXPECT_EQ(ReadAll(archive, "pc-w\\voice.bin").size(), c.size);
    }
  }
}

TEST(VerodArchiveTest, DirectLocationsHaveACallOfTheirOwn) {
  DiskFolder disk;
  ASSERT_TRUE(packer::WriteVerodArchive(disk.folder.Path(), ThreePartArchive()));
  VerodArchiveFileSystem archive(&disk.native);
  ASSERT_TRUE(archive.OpenArchive("X.000"));
  const VerodEntry* entry = archive.FindEntry("pc-w\\big.bin");
  ASSERT_NE(entry, nullptr);
  // The record carries the size and the packed location word, so the read needs neither a path nor
  // a table lookup.
  const DirectLocation location{DirectLocation::kMagic, entry->size, entry->location};
  EXPECT_TRUE(archive.DirectLocationExists(location));
  // The word holds archive id 4 and this archive has id 3, so the location is turned down before
  // its offset matters.
  EXPECT_FALSE(archive.DirectLocationExists({DirectLocation::kMagic, 10, (4u << 4)}));
  // A path that happens to look like a record is just a path.
  alignas(4) char lookalike[16] = ">rq:";
  EXPECT_FALSE(archive.FileExists(lookalike));
  test::RecordingReceiver receiver;
  FileRequest* request = archive.RequestReadDirect(&receiver, location, 0);
  request->Submit(3);
  archive.WaitForRequest(request);
  request->Release();
  EXPECT_EQ(receiver.bytes, PatternBytes(700000, 2));
  // With the flag off even a location that was good a moment ago is turned down.
  archive.SetDirectRecordFlag(false);
  EXPECT_FALSE(archive.DirectLocationExists(location));
}

TEST(VerodArchiveTest, BypassPauseShowsLooseFilesPastTheArchive) {
  DiskFolder disk;
  ASSERT_TRUE(packer::WriteVerodArchive(disk.folder.Path(), ThreePartArchive()));
  disk.folder.Write("loose.txt", PatternBytes(42));
  VerodArchiveFileSystem archive(&disk.native);
  ASSERT_TRUE(archive.OpenArchive("X.000"));
  EXPECT_FALSE(archive.FileExists("loose.txt"));
  // While this pause lasts, lookups and reads go to the file system below, where the loose file
  // lies beside the archive files; ending it hides the file again.
  archive.Pause(kPauseBypassArchives, 0);
  EXPECT_TRUE(archive.IsPaused(kPauseBypassArchives, 0));
  EXPECT_TRUE(archive.FileExists("loose.txt"));
  EXPECT_EQ(ReadAll(archive, "loose.txt"), PatternBytes(42));
  archive.Unpause(kPauseBypassArchives);
  EXPECT_FALSE(archive.FileExists("loose.txt"));
  EXPECT_FALSE(archive.IsPaused(kPauseBypassArchives, 0));
}

TEST(VerodArchiveTest, OnePartArchiveNeedsNoFurtherParts) {
  DiskFolder disk;
  packer::VerodArchiveContents contents{.baseName = "ONE.000", .headerName = "one", .archiveId = 1, .partCount = 1, .files = {}};
  contents.files.push_back({.path = "a", .bytes = PatternBytes(10)});
  ASSERT_TRUE(packer::WriteVerodArchive(disk.folder.Path(), contents));
  VerodArchiveFileSystem archive(&disk.native);
  EXPECT_TRUE(archive.OpenArchive("ONE.000"));
  EXPECT_EQ(ReadAll(archive, "a"), PatternBytes(10));
}

// An entry of size 0 exists, has size 0, opens and reads as empty: the read does not run
// on into the part file behind its offset.
TEST(VerodArchiveTest, EmptyEntryReadsAsEmpty) {
  DiskFolder disk;
  packer::VerodArchiveContents contents{.baseName = "E.000", .headerName = "e", .archiveId = 1, .partCount = 1, .files = {}};
  contents.files.push_back({.path = "empty", .bytes = {}});
  // The second entry puts real data into the same part file, so a read of the empty entry that ran
  // to the end of the file would return bytes instead of nothing.
  contents.files.push_back({.path = "full", .bytes = PatternBytes(3000)});
  ASSERT_TRUE(packer::WriteVerodArchive(disk.folder.Path(), contents));
  VerodArchiveFileSystem archive(&disk.native);
  ASSERT_TRUE(archive.OpenArchive("E.000"));
  EXPECT_TRUE(archive.FileExists("empty"));
  EXPECT_EQ(archive.GetFileSize("empty"), 0u);
  EXPECT_TRUE(ReadAll(archive, "empty").empty());
  File* file = archive.OpenFile("empty");
  ASSERT_NE(file, nullptr);
  test::RecordingReceiver receiver;
  FileRequest* request = file->RequestRead(&receiver, nullptr, 0);
  request->Submit(3);
  archive.WaitForRequest(request);
  request->Release();
  EXPECT_TRUE(receiver.bytes.empty());
  delete file;
  EXPECT_EQ(ReadAll(archive, "full"), PatternBytes(3000));
}

// Header field offsets for the broken-archive cases.
constexpr size_t kVersionAt = 4, kPartCountAt = 8, kEntryCountAt = 12, kIdAt = 16, kNameAt = 20, kTableAt = 52;

// Copies bytes, so the position need not be aligned. The vector must already reach four bytes past
// it.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { memcpy(bytes.data() + at, &value, 4); }

TEST(VerodArchiveDeathTest, BrokenArchivesStopWithAMessageNamingThem) {
  // Each edit damages one thing in a valid archive of three parts. The four-bit part field can
  // name at most 16 parts and the archive id has seven bits, up to 127, so 17 and 200 cannot be
  // expressed. The part index edit keeps the upper bits of the byte, so only the part number
  // becomes wrong.
  struct Case {
    const char* name;
    void (*edit)(std::vector<uint8_t>&);
    const char* message;
  } cases[] = {
      {"version 2", [](std::vector<uint8_t>& b) { Put32(b, kVersionAt, 2); }, "VerodArchive header mismatch in X.000.verod!"},
      {"magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "header mismatch"},
      {"too short", [](std::vector<uint8_t>& b) { b.resize(20); }, "header mismatch"},
      {"no parts", [](std::vector<uint8_t>& b) { Put32(b, kPartCountAt, 0); }, "part count 0 out of range"},
      {"17 parts", [](std::vector<uint8_t>& b) { Put32(b, kPartCountAt, 17); }, "part count 17 out of range"},
      {"id 200", [](std::vector<uint8_t>& b) { Put32(b, kIdAt, 200); }, "id 200 out of range"},
      {"name", [](std::vector<uint8_t>& b) { memset(b.data() + kNameAt, 'n', 32); }, "name not terminated"},
      {"entry count", [](std::vector<uint8_t>& b) { Put32(b, kEntryCountAt, 0x10000000); }, "runs past the end"},
      {"unsorted",
       [](std::vector<uint8_t>& b) { Put32(b, kTableAt, 0xFFFFFFFF); },
       "is not sorted"},
      {"part index",
       [](std::vector<uint8_t>& b) { b[kTableAt + 12] = static_cast<uint8_t>((b[kTableAt + 12] & 0xF0) | 9); },
       "names part 9 of 3"},
      {"size", [](std::vector<uint8_t>& b) { Put32(b, kTableAt + 8, 0x7FFFFFFF); }, "lies outside its part"},
  };
  for (const Case& c : cases) {
    // The child process writes a fresh archive, edits it and opens it, so no case sees the damage
    // done by another.
    EXPECT_EXIT(
        {
          test::ExitOnFatal();
          DiskFolder disk;
          packer::WriteVerodArchive(disk.folder.Path(), ThreePartArchive());
          test::EditFile(disk.folder / "X.000.verod", c.edit);
          VerodArchiveFileSystem archive(&disk.native);
          archive.OpenArchive("X.000");
        },
        testing::ExitedWithCode(3), c.message)
        << c.name;
  }
}

TEST(VerodArchiveDeathTest, ReadsOfWhatTheArchiveDoesNotHoldAreFatal) {
  struct Case {
    const char* name;
    // The null receiver is enough because each call has to stop before anything is delivered.
    void (*run)(VerodArchiveFileSystem&);
    const char* message;
  } cases[] = {
      {"no entry", [](VerodArchiveFileSystem& a) { a.RequestRead(nullptr, "pc-w\\none.bin", 0); },
       "Can't open file pc-w.none.bin"},
      {"masked out",
       [](VerodArchiveFileSystem& a) {
         // Neither variant of voice.bin carries both bits, so the path counts as missing although
         // it has two entries.
         a.SetLanguageMask(0x3);
         a.RequestRead(nullptr, "pc-w\\voice.bin", 0);
       },
       "Can't open file"},
      {"other archive",
       [](VerodArchiveFileSystem& a) { a.RequestReadDirect(nullptr, {DirectLocation::kMagic, 4, 7u << 4}, 0); },
       "doesn't belong to this archive \\(was 7, expected 3\\)"},
      {"outside part",
       [](VerodArchiveFileSystem& a) {
         // The id 3 is right and the part is 0, but the offset lies just below 2 GiB, far past the
         // end of that small part file.
         a.RequestReadDirect(nullptr, {DirectLocation::kMagic, 4, (3u << 4) | 0x7FFFF800u}, 0);
       },
       "lies outside archive"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          test::ExitOnFatal();
          DiskFolder disk;
          packer::WriteVerodArchive(disk.folder.Path(), ThreePartArchive());
          VerodArchiveFileSystem archive(&disk.native);
          archive.OpenArchive("X.000");
          c.run(archive);
        },
        testing::ExitedWithCode(3), c.message)
        << c.name;
  }
}

}  // namespace
}  // namespace zyn
