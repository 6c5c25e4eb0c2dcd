#pragma once
// The per-user folders of the program, after the XDG base-directory rules.
//
//   char folder[platform::kMaxPath];
//   if (platform::GetUserFolder(platform::UserFolder::State, folder, sizeof(folder))) {
//     // folder is "$XDG_STATE_HOME/vallorn/" (default "~/.local/state/vallorn/"), and exists
//   }
//
// Environment values that are not absolute paths are ignored, as the XDG rules ask, so
// a relative value cannot make the program write beside the current directory.

#include <cstddef>

namespace platform {

/// Room for a path, terminator included.
constexpr size_t kMaxPath = 4096;

enum class UserFolder {
  State,    // "$XDG_STATE_HOME/vallorn/", default "~/.local/state/vallorn/": log, documents
  Config,   // "$XDG_CONFIG_HOME/vallorn/", default "~/.config/vallorn/": settings
  Data,     // "$XDG_DATA_HOME/vallorn/", default "~/.local/share/vallorn/": saves
  Runtime,  // "$XDG_RUNTIME_DIR/" when it is set and exists, else the state folder: locks
};

/// Writes the folder's path, ending in '/', into path and creates the folder (mode 0700)
/// when it is missing; false when there is no home, the path does not fit or the folder
/// cannot be created.
bool GetUserFolder(UserFolder folder, char* path, size_t capacity);

}  // namespace platform
