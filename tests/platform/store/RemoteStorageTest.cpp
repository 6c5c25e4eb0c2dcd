/*
 * Exercises whole-file saves on a real temporary folder: round trips, listing order, name rules,
 * injected failures and the default location. The fixture gives each test a folder of its own, so
 * no saves carry over. Contents are read back through the public size and read calls, so comparing
 * contents also checks that those two agree. An injected failure is armed first and consumed by a
 * later call, so the order of arming and calling matters.
 */
#include "platform/store/RemoteStorage.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempFolder.h"

namespace {

using platform::RemoteStorage;
using platform::RemoteStorageFailure;

class RemoteStorageTest : public testing::Test {
 protected:
  ::test::TempFolder temp;
  // Built from temp's path, so temp has to stay declared first: members are constructed in
  // declaration order and destroyed in reverse.
  RemoteStorage storage{temp.Path() + "/saves"};

  std::string Read(const char* name) {
    // The reported size sets the buffer, and the count really read then trims it, so a short read
    // shows up as a shorter string instead of trailing zero bytes.
    std::string bytes(storage.GetFileSize(name), '\0');
    bytes.resize(storage.ReadWholeFile(name, bytes.data(), static_cast<uint32_t>(bytes.size())));
    return bytes;
  }
};

TEST_F(RemoteStorageTest, FilesRoundTripAndAreListedByName) {
  ASSERT_TRUE(storage.IsAvailable());
  EXPECT_TRUE(storage.WriteWholeFile("save2.dat", "second", 6));
  EXPECT_TRUE(storage.WriteWholeFile("profile.dat", "first", 5));
  // A second write under a kept name replaces the contents and adds no entry, which is why the
  // count below is 2 after three writes.
  EXPECT_TRUE(storage.WriteWholeFile("save2.dat", "replaced", 8));
  EXPECT_EQ(Read("save2.dat"), "replaced");
  EXPECT_EQ(storage.GetFileSize("missing.dat"), 0u);

  ASSERT_EQ(storage.GetFileCount(), 2u);
  char name[platform::kMaxRemoteFileName + 1];
  uint32_t size = 0;
  ASSERT_TRUE(storage.GetFileNameAndSize(0, name, sizeof(name), &size));
  // Written second but listed first: the index follows the names, not the order of writing.
  EXPECT_STREQ(name, "profile.dat");
  EXPECT_EQ(size, 5u);
  ASSERT_TRUE(storage.GetFileNameAndSize(1, name, sizeof(name), &size));
  EXPECT_STREQ(name, "save2.dat");
  EXPECT_FALSE(storage.GetFileNameAndSize(2, name, sizeof(name), &size));
  // The name has 11 characters and needs 12 bytes with its terminator, so a buffer of 4 is
  // refused.
  EXPECT_FALSE(storage.GetFileNameAndSize(0, name, 4, &size));  // does not fit

  EXPECT_TRUE(storage.DeleteFile("profile.dat"));
  EXPECT_FALSE(storage.DeleteFile("profile.dat"));
  EXPECT_EQ(storage.GetFileCount(), 1u);
}

TEST_F(RemoteStorageTest, NamesThatCouldLeaveTheFolderAreRefused) {
  const char* const refused[] = {"", ".hidden", "../escape.dat", "sub/file.dat", "/etc/passwd", ".."};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(RemoteStorage::IsValidName(name));
    EXPECT_FALSE(storage.WriteWholeFile(name, "x", 1));
    EXPECT_EQ(storage.GetFileSize(name), 0u);
  }
  // The length limit is inclusive: 64 characters pass and 65 do not.
  EXPECT_FALSE(RemoteStorage::IsValidName(std::string(65, 'a').c_str()));
  EXPECT_TRUE(RemoteStorage::IsValidName(std::string(64, 'a').c_str()));
}

TEST_F(RemoteStorageTest, FailedWritesLeaveThePreviousFileWhole) {
  const RemoteStorageFailure failures[] = {RemoteStorageFailure::BrokenStream, RemoteStorageFailure::FailingRename};
  ASSERT_TRUE(storage.WriteWholeFile("save1.dat", "previous", 8));
  for (RemoteStorageFailure failure : failures) {
    // Armed again on each pass because one failing write uses the failure up.
    storage.InjectFailure(failure);
    EXPECT_FALSE(storage.WriteWholeFile("save1.dat", "newer bytes", 11));
    EXPECT_EQ(Read("save1.dat"), "previous");
    EXPECT_EQ(storage.GetFileCount(), 1u);  // no temporary file is listed
  }
  EXPECT_TRUE(storage.WriteWholeFile("save1.dat", "newer bytes", 11));  // each failure fires once
  EXPECT_EQ(Read("save1.dat"), "newer bytes");
}

TEST_F(RemoteStorageTest, ReadFailuresFireOnce) {
  ASSERT_TRUE(storage.WriteWholeFile("save1.dat", "abcdefgh", 8));
  char buffer[8];
  storage.InjectFailure(RemoteStorageFailure::ShortRead);
  // The injected short read delivers half of the 8 bytes, and the next read is complete again.
  EXPECT_EQ(storage.ReadWholeFile("save1.dat", buffer, 8), 4u);
  EXPECT_EQ(storage.ReadWholeFile("save1.dat", buffer, 8), 8u);
  storage.InjectFailure(RemoteStorageFailure::MissingFile);
  // The size query consumes this failure too, reporting a kept file as missing once.
  EXPECT_EQ(storage.GetFileSize("save1.dat"), 0u);
  EXPECT_EQ(storage.GetFileSize("save1.dat"), 8u);
}

TEST(RemoteStorageFolder, DefaultsUnderTheDataFolder) {
  ::test::TempFolder temp;
  ::test::ScopedEnv data("XDG_DATA_HOME", temp.Path().c_str());
  RemoteStorage storage;
  ASSERT_TRUE(storage.IsAvailable());
  EXPECT_EQ(storage.Folder(), temp.Path() + "/vallorn/saves/");
}

}  // namespace
