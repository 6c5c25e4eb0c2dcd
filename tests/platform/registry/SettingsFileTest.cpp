/*
 * Exercises a registry-like store kept in a text file, where key paths are bracketed headers and
 * values are `name=type:data` lines. Outside a batch, a write that changes something reaches the
 * file at once, so the tests check it by opening a second store on the same path or by reading the
 * raw text. Between BeginBatch and EndBatch changes stay in memory. Lines the store cannot read
 * are skipped when loading but kept when writing.
 */
#include "platform/registry/SettingsFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace platform {
namespace {

const std::string kGraphics = "SOFTWARE\\Orrelund\\Vallorn\\Graphics";
const std::string kControls = "SOFTWARE\\Orrelund\\Vallorn\\Controls";

class SettingsFileTest : public testing::Test {
 protected:
  void WriteFile(const std::string& text) {
    // An ofstream does not create folders, so the parent must exist first.
    mkdir((folder_.Path() + "/vallorn").c_str(), 0700);
    std::ofstream(path_) << text;
  }

  ::test::TempFolder folder_;
  // Members are initialised in the order they are declared, so folder_ has to stand above the path
  // built from it.
  const std::string path_ = folder_.Path() + "/vallorn/settings.ini";
};

TEST_F(SettingsFileTest, ValuesOfEachTypeSurviveAReload) {
  {
    // This store is gone before the second one opens, so the values read below can only come from
    // the file.
    SettingsFile settings(path_);
    const float brightness = 1.25f;
    EXPECT_TRUE(settings.WriteDword(kGraphics, "FullscreenWidth", 1920));
    EXPECT_TRUE(settings.WriteBinary(kGraphics, "Brightness", &brightness, sizeof(brightness)));
    EXPECT_TRUE(settings.WriteString(kControls, "3", "12,45"));
    // The text holds signs the format itself uses and a line break, so it survives only if it is
    // escaped on writing and restored on reading.
    EXPECT_TRUE(settings.WriteString(kControls, "odd", "a=b [c]\n%d"));
  }
  SettingsFile settings(path_);
  uint32_t width = 0;
  float brightness = 0;
  std::string text;
  EXPECT_TRUE(settings.ReadDword(kGraphics, "FullscreenWidth", &width));
  EXPECT_EQ(width, 1920u);
  EXPECT_TRUE(settings.ReadBinary(kGraphics, "Brightness", &brightness, sizeof(brightness)));
  EXPECT_EQ(brightness, 1.25f);
  EXPECT_TRUE(settings.ReadString(kControls, "3", &text));
  EXPECT_EQ(text, "12,45");
  EXPECT_TRUE(settings.ReadString(kControls, "odd", &text));
  EXPECT_EQ(text, "a=b [c]\n%d");
}

TEST_F(SettingsFileTest, KeyPathsAndNamesMatchWithoutCaseAndTypesMustAgree) {
  SettingsFile settings(path_);
  settings.WriteDword(kGraphics, "Fullscreen", 1);
  uint32_t value = 0;
  std::string text;
  EXPECT_TRUE(settings.ReadDword("software\\orrelund\\vallorn\\GRAPHICS", "fullscreen", &value));
  EXPECT_EQ(value, 1u);
  // The value exists but is a dword, so reading it as a string or as binary fails and nothing is
  // converted.
  EXPECT_FALSE(settings.ReadString(kGraphics, "Fullscreen", &text));
  EXPECT_FALSE(settings.ReadBinary(kGraphics, "Fullscreen", &value, 2));
}

TEST_F(SettingsFileTest, AnEscapedDeviceNameStaysOneKeyComponent) {
  SettingsFile settings(path_);
  // Left as they are, the backslashes would split the name into several key components. The last
  // two bytes are one UTF-8 letter.
  const std::string device = "..\\..\\Pad [v2]=\xC3\xA9";
  const std::string key = kControls + "\\" + SettingsFile::EscapeKeyName(device);
  EXPECT_EQ(key.find(device), std::string::npos);
  settings.WriteString(key, "A0", "1");
  SettingsFile reloaded(path_);
  EXPECT_TRUE(reloaded.KeyExists(key));
  EXPECT_EQ(reloaded.ValueNames(key), std::vector<std::string>{"A0"});
}

TEST_F(SettingsFileTest, BrokenLinesAreSkippedAndGoodOnesKept) {
  WriteFile(
      "stray=dword:1\n"
      "[SOFTWARE\\Orrelund\\Vallorn\\Graphics]\n"
      "Width=dword:99999999999\n"
      "Height=dword:-5\n"
      "Refresh=dword:60\n"
      "Blob=binary:abc\n"
      "Name=sz:bad%zz\n"
      "Kind=float:1.0\n"
      "no equals sign\n"
      "[unterminated\n"
      "Lost=dword:1\n");
  // Only Refresh can be read. The stray line stands before any header, 99999999999 does not fit 32
  // bits, -5 is negative, abc has an odd number of hex digits, %zz is no valid escape and float is
  // no known type. Lost follows a broken header, so it is not counted as part of the key above it.
  SettingsFile settings(path_);
  uint32_t value = 0;
  EXPECT_TRUE(settings.ReadDword(kGraphics, "Refresh", &value));
  EXPECT_EQ(value, 60u);
  EXPECT_EQ(settings.ValueNames(kGraphics), std::vector<std::string>{"Refresh"});
}

// The file is the user's as well: a write keeps the lines the store does not own where
// they stood, writes nothing when the value is already stored, and leaves a read-only
// file alone.
TEST_F(SettingsFileTest, WritesKeepForeignLinesAndHappenOnlyOnAChange) {
  const std::string original =
      "; written by hand\n"
      "[SOFTWARE\\Orrelund\\Vallorn]\n"
      "# the player's language\n"
      "TextLanguage=dword:1\n"
      "Mystery=float:2.5\n"
      "JapaneseVOLanguage=dword:5\n"
      "[unterminated\n"
      "Lost=dword:1\n";
  WriteFile(original);
  SettingsFile settings(path_);
  EXPECT_TRUE(settings.WriteDword("SOFTWARE\\Orrelund\\Vallorn", "TextLanguage", 1));
  EXPECT_EQ(::test::ReadFile(path_), original);  // the same value: the file is not touched

  EXPECT_TRUE(settings.WriteDword("SOFTWARE\\Orrelund\\Vallorn", "TextLanguage", 3));
  EXPECT_TRUE(settings.DeleteValue("SOFTWARE\\Orrelund\\Vallorn", "TextLanguage"));
  // The value's line is gone, but the comment that stood above it, the line of unknown type and
  // the broken header with its follower remain. The rewrite also puts a blank line before the
  // section and one at the end.
  EXPECT_EQ(::test::ReadFile(path_),
            "; written by hand\n"
            "\n"
            "[SOFTWARE\\Orrelund\\Vallorn]\n"
            "# the player's language\n"
            "Mystery=float:2.5\n"
            "JapaneseVOLanguage=dword:5\n"
            "[unterminated\n"
            "Lost=dword:1\n"
            "\n");

  // A value written to a key whose lines end under a broken header stays readable: the
  // broken header keeps its place after every value of the key.
  EXPECT_TRUE(settings.WriteDword("SOFTWARE\\Orrelund\\Vallorn", "Added", 7));
  uint32_t added = 0;
  // A fresh store reads from the disk, so this shows that the new line went in above the broken
  // header; below it, the value would be skipped as Lost is.
  EXPECT_TRUE(SettingsFile(path_).ReadDword("SOFTWARE\\Orrelund\\Vallorn", "Added", &added));
  EXPECT_EQ(added, 7u);
  EXPECT_TRUE(settings.DeleteValue("SOFTWARE\\Orrelund\\Vallorn", "Added"));

  chmod(path_.c_str(), 0444);
  const std::string before = ::test::ReadFile(path_);
  SettingsFile readOnly(path_);
  EXPECT_TRUE(readOnly.IsReadOnly());
  EXPECT_FALSE(readOnly.WriteDword(kGraphics, "Width", 1920));
  EXPECT_EQ(::test::ReadFile(path_), before);
  // Renaming a new file over an old one needs write permission on the folder and not on the file,
  // so the mode is checked as well as the contents.
  struct stat status;
  ASSERT_EQ(stat(path_.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0444u);  // not replaced by a writable copy
  chmod(path_.c_str(), 0644);
}

TEST_F(SettingsFileTest, DeleteRemovesOnlyThatValue) {
  SettingsFile settings(path_);
  settings.WriteDword(kGraphics, "A", 1);
  settings.WriteDword(kGraphics, "B", 2);
  EXPECT_TRUE(settings.DeleteValue(kGraphics, "A"));
  // The value is already gone, and deleting what is not there answers false.
  EXPECT_FALSE(settings.DeleteValue(kGraphics, "A"));
  EXPECT_EQ(SettingsFile(path_).ValueNames(kGraphics), std::vector<std::string>{"B"});
}

TEST_F(SettingsFileTest, AFailedWriteLeavesThePreviousFileWhole) {
  SettingsFile settings(path_);
  settings.WriteDword(kGraphics, "A", 1);
  const std::string before = ::test::ReadFile(path_);
  // A folder in place of the temporary file makes the replacement fail.
  mkdir((path_ + ".tmp").c_str(), 0700);
  // The new text goes to the `.tmp` path first, so this failure comes before the settings file is
  // touched.
  EXPECT_FALSE(settings.WriteDword(kGraphics, "A", 2));
  EXPECT_EQ(::test::ReadFile(path_), before);
  rmdir((path_ + ".tmp").c_str());
}

TEST_F(SettingsFileTest, BatchedWritesReplaceTheFileOnceAtItsEnd) {
  mkdir((folder_.Path() + "/vallorn").c_str(), 0700);
  SettingsFile settings(path_);
  settings.BeginBatch();
  // Inside a batch a write answers true although the file has not changed yet; EndBatch reports on
  // the saving.
  EXPECT_TRUE(settings.WriteDword(kGraphics, "FullscreenWidth", 1920));
  EXPECT_TRUE(settings.WriteDword(kGraphics, "FullscreenHeight", 1080));
  EXPECT_FALSE(SettingsFile(path_).KeyExists(kGraphics));  // nothing written yet
  EXPECT_TRUE(settings.EndBatch());
  uint32_t height = 0;
  EXPECT_TRUE(SettingsFile(path_).ReadDword(kGraphics, "FullscreenHeight", &height));
  EXPECT_EQ(height, 1080u);
  settings.BeginBatch();
  EXPECT_TRUE(settings.EndBatch());  // an empty batch writes nothing
}

TEST(SettingsFileDefaultPathTest, LivesInTheConfigFolder) {
  ::test::TempFolder folder;
  ::test::ScopedEnv config("XDG_CONFIG_HOME", folder.Path().c_str());
  // The variable is set for this test's scope only, so the path has to follow its current value.
  EXPECT_EQ(SettingsFile::DefaultPath(), folder.Path() + "/vallorn/settings.ini");
}

}  // namespace
}  // namespace platform
