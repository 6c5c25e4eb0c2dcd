/*
 * Tests the path check for data files, the case-insensitive mapping of backslash paths onto a
 * POSIX disk, and reads through disk handles. The disk tests build real files in a temporary
 * folder that is deleted when its Folder object goes out of scope. Paths are mapped one component
 * at a time, and opening a file or asking for its time ignores case in the same way.
 */
#include "platform/files/DiskPath.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/DiskFile.h"

namespace platform {
namespace {

TEST(DiskPathTest, DataPathsMustStayBelowTheirFolder) {
  struct Case {
    const char* path;
    bool safe;
  } cases[] = {
      {"pc-w\\textures\\stone.dds", true}, {"a/b/c", true},       {"..a\\b..", true},   {"", true},
      {".\\x", true},                      {"..", false},         {"a\\..\\b", false},  {"a/../b", false},
      {"a\\..", false},                    {"\\abs", false},      {"/etc/passwd", false}, {"C:\\x", false},
      {"x:y", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSafeDataPath(c.path), c.safe) << c.path;
}

struct Folder {
  Folder() {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/vallorn-disk-XXXXXX";
    path = mkdtemp(pattern);
  }
  // Runs on an early return from a failed assertion too. The negation uses the result of system,
  // since a cast to void alone can still draw an unused-result warning.
  ~Folder() { (void)!system(("rm -rf '" + path + "'").c_str()); }
  std::string path;
};

TEST(DiskPathTest, MatchesEachComponentIgnoringCase) {
  Folder folder;
  mkdir((folder.path + "/Data").c_str(), 0755);
  mkdir((folder.path + "/Data/Textures").c_str(), 0755);
  FILE* file = fopen((folder.path + "/Data/Textures/Stone.DDS").c_str(), "wb");
  fputs("stone", file);
  fclose(file);
  char out[kDiskPathSize];
  ASSERT_TRUE(MapToDiskPath((folder.path + "\\data\\TEXTURES\\stone.dds").c_str(), out, sizeof(out)));
  EXPECT_EQ(std::string(out), folder.path + "/Data/Textures/Stone.DDS");
  // Nothing matches "missing", so from there on the names stay as written, with the separators
  // turned. The part that does exist still takes its case from the disk.
  ASSERT_TRUE(MapToDiskPath((folder.path + "\\data\\missing\\stone.dds").c_str(), out, sizeof(out)));
  EXPECT_EQ(std::string(out), folder.path + "/Data/missing/stone.dds");
  EXPECT_FALSE(MapToDiskPath(std::string(2000, 'a').c_str(), out, sizeof(out)));

  const DiskHandle handle = OpenDiskFile((folder.path + "\\DATA\\textures\\STONE.dds").c_str());
  ASSERT_NE(handle, kNoDiskHandle);
  char text[8] = {};
  // From position 1 of 5 bytes only 4 remain, so the read comes back short without an error. The
  // zeroed buffer supplies the terminator.
  EXPECT_EQ(ReadDiskFile(handle, 1, text, 8), 4);
  EXPECT_STREQ(text, "tone");
  EXPECT_EQ(GetDiskFileSize(handle), 5);
  CloseDiskFile(handle);
  EXPECT_NE(GetDiskFileTime((folder.path + "/data/textures/stone.dds").c_str()), 0u);
  EXPECT_EQ(GetDiskFileTime((folder.path + "/none").c_str()), 0u);
  EXPECT_EQ(OpenDiskFile((folder.path + "/Data").c_str()), kNoDiskHandle);  // folders are not files
}

TEST(DiskPathTest, ReadsPositionsBeyondFourGibibytes) {
  Folder folder;
  const std::string name = folder.path + "/sparse.bin";
  FILE* file = fopen(name.c_str(), "wb");
  // 5 GiB is 5368709120. Cut to 32 bits it would be 1 GiB, which lies in the unwritten gap and
  // reads as zeros instead of "far".
  const uint64_t position = 5ull << 30;
  ASSERT_EQ(fseeko(file, static_cast<off_t>(position), SEEK_SET), 0);
  fputs("far", file);
  fclose(file);
  const DiskHandle handle = OpenDiskFile(name.c_str());
  char text[4] = {};
  EXPECT_EQ(ReadDiskFile(handle, position, text, 3), 3);
  EXPECT_STREQ(text, "far");
  EXPECT_EQ(GetDiskFileSize(handle), static_cast<int64_t>(position + 3));
  // The error number set here comes back negated from the read, and setting 0 turns the failure
  // off again.
  SetDiskReadFailure(5);
  EXPECT_EQ(ReadDiskFile(handle, 0, text, 3), -5);
  SetDiskReadFailure(0);
  CloseDiskFile(handle);
}

}  // namespace
}  // namespace platform
