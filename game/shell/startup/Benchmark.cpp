/*
 * Measures frame rates over one run of a fixed level and turns them into a results file or a menu
 * notification. StartBenchmark arms the state and starts run 0; TickBenchmark then gathers frames
 * into windows of at least 500 ms, and from the seventh window on feeds the minimum, maximum and
 * average. The next call of StartNextBenchmarkRun raises the run index to 1, which finishes the
 * benchmark unless looping is on. All values live in one file-wide record without locking, and the
 * game is reached through the installed services. The run flag decides how FinishBenchmark ends:
 * file, log summaries and quit, or a notification.
 */
#include "game/shell/startup/Benchmark.h"

#include <errno.h>
#include <locale.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "engine/anim/AnimationRuntime.h"
#include "engine/core/log/Log.h"
#include "engine/core/text/SafeFormat.h"
#include "engine/fx/EffectsSummary.h"
#include "engine/fx/process/WorldEffectsLayer.h"
#include "engine/fx/flash/ScreenFlash.h"
#include "engine/fx/process/CollisionPass.h"
#include "engine/fx/spawn/EffectSpawnSummary.h"
#include "engine/world/frame/InstanceFrameSummary.h"
#include "engine/world/imf/ImfSummary.h"
#include "engine/world/frame/WorldFrameSteps.h"
#include "engine/world/lights/LightSummary.h"
#include "engine/world/triggers/TriggerSummary.h"
#include "game/components/DynObj.h"
#include "game/components/DynObjPool.h"
#include "game/components/families/partobject/PartObjectFamily.h"
#include "game/components/vehicles/BikeSummary.h"
#include "game/physics/cloth/ClothSummary.h"
#include "game/physics/PhysicsSummary.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/body/NpcBodyStats.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/senses/SenseSweeps.h"
#include "game/npc/population/PopulationCounts.h"
#include "game/npc/squads/SquadFamily.h"
#include "game/npc/statecontrol/NpcStateControlSummary.h"
#include "game/npc/threat/NpcThreatCounts.h"
#include "game/shell/level/GameWorldScene.h"
#include "game/player/statecontrol/StateControlRunCounters.h"
#include "game/shell/actiongraph/GameActionGraphHooks.h"
#include "game/shell/camera/GameCameraServices.h"
#include "game/shell/data/FlashUiBank.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/shell/level/QuayCheckpoint.h"
#include "game/shell/level/BowPractice.h"
#include "game/shell/level/CrateCarry.h"
#include "game/shell/level/BalanceSwim.h"
#include "game/shell/level/WallCrawlWatch.h"
#include "game/shell/level/LadderClimb.h"
#include "game/shell/level/LedgeHang.h"
#include "game/shell/level/HarbourScene.h"
#include "game/shell/level/LevelMarkups.h"
#include "game/shell/save/CheckpointSummary.h"
#include "game/shell/settings/GraphicsSettingsStore.h"
#include "game/shell/startup/NavigationExercise.h"
#include "game/shell/startup/OcclusionQueryExercise.h"
#include "game/shell/startup/VisionExercise.h"
#include "game/shell/startup/ShellTexts.h"
#include "game/shell/startup/SystemReport.h"
#include "game/shell/timing/FrameStepTimes.h"
#include "platform/system/Clock.h"

namespace zyn {
namespace {

// Both minimum seeds lie far above a real frame rate and the maximum seed lies below zero, so the
// first measured window replaces minimum and maximum alike.
constexpr float kInitialMinimumFps = 3.402823e38f;
constexpr float kStartMinimumFps = 9999999.0f;
constexpr float kNoMaximumFps = -1.0f;
constexpr uint32_t kWindowMilliseconds = 500;
// Windows before this one are the warm-up and are not measured.
constexpr uint32_t kFirstMeasuredWindow = 7;
// The results text is filled with minimum, maximum and average, the frame-rate text with last,
// minimum and maximum; a changed text must keep that order.
constexpr int32_t kResultsTextKey = 25;
constexpr int32_t kFpsTextKey = 26;

// The flags run, loop and dxDiag and the exit code outlive StartBenchmark, which resets the
// measuring values only; ResetBenchmark clears them all.
struct BenchmarkValues {
  int16_t state = kBenchmarkOff;
  // -1 before the first run, 0 while it plays, 1 once the level's end has asked for another.
  int32_t runIndex = -1;
  bool run = false;
  bool loop = false;
  bool dxDiag = false;
  float minimumFps = kInitialMinimumFps;
  float maximumFps = kNoMaximumFps;
  BenchmarkStatistics statistics{};
  // 0 means there is no earlier frame to measure from, so the next tick only stores its time.
  uint32_t previousTick = 0;
  // Keeps FinishBenchmark from reporting the same benchmark twice.
  bool resultsWritten = false;
  int exitCode = 0;
};
BenchmarkValues g_benchmark;

// Stands in until the game installs its services. Since IsLoadingLevel answers true, TickBenchmark
// returns before it reads the constant tick count.
class NoGameAround final : public BenchmarkServices {
 public:
  uint32_t GetTickCount() override { return 0; }
  bool IsLoadingLevel() override { return true; }
  void ShowFpsDisplay(const std::string& /*text*/) override {}
  void CloseFpsDisplay() override {}
  void SetStartPointName(const char* /*name*/) override {}
  void SetCurrentUnitName(const char* /*unit*/) override {}
  void ResetProgression() override {}
  void RequestLevelLoad(const char* /*unit*/) override {}
  void LeaveMenus() override {}
  void QueueResultsNotification(const std::string& /*text*/) override {}
  void ReturnToMainMenu() override {}
  const GraphicsSettings& GetSettingsInUse() override { return settings_; }
  void RequestQuitNow() override {}

 private:
  // A member because GetSettingsInUse hands out a reference, which must outlive the call.
  GraphicsSettings settings_;
};

BenchmarkServices& Services() { return BenchmarkServicesSlot().Get(); }

// Formats a data-given text under the user's numeric conventions, for this thread only.
std::string FormatForUser(const std::string& format, double a, double b, double c) {
  const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  const locale_t previous = user != static_cast<locale_t>(nullptr) ? uselocale(user) : static_cast<locale_t>(nullptr);
  std::string text = SafeFormat(format.c_str(), {a, b, c});
  // The thread's previous locale goes back before the new one is freed, as a locale still in use
  // must not be freed. When newlocale failed, nothing was switched and the text was formatted
  // under the locale already in force.
  if (user != static_cast<locale_t>(nullptr)) {
    uselocale(previous);
    freelocale(user);
  }
  return text;
}

// The path the user can find the file at: the current folder's path before the name.
std::string AbsolutePath(const char* name) {
  char folder[4096];
  // Without a folder path, for instance one longer than the buffer, the bare name still tells
  // which file is meant.
  if (getcwd(folder, sizeof(folder)) == nullptr) return name;
  return std::string(folder) + "/" + name;
}

// Says on standard error (and in the log) what went wrong with the results file, as a
// timed run from a script has nobody reading the log.
void ReportResultsFailure(const char* what, const std::string& path, int error) {
  // `what` is a verb that completes "Can't ...", such as "create" or "write". The error number
  // comes in as a value, so logging can't change it between the two messages.
  Log("[Benchmark] Can't %s results file \"%s\": %s", what, path.c_str(), strerror(error));
  fprintf(stderr, "Vallorn: can't %s the benchmark results file \"%s\": %s\n", what, path.c_str(), strerror(error));
  g_benchmark.exitCode = 1;
}

// Writes the file; true when it was written whole. `path` receives its full path.
bool WriteResultsFile(std::string text, std::string* path) {
  const platform::LocalTime now = platform::GetLocalTime();
  char name[96];
  snprintf(name, sizeof(name), "benchmarkresults %04i-%02i-%02i %02i-%02i-%02i.txt", now.year, now.month, now.day,
           now.hour, now.minute, now.second);
  *path = AbsolutePath(name);
  // Opened by its bare name, hence in the current folder, the same one AbsolutePath put in front.
  // A file of the same name, from the same second, is replaced.
  FILE* file = fopen(name, "wb");
  if (file == nullptr) {
    ReportResultsFailure("create", *path, errno);
    return false;
  }
  bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
  if (g_benchmark.dxDiag) {
    WriteDxDiagReport(&text);
    written &= fwrite(text.data(), 1, text.size(), file) == text.size();
  }
  // Taken before fclose, which may set errno itself.
  int error = written ? 0 : errno;
  // Buffered text may reach the disk only here, so a full disk can show up at the close although
  // each fwrite succeeded. The first error is the one kept.
  if (fclose(file) != 0) {
    written = false;
    if (error == 0) error = errno;
  }
  if (!written) {
    // EIO stands in when a write failed without leaving an error number, so the message doesn't
    // report success as its reason.
    ReportResultsFailure("write", *path, error != 0 ? error : EIO);
    return false;
  }
  return true;
}

// The one line a run from the command line prints: the figures and where to find more.
void PrintResultsLine(const std::string& path, double minimum, double maximum, double average) {
  char log[4096];
  if (!GetLogFilePath(log, sizeof(log)) || log[0] == '\0') snprintf(log, sizeof(log), "(no log)");
  printf("Benchmark: min %.1f, max %.1f, average %.1f FPS; results \"%s\", log \"%s\"\n", minimum, maximum, average,
         path.c_str(), log);
  // Output sent to a pipe or file is usually buffered in blocks; the flush hands the line over at
  // once.
  fflush(stdout);
}
}  // namespace

ServiceSlot<BenchmarkServices>& BenchmarkServicesSlot() {
  // Constructed before the slot that is given it, and therefore destroyed after it.
  static NoGameAround none;
  static ServiceSlot<BenchmarkServices> slot(none);
  return slot;
}

// The installed services stay as they are; only the benchmark's values and the frame step times go
// back.
void ResetBenchmark() {
  g_benchmark = BenchmarkValues{};
  ResetFrameStepTimes();
}

// Run index and state must be set before the call at the end: StartNextBenchmarkRun returns at
// once when the state is off, or when looping with index 0.
void StartBenchmark(bool fromStartUp) {
  CloseFpsDisplay();
  g_benchmark.minimumFps = kStartMinimumFps;
  g_benchmark.maximumFps = kNoMaximumFps;
  g_benchmark.statistics = BenchmarkStatistics{};
  ResetFrameStepTimes();
  g_benchmark.resultsWritten = false;
  g_benchmark.runIndex = -1;
  g_benchmark.state = kBenchmarkArmed;
  StartNextBenchmarkRun(fromStartUp);
}

void StartNextBenchmarkRun(bool fromStartUp) {
  // With looping on, the level's end changes nothing once run 0 is under way, so the measuring
  // goes on and no results are produced from here.
  if (g_benchmark.state == kBenchmarkOff || (g_benchmark.loop && g_benchmark.runIndex == 0)) return;
  g_benchmark.state = kBenchmarkMeasuring;
  g_benchmark.previousTick = 0;
  CloseFpsDisplay();
  ++g_benchmark.runIndex;
  // Only a benchmark chosen from the running game has menus to leave, and only ahead of its first
  // run.
  if (!fromStartUp && g_benchmark.runIndex == 0) Services().LeaveMenus();
  // There is one run: the first call makes the index 0 and loads the level, the second makes it 1
  // and ends here.
  if (g_benchmark.runIndex >= 1) {
    FinishBenchmark();
    return;
  }
  BenchmarkServices& services = Services();
  services.SetStartPointName(kBenchmarkStartPoint);
  // At start-up naming the unit is enough, as the game start loads it. Later the level must be
  // requested, with the progression reset first.
  if (fromStartUp) {
    services.SetCurrentUnitName(kBenchmarkUnit);
  } else {
    services.ResetProgression();
    services.RequestLevelLoad(kBenchmarkUnit);
  }
}

void SetBenchmarkState(int16_t state) { g_benchmark.state = state; }

int16_t GetBenchmarkState() { return g_benchmark.state; }

// Relies on the order of the states: off is -2, armed -1, measuring 0. TickBenchmark's test for a
// negative state does too.
bool IsBenchmarkActive() { return g_benchmark.state >= kBenchmarkArmed; }

float GetAverageFps() {
  const BenchmarkStatistics& stats = g_benchmark.statistics;
  // Holds until the first measured window closes, and avoids dividing by zero.
  if (stats.totalSeconds == 0.0 || stats.frameCount == 0) return 0.0f;
  return static_cast<float>(1.0 / (stats.totalSeconds / stats.frameCount));
}

float GetMinimumFps() { return g_benchmark.minimumFps; }

float GetMaximumFps() { return g_benchmark.maximumFps; }

const BenchmarkStatistics& GetBenchmarkStatistics() { return g_benchmark.statistics; }

void TickBenchmark() {
  BenchmarkServices& services = Services();
  if (services.IsLoadingLevel()) return;
  // Armed and off both land here. Clearing the previous tick keeps the time spent unmeasured out
  // of the first window afterwards.
  if (g_benchmark.state < 0) {
    g_benchmark.previousTick = 0;
    CloseFpsDisplay();
    return;
  }
  const uint32_t now = services.GetTickCount();
  BenchmarkStatistics& stats = g_benchmark.statistics;
  if (g_benchmark.previousTick != 0) {
    ++stats.windowFrames;
    // For example, from 4294967290 to 10 the unsigned difference is 16 ms.
    const uint32_t delta = now - g_benchmark.previousTick;  // wraps as the tick count does
    stats.windowMilliseconds += delta;
    // A window closes on the frame that reaches 500 ms and keeps its true length: 30 frames in 510
    // ms give 30 / 0.51 = 58.8 FPS. One very long frame closes a single window, however many half
    // seconds it spans.
    if (stats.windowMilliseconds >= kWindowMilliseconds) {
      ++stats.windowCount;
      const float fps = static_cast<float>(stats.windowFrames) / (static_cast<float>(stats.windowMilliseconds) * 0.001f);
      if (stats.windowCount >= kFirstMeasuredWindow) {
        if (fps < g_benchmark.minimumFps) g_benchmark.minimumFps = fps;
        if (fps > g_benchmark.maximumFps) g_benchmark.maximumFps = fps;
        // The average covers exactly the windows the minimum and maximum came from, so it
        // always lies between them: whole measured windows, none of the warm-up's frames
        // and no unfinished window at the end.
        stats.totalSeconds += stats.windowMilliseconds / 1000.0;
        // Seconds and frames are summed rather than averaging the window rates: 30 frames in 500
        // ms and 15 in 500 ms give 45 frames in 1 s, so 45 FPS between 30 and 60.
        stats.frameCount += stats.windowFrames;
      }
      // Called for warm-up windows too, with the flag telling whether this window counts, by the
      // same test as the frame rates.
      CloseFrameStepWindow(stats.windowCount >= kFirstMeasuredWindow);
      stats.lastFps = fps;
      stats.windowMilliseconds = 0;
      stats.windowFrames = 0;
      if (stats.windowCount >= kFirstMeasuredWindow && !g_benchmark.loop) {
        services.ShowFpsDisplay(FormatForUser(GetShellText(kFpsTextKey), stats.lastFps, g_benchmark.minimumFps,
                                                 g_benchmark.maximumFps));
      }
    }
  }
  // Stored on the first tick as well, which counts no frame because it has no start time.
  g_benchmark.previousTick = now;
}

void CloseFpsDisplay() {
  Services().CloseFpsDisplay();
}

void FinishBenchmark() {
  // Needs a state other than off; StartNextBenchmarkRun sets measuring just before it calls this.
  if (g_benchmark.state == kBenchmarkOff || g_benchmark.resultsWritten) return;
  g_benchmark.resultsWritten = true;
  const double minimum = g_benchmark.minimumFps;
  const double maximum = g_benchmark.maximumFps;
  const double average = GetAverageFps();
  std::string text = SafeFormat("\r\nBenchmark Statistics:\r\n\r\nMin FPS: %.1f\r\nMax FPS: %.1f\r\nAverage FPS: %.1f\r\n\r\n\r\n",
                                {minimum, maximum, average});
  const std::string display = FormatForUser(GetShellText(kResultsTextKey), minimum, maximum, average);
  // A command-line run ends in the quit even when the file could not be written; the failure then
  // shows in the exit code, and the results line is not printed.
  if (g_benchmark.run) {
    AppendQualitySettingsText(Services().GetSettingsInUse(), &text);
    std::string path;
    if (WriteResultsFile(text, &path)) PrintResultsLine(path, minimum, maximum, average);
    LogBowPractice();
    LogQuayCheckpoint();
    LogCrateCarry();
    LogLadderClimb();
    LogLedgeHang();
    LogBalanceSwim();
    LogWallCrawlWatch();
    LogHarbourScene();
    Log("[DynObj] pool objects: skin overlays live %u, vegetation managers %u, allocated since start %llu, overlay "
        "blocks %u",
        DynObj::LiveCount(DynObj::kSkinOverlay), DynObj::LiveCount(DynObj::kSpeedTreeManager),
        static_cast<unsigned long long>(DynObj::AllocatedTotal()),
        DynObj::Pool(DynObj::kSkinOverlay) != nullptr ? DynObj::Pool(DynObj::kSkinOverlay)->BlockCount() : 0u);
    Log("[Parts] part objects %u, parts released %u", CountPartObjects(), CountReleasedParts());
    const BikeSummary bikes = SummariseBikes();
    Log("[Vehicles] bikes %u, wheels touching %u, state %d", bikes.bikes, bikes.wheelsTouching, bikes.state);
    LogLevelMarkups();
    LogPhysicsSummary();
    LogInstanceFrameSummary();
    LogAnimationSummary();
    LogClothSummary();
    LogLightSummary();
    LogTriggerSummary();
    LogImfSummary();
    LogWorldFrameSteps();
    LogCheckpointSummary();
    LogActionGraphSummary();
    LogCameraSummary();
    LogStateControlSummary();
    Log("[NPC] components %u (refused %u), individuals %u, movers %u (absent without navigation %u)",
        NpcComponentArray().Count(), GetNpcBirthCounts().refused, BattleConductor::Get().GetNumIndividuals(),
        GetNpcBirthCounts().movers, GetNpcBirthCounts().moverless);
    LogNpcStateControlSummary();
    LogSquadSummary();
    LogPopulationSummary();
    SenSys::LogNpcSenseSummary();
    LogNpcThreatSummary();
    LogAiPlanningSummary();
    LogGoapKindSummary();
    LogConductorSummary(BattleConductor::Get());
    LogNpcBodyStats();
    LogEffectsSummary();
    LogEmitterSummary();
    LogEffectSpawnSummary();
    LogScreenFlashSummary();
    LogCollisionSummary();
    LogFlashSummary();
    GetMenuManagerImpl().LogHudSummary();
    CreateMenuStateManager().LogSummary();
    LogGameWorldScene();
    LogNavigationSummary();
    LogOcclusionQuerySummary();
    LogVisionSummary();
    // Frame count and seconds cover the measured windows only, without the warm-up.
    LogFrameStepTimes(g_benchmark.statistics.frameCount, g_benchmark.statistics.totalSeconds);
    g_benchmark.state = kBenchmarkOff;
    Services().RequestQuitNow();
  } else {
    Services().QueueResultsNotification(display);
    // Off from here on, so ticks while the notification is up measure nothing and a further level
    // end starts no run.
    g_benchmark.state = kBenchmarkOff;
  }
}

// Called when the results notification is dismissed; progression and start point are reset before
// the main menu is asked for.
void ReturnFromBenchmarkResults() {
  BenchmarkServices& services = Services();
  services.ResetProgression();
  services.SetStartPointName("");
  services.ReturnToMainMenu();
}

void SetBenchmarkRun(bool flag) { g_benchmark.run = flag; }

void SetBenchmarkLoop(bool flag) { g_benchmark.loop = flag; }

void SetBenchmarkDxDiag(bool flag) { g_benchmark.dxDiag = flag; }

int GetBenchmarkExitCode() { return g_benchmark.exitCode; }

}  // namespace zyn
