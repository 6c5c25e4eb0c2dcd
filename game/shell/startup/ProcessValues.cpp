/*
 * Keeps one zero-initialised set of process values that callers change through the returned
 * reference, and derives the version texts and build number in it from a constant.
 */
#include "game/shell/startup/ProcessValues.h"

#include <cstdio>

#include "platform/threads/Thread.h"

namespace zyn {
namespace {
ProcessValues g_values{};
// The version the program file carries: major, minor, build, revision.
constexpr uint16_t kProductVersion[4] = {1, 0, 101, 0};
}  // namespace

ProcessValues& GetProcessValues() { return g_values; }

void GetProductVersion(uint16_t numbers[4]) {
  for (int i = 0; i < 4; ++i) numbers[i] = kProductVersion[i];
}

void ReadVersionStrings() {
  uint16_t v[4];
  GetProductVersion(v);
  snprintf(g_values.versionText, sizeof(g_values.versionText), "v%d.%02d.%d.%d", v[0], v[1], v[2], v[3]);
  snprintf(g_values.buildText, sizeof(g_values.buildText), "Build %d.%d.%d.%d", v[0], v[1], v[2], v[3]);
  g_values.buildNumber = v[2];
}

bool IsMainThread() { return g_values.mainThreadId == platform::GetCurrentThreadId(); }

}  // namespace zyn
