/*
 * Checks where each user folder is placed, that it is created, and how failure is reported. The
 * tests point HOME and the XDG variables into a temporary folder, so the real user folders are not
 * touched. Relative and empty values count as unset, and the runtime folder falls back to the
 * state folder when its directory is missing.
 */
#include "platform/system/Folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/TempFolder.h"

namespace platform {
namespace {

// A missing path makes stat fail and counts as no directory, so this also serves to check that
// nothing was created.
bool IsDirectory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// One row sets one variable and names the folder that must result. The plus sign stands for the
// temp folder, whose path is not known until the row runs.
struct FolderCase {
  const char* name;
  UserFolder folder;
  const char* variable;
  const char* value;     // relative to the temp folder when it starts with '+', null: unset
  const char* expected;  // relative to the temp folder
};

TEST(FoldersTest, FoldersFollowTheXdgVariablesAndDefaultUnderHome) {
  const FolderCase cases[] = {
      {"state from its variable", UserFolder::State, "XDG_STATE_HOME", "+xdg", "xdg/vallorn/"},
      {"state default", UserFolder::State, "XDG_STATE_HOME", nullptr, "home/.local/state/vallorn/"},
      {"state ignores a relative value", UserFolder::State, "XDG_STATE_HOME", "relative/dir", "home/.local/state/vallorn/"},
      {"config from its variable", UserFolder::Config, "XDG_CONFIG_HOME", "+xdg", "xdg/vallorn/"},
      {"config default", UserFolder::Config, "XDG_CONFIG_HOME", nullptr, "home/.config/vallorn/"},
      {"data from its variable", UserFolder::Data, "XDG_DATA_HOME", "+xdg", "xdg/vallorn/"},
      {"data default", UserFolder::Data, "XDG_DATA_HOME", "", "home/.local/share/vallorn/"},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ::test::TempFolder temp;
    ::test::ScopedEnv home("HOME", (temp.Path() + "/home").c_str());
    // "+xdg" becomes the temp path followed by "/xdg". A named string keeps the characters alive
    // for the pointer taken from it on the next statement.
    const std::string value = c.value != nullptr && c.value[0] == '+' ? temp.Path() + "/" + (c.value + 1) : "";
    ::test::ScopedEnv variable(c.variable, c.value == nullptr ? nullptr : (c.value[0] == '+' ? value.c_str() : c.value));
    char path[kMaxPath];
    ASSERT_TRUE(GetUserFolder(c.folder, path, sizeof(path)));
    EXPECT_EQ(std::string(path), temp.Path() + "/" + c.expected);
    // Neither "home" nor "xdg" exists beforehand, so this shows that missing parents are created
    // as well.
    EXPECT_TRUE(IsDirectory(path));
  }
}

TEST(FoldersTest, RuntimeFolderIsUsedWhenItExistsElseTheStateFolder) {
  ::test::TempFolder temp;
  ::test::ScopedEnv state("XDG_STATE_HOME", temp.Path().c_str());
  char path[kMaxPath];
  {
    ::test::ScopedEnv runtime("XDG_RUNTIME_DIR", temp.Path().c_str());
    ASSERT_TRUE(GetUserFolder(UserFolder::Runtime, path, sizeof(path)));
    // The runtime folder is used as it is, without the program's subfolder that the others get.
    EXPECT_EQ(std::string(path), temp.Path() + "/");
  }
  {
    ::test::ScopedEnv runtime("XDG_RUNTIME_DIR", (temp.Path() + "/missing").c_str());
    ASSERT_TRUE(GetUserFolder(UserFolder::Runtime, path, sizeof(path)));
    EXPECT_EQ(std::string(path), temp.Path() + "/vallorn/");
    EXPECT_FALSE(IsDirectory(temp.Path() + "/missing"));  // the session's folder is never created
  }
}

TEST(FoldersTest, FailsWithoutWritingWhenThePathDoesNotFitOrCannotBeCreated) {
  ::test::TempFolder temp;
  ::test::ScopedEnv state("XDG_STATE_HOME", temp.Path().c_str());
  // "/vallorn/" alone has 9 characters, so 8 bytes can never be enough, however short the temp
  // path is.
  char small[8];
  EXPECT_FALSE(GetUserFolder(UserFolder::State, small, sizeof(small)));
  // The array was not initialised, so the empty string shows that a failed call still leaves a
  // terminated result.
  EXPECT_STREQ(small, "");

  // A file where a folder should be.
  const std::string file = temp.Path() + "/file";
  // XDG_CONFIG_HOME will name this regular file. The path is absolute and fits the buffer, so
  // creating the subfolder is the step that fails.
  FILE* created = fopen(file.c_str(), "w");
  ASSERT_NE(created, nullptr);
  fclose(created);
  ::test::ScopedEnv config("XDG_CONFIG_HOME", file.c_str());
  char path[kMaxPath];
  EXPECT_FALSE(GetUserFolder(UserFolder::Config, path, sizeof(path)));
}

}  // namespace
}  // namespace platform
