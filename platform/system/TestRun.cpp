/*
 * Checks one environment variable afresh on every call, caching nothing between calls.
 */
#include "platform/system/TestRun.h"

#include <cstdlib>
#include <cstring>

namespace platform {

bool IsTestRun() {
  const char* value = std::getenv("VALLORN_TEST");
  return value != nullptr && value[0] != 0 && std::strcmp(value, "0") != 0;
}

}  // namespace platform
