#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/system/InstanceLock.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

// Runs the program with the given arguments and returns its exit status.
int RunProgram(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::string program = VALLORN_PROGRAM_PATH;
  argv.push_back(program.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(ProgramTest, RunsThroughStartUpAndLeavesAWholeLogInTheStateFolder) {
  test::TempFolder folder;
  test::ScopedEnv state("XDG_STATE_HOME", folder.Path().c_str());
  test::ScopedEnv config("XDG_CONFIG_HOME", folder.Path().c_str());
  test::ScopedEnv runtime("XDG_RUNTIME_DIR", folder.Path().c_str());
  test::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  ASSERT_EQ(RunProgram({"-benchmark", "-nolauncher"}), 0);

  const std::string log = test::ReadFile(folder.Path() + "/vallorn/vallorn.log");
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
  ASSERT_EQ(RunProgram({}), 0);
  const std::string again = test::ReadFile(folder.Path() + "/vallorn/vallorn.log");
  EXPECT_EQ(again.find("--- TORVIK log start ---"), again.rfind("--- TORVIK log start ---"));
}

TEST(ProgramTest, SecondStartWhileTheFirstRunsEndsWithOne) {
  test::TempFolder folder;
  test::ScopedEnv state("XDG_STATE_HOME", folder.Path().c_str());
  test::ScopedEnv config("XDG_CONFIG_HOME", folder.Path().c_str());
  test::ScopedEnv runtime("XDG_RUNTIME_DIR", folder.Path().c_str());
  test::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  platform::InstanceLock running;  // what the first instance holds
  ASSERT_TRUE(running.Acquire());
  EXPECT_EQ(RunProgram({"-nolauncher"}), 1);
  running.Release();
  EXPECT_EQ(RunProgram({"-nolauncher"}), 0);
  // A plain run keeps its settings; a timed benchmark run never writes them.
  EXPECT_NE(test::ReadFile(folder.Path() + "/vallorn/settings.ini").find("[SOFTWARE\\Orrelund\\Vallorn\\Graphics]"),
            std::string::npos);
}

TEST(ProgramTest, TimedBenchmarkRunLeavesTheStoredSettingsAlone) {
  test::TempFolder folder;
  test::ScopedEnv state("XDG_STATE_HOME", folder.Path().c_str());
  test::ScopedEnv config("XDG_CONFIG_HOME", folder.Path().c_str());
  test::ScopedEnv runtime("XDG_RUNTIME_DIR", folder.Path().c_str());
  test::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  ASSERT_EQ(RunProgram({"-benchmark", "-nolauncher"}), 0);
  EXPECT_EQ(test::ReadFile(folder.Path() + "/vallorn/settings.ini").find("Graphics"), std::string::npos);
  const std::string log = test::ReadFile(folder.Path() + "/vallorn/vallorn.log");
  EXPECT_NE(log.find("Starting Vallorn v"), std::string::npos);
  EXPECT_NE(log.find("[Main] Main loop entered"), std::string::npos);
}

}  // namespace
