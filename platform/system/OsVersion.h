#pragma once
// A one-line description of the operating system, for the log.

#include <cstddef>

namespace platform {

/// Writes "<system> <release> (<version>, <machine>)", e.g.
/// "Linux 6.1.0-18-amd64 (#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1, x86_64)", cut to fit;
/// false when the system does not say.
bool DescribeOperatingSystem(char* text, size_t capacity);

}  // namespace platform
