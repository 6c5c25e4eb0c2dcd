/*
 * Feeds command lines to the start-up parser through tables and checks the values it fills in. The
 * ini path is read from the line as typed, since its case must survive, while switches are looked
 * for in a copy lowered beforehand. Applying the switches reads and changes the graphics settings
 * and also touches process-wide benchmark state, so the tables reset that state before each row.
 */
#include "game/shell/startup/CommandLine.h"

#include <gtest/gtest.h>

#include "game/shell/startup/Benchmark.h"
#include "tests/game/shell/settings/SettingsTestSupport.h"

namespace {

// The buffer is filled with 'x' and its exact size passed on, so the result is right only if the
// reader writes its own terminator within the capacity.
std::string IniPath(const char* line, size_t capacity = 64) {
  std::vector<char> path(capacity, 'x');
  zyn::ReadBenchmarkIniPath(line, path.data(), capacity);
  return path.data();
}

TEST(CommandLineTest, BenchmarkIniPathIsReadAfterItsSeparatorsAndBounded) {
  struct Case {
    const char* line;
    const char* path;
  };
  // An absent switch gives an empty path, a switch without a usable path gives the placeholder
  // text. Spaces, tabs and '=' separate; only quotes let a path contain a space, so the unquoted
  // "my files/bench.ini" ends at "my".
  const Case cases[] = {
      {"-nolauncher", ""},
      {"-benchmarkini", "no filename specified"},
      {"-benchmarkinifile.ini", "no filename specified"},  // followed directly by a letter
      {"-benchmarkini bench.ini -nolauncher", "bench.ini"},
      {"-benchmarkini\tbench.ini\t-loop", "bench.ini"},
      {"-benchmarkini \"my files/bench.ini\" -loop", "my files/bench.ini"},
      {"-benchmarkini my files/bench.ini", "my"},
      {"-benchmarkini \"\"", "no filename specified"},
      {"x-benchmarkini a.ini", "a.ini"},  // found inside a longer word
      {"-benchmarkini=bench.ini -loop", "bench.ini"},
      {"-benchmarkini=\"my files/bench.ini\"", "my files/bench.ini"},
      {"-benchmarkini=", "no filename specified"},
      {"-BenchmarkIni /Data/Bench.ini", "/Data/Bench.ini"},  // the path keeps its case
  };
  for (const Case& c : cases) EXPECT_EQ(IniPath(c.line), c.path) << c.line;
  // Six bytes hold five characters and the terminator. The placeholder is cut by the same rule.
  EXPECT_EQ(IniPath("-benchmarkini abcdefghij", 6), "abcde");  // cut to its buffer
  EXPECT_EQ(IniPath("-benchmarkini", 6), "no fi");
}

TEST(CommandLineTest, SwitchesAreFoundAsSubstringsOfTheLoweredLine) {
  ::test::UseStandardDesktop();
  struct Case {
    const char* line;
    bool iniOpened;
    bool benchmark;
    bool loop;
    bool noLauncher;
    bool relaunch;
  };
  // Although matching is by substring, "-benchmark" inside "-benchmarkini" does not count; there
  // the benchmark flag stays as the ini left it. "--nolaunchers" does match, as it contains
  // "-nolauncher".
  const Case cases[] = {
      {"-benchmark", false, true, false, false, false},
      {"-benchmarkini bench.ini", false, false, false, false, false},  // the ini alone does not
      {"-benchmarkini bench.ini", true, true, false, false, false},    // ...unless it opened
      {"-loop", false, false, false, false, false},                    // -loop alone changes nothing
      {"-benchmark -loop -dxdiag", false, true, true, false, false},
      {"-benchmark-loop", false, true, true, false, false},
      {"--nolaunchers -relaunchmce", false, false, false, true, true},
  };
  for (const Case& c : cases) {
    zyn::ResetBenchmark();
    zyn::GraphicsSettings settings;
    // Stands for an ini file that was opened before the switches are applied.
    settings.benchmark = c.iniOpened;
    zyn::ProcessValues values{};
    // Lowering works in place, so it needs a writable copy of the literal.
    std::string line = c.line;
    zyn::LowerCommandLine(line.data());
    zyn::ApplyCommandLineSwitches(line.c_str(), &settings, &values);
    EXPECT_EQ(settings.benchmark, c.benchmark) << c.line;
    EXPECT_EQ(settings.loop, c.loop) << c.line;
    EXPECT_EQ(values.noLauncher, c.noLauncher) << c.line;
    EXPECT_EQ(values.relaunchMediaCenter, c.relaunch) << c.line;
  }
  std::string upper = "-NoLauncher -BENCHMARK";
  zyn::LowerCommandLine(upper.data());
  EXPECT_EQ(upper, "-nolauncher -benchmark");
}

TEST(CommandLineTest, ABenchmarkRunWithoutAnIniTurnsHairAndTessellationOn) {
  ::test::UseStandardDesktop();
  struct Case {
    const char* line;
    bool iniOpened;
    bool on;
  };
  const Case cases[] = {
      {"-benchmark -nolauncher", false, true},
      {"-benchmarkini bench.ini", true, false},  // the ini's own settings hold
      {"-nolauncher", false, false},             // a game keeps what is stored
  };
  for (const Case& c : cases) {
    zyn::ResetBenchmark();
    zyn::GraphicsSettings settings;
    settings.benchmark = c.iniOpened;
    // The defaults must be off, or the rows expecting a change would prove nothing.
    ASSERT_EQ(settings.quality.hairQuality, 0) << "preset 1 keeps hair off";
    ASSERT_FALSE(settings.quality.tessellation);
    zyn::ProcessValues values{};
    zyn::ApplyCommandLineSwitches(c.line, &settings, &values);
    EXPECT_EQ(settings.quality.hairQuality, c.on ? 1 : 0) << c.line;
    EXPECT_EQ(settings.quality.tessellation, c.on) << c.line;
  }
  // Leaves no benchmark state behind for tests that run later in the same process.
  zyn::ResetBenchmark();
}

TEST(CommandLineTest, StoreLanguagesMapToLanguageIds) {
  struct Case {
    const char* name;
    int32_t language;
  };
  // Names match in full and in either case: "koreana" is 14, but "korean" is unknown. Unknown,
  // empty and null names all fall back to 0, the id of English.
  const Case cases[] = {{"english", 0}, {"French", 1},   {"brazilian", 6}, {"RUSSIAN", 9}, {"koreana", 14},
                        {"tchinese", 15}, {"korean", 0}, {"hungarian", 0}, {"", 0},        {nullptr, 0}};
  for (const Case& c : cases) EXPECT_EQ(zyn::MapStoreLanguage(c.name), c.language) << (c.name ? c.name : "null");
}

}  // namespace
