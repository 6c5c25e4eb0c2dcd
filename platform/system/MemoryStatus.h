#pragma once
// The machine's memory and the process's address space, for the log's memory lines.
//
//   platform::MemoryStatus status;
//   if (platform::QueryMemoryStatus(&status)) Log("%llu", status.totalPhysicalBytes);
//
// Physical figures come from /proc/meminfo; the address space is the RLIMIT_AS limit
// (the user half of the address space when unlimited), less what the process maps.

#include <cstdint>

namespace platform {

struct MemoryStatus {
  uint64_t totalPhysicalBytes;      // MemTotal
  uint64_t availablePhysicalBytes;  // MemAvailable (MemFree on kernels without it)
  uint64_t totalVirtualBytes;       // address space the process may use
  uint64_t availableVirtualBytes;   // of that, not yet mapped
};

/// Fills status; false when the system figures cannot be read.
bool QueryMemoryStatus(MemoryStatus* status);

/// Finds the line "<key>: <number> kB" of a /proc text and stores the number in bytes;
/// false when the key is missing or its value does not parse.
bool ReadKibibyteField(const char* text, const char* key, uint64_t* bytes);

}  // namespace platform
