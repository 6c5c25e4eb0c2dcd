#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/InstanceLock.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

// Starts the program in `folder` (its current directory), its standard output and error
// going to "stdout.txt" and "stderr.txt" there; the child's id, or -1.
pid_t StartProgram(const std::string& folder, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::string program = VALLORN_PROGRAM_PATH;
  argv.push_back(program.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (folder + "/stdout.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder + "/stderr.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? child : -1;
}

std::string Output(const std::string& folder) { return ::test::ReadFile(folder + "/stdout.txt"); }
std::string Errors(const std::string& folder) { return ::test::ReadFile(folder + "/stderr.txt"); }

// Waits (at most half a minute) until the child's own line says that its main loop runs:
// its main thread's id is its process id.
void WaitUntilLooping(const std::string& folder, pid_t child) {
  const std::string log = folder + "/vallorn/vallorn.log";
  const std::string entered = "(" + std::to_string(child) + ") > [Main] Main loop entered";
  for (int wait = 0; wait < 3000 && ::test::ReadFile(log).find(entered) == std::string::npos; ++wait) usleep(10000);
}

// The child's exit status; a run that does not end within a minute is stopped and counts
// as a failure (-1).
int WaitForExit(pid_t child) {
  int status = 0;
  pid_t ended = 0;
  for (int wait = 0; wait < 6000 && (ended = waitpid(child, &status, WNOHANG)) == 0; ++wait) usleep(10000);
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
  }
  if (ended != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The exit status of a run that SIGTERM ended.
constexpr int kInterruptedBySigterm = 128 + SIGTERM;

// Runs the program to its end and returns its exit status. A run that does not end by
// itself (the front end waits for its player) is stopped with SIGTERM once its main loop
// runs, and then ends with kInterruptedBySigterm.
int RunProgram(const std::string& folder, const std::vector<std::string>& arguments, bool stopOnceLooping = false) {
  const pid_t child = StartProgram(folder, arguments);
  if (child < 0) return -1;
  if (stopOnceLooping) {
    WaitUntilLooping(folder, child);
    kill(child, SIGTERM);
  }
  return WaitForExit(child);
}

// A run's folder: a copy of the packed sample data, where the program also writes its
// benchmark results.
struct RunFolder : ::test::TempFolder {
  RunFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(VALLORN_DATA_PATH))
      if (entry.path().extension() == ".verod")
        std::filesystem::copy_file(entry.path(), std::filesystem::path(Path()) / entry.path().filename());
  }
};

// Points every folder the program writes to at `folder` and makes the run headless.
struct IsolatedEnvironment {
  explicit IsolatedEnvironment(const std::string& folder)
      : state("XDG_STATE_HOME", folder.c_str()),
        config("XDG_CONFIG_HOME", folder.c_str()),
        runtime("XDG_RUNTIME_DIR", folder.c_str()),
        data("XDG_DATA_HOME", folder.c_str()),
        video("SDL_VIDEODRIVER", "dummy") {}
  ::test::ScopedEnv state, config, runtime, data, video;
};

// The benchmark results files in a folder.
int CountResultsFiles(const std::string& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind("benchmarkresults ", 0) == 0) ++count;
  return count;
}

TEST(ProgramTest, RunsThroughStartUpAndLeavesAWholeLogInTheStateFolder) {
  RunFolder folder;
  IsolatedEnvironment environment(folder.Path());
  ASSERT_EQ(RunProgram(folder.Path(), {"-benchmark", "-nolauncher"}), 0);

  const std::string log = ::test::ReadFile(folder.Path() + "/vallorn/vallorn.log");
  ASSERT_FALSE(log.empty());
  const size_t firstEnd = log.find("\r\n");
  ASSERT_NE(firstEnd, std::string::npos);
  const std::string first = log.substr(0, firstEnd);
  EXPECT_NE(first.find(" > --- TORVIK log start ---"), std::string::npos) << first;
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  const size_t lastStart = log.rfind("\r\n", log.size() - 3) + 2;
  const std::string last = log.substr(lastStart, log.size() - 2 - lastStart);
  EXPECT_NE(last.find(" > --- TORVIK log closed ---"), std::string::npos) << last;

  // A second run replaces the log rather than adding to it.
  ASSERT_EQ(RunProgram(folder.Path(), {}, true), kInterruptedBySigterm);
  const std::string again = ::test::ReadFile(folder.Path() + "/vallorn/vallorn.log");
  EXPECT_EQ(again.find("--- TORVIK log start ---"), again.rfind("--- TORVIK log start ---"));
}

// The start-up's slot line: no slot on a least default that the least-default list does not
// name (its real service was left out of the start-up), and none on the list yet filled.
TEST(ProgramTest, StartUpFillsEverySlotOffTheLeastDefaultList) {
  RunFolder folder;
  IsolatedEnvironment environment(folder.Path());
  const pid_t child = StartProgram(folder.Path(), {"-nolauncher"});
  ASSERT_GE(child, 0);
  const std::string logPath = folder.Path() + "/vallorn/vallorn.log";
  for (int wait = 0; wait < 3000 && ::test::ReadFile(logPath).find("Service slots: ") == std::string::npos; ++wait)
    usleep(10000);
  kill(child, SIGTERM);
  WaitForExit(child);

  const std::string log = ::test::ReadFile(logPath);
  const size_t start = log.find("Service slots: ");
  ASSERT_NE(start, std::string::npos) << Errors(folder.Path());
  const std::string line = log.substr(start, log.find("\r\n", start) - start);
  EXPECT_EQ(line.find("not on the least-default list"), std::string::npos) << line;
  EXPECT_EQ(line.find("filled yet on the least-default list"), std::string::npos) << line;
  EXPECT_NE(line.find(" filled by a real service"), std::string::npos) << line;
}

// Without the benchmark the program starts in the front end: the legal screen, the title and
// press start pass on by themselves, the profile loads and the main menu waits for its player.
TEST(ProgramTest, TheFrontEndRunsFromTheLegalScreenToTheMainMenu) {
  RunFolder folder;
  IsolatedEnvironment environment(folder.Path());
  const pid_t child = StartProgram(folder.Path(), {"-nolauncher"});
  ASSERT_GE(child, 0);
  const std::string logPath = folder.Path() + "/vallorn/vallorn.log";
  const std::string mainMenu = "MenuState: entered dtp::MENU_STATE_MAIN_MENU";
  for (int wait = 0; wait < 3000 && ::test::ReadFile(logPath).find(mainMenu) == std::string::npos; ++wait) usleep(10000);
  kill(child, SIGTERM);
  WaitForExit(child);

  const std::string log = ::test::ReadFile(logPath);
  std::vector<std::string> entered;
  const std::string mark = "MenuState: entered dtp::MENU_STATE_";
  for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
    entered.push_back(log.substr(at + mark.size(), log.find_first_of("\r\n", at) - at - mark.size()));
  EXPECT_EQ(entered, (std::vector<std::string>{"LEGAL", "TITLE_SCREEN", "PRESS_START", "PROFILE_LOAD",
                                               "DLC_MOUNT_POST_PROFILE_LOAD", "MAIN_MENU"}))
      << Errors(folder.Path());
}

TEST(ProgramTest, SecondStartWhileTheFirstRunsEndsWithOne) {
  RunFolder folder;
  IsolatedEnvironment environment(folder.Path());
  platform::InstanceLock running;  // what the first instance holds
  ASSERT_TRUE(running.Acquire());
  EXPECT_EQ(RunProgram(folder.Path(), {"-nolauncher"}), 1);
  running.Release();
  EXPECT_EQ(RunProgram(folder.Path(), {"-nolauncher"}, true), kInterruptedBySigterm);
  // A plain run keeps its settings; a timed benchmark run never writes them.
  EXPECT_NE(::test::ReadFile(folder.Path() + "/vallorn/settings.ini").find("[SOFTWARE\\Orrelund\\Vallorn\\Graphics]"),
            std::string::npos);
}

// The second start learns of the first before it opens the log, so the running game's log
// stays whole; it says on standard error why it ends, without the message box's text.
TEST(ProgramTest, SecondStartBringsTheRunningGameToTheFrontAndLeavesItsLogAlone) {
  RunFolder folder;
  IsolatedEnvironment environment(folder.Path());
  const pid_t first = StartProgram(folder.Path(), {"-nolauncher"});
  ASSERT_GT(first, 0);
  WaitUntilLooping(folder.Path(), first);
  const std::string logPath = folder.Path() + "/vallorn/vallorn.log";
  const std::string before = ::test::ReadFile(logPath);
  RunFolder second;  // its own output files, in the same environment
  EXPECT_EQ(RunProgram(second.Path(), {"-nolauncher"}), 1);
  const std::string errors = Errors(second.Path());
  EXPECT_EQ(errors.find("already running"), std::string::npos) << errors;
  EXPECT_NE(errors.find("another instance is running (it holds \"" + folder.Path() + "/vallorn.lock\")"),
            std::string::npos)
      << errors;
  const std::string after = ::test::ReadFile(logPath);
  EXPECT_EQ(after.compare(0, before.size(), before), 0);
  EXPECT_EQ(after.find('\0'), std::string::npos);
  kill(first, SIGTERM);
  EXPECT_EQ(WaitForExit(first), kInterruptedBySigterm);
  const std::string log = ::test::ReadFile(logPath);
  EXPECT_NE(log.find("[Main] Interrupted by signal 15 (Terminated)"), std::string::npos) << log;
  EXPECT_NE(log.find("--- TORVIK log closed ---"), std::string::npos);
  EXPECT_NE(Errors(folder.Path()).find("Vallorn: interrupted by signal 15"), std::string::npos);
  // The activation socket goes with the instance that listened on it.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/vallorn.activate"));
}

// A lock file that can't be made is not another instance: the user is told the real cause.
TEST(ProgramTest, LockThatCannotBeMadeSaysWhy) {
  RunFolder folder;
  IsolatedEnvironment environment(folder.Path());
  std::filesystem::create_directories(folder.Path() + "/vallorn.lock");  // open() fails even for root
  EXPECT_EQ(RunProgram(folder.Path(), {"-nolauncher"}), 2);
  const std::string errors = Errors(folder.Path());
  EXPECT_EQ(errors.find("already running"), std::string::npos) << errors;
  EXPECT_NE(errors.find("can't create the lock file \"" + folder.Path() + "/vallorn.lock\": Is a directory"),
            std::string::npos)
      << errors;
}

// An ini that can't be read ends the start with a message and a failing code, for both
// spellings of the option; a readable one given with '=' runs the benchmark.
TEST(ProgramTest, BenchmarkIniThatCannotBeReadEndsTheStart) {
  for (const char* option : {"-benchmarkini", "-benchmarkini=", "-BenchmarkIni="}) {
    RunFolder folder;
    IsolatedEnvironment environment(folder.Path());
    const std::string missing = folder.Path() + "/missing.ini";
    const std::string spelled = std::string(option).back() == '=' ? option + missing : option;
    std::vector<std::string> arguments = {spelled, "-nolauncher"};
    if (spelled == option) arguments.insert(arguments.begin() + 1, missing);
    EXPECT_EQ(RunProgram(folder.Path(), arguments), 2) << option;
    const std::string errors = Errors(folder.Path());
    EXPECT_NE(errors.find("can't read the benchmark ini file \"" + missing + "\""), std::string::npos)
        << option << ": " << errors;
    EXPECT_EQ(CountResultsFiles(folder.Path()), 0);
  }
  RunFolder folder;
  IsolatedEnvironment environment(folder.Path());
  const std::string ini = folder.Path() + "/bench.ini";
  std::ofstream(ini) << "QualityLevel = 1\n";
  EXPECT_EQ(RunProgram(folder.Path(), {"-benchmarkini=" + ini, "-nolauncher"}), 0) << Errors(folder.Path());
  EXPECT_EQ(CountResultsFiles(folder.Path()), 1);
}

// The first player's line at the input track's end: her end position and the states she
// entered; empty when the log has none.
struct TrackEnd {
  float x = 0.0f, y = 0.0f, z = 0.0f, distance = 0.0f;
  std::string states;
};
bool ReadTrackEnd(const std::string& log, TrackEnd* end) {
  const std::string positionKey = "[Player] Track end: end position ";
  const std::string statesKey = "[Player] Track end: states entered ";
  const size_t position = log.find(positionKey);
  const size_t states = log.find(statesKey);
  if (position == std::string::npos || states == std::string::npos) return false;
  float heading = 0.0f;
  if (std::sscanf(log.c_str() + position + positionKey.size(), "%f %f %f, heading %f, distance %f", &end->x, &end->y,
                  &end->z, &heading, &end->distance) != 5)
    return false;
  end->states = log.substr(states, log.find('\r', states) - states);
  return true;
}

// The benchmark's track plays her the same way whatever the job workers: she walks along the
// quay (standing, moving by the stick, standing again; her ground speed alone carries her, as
// her walk's request leaves her translation to her forces), the right stick turns her camera, the same
// pull on the stick then takes her off her first way, toward the turned camera; she stops at
// the same place and jumps there when the track presses the jump button: her jump search
// chooses the crane's beam above her, she leaps toward it and hangs from it, the stick takes
// her into her shimmy and back, and the jump button drops her back to the quay; she walks to the
// ladder, where her jump search chooses it, grabs it, climbs four rungs by the stick and lets go;
// she walks to the sea wall, where after her shots her swing, the bow in her hand, strikes the
// deer grazing in front of her; then the stick takes her north up the quay into the pool, where
// she swims by the stick and wades out; she walks back south to her start, under the grapple
// point, hooks it with her grapple's button, swings from its rope by the stick and lets go, lands
// and slides into the pool again; she walks on to the crawlable wall beyond it, takes hold of it,
// climbs up it by the stick (and on east, where her camera looks along it) and lets it go at the
// jump button's press; the stick pushed away from the wall walks her off from it, and she stands
// within a hundredth of a unit of where the track leads her.
TEST(ProgramTest, InputTrackPlaysHerTheSameWayWithAnyNumberOfJobWorkers) {
  constexpr float kTolerance = 0.01f;
  // From her grapple's swing she walks by the stick out of the pool and on to the crawlable wall
  // beyond it, lets go of the wall at its foot and walks south, away from it, to here: a push away
  // from the wall beside her no longer takes hold of it again.
  constexpr float kEndX = 0.445f, kEndY = 92.575f, kEndZ = 0.0f;
  std::string firstStates;
  for (const char* workers : {"0", "1", "2", "4", "7"}) {
    SCOPED_TRACE(workers);
    RunFolder folder;
    IsolatedEnvironment environment(folder.Path());
    ::test::ScopedEnv jobWorkers("VALLORN_JOB_WORKERS", workers);
    ASSERT_EQ(RunProgram(folder.Path(), {"-benchmark", "-nolauncher"}), 0) << Errors(folder.Path());
    const std::string log = ::test::ReadFile(folder.Path() + "/vallorn/vallorn.log");
    TrackEnd end;
    ASSERT_TRUE(ReadTrackEnd(log, &end)) << log;
    EXPECT_NEAR(end.x, kEndX, kTolerance);
    EXPECT_NEAR(end.y, kEndY, kTolerance);
    EXPECT_NEAR(end.z, kEndZ, kTolerance);
    EXPECT_GT(end.distance, 100.0f) << "she walked the quay";
    // Moving by the stick twice, to the ladder, to the sea wall and turning there, from the
    // balance beam to the deer, twice more on her way to the pool and out of it, once back to the
    // grapple point, once out of the pool again, twice to the crawlable wall and once away from
    // it; the presses
    // take her into her jumps, the hang once her hands reach the beam, the shimmy while the
    // stick is pushed and the hang again, the drop at the next press; her jump beside the
    // balance beam takes it as her target and lands her on it, and a press steps her off it
    // to the quay, one lets her go of the grapple's rope and one of the crawlable wall; each fall
    // ends in a landing, and her jumps', her fall from the rope's and her drop from the wall's in
    // her catching her breath; her
    // one swing is the X button's and her aim on foot the left trigger's; the bow's aim is drawn
    // again after each of the two shots. Each state is logged by the name her definition gives it.
    EXPECT_NE(end.states.find(" moving x12 falling x1 landing x1 swinging x1 jumping x3 jump-falling x4 jump-landing x5 "
                              "catching-breath x5 "),
              std::string::npos)
        << end.states;
    EXPECT_NE(end.states.find(" leap-hanging x2 leap-shimmying x1 aiming x1 "), std::string::npos) << end.states;
    EXPECT_NE(end.states.find(" bow-aiming x3 firing x2 grappling x1;"), std::string::npos) << end.states;
    // At the ladder her jump search chooses it: she grabs it, turning to face it, holds it
    // between her four rung steps up (each pushed by the stick toward it) and her three down
    // (the stick pulled back, away from it), and lets it go at the jump button's press.
    EXPECT_NE(end.states.find(" ladder x8 "), std::string::npos) << end.states;
    EXPECT_NE(end.states.find(" ladder-grab x1 ladder-climbing x4 ladder-drop x1 ladder-descending x3 "),
              std::string::npos)
        << end.states;
    // Standing beside the beam, facing along it, her jump search chooses the beam over the
    // crane's ledge and the quay's markups: her landing's blend sets her on it, and the stick
    // walks her east along its line before she steps off.
    EXPECT_NE(end.states.find(" balancing x1 "), std::string::npos) << end.states;
    EXPECT_NE(end.states.find(" beam-walking x1 "), std::string::npos) << end.states;
    unsigned walkFrames = 0;
    float fromX = 0.0f, fromY = 0.0f, fromZ = 0.0f, toX = 0.0f, toY = 0.0f, toZ = 0.0f, along = 0.0f;
    const size_t balance = log.find("[Balance] Player ");
    ASSERT_NE(balance, std::string::npos) << log;
    const size_t landed = log.find("landed, ", balance);
    ASSERT_NE(landed, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + landed, "landed, %u frames from (%f, %f, %f) to (%f, %f, %f), %f along it",
                          &walkFrames, &fromX, &fromY, &fromZ, &toX, &toY, &toZ, &along),
              8);
    EXPECT_GT(walkFrames, 0u);
    EXPECT_NEAR(fromZ, 0.5f, kTolerance) << "she stands at the beam's height";
    EXPECT_NEAR(toZ, 0.5f, kTolerance);
    EXPECT_NEAR(fromY, -8.0f, kTolerance) << "on the beam's line";
    EXPECT_NEAR(toY, -8.0f, kTolerance);
    EXPECT_GT(toX - fromX, 2.0f) << "walked east along it";
    // Walking north to the crawlable wall, facing it, her attach sweep finds it under all four of
    // its surface probes and she takes hold of it; her step's probes hold her to the wall's
    // face, turned to it, while the stick pushed up moves her up it as her camera shows it (up
    // its screen, which looks east along the wall and a little down: up and east), and she lets
    // it go.
    EXPECT_NE(end.states.find(" wall-crawling x1 "), std::string::npos) << end.states;
    unsigned crawls = 0, crawlFrames = 0, onSurface = 0;
    float crawlFromX = 0.0f, crawlFromY = 0.0f, crawlFromZ = 0.0f, crawlToX = 0.0f, crawlToY = 0.0f, crawlToZ = 0.0f;
    float crawledAlong = 0.0f, crawledUp = 0.0f, normalX = 0.0f, normalY = 0.0f, normalZ = 0.0f;
    const size_t crawl = log.find("[WallCrawl] Player ");
    ASSERT_NE(crawl, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + crawl,
                          "[WallCrawl] Player %*u: %u crawls over %u frames, %u frames on crawlable surface (contacts "
                          "%*x last); from (%f, %f, %f) to (%f, %f, %f), %f along the wall and %f up it; wall normal "
                          "(%f, %f, %f)",
                          &crawls, &crawlFrames, &onSurface, &crawlFromX, &crawlFromY, &crawlFromZ, &crawlToX,
                          &crawlToY, &crawlToZ, &crawledAlong, &crawledUp, &normalX, &normalY, &normalZ),
              14)
        << log.substr(crawl, 300);
    EXPECT_EQ(crawls, 1u) << "the push away walked her off the wall, where it once took hold of it again";
    EXPECT_GT(crawlFrames, 10u) << "held on the wall until the jump button, 10 frames on";
    EXPECT_EQ(onSurface, crawlFrames) << "every step of hers found the crawlable face";
    EXPECT_NEAR(crawlToY, 100.0f - 0.6f, 0.1f) << "held at her wanted distance from the wall's face at y = 100";
    EXPECT_GT(crawledUp, 2.0f) << "climbed up it";
    EXPECT_NEAR(crawlToZ - crawlFromZ, crawledUp, kTolerance);
    EXPECT_GT(crawlToX - crawlFromX, 1.5f) << "and on east along it";
    EXPECT_NEAR(normalY, -1.0f, kTolerance) << "the wall faces south, toward where she came from";
    // Under the grapple point her grapple's button hooks its rope (her weapon controller on it with
    // her), the stick swings her and the jump button lets her go of it.
    EXPECT_NE(end.states.find(" grapple-swinging x1 grapple-letting-go x1;"), std::string::npos) << end.states;
    // Walking into the pool she swims, and wades out with her bow in hand; sliding into it from
    // her fall off the rope she swims and wades out again, twice.
    EXPECT_NE(end.states.find(" swimming x3 wading x3 "), std::string::npos) << end.states;
    unsigned swims = 0, swimFrames = 0, inWater = 0, volume = 0;
    const size_t swim = log.find("[Swim] Player ");
    ASSERT_NE(swim, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + swim, "[Swim] Player %*u: %u swims over %u frames, %u frames in water volume %u",
                          &swims, &swimFrames, &inWater, &volume),
              4);
    EXPECT_EQ(swims, 3u);
    EXPECT_GT(inWater, 0u) << "she swam in the pool's water";
    EXPECT_EQ(inWater, swimFrames);
    EXPECT_EQ(volume, 4760u) << "the pool at the ladder's foot";
    EXPECT_NE(log.find("shots: 2 requested, 2 counted"), std::string::npos) << log;
    // Of her attacks (her landing from the jump attacks too, far from anything), the X button's
    // swing strikes the deer once: the bow's striking part in her hand touches it while the
    // attack's hit window is open.
    unsigned attacks = 0, hits = 0;
    const size_t melee = log.find("melee: ");
    ASSERT_NE(melee, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + melee, "melee: %u attacks, %u hits", &attacks, &hits), 2);
    EXPECT_EQ(hits, 1u);
    // The right stick turned her camera, and her stick was read through its view.
    float turned = 0.0f;
    unsigned turnFrames = 0;
    const size_t look = log.find("look stick turned the follow camera ");
    ASSERT_NE(look, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + look, "look stick turned the follow camera %f degrees over %u frames", &turned,
                          &turnFrames),
              2);
    EXPECT_GT(turned, 30.0f);
    EXPECT_GT(turnFrames, 20u);
    // Standing by the sea wall for her swing and her shots, her camera meets it behind her.
    unsigned pulledIn = 0;
    const size_t boom = log.find("its boom pulled in by geometry ");
    ASSERT_NE(boom, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + boom, "its boom pulled in by geometry %u frames", &pulledIn), 1);
    EXPECT_GT(pulledIn, 0u) << "the sea wall pulls her camera's boom in";
    EXPECT_NE(log.find("her stick read through her camera's view "), std::string::npos);
    // Her walk lifts her feet off the quay and sets them down again, as her jump does.
    unsigned down = 0, up = 0;
    const size_t feet = log.find("foot contacts ");
    ASSERT_NE(feet, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + feet, "foot contacts %u down (key 4) %u up (key 5)", &down, &up), 2);
    EXPECT_GT(down, 0u);
    EXPECT_GT(up, 0u);
    // Her walk's request leaves her translation to her forces (its root-motion mode), so her
    // root's steps move her nowhere; its first frame holds her root blend on her spine, and her
    // programs ask whether she moves, which her jump's take-off answers.
    unsigned rootFrames = 0, rootTurnFrames = 0, blendSteps = 0, asked = 0, moving = 0;
    float rootDistance = 0.0f, rootTurned = 0.0f;
    const size_t root = log.find("root motion moved her ");
    ASSERT_NE(root, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + root,
                          "root motion moved her %u frames, %f in all, and turned her %u frames, %f degrees in all; root "
                          "blend wrote her bone in %u frames",
                          &rootFrames, &rootDistance, &rootTurnFrames, &rootTurned, &blendSteps),
              5);
    // Her walk's steps move her nowhere; her ladder grab and rung steps do.
    EXPECT_GT(rootFrames, 0u) << "her ladder steps move her by their root motion";
    EXPECT_GT(rootDistance, 2.0f) << "four rungs of half a unit, and her way onto the ladder";
    EXPECT_GT(blendSteps, 0u);
    // Her leap toward the ladder leaves her facing it; her grab's and rung steps' blends turn her
    // the rest of the way onto the pose they align her to.
    EXPECT_GT(rootTurnFrames, 0u);
    EXPECT_GT(rootTurned, 0.0f);
    const size_t moves = log.find("asked whether she moves ");
    ASSERT_NE(moves, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + moves, "asked whether she moves %u times, %u yes", &asked, &moving), 2);
    EXPECT_GT(moving, 0u);
    EXPECT_LT(moving, asked) << "standing before her jump she does not move";
    // Her first jump leaps toward her jump target, the instance carrying the beam she chose: its
    // launch (entry 44) aims her 200 below the beam's carrier, 260 above the quay, so the top of
    // her arc is 60 above the quay, where her hands reach the beam and her hang's target takes
    // her up onto it. Her second jump, at the ladder, grabs it at once; her third, beside the
    // balance beam, takes off toward the beam, a markup of the world that no instance carries.
    unsigned takenOff = 0, launched = 0;
    const size_t jumps = log.find("Jumps: ");
    ASSERT_NE(jumps, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + jumps, "Jumps: %u taken off, %u launched toward her jump target", &takenOff,
                          &launched),
              2);
    EXPECT_EQ(takenOff, 3u) << "her drop from the wall is no jump";
    EXPECT_EQ(launched, 1u);
    float peak = 0.0f;
    const size_t landing = log.find("landings, from a peak at most ");
    ASSERT_NE(landing, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + landing, "landings, from a peak at most %f", &peak), 1);
    EXPECT_NEAR(peak, 260.0f, 0.5f) << "she dropped from the crane's beam, where she hung";
    float gained = 0.0f;
    const size_t height = log.find("height gained ");
    ASSERT_NE(height, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + height, "height gained %f", &gained), 1);
    EXPECT_NEAR(gained, 260.0f, 0.5f) << "her leap and her hang took her up to the crane's beam";
    unsigned hangs = 0, hangFrames = 0, shimmies = 0;
    const size_t ledge = log.find("[Ledge] Player ");
    ASSERT_NE(ledge, std::string::npos) << log;
    const std::string ledgeLine = log.substr(ledge, log.find('\r', ledge) - ledge);
    EXPECT_NE(ledgeLine.find("ledge carried by instance 4394 "), std::string::npos) << ledgeLine;
    const size_t hang = ledgeLine.find("segments): ");
    ASSERT_NE(hang, std::string::npos) << ledgeLine;
    ASSERT_EQ(std::sscanf(ledgeLine.c_str() + hang, "segments): %u hangs over %u frames, %u shimmies", &hangs,
                          &hangFrames, &shimmies),
              3);
    EXPECT_GE(hangs, 2u) << "hanging, then again after her shimmy";
    EXPECT_GT(hangFrames, 0u);
    EXPECT_GE(shimmies, 1u);
    // Falling at the level start she reaches for what is near, and her jump searches again as
    // it starts: the contacts chosen are handed over as her targets.
    // The balance beam carries traversal data of its own, which her searches read for it.
    unsigned chosen = 0, applied = 0, ownData = 0;
    const size_t targets = log.find("Traversal target search: ");
    ASSERT_NE(targets, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + targets,
                          "Traversal target search: %*u searches, %u chose a contact, %u targets applied, %u reads of a "
                          "markup's own traversal data",
                          &chosen, &applied, &ownData),
              3);
    EXPECT_GT(applied, 0u);
    EXPECT_EQ(applied, chosen) << "every contact chosen with authority is applied";
    EXPECT_GT(ownData, 0u);
    if (firstStates.empty()) firstStates = end.states;
    EXPECT_EQ(end.states, firstStates);
  }
}

// A track the ini names that the data does not hold stops the start-up with exit code 2 and
// says why; nothing is measured.
TEST(ProgramTest, MissingInputTrackEndsTheStartWithTheReason) {
  RunFolder folder;
  IsolatedEnvironment environment(folder.Path());
  const std::string ini = folder.Path() + "/bench.ini";
  std::ofstream(ini) << "QualityLevel = 1\nInputTrack = input\\missing.track\n";
  EXPECT_EQ(RunProgram(folder.Path(), {"-benchmarkini=" + ini, "-nolauncher"}), 2);
  const std::string errors = Errors(folder.Path());
  EXPECT_NE(errors.find("can't play the input track \"input\\missing.track\": the file is missing or empty"),
            std::string::npos)
      << errors;
  EXPECT_EQ(CountResultsFiles(folder.Path()), 0);
}

TEST(ProgramTest, TimedBenchmarkRunLeavesTheStoredSettingsAlone) {
  RunFolder folder;
  IsolatedEnvironment environment(folder.Path());
  ASSERT_EQ(RunProgram(folder.Path(), {"-benchmark", "-nolauncher"}), 0);
  EXPECT_EQ(::test::ReadFile(folder.Path() + "/vallorn/settings.ini").find("Graphics"), std::string::npos);
  const std::string log = ::test::ReadFile(folder.Path() + "/vallorn/vallorn.log");
  EXPECT_NE(log.find("Starting Vallorn v"), std::string::npos);
  EXPECT_NE(log.find("[Main] Main loop entered"), std::string::npos);
  EXPECT_NE(log.find("Pad-shock bank padshocklib.tfb loaded: 8 effects"), std::string::npos) << log;
  // The object list and the resident data objects came from the packed sample data.
  EXPECT_NE(log.find("[Banks] Global data banks loaded: general bank of "), std::string::npos) << log;
  EXPECT_NE(log.find("bytes with 1 action maps"), std::string::npos) << log;
  EXPECT_NE(log.find("[Banks] GlobalGameFlow loaded: 4 game modes"), std::string::npos) << log;
  // The unit's placed rope and the watchtower's rope were made and hang in the world until
  // the level goes.
  EXPECT_NE(log.find(" contact messages, 2 ropes ("), std::string::npos) << log;
  // The windmills' banners: cloth made from the packed object data at birth.
  const size_t cloth = log.find("Cloth: ");
  ASSERT_NE(cloth, std::string::npos) << log;
  EXPECT_GE(std::stoul(log.substr(cloth + std::strlen("Cloth: "))), 1u) << log.substr(cloth, 120);
  // The benchmark's player is played by its input track: she walks along the quay.
  EXPECT_NE(log.find("[Benchmark] Input track ended after 1110 frames"), std::string::npos) << log;
  EXPECT_NE(log.find("[Player] Track end: end position "), std::string::npos) << log;
  // The benchmark ran its level and wrote its results where the program was started, and
  // said where they and the log are.
  EXPECT_NE(log.find("Exiting the game."), std::string::npos);
  EXPECT_EQ(CountResultsFiles(folder.Path()), 1);
  const std::string output = Output(folder.Path());
  EXPECT_EQ(output.rfind("Benchmark: min ", 0), 0u) << output;
  EXPECT_NE(output.find("; results \"" + folder.Path() + "/benchmarkresults "), std::string::npos) << output;
  EXPECT_NE(output.find(".txt\", log \"" + folder.Path() + "/vallorn/vallorn.log\"\n"), std::string::npos) << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}

TEST(ProgramTest, GameStartPutsTheSectionLoaderOnTheArchives) {
  RunFolder folder;
  IsolatedEnvironment environment(folder.Path());
  ASSERT_EQ(RunProgram(folder.Path(), {"-benchmark", "-nolauncher"}), 0);
  const std::string log = ::test::ReadFile(folder.Path() + "/vallorn/vallorn.log");
  EXPECT_EQ(log.find("Fatal error"), std::string::npos) << log;
  // The main archive is there: archive mode, with the section layer on top of the stack.
  const size_t loader = log.find("[Resource] Section files under pc-w\\, their sections read from the archives");
  EXPECT_NE(loader, std::string::npos) << log;
  EXPECT_GT(loader, log.find("[Main] Main loop entered"));  // the game start sets it up
  EXPECT_NE(log.find("Exiting the game.", loader), std::string::npos) << log;
}

TEST(ProgramTest, MissingMainArchiveStopsTheStartUp) {
  ::test::TempFolder folder;  // no archives
  IsolatedEnvironment environment(folder.Path());
  EXPECT_NE(RunProgram(folder.Path(), {"-benchmark", "-nolauncher"}), 0);
  const std::string log = ::test::ReadFile(folder.Path() + "/vallorn/vallorn.log");
  const size_t fatal = log.find("Fatal error: ");
  ASSERT_NE(fatal, std::string::npos) << log;
  EXPECT_NE(log.find("BIGFILE.000", fatal), std::string::npos) << log;
  EXPECT_EQ(log.find("[Main] Main loop entered"), std::string::npos);
}

// The start-up's messages in the language the store or the player chose: french from its
// language archive, english from the main archive for every language without a table.
TEST(ProgramTest, SecondStartTellsThePlayerInTheChosenLanguage) {
  const std::string english = "Vallorn: Vallorn is already running.\n";
  const std::string french = "Vallorn: Vallorn est d\xC3\xA9j\xC3\xA0 en cours d'ex\xC3\xA9" "cution.\n";
  struct Case {
    const char* storeLanguage;
    const char* textLanguage;  // the player's choice in the settings file, or none
    const std::string& message;
  };
  const Case cases[] = {
      {"english", nullptr, english},
      {"french", nullptr, french},
      {"english", "1", french},
      {"german", nullptr, english},
  };
  for (const Case& c : cases) {
    RunFolder folder;
    IsolatedEnvironment environment(folder.Path());
    ::test::ScopedEnv language("VALLORN_STORE_LANGUAGE", c.storeLanguage);
    if (c.textLanguage != nullptr) {
      std::filesystem::create_directories(folder.Path() + "/vallorn");
      std::ofstream(folder.Path() + "/vallorn/settings.ini")
          << "[SOFTWARE\\Orrelund\\Vallorn]\nTextLanguage=dword:" << c.textLanguage << "\n";
    }
    platform::InstanceLock running;
    ASSERT_TRUE(running.Acquire());
    EXPECT_EQ(RunProgram(folder.Path(), {"-nolauncher"}), 1) << c.storeLanguage;
    EXPECT_NE(Errors(folder.Path()).find(c.message), std::string::npos)
        << c.storeLanguage << " " << (c.textLanguage ? c.textLanguage : "") << ": " << Errors(folder.Path());
  }
}

TEST(ProgramTest, RenderApi9RunsTheBenchmarkLevelOnTheDirect3D9RenderDevice) {
  RunFolder folder;
  IsolatedEnvironment environment(folder.Path());
  std::filesystem::create_directories(folder.Path() + "/vallorn");
  std::ofstream(folder.Path() + "/vallorn/settings.ini") << "[SOFTWARE\\Orrelund\\Vallorn\\Graphics]\nRenderAPI=dword:9\n";
  ASSERT_EQ(RunProgram(folder.Path(), {"-benchmark", "-nolauncher"}), 0) << Errors(folder.Path());
  const std::string log = ::test::ReadFile(folder.Path() + "/vallorn/vallorn.log");
  EXPECT_NE(log.find("[Render] Using DirectX 9"), std::string::npos) << log;
  EXPECT_EQ(log.find("Fatal error"), std::string::npos) << log;
  EXPECT_EQ(log.find("mesh not drawn"), std::string::npos) << "every sample mesh draws here";
  // The benchmark unit's two textures were made on the device, besides its five built-in ones
  // and the buffer-texture cache's.
  const size_t line = log.find("[Render] Direct3D 9 device ");
  ASSERT_NE(line, std::string::npos) << log;
  unsigned width = 0, height = 0, textures = 0, deviceTextures = 0;
  ASSERT_EQ(std::sscanf(log.c_str() + line, "[Render] Direct3D 9 device %ux%u, textures %u (device textures %u)", &width,
                        &height, &textures, &deviceTextures),
            4)
      << log.substr(line, 200);
  EXPECT_GT(width, 0u);
  EXPECT_GE(textures, 2u);
  EXPECT_GE(deviceTextures, 6u);
  // The two built-in declarations and one for each of the level's mesh formats.
  unsigned declarations = 0;
  const size_t declared = log.find("declarations ", line);
  ASSERT_NE(declared, std::string::npos);
  ASSERT_EQ(std::sscanf(log.c_str() + declared, "declarations %u", &declarations), 1);
  EXPECT_GT(declarations, 2u);
  EXPECT_NE(log.find(", shader tables 9", line), std::string::npos) << log.substr(line, 300);
  // The level's frames were drawn, each with its scenes and the level's models.
  const size_t frames = log.find("[Render] Direct3D 9 frames drawn ");
  ASSERT_NE(frames, std::string::npos) << log;
  unsigned drawn = 0, scenes = 0, passes = 0, tiles = 0, instances = 0, drawables = 0, terrain = 0, screenQuads = 0;
  unsigned errors = 0;
  ASSERT_EQ(std::sscanf(log.c_str() + frames,
                        "[Render] Direct3D 9 frames drawn %u, scenes %u, passes %u, shadow tiles %u, model instances "
                        "%u, model drawables %u, terrain drawables %u, screen-effect quads %u, device errors %u",
                        &drawn, &scenes, &passes, &tiles, &instances, &drawables, &terrain, &screenQuads, &errors),
            9)
      << log.substr(frames, 200);
  EXPECT_GT(drawn, 0u);
  EXPECT_GE(scenes, drawn);
  EXPECT_GE(passes, scenes) << "every scene runs at least one pass";
  EXPECT_GT(instances, 0u);
  EXPECT_GE(drawables, drawn) << "the level's models are drawn every frame";
  EXPECT_GE(screenQuads, drawn) << "the view's reduced targets are drawn every frame";
  EXPECT_GT(terrain, 0u) << "the quay's terrain is drawn with its ground material";
  EXPECT_EQ(errors, 0u);
  // The harbour's mooring posts have two levels: their placements draw instanced, as they do
  // on Direct3D 11.
  const size_t world = log.find("[Render] IMF trees ");
  ASSERT_NE(world, std::string::npos) << log;
  unsigned trees = 0;
  unsigned long long instanced = 0;
  ASSERT_EQ(std::sscanf(log.c_str() + world, "[Render] IMF trees %u, instanced draws %llu", &trees, &instanced), 2)
      << log.substr(world, 200);
  EXPECT_GE(trees, 1u);
  EXPECT_GT(instanced, 0u);
  EXPECT_NE(log.find("Exiting the game."), std::string::npos) << log;
}

// The ini describes the whole run: what it says of "HairQuality" and "EnableTessellation"
// decides whether the strands and the harbour's wave particles run.
TEST(ProgramTest, ABenchmarkIniDecidesTheHairAndTheWaveParticles) {
  struct Case {
    const char* ini;
    bool hair;
    bool waves;
  };
  const Case cases[] = {
      {"QualityLevel = 1\n", false, false},
      {"QualityLevel = 1\nHairQuality = 1\nEnableTessellation = 1\n", true, true},
      {"EnableTessellation = 1\n", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    RunFolder folder;
    IsolatedEnvironment environment(folder.Path());
    const std::string ini = folder.Path() + "/bench.ini";
    std::ofstream(ini) << c.ini;
    ASSERT_EQ(RunProgram(folder.Path(), {"-benchmarkini=" + ini, "-nolauncher"}), 0) << Errors(folder.Path());
    const std::string log = ::test::ReadFile(folder.Path() + "/vallorn/vallorn.log");
    const size_t line = log.find("[Render] hair simulations ");
    ASSERT_NE(line, std::string::npos) << log;
    unsigned simulations = 0, gathers = 0, resolves = 0, waveFrames = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + line,
                          "[Render] hair simulations %u, gathers %u, resolves %u, wave particle frames %u",
                          &simulations, &gathers, &resolves, &waveFrames),
              4)
        << log.substr(line, 200);
    EXPECT_EQ(simulations > 0, c.hair) << simulations;
    EXPECT_EQ(waveFrames > 0, c.waves) << waveFrames;
  }
}

TEST(ProgramTest, AnyStoreLanguageFindsTheSampleStringTable) {
  RunFolder folder;
  IsolatedEnvironment environment(folder.Path());
  // Every language finds a table (its own or the english one): a missing one would be fatal.
  ::test::ScopedEnv language("VALLORN_STORE_LANGUAGE", "french");
  ASSERT_EQ(RunProgram(folder.Path(), {"-benchmark", "-nolauncher"}), 0);
  const std::string log = ::test::ReadFile(folder.Path() + "/vallorn/vallorn.log");
  EXPECT_EQ(log.find("Fatal error"), std::string::npos) << log;
  EXPECT_NE(log.find("Exiting the game."), std::string::npos) << log;
}

// A benchmark ini may name another of the data's tracks: the grapple's plays her from her start,
// standing under the grapple point above it. Her grapple's button hooks its rope there, the
// stick pumps her swing so that her feet leave the quay, the jump button lets go near the top of
// the swing, and she falls, lands and stands north of where she started, the same way whatever
// the job workers.
TEST(ProgramTest, GrappleTrackSwingsHerFromTheGrapplePointAndLetsHerGo) {
  constexpr float kTolerance = 0.01f;
  constexpr float kEndX = 0.0f, kEndY = 144.754f, kEndZ = 0.0f;
  // Her feet rise this far above the quay on the swing (a jump's worth of height is far more).
  constexpr float kLeastSwingHeight = 20.0f;
  for (const char* workers : {"0", "4"}) {
    SCOPED_TRACE(workers);
    RunFolder folder;
    IsolatedEnvironment environment(folder.Path());
    ::test::ScopedEnv jobWorkers("VALLORN_JOB_WORKERS", workers);
    const std::string ini = folder.Path() + "/bench.ini";
    std::ofstream(ini) << "QualityLevel = 1\nInputTrack = input\\grapple.track\n";
    ASSERT_EQ(RunProgram(folder.Path(), {"-benchmarkini=" + ini, "-nolauncher"}), 0) << Errors(folder.Path());
    const std::string log = ::test::ReadFile(folder.Path() + "/vallorn/vallorn.log");
    EXPECT_NE(log.find("takes grapple 4960: 2 inventory slots, holder 1073741832, rope made"), std::string::npos)
        << log;
    TrackEnd end;
    ASSERT_TRUE(ReadTrackEnd(log, &end)) << log;
    EXPECT_NEAR(end.x, kEndX, kTolerance);
    EXPECT_NEAR(end.y, kEndY, kTolerance);
    EXPECT_NEAR(end.z, kEndZ, kTolerance);
    const size_t height = log.find("height gained ", log.find("[Player] Track end: end position"));
    ASSERT_NE(height, std::string::npos);
    float gained = 0.0f;
    ASSERT_EQ(std::sscanf(log.c_str() + height, "height gained %f", &gained), 1);
    EXPECT_GT(gained, kLeastSwingHeight) << "she swung clear of the quay";
    // Standing, onto the rope (her weapon controller on it with her), off it, falling as after
    // a jump, landing and standing again.
    for (const char* state : {"standing x2", "grapple-swinging x1", "grapple-letting-go x1", "jump-falling x1",
                              "jump-landing x1", "grappling x1"})
      EXPECT_NE(end.states.find(state), std::string::npos) << state << " in " << end.states;
    EXPECT_EQ(end.states.find("swimming"), std::string::npos) << end.states;
  }
}

}  // namespace
