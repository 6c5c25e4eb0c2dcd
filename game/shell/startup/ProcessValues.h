#pragma once
// Values the start-up sets once and the rest of the shell reads: the program's version
// texts, the main thread, the benchmark ini path and the start-up switches.
//
//   zyn::ReadVersionStrings();
//   zyn::Log("Starting Vallorn %s", zyn::GetProcessValues().versionText);

#include <cstddef>
#include <cstdint>

namespace zyn {

/// Room for the benchmark ini path, terminator included; a longer path is cut to fit.
constexpr size_t kBenchmarkIniPathSize = 1024;

struct ProcessValues {
  char versionText[32];  // "v%d.%02d.%d.%d"
  char buildText[32];    // "Build %d.%d.%d.%d"
  uint32_t buildNumber;  // the third number of the product version
  uint32_t mainThreadId;
  char benchmarkIniPath[kBenchmarkIniPathSize];
  bool relaunchMediaCenter;
  bool noLauncher;
  bool bigPicture;
};

/// The process-wide values.
ProcessValues& GetProcessValues();
/// The product version of the program: major, minor, build, revision.
void GetProductVersion(uint16_t numbers[4]);
/// Fills the version text, build text and build number from the product version.
void ReadVersionStrings();
/// True on the thread that ran the start-up.
bool IsMainThread();

}  // namespace zyn
