#pragma once
// Read-only files on the local disk, with 64-bit positions.
//
//   platform::DiskHandle file = platform::OpenDiskFile("Data\\Stone.dds");
//   if (file != platform::kNoDiskHandle) {
//     int64_t got = platform::ReadDiskFile(file, position, buffer, count);
//     platform::CloseDiskFile(file);
//   }
//
// Paths are mapped with MapToDiskPath ("\" to "/", components matched ignoring case).
// A handle of 0 means "not open", whatever the descriptor numbering.

#include <cstdint>

namespace platform {

using DiskHandle = uint64_t;
constexpr DiskHandle kNoDiskHandle = 0;

/// Opens an existing file for reading; kNoDiskHandle when it cannot be opened.
DiskHandle OpenDiskFile(const char* path);
/// Closes a handle from OpenDiskFile.
void CloseDiskFile(DiskHandle handle);
/// Reads up to `count` bytes at `position`, retrying short reads until the end of the file;
/// returns the bytes read, or -errno on failure.
int64_t ReadDiskFile(DiskHandle handle, uint64_t position, void* destination, uint32_t count);
/// Size of an open file in bytes; -errno on failure.
int64_t GetDiskFileSize(DiskHandle handle);
/// Last-write time of a file as a Windows FILETIME (100 ns units since 1601); 0 when missing.
uint64_t GetDiskFileTime(const char* path);

/// Makes every following read fail with the given errno value (0 ends the failure); for tests
/// of the read error paths.
void SetDiskReadFailure(int errorCode);

}  // namespace platform
