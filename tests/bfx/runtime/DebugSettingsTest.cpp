// Debug settings and log devices: the registry of the middleware's settings and its order,
// changed flags, saving and loading a flag, bounded log messages and the silent devices.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bfx/runtime/debug/DebugSettings.h"
#include "bfx/runtime/debug/LogDevice.h"
#include "bfx/runtime/debug/Setting.h"
#include "bfx/runtime/system/SystemContext.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace {

// Exercises the settings registry, single settings and the log devices. Settings form one global
// linked list with the newest at its head, and this helper walks it so that tests can compare
// names and order. A setting holds a pointer to a flag kept elsewhere, so the tests change the
// flag directly and watch what the setting reports, writes or reads. Log output is checked by
// capturing standard output, or with a device that records what it is given.
std::vector<std::string> RegisteredNames() {
  std::vector<std::string> names;
  for (const bfx::Setting* s = bfx::Setting::GetFirst(); s != nullptr; s = s->GetNext()) names.push_back(s->GetName());
  return names;
}

TEST(DebugSettingsTest, TheMiddlewaresSettingsRegisterInTheirOrder) {
  const std::vector<std::string> expected = {
      "idle_state", "draw_mover_ids", "colorize_all_movers", "disable_client_motion", "draw_next_n_corners",
      "draw_follower_data", "probe_for_ground", "mover_target_pos", "mover_detour", "goal_approach",
      "draw_walker_speeds", "draw_walker_orbit", "enable_rvo_calculations", "use_rvo_steering",
      "perform_rvo_hedgehog_test", "draw_mover3D_path", "draw_mover3D_next_path_pos", "draw_mover3D_motion",
      "draw_repulsor_nbody3d", "draw_navigator_corners", "draw_repulsor_nbody",
      "smart_path_display_path_rebuild_warnings", "smart_path_draw_areas", "smart_path_draw_global_area_exits",
      "smart_path_draw_unwrapped_area_exits", "smart_path_draw_interior_vertices", "smart_path_draw_corners",
      "planner_islands", "planner_refcount", "area_obstacle_lists", "area_ptrs", "island_graph", "island_stats",
      "xgraph", "planner_volume_islands", "warn_on_replay_divergence", "disable_replay_version_warning",
      "enable_htimers"};
  // The newest registration heads the list.
  const std::vector<std::string> registered = RegisteredNames();
  // Compares the whole registry, read from oldest to newest, so a setting added, removed or
  // registered in another order fails here until the list above is changed to match.
  EXPECT_EQ(std::vector<std::string>(registered.rbegin(), registered.rend()), expected);
  EXPECT_TRUE(bfx::g_probeForGround);
  EXPECT_FALSE(bfx::g_enableRvoCalculations);
}

TEST(DebugSettingsTest, ASettingRegistersAtTheHeadAndUnlinksWhenItGoes) {
  const size_t before = RegisteredNames().size();
  bool first = false, second = false;
  {
    // The flags are declared outside both scopes and so outlive the settings that point to them.
    bfx::BoolSetting a("a", &first);
    {
      bfx::BoolSetting b("b", &second);
      EXPECT_EQ(RegisteredNames()[0], "b");
      EXPECT_EQ(RegisteredNames()[1], "a");
    }
    // Destroying b must hand the head back to a; a link left behind would point at a dead object.
    EXPECT_EQ(RegisteredNames()[0], "a");
  }
  EXPECT_EQ(RegisteredNames().size(), before);
}

TEST(DebugSettingsTest, ASettingIsChangedWhenItsFlagLeavesTheDefault) {
  bool flag = true;
  // The default is the flag's value at construction, here true, so setting it to false counts as a
  // change.
  bfx::BoolSetting setting("flag", &flag);
  EXPECT_FALSE(setting.IsChanged());
  flag = false;
  EXPECT_TRUE(setting.IsChanged());
}

TEST(DebugSettingsTest, ASettingWritesAndReadsItsFlag) {
  bool flag = true;
  bfx::BoolSetting setting("flag", &flag);
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  setting.Write(file);
  flag = false;
  setting.Write(file);
  // The stream must be repositioned between writing and reading, and the text is wanted from its
  // start.
  std::rewind(file);
  char text[16] = {};
  // Two values of three characters each, digit, semicolon and newline, make 6. Reading at most 15
  // leaves the last byte zero, so the text stays terminated.
  ASSERT_EQ(std::fread(text, 1, sizeof text - 1, file), 6u);
  EXPECT_STREQ(text, "1;\n0;\n");
  std::fclose(file);

  struct Case {
    const char* text;
    bool flag;
  };
  // Only 1 reads as true. Another number, a letter and an empty file all give false; none of them
  // leaves the flag as it was.
  const Case cases[] = {{"1", true}, {"2", false}, {"0", false}, {"x", false}, {"", false}};
  for (const Case& c : cases) {
    std::FILE* in = std::tmpfile();
    std::fputs(c.text, in);
    std::rewind(in);
    // Starts from the opposite value, so a Read that stored nothing would fail.
    flag = !c.flag;
    setting.Read(in);
    EXPECT_EQ(flag, c.flag) << '"' << c.text << '"';
    std::fclose(in);
  }
}

TEST(LogDeviceTest, LogMessagesPrintArgumentsAsTextAndAreCutToTheirBuffer) {
  testing::internal::CaptureStdout();
  // The argument contains a format specifier of its own, which must come out as plain text: the
  // message is formatted only once.
  bfx::LogMessage("mover %d says %s\n", 4, "100%d");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "mover 4 says 100%d\n");

  const std::string longText(2000, 'x');
  testing::internal::CaptureStdout();
  bfx::LogMessage("%s", longText.c_str());
  // The cut message has exactly the maximum length, so the limit counts characters printed without
  // a terminator.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(bfx::kLogMessageMaxLength, 'x'));
}

class LogDeviceContextTest : public test::MiddlewareSystemFixture {};

TEST_F(LogDeviceContextTest, WarningsGoToTheSilentDefaultUntilTheHostInstallsADevice) {
  bfx::SystemContext& context = *bfx::g_system;
  // Until a host device is set, both pointers name the same device, which is why the first warning
  // below produces no output.
  EXPECT_EQ(context.warningLog, context.defaultWarningLog);
  testing::internal::CaptureStdout();
  context.warningLog->Write("dropped", 7);
  context.screenLog->Write("dropped", 7);
  context.stdoutLog->Write("kept", 4);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "kept");

  struct Recording final : bfx::LogDevice {
    // Ignores the length and appends up to the terminator, which suits the literals passed here.
    void Write(const char* text, size_t) override { written += text; }
    std::string written;
  } host;
  bfx::SetWarningLog(&host);
  // Goes through the context's pointer again, so it sees the device that SetWarningLog has just
  // put there.
  context.warningLog->Write("warned", 6);
  EXPECT_EQ(host.written, "warned");
}

}  // namespace
