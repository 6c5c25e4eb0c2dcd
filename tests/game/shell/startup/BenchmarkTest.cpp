#include "game/shell/startup/Benchmark.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "game/shell/startup/BenchmarkNodeControl.h"
#include "game/shell/timing/FrameStepTimes.h"
#include "tests/game/shell/settings/SettingsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

class FakeServices : public zyn::BenchmarkServices {
 public:
  uint32_t GetTickCount() override { return tick; }
  bool IsLoadingLevel() override { return loading; }
  void ShowFpsDisplay(const std::string& text) override { shown.push_back(text); }
  void CloseFpsDisplay() override { ++closed; }
  void SetStartPointName(const char* name) override { startPoint = name; }
  void SetCurrentUnitName(const char* unit) override { currentUnit = unit; }
  void ResetProgression() override { ++progressionResets; }
  void RequestLevelLoad(const char* unit) override { loadedUnit = unit; }
  void LeaveMenus() override { ++menusLeft; }
  void QueueResultsNotification(const std::string& text) override { notifications.push_back(text); }
  void ReturnToMainMenu() override { ++mainMenuReturns; }
  const zyn::GraphicsSettings& GetSettingsInUse() override { return settings; }
  void RequestQuitNow() override { ++quits; }

  uint32_t tick = 1000;
  bool loading = false;
  std::vector<std::string> shown;
  int closed = 0;
  std::string startPoint;
  std::string currentUnit;
  int progressionResets = 0;
  std::string loadedUnit;
  int menusLeft = 0;
  std::vector<std::string> notifications;
  int mainMenuReturns = 0;
  zyn::GraphicsSettings settings;
  int quits = 0;
};

class BenchmarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::test::UseStandardDesktop();
    zyn::ResetBenchmark();
  }

  // Runs frames of the given length in milliseconds.
  void Frames(int count, uint32_t milliseconds) {
    for (int i = 0; i < count; ++i) {
      services_.tick += milliseconds;
      zyn::TickBenchmark();
    }
  }

  FakeServices services_;
  zyn::ScopedService<zyn::BenchmarkServices> useServices_{zyn::BenchmarkServicesSlot(), services_};
};

TEST_F(BenchmarkTest, StartFromStartUpChoosesTheUnitAndAFinishedRunIsOff) {
  zyn::StartBenchmark(true);
  EXPECT_EQ(zyn::GetBenchmarkState(), zyn::kBenchmarkMeasuring);
  EXPECT_TRUE(zyn::IsBenchmarkActive());
  EXPECT_EQ(services_.currentUnit, "oceanvista");
  EXPECT_EQ(services_.startPoint, "Brisens_Camp\\oceanvista_pc_benchmark");
  EXPECT_EQ(services_.menusLeft, 0);

  zyn::StartNextBenchmarkRun(false);  // the one run is done
  EXPECT_EQ(zyn::GetBenchmarkState(), zyn::kBenchmarkOff);
  EXPECT_FALSE(zyn::IsBenchmarkActive());
  ASSERT_EQ(services_.notifications.size(), 1u);  // started without the run switch: a notification
  zyn::ReturnFromBenchmarkResults();
  EXPECT_EQ(services_.startPoint, "");
  EXPECT_EQ(services_.mainMenuReturns, 1);
}

// The level's benchmark node reaches the benchmark through the action graphs' interface:
// its start measures only a benchmark that runs, its next run finishes the one run.
TEST_F(BenchmarkTest, TheLevelLogicEndsTheMeasuringRunThroughTheShellsControl) {
  zyn::BenchmarkControl& control = zyn::GetShellBenchmarkControl();
  control.StartMeasuring();  // the level played outside a benchmark: nothing measures
  EXPECT_EQ(zyn::GetBenchmarkState(), zyn::kBenchmarkOff);
  EXPECT_FALSE(control.IsMeasuring());

  zyn::StartBenchmark(true);
  control.StartMeasuring();
  EXPECT_EQ(zyn::GetBenchmarkState(), zyn::kBenchmarkMeasuring);
  EXPECT_TRUE(control.IsMeasuring());
  control.StartNextRun();
  EXPECT_EQ(zyn::GetBenchmarkState(), zyn::kBenchmarkOff);  // the next run finished the benchmark
}

TEST_F(BenchmarkTest, StartFromTheMenuLeavesTheMenusAndLoadsTheLevel) {
  zyn::StartBenchmark(false);
  EXPECT_EQ(services_.menusLeft, 1);
  EXPECT_EQ(services_.loadedUnit, "oceanvista");
  EXPECT_EQ(services_.progressionResets, 1);
}

TEST_F(BenchmarkTest, FramesAreMeasuredFromTheSeventhHalfSecondWindow) {
  struct Case {
    int frames;
    uint32_t milliseconds;
    float minimum;
    float maximum;
    float average;
  };
  const Case cases[] = {
      {100, 30, 9999999.0f, -1.0f, 0.0f},   // 3 s: six windows, nothing measured
      {200, 25, 40.0f, 40.0f, 40.0f},       // windows of exactly 20 frames
      {3, 2000, 9999999.0f, -1.0f, 0.0f},   // each 2 s frame closes a window of its own
  };
  for (const Case& c : cases) {
    zyn::ResetBenchmark();
    zyn::StartBenchmark(true);
    zyn::TickBenchmark();  // the first frame only takes the time
    Frames(c.frames, c.milliseconds);
    EXPECT_FLOAT_EQ(zyn::GetMinimumFps(), c.minimum) << c.frames;
    EXPECT_FLOAT_EQ(zyn::GetMaximumFps(), c.maximum) << c.frames;
    EXPECT_NEAR(zyn::GetAverageFps(), c.average, 0.001f) << c.frames;
  }
  EXPECT_FLOAT_EQ(zyn::GetBenchmarkStatistics().lastFps, 0.5f);  // one 2 s frame per window
}

// Minimum, maximum and average describe the same frames: the whole windows from the
// seventh on. Neither the frames of the seventh window before its last nor an unfinished
// window at the end pull the average outside the other two.
TEST_F(BenchmarkTest, AverageCoversTheWindowsOfTheMinimumAndMaximum) {
  zyn::StartBenchmark(true);
  zyn::TickBenchmark();
  Frames(20 * 7, 25);  // seven windows at 40 fps: the seventh is measured
  Frames(10, 25);
  Frames(5, 50);       // an eighth window: 15 frames in 500 ms, 30 fps
  Frames(1, 450);      // an unfinished window of one slow frame
  EXPECT_FLOAT_EQ(zyn::GetMinimumFps(), 30.0f);
  EXPECT_FLOAT_EQ(zyn::GetMaximumFps(), 40.0f);
  EXPECT_NEAR(zyn::GetAverageFps(), 35.0f, 0.001f);  // 35 frames in one second
  EXPECT_EQ(zyn::GetBenchmarkStatistics().frameCount, 35u);
}

// The frame steps' times cover the frames the frame rates came from: the warm-up windows'
// are dropped, and a new benchmark starts from nothing.
uint64_t g_stepClockNow = 0;
uint64_t StepClockOneNanosecondARead() { return ++g_stepClockNow; }

TEST_F(BenchmarkTest, FrameStepTimesCoverTheMeasuredWindowsOnly) {
  const zyn::FrameStepClock previous = zyn::SetFrameStepClock(&StepClockOneNanosecondARead);
  zyn::StartBenchmark(true);
  zyn::TickBenchmark();
  for (int window = 1; window <= 8; ++window) {
    for (int frame = 0; frame < 20; ++frame) {  // 20 frames of 25 ms: one window
      zyn::StartFrameSteps();
      zyn::EndFrameStep(zyn::FrameStep::kPhysics);  // one nanosecond
      services_.tick += 25;
      zyn::TickBenchmark();
    }
    const uint64_t expected = window >= 7 ? 20 * (window - 6) : 0;
    EXPECT_EQ(zyn::GetMeasuredFrameStepNanoseconds(zyn::FrameStep::kPhysics), expected) << window;
  }
  zyn::StartBenchmark(true);
  EXPECT_EQ(zyn::GetMeasuredFrameStepNanoseconds(zyn::FrameStep::kPhysics), 0u);
  zyn::SetFrameStepClock(previous);
}

TEST_F(BenchmarkTest, FpsDisplayShowsFromTheSeventhWindowExceptInLoopMode) {
  zyn::StartBenchmark(true);
  zyn::TickBenchmark();
  Frames(20 * 6, 25);
  EXPECT_TRUE(services_.shown.empty());
  Frames(20, 25);
  ASSERT_EQ(services_.shown.size(), 1u);
  EXPECT_EQ(services_.shown[0], "FPS: 40.0 (min 40.0, max 40.0)");

  zyn::ResetBenchmark();
  services_.shown.clear();
  zyn::SetBenchmarkLoop(true);
  zyn::StartBenchmark(true);
  zyn::TickBenchmark();
  Frames(400, 25);
  EXPECT_TRUE(services_.shown.empty());
  zyn::StartNextBenchmarkRun(false);  // looping: the run never finishes by itself
  EXPECT_EQ(zyn::GetBenchmarkState(), zyn::kBenchmarkMeasuring);
  EXPECT_TRUE(services_.notifications.empty());
}

TEST_F(BenchmarkTest, NothingIsMeasuredWhileLoadingOrWhenOff) {
  zyn::StartBenchmark(true);
  services_.loading = true;
  zyn::TickBenchmark();
  Frames(400, 25);
  EXPECT_EQ(zyn::GetBenchmarkStatistics().windowCount, 0u);
  services_.loading = false;
  zyn::SetBenchmarkState(zyn::kBenchmarkOff);
  Frames(400, 25);
  EXPECT_EQ(zyn::GetBenchmarkStatistics().windowCount, 0u);
  EXPECT_GT(services_.closed, 0);
}

class BenchmarkResultsTest : public BenchmarkTest {
 protected:
  void SetUp() override {
    BenchmarkTest::SetUp();
    char* cwd = getcwd(nullptr, 0);
    previous_ = cwd;
    free(cwd);
    ASSERT_EQ(chdir(folder_.Path().c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(previous_.c_str()), 0);
    BenchmarkTest::TearDown();
  }
  std::vector<std::string> ResultFiles() const {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) files.push_back(entry.path());
    return files;
  }

  ::test::TempFolder folder_;
  std::string previous_;
};

TEST_F(BenchmarkResultsTest, RunFromTheCommandLineWritesTheResultsFileAndQuits) {
  zyn::SetBenchmarkRun(true);
  zyn::SetBenchmarkDxDiag(true);
  zyn::StartBenchmark(true);
  zyn::TickBenchmark();
  Frames(200, 25);
  testing::internal::CaptureStdout();
  zyn::StartNextBenchmarkRun(false);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.rfind("Benchmark: min 40.0, max 40.0, average 40.0 FPS; results \"" + folder_.Path() +
                              "/benchmarkresults ",
                          0),
            0u)
      << printed;
  EXPECT_EQ(services_.quits, 1);
  EXPECT_EQ(zyn::GetBenchmarkExitCode(), 0);
  const std::vector<std::string> files = ResultFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(std::filesystem::path(files[0]).filename().string().rfind("benchmarkresults ", 0), 0u);
  const std::string text = ::test::ReadFile(files[0]);
  EXPECT_EQ(text.rfind("\r\nBenchmark Statistics:\r\n\r\nMin FPS: 40.0\r\nMax FPS: 40.0\r\nAverage FPS: 40.0\r\n\r\n\r\n"
                       "Quality settings:\r\n\r\nRenderAPI = 0\r\n",
                       0),
            0u);
  EXPECT_NE(text.find("EnableGDI_Cursor = 1\r\n\r\n\r\nDXDiag:\r\n\r\nSystem.Name = "), std::string::npos);
  zyn::FinishBenchmark();  // written once
  EXPECT_EQ(ResultFiles().size(), 1u);
}

TEST_F(BenchmarkResultsTest, ResultsFileThatCannotBeCreatedAsksForAFailingExit) {
  const std::string gone = folder_.Path() + "/gone";
  ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
  ASSERT_EQ(chdir(gone.c_str()), 0);
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  zyn::SetBenchmarkRun(true);
  zyn::StartBenchmark(true);
  testing::internal::CaptureStderr();
  zyn::FinishBenchmark();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("Vallorn: can't create the benchmark results file \"benchmarkresults "), std::string::npos)
      << errors;  // a script running the benchmark reads no log
  EXPECT_EQ(zyn::GetBenchmarkExitCode(), 1);
  EXPECT_EQ(services_.quits, 1);  // the rest still happens
  EXPECT_EQ(zyn::GetBenchmarkState(), zyn::kBenchmarkOff);
}

}  // namespace
