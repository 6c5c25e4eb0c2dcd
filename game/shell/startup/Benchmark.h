#pragma once
// The benchmark: one run over a fixed level that measures frame rates in half-second
// windows and, when it was started from the command line, writes a results file with the
// statistics, the quality settings and (on request) the system report, then quits; from
// the menu it shows the results in a notification instead.
//
//   zyn::BenchmarkServicesSlot().Install(services);   // the shell's, or a test's scoped one
//   zyn::StartBenchmark(true);              // game start with the benchmark flag
//   zyn::TickBenchmark();                   // every in-game frame
//   ... the level's end calls StartNextBenchmarkRun(false), which finishes the run
//
// Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/statics/Service.h"
#include "game/shell/settings/GraphicsSettings.h"

namespace zyn {

/// Benchmark states.
constexpr int16_t kBenchmarkOff = -2;
constexpr int16_t kBenchmarkArmed = -1;
constexpr int16_t kBenchmarkMeasuring = 0;

/// The benchmark's one run.
constexpr const char* kBenchmarkUnit = "oceanvista";
constexpr const char* kBenchmarkStartPoint = "Brisens_Camp\\oceanvista_pc_benchmark";
/// The input track the run plays unless the ini names another: the player's path through
/// the level, under the data folder.
constexpr const char* kBenchmarkInputTrack = "input\\benchmark.track";

/// What the benchmark asks of the game around it. Until the game installs its own, there
/// is no game around: a level always seems to be loading, so nothing is measured, and
/// every request is dropped.
class BenchmarkServices {
 public:
  virtual ~BenchmarkServices() = default;
  /// Milliseconds of a free-running clock.
  virtual uint32_t GetTickCount() = 0;
  /// True while the top-level state is LoadLevel.
  virtual bool IsLoadingLevel() = 0;
  /// Shows the text in the frame-rate display, creating it when missing.
  virtual void ShowFpsDisplay(const std::string& text) = 0;
  /// Closes the frame-rate display.
  virtual void CloseFpsDisplay() = 0;
  /// Sets the game flow's start-point name (empty clears it).
  virtual void SetStartPointName(const char* name) = 0;
  /// Makes the unit the one the game start loads.
  virtual void SetCurrentUnitName(const char* unit) = 0;
  /// Resets the player's progression entries.
  virtual void ResetProgression() = 0;
  /// Requests the level load of the unit.
  virtual void RequestLevelLoad(const char* unit) = 0;
  /// Leaves every menu state (pending state 254, all states exited, one update).
  virtual void LeaveMenus() = 0;
  /// Queues the results notification; dismissing it must call ReturnFromBenchmarkResults.
  virtual void QueueResultsNotification(const std::string& text) = 0;
  /// Returns to the main menu after the results.
  virtual void ReturnToMainMenu() = 0;
  /// The settings the render back end runs with.
  virtual const GraphicsSettings& GetSettingsInUse() = 0;
  /// Quits at the next pump.
  virtual void RequestQuitNow() = 0;
};

/// Statistics of the measured stretch of a run.
struct BenchmarkStatistics {
  double totalSeconds;
  uint32_t frameCount;
  uint32_t windowCount;
  uint32_t windowMilliseconds;
  uint32_t windowFrames;
  float lastFps;
};

/// The services in force.
ServiceSlot<BenchmarkServices>& BenchmarkServicesSlot();

void StartBenchmark(bool fromStartUp);
void StartNextBenchmarkRun(bool fromStartUp);
void SetBenchmarkState(int16_t state);
int16_t GetBenchmarkState();
/// True while armed or measuring.
bool IsBenchmarkActive();
float GetAverageFps();
float GetMinimumFps();
float GetMaximumFps();
const BenchmarkStatistics& GetBenchmarkStatistics();
void TickBenchmark();
void CloseFpsDisplay();
void FinishBenchmark();
void ReturnFromBenchmarkResults();
void SetBenchmarkRun(bool flag);
void SetBenchmarkLoop(bool flag);
void SetBenchmarkDxDiag(bool flag);
/// The exit code the benchmark asks for: 1 when its results file could not be written.
int GetBenchmarkExitCode();
/// Resets every value to its state at program start (tests).
void ResetBenchmark();

}  // namespace zyn
