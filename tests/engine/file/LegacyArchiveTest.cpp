/*
 * Builds small archives on disk with the packer, opens them through ArchiveFileSystem and compares
 * what comes back with the bytes put in. ThreeFiles is the base content that most tests extend,
 * and PatternBytes with a different seed per file shows which entry was served. Reads run through
 * the DiskFolder's native file system, which must outlive the archive built on it. The probe test
 * calls the hash lookup directly on tables in memory, and the death test damages archives and
 * expects the process to end with a message.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "engine/file/ArchiveFileSystem.h"
#include "engine/file/ArchivePath.h"
#include "tests/engine/file/ArchiveTestSupport.h"

namespace zyn {
namespace {

using test::DiskFolder;
using test::PatternBytes;
using test::ReadAll;

// The two b.bin entries share a path and differ only in language mask; their lengths, 100 and 200,
// and their seeds tell a test which one was picked.
packer::LegacyArchiveContents ThreeFiles(bool longHeader) {
  packer::LegacyArchiveContents contents{.baseName = "BIGFILE", .longHeader = longHeader, .name = "pc-w", .files = {}};
  contents.files.push_back({.path = "pc-w\\a.bin", .bytes = PatternBytes(3000, 1), .extraWord = 7});
  contents.files.push_back({.path = "pc-w\\b.bin", .languageMask = 0x1, .bytes = PatternBytes(100, 2)});
  contents.files.push_back({.path = "pc-w\\b.bin", .languageMask = 0x2, .bytes = PatternBytes(200, 3)});
  return contents;
}

// Only the long header carries a name, so the short form has to report a null name while
// everything after it reads the same.
TEST(LegacyArchiveTest, ReadsBothHeaderForms) {
  for (bool longHeader : {false, true}) {
    DiskFolder disk;
    ASSERT_TRUE(packer::WriteLegacyArchive(disk.folder.Path(), ThreeFiles(longHeader)));
    ArchiveFileSystem archive(&disk.native);
    ASSERT_TRUE(archive.OpenArchive("BIGFILE.000"));
    if (longHeader) {
      EXPECT_STREQ(archive.GetArchiveName(), "pc-w");
    } else {
      EXPECT_EQ(archive.GetArchiveName(), nullptr);
    }
    EXPECT_EQ(archive.GetPartCount(), 1u);
    // The path was packed in lower case, so this also checks that lookup ignores case.
    EXPECT_EQ(ReadAll(archive, "PC-W\\A.BIN"), PatternBytes(3000, 1));
    EXPECT_EQ(archive.GetFileSize("pc-w\\b.bin"), 100u);
    archive.SetLanguageMask(0x2);
    EXPECT_EQ(ReadAll(archive, "pc-w\\b.bin"), PatternBytes(200, 3));
    // One entry has bit 0 and the other bit 1. Mask 0x3 asks for both bits, and sharing just one
    // of them is not enough to match.
    archive.SetLanguageMask(0x3);
    EXPECT_FALSE(archive.FileExists("pc-w\\b.bin"));
    archive.SetLanguageMask(0x1);
    File* file = archive.OpenFile("pc-w\\a.bin");
    ASSERT_NE(file, nullptr);
    test::RecordingReceiver receiver;
    // No size is set, so the read runs from 1000 to the end of the entry, 2000 bytes. The receiver
    // stores them by stream offset, which counts from the start of the request, so they begin at
    // index 0.
    FileRequest* request = file->RequestRead(&receiver, "pc-w\\a.bin", 1000);  // only the entry's bytes
    request->Submit(3);
    archive.WaitForRequest(request);
    request->Release();
    const auto a = PatternBytes(3000, 1);
    EXPECT_EQ(receiver.bytes, std::vector<uint8_t>(a.begin() + 1000, a.end()));
    delete file;
  }
}

// A request for zero bytes must still finish, or the wait would not return. The last read checks
// that an entry without data leaves its neighbours readable.
TEST(LegacyArchiveTest, EmptyEntryReadsAsEmpty) {
  DiskFolder disk;
  packer::LegacyArchiveContents contents = ThreeFiles(true);
  contents.files.push_back({.path = "pc-w\\empty.bin", .bytes = {}});
  ASSERT_TRUE(packer::WriteLegacyArchive(disk.folder.Path(), contents));
  ArchiveFileSystem archive(&disk.native);
  ASSERT_TRUE(archive.OpenArchive("BIGFILE.000"));
  EXPECT_TRUE(archive.FileExists("pc-w\\empty.bin"));
  EXPECT_TRUE(ReadAll(archive, "pc-w\\empty.bin").empty());
  File* file = archive.OpenFile("pc-w\\empty.bin");
  ASSERT_NE(file, nullptr);
  test::RecordingReceiver receiver;
  FileRequest* request = file->RequestRead(&receiver, "pc-w\\empty.bin", 0);
  request->Submit(3);
  archive.WaitForRequest(request);
  request->Release();
  EXPECT_TRUE(receiver.bytes.empty());
  delete file;
  EXPECT_EQ(ReadAll(archive, "pc-w\\a.bin"), PatternBytes(3000, 1));
}

// Positions count units of 2048 bytes: 0x00100000 units are byte 2147483648. That lies 1048576
// bytes into part 1, so a part holds 2147483648 - 1048576 = 2146435072 bytes.
TEST(LegacyArchiveTest, PositionsPastTwoGibibytesLieInLaterSparseParts) {
  EXPECT_EQ((LegacyEntry{0, 0x00100000, 0, 0}.Part()), 1u);
  EXPECT_EQ((LegacyEntry{0, 0x00100000, 0, 0}.OffsetInPart()), 1048576u);
  DiskFolder disk;
  packer::LegacyArchiveContents contents = ThreeFiles(true);
  contents.files.push_back({.path = "far.bin", .bytes = PatternBytes(5000, 9), .bytePosition = 2147483648ull});
  // Starts exactly on the boundary of part 2: its part must still be opened.
  contents.files.push_back({.path = "edge.bin", .bytes = PatternBytes(10, 8), .bytePosition = 2 * kLegacyPartLength});
  ASSERT_TRUE(packer::WriteLegacyArchive(disk.folder.Path(), contents));
  ArchiveFileSystem archive(&disk.native);
  ASSERT_TRUE(archive.OpenArchive("BIGFILE.000"));
  EXPECT_EQ(archive.GetPartCount(), 3u);
  EXPECT_EQ(ReadAll(archive, "far.bin"), PatternBytes(5000, 9));
  EXPECT_EQ(ReadAll(archive, "edge.bin"), PatternBytes(10, 8));
}

// Every table size from 0 to 300 is tried because the probe steps depend on the count. With 3
// entries the hashes are 10, 13 and 16, and the absent ones 11, 14 and 17; 0 and 0xFFFFFFFF lie
// below and above them all. At count 0 the lookup must return -1 without reading the arrays.
TEST(LegacyArchiveTest, ProbeSequenceFindsEveryHashAndStaysInsideTheTable) {
  for (uint32_t count = 0; count <= 300; ++count) {
    std::vector<uint32_t> hashes(count);
    std::vector<LegacyEntry> entries(count, LegacyEntry{0, 0, 0xFFFFFFFF, 0});
    for (uint32_t i = 0; i < count; ++i) hashes[i] = 10 + 3 * i;  // gaps for absent hashes
    for (uint32_t i = 0; i < count; ++i) {
      ASSERT_EQ(FindLegacyEntry(hashes.data(), entries.data(), count, hashes[i], 1), static_cast<int32_t>(i))
          << count;
      ASSERT_EQ(FindLegacyEntry(hashes.data(), entries.data(), count, hashes[i] + 1, 1), -1) << count;
    }
    ASSERT_EQ(FindLegacyEntry(hashes.data(), entries.data(), count, 0, 1), -1);
    ASSERT_EQ(FindLegacyEntry(hashes.data(), entries.data(), count, 0xFFFFFFFF, 1), -1);
  }
}

// Each prepare function is a lambda without captures, so it converts to a plain function pointer.
// The messages are regular expressions matched against what the child process prints to stderr.
TEST(LegacyArchiveDeathTest, BrokenOrMissingPartsAreFatal) {
  struct Case {
    const char* name;
    void (*prepare)(const test::TempFolder&);
    const char* message;
  } cases[] = {
      {"missing first part", [](const test::TempFolder&) {}, "Failed to open .*BIGFILE.000"},
      {"short last part",
       [](const test::TempFolder& folder) {
         packer::LegacyArchiveContents contents = ThreeFiles(false);
         contents.files.push_back({.path = "far.bin", .bytes = PatternBytes(5000), .bytePosition = 2147483648ull});
         packer::WriteLegacyArchive(folder.Path(), contents);
         // far.bin starts 1048576 bytes into part 1 and is 5000 long, which gives the 1053576
         // bytes in the expected message.
         truncate((folder / "BIGFILE.001").c_str(), 4096);
       },
       "Archive BIGFILE.001 isn't large enough! \\(should be at least 1053576 bytes\\)"},
      {"missing part",
       [](const test::TempFolder& folder) {
         packer::LegacyArchiveContents contents = ThreeFiles(false);
         contents.files.push_back({.path = "far.bin", .bytes = PatternBytes(50), .bytePosition = 2147483648ull});
         packer::WriteLegacyArchive(folder.Path(), contents);
         unlink((folder / "BIGFILE.001").c_str());
       },
       "Failed to open .*BIGFILE.001"},
      {"table past the end",
       [](const test::TempFolder& folder) {
         packer::WriteLegacyArchive(folder.Path(), ThreeFiles(false));
         // Byte 3 is the top byte of the little-endian entry count, so 3 becomes 0x40000003, or
         // 1073741827.
         test::EditFile(folder / "BIGFILE.000", [](std::vector<uint8_t>& b) { b[3] = 0x40; });
       },
       "has a table of 1073741827 entries past its end"},
      {"entry across a part end",
       [](const test::TempFolder& folder) {
         packer::WriteLegacyArchive(folder.Path(), ThreeFiles(false));
         // The first entry's size (after 4 + 3 x 4 bytes of header and hashes).
         test::EditFile(folder / "BIGFILE.000", [](std::vector<uint8_t>& b) {
           // This is 2146435072, a whole part's length. The entry starts after the header, so it
           // cannot end inside part 0.
           const uint32_t huge = 0x7FF00000;
           memcpy(b.data() + 16, &huge, 4);
         });
       },
       "runs over the end of its part"},
  };
  for (const Case& c : cases) {
    // The block runs in a child process, so the fatal exit does not end the test run. A case
    // passes whichever of the calls after prepare ends the process.
    EXPECT_EXIT(
        {
          test::ExitOnFatal();
          DiskFolder disk;
          c.prepare(disk.folder);
          ArchiveFileSystem archive(&disk.native);
          archive.OpenArchive("BIGFILE.000");
          archive.RequestRead(nullptr, "none", 0);
        },
        testing::ExitedWithCode(3), c.message)
        << c.name;
  }
}

}  // namespace
}  // namespace zyn
