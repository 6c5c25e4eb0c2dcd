#include "platform/system/OsVersion.h"

#include <sys/utsname.h>

#include <cstdio>

namespace platform {

bool DescribeOperatingSystem(char* text, size_t capacity) {
  if (text == nullptr || capacity == 0) return false;
  text[0] = '\0';
  utsname names;
  if (uname(&names) != 0) return false;
  // snprintf cuts and terminates; a cut description is still a description.
  return snprintf(text, capacity, "%s %s (%s, %s)", names.sysname, names.release, names.version,
                  names.machine) > 0;
}

}  // namespace platform
