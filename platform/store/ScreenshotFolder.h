#pragma once
// The folder the game's screenshots are written to: "$XDG_DATA_HOME/vallorn/screenshots/"
// (default "~/.local/share/vallorn/screenshots/").
//
//   platform::ScreenshotFolder folder;
//   std::vector<std::string> names = folder.ListNames();
//   if (!folder.WriteNewFile("Screenshot3.jpg", jpeg, size)) ...   // never replaces a file
//
// A new file appears whole or not at all: the bytes go to a temporary file that is
// flushed and then linked under its name, which fails when the name is taken.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class ScreenshotFolder {
 public:
  /// The folder under the user's data folder.
  ScreenshotFolder();
  /// The given folder (created when missing); for tests.
  explicit ScreenshotFolder(const std::string& folder);

  bool IsAvailable() const { return available_; }
  const std::string& Folder() const { return folder_; }
  /// Names of the files in the folder, sorted.
  std::vector<std::string> ListNames() const;
  /// Writes a new file; false when the name is taken, not a plain file name, or the
  /// write fails (nothing is left behind then).
  bool WriteNewFile(const char* name, const void* data, uint32_t size);

 private:
  std::string folder_;
  bool available_ = false;
};

}  // namespace platform
