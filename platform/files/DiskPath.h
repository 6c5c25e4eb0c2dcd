#pragma once
// Turns the game's paths into paths on the disk.
//
//   char diskPath[platform::kDiskPathSize];
//   if (platform::IsSafeDataPath(name)) platform::MapToDiskPath(fullPath, diskPath, sizeof(diskPath));
//
// The game writes paths with "\" and its data names files in whatever case the packer
// used; the disk may differ in case. Each component that is not found as written is
// matched case-insensitively (ASCII letters) against its directory.

#include <cstddef>

namespace platform {

/// Room for a mapped path.
constexpr size_t kDiskPathSize = 1024;

/// Whether a name that comes from data stays below the folder it is appended to: no ".."
/// component, no drive or device (":"), and no leading separator.
bool IsSafeDataPath(const char* relativePath);

/// Writes the disk form of a path ("\" becomes "/", components matched ignoring case);
/// false when the result does not fit. A component that matches nothing is kept as written.
bool MapToDiskPath(const char* path, char* out, size_t outSize);

}  // namespace platform
