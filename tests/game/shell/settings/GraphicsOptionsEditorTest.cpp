/*
 * Drives the graphics options editor with a recording view in place of a screen and checks which
 * of its records each step changes. RefreshFromLive loads the live settings and draws them, Store
 * changes the edited record, and the Pending calls choose what ApplyPending will put in force. The
 * baseline is what the edited record is compared with and can return to. Applying needs the shell
 * that the second fixture installs, whose live record SaveLive then writes to the settings file.
 */
#include "game/shell/settings/GraphicsOptionsEditor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "game/shell/settings/GraphicsSettingsStore.h"
#include "game/shell/shell/PCGameShell.h"
#include "platform/registry/SettingsFile.h"
#include "tests/game/shell/settings/SettingsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

// What the editor shows, by the name of the view's operation.
class RecordingView final : public zyn::GraphicsOptionsView {
 public:
  // The Enable operations are only counted. The flag is dropped, so a test can see that a control
  // was reached but not whether it was enabled.
  void EnableDisplayChoice(bool) override { ++calls["EnableDisplayChoice"]; }
  void EnableExclusiveCheck(bool) override { ++calls["EnableExclusiveCheck"]; }
  void EnableRefreshRateChoice(bool) override { ++calls["EnableRefreshRateChoice"]; }
  void EnableVSyncChoice(bool) override { ++calls["EnableVSyncChoice"]; }
  void EnableTessellationCheck(bool) override { ++calls["EnableTessellationCheck"]; }
  void EnableHairQualityChoice(bool) override { ++calls["EnableHairQualityChoice"]; }
  void EnableStereoCheck(bool) override { ++calls["EnableStereoCheck"]; }
  void EnableStereoDepthSlider(bool) override { ++calls["EnableStereoDepthSlider"]; }
  void EnableStereoStrengthSlider(bool) override { ++calls["EnableStereoStrengthSlider"]; }
  // A Fill operation keeps the number of items and the selected one, not the title or the texts. A
  // later call replaces the pair, so a test sees the latest state.
  void FillAntiAliasing(const std::string&, const zyn::GraphicsChoices& items, int32_t selected) override {
    ++calls["FillAntiAliasing"];
    lists["FillAntiAliasing"] = {items.size(), selected};
  }
  void FillAspectRatio(const std::string&, const zyn::GraphicsChoices& items, int32_t selected) override {
    ++calls["FillAspectRatio"];
    lists["FillAspectRatio"] = {items.size(), selected};
  }
  void FillDisplay(const std::string&, const zyn::GraphicsChoices& items, int32_t selected) override {
    ++calls["FillDisplay"];
    lists["FillDisplay"] = {items.size(), selected};
  }
  void FillRefreshRate(const std::string&, const zyn::GraphicsChoices& items, int32_t selected) override {
    ++calls["FillRefreshRate"];
    lists["FillRefreshRate"] = {items.size(), selected};
  }
  void FillResolution(const std::string&, const zyn::GraphicsChoices& items, int32_t selected) override {
    ++calls["FillResolution"];
    lists["FillResolution"] = {items.size(), selected};
  }
  void FillQualityLevel(const std::string&, const zyn::GraphicsChoices& items, int32_t selected) override {
    ++calls["FillQualityLevel"];
    lists["FillQualityLevel"] = {items.size(), selected};
  }
  void FillShadows(const std::string&, const zyn::GraphicsChoices& items, int32_t selected) override {
    ++calls["FillShadows"];
    lists["FillShadows"] = {items.size(), selected};
  }
  void FillShadowResolution(const std::string&, const zyn::GraphicsChoices& items, int32_t selected) override {
    ++calls["FillShadowResolution"];
    lists["FillShadowResolution"] = {items.size(), selected};
  }
  void FillSsao(const std::string&, const zyn::GraphicsChoices& items, int32_t selected) override {
    ++calls["FillSsao"];
    lists["FillSsao"] = {items.size(), selected};
  }
  void FillDepthOfField(const std::string&, const zyn::GraphicsChoices& items, int32_t selected) override {
    ++calls["FillDepthOfField"];
    lists["FillDepthOfField"] = {items.size(), selected};
  }
  void FillReflections(const std::string&, const zyn::GraphicsChoices& items, int32_t selected) override {
    ++calls["FillReflections"];
    lists["FillReflections"] = {items.size(), selected};
  }
  void FillTextureQuality(const std::string&, const zyn::GraphicsChoices& items, int32_t selected) override {
    ++calls["FillTextureQuality"];
    lists["FillTextureQuality"] = {items.size(), selected};
  }
  void FillHairQuality(const std::string&, const zyn::GraphicsChoices& items, int32_t selected) override {
    ++calls["FillHairQuality"];
    lists["FillHairQuality"] = {items.size(), selected};
  }
  void FillTextureFilter(const std::string&, const zyn::GraphicsChoices& items, int32_t selected) override {
    ++calls["FillTextureFilter"];
    lists["FillTextureFilter"] = {items.size(), selected};
  }
  void FillVSync(const std::string&, const zyn::GraphicsChoices& items, int32_t selected) override {
    ++calls["FillVSync"];
    lists["FillVSync"] = {items.size(), selected};
  }
  void FillLevelOfDetail(const std::string&, const zyn::GraphicsChoices& items, int32_t selected) override {
    ++calls["FillLevelOfDetail"];
    lists["FillLevelOfDetail"] = {items.size(), selected};
  }
  // For check boxes the last state is kept under the operation's name, apart from the count of
  // calls.
  void SetFullscreenCheck(const std::string&, bool checked) override {
    ++calls["SetFullscreenCheck"];
    checks["SetFullscreenCheck"] = checked;
  }
  void SetPostProcessCheck(const std::string&, bool checked) override {
    ++calls["SetPostProcessCheck"];
    checks["SetPostProcessCheck"] = checked;
  }
  void SetMotionBlurCheck(const std::string&, bool checked) override {
    ++calls["SetMotionBlurCheck"];
    checks["SetMotionBlurCheck"] = checked;
  }
  void SetScreenEffectsCheck(const std::string&, bool checked) override {
    ++calls["SetScreenEffectsCheck"];
    checks["SetScreenEffectsCheck"] = checked;
  }
  void SetHighPrecisionCheck(const std::string&, bool checked) override {
    ++calls["SetHighPrecisionCheck"];
    checks["SetHighPrecisionCheck"] = checked;
  }
  void SetExclusiveCheck(const std::string&, bool checked) override {
    ++calls["SetExclusiveCheck"];
    checks["SetExclusiveCheck"] = checked;
  }
  void SetTessellationCheck(const std::string&, bool checked) override {
    ++calls["SetTessellationCheck"];
    checks["SetTessellationCheck"] = checked;
  }
  void SetStereoCheck(const std::string&, bool checked) override {
    ++calls["SetStereoCheck"];
    checks["SetStereoCheck"] = checked;
  }
  // Of the four numbers only the value is kept; the others don't enter any check.
  void SetUpStereoDepthSlider(const std::string&, float, float, float value, float) override {
    ++calls["SetUpStereoDepthSlider"];
    sliders["SetUpStereoDepthSlider"] = value;
  }
  void SetUpStereoStrengthSlider(const std::string&, float, float, float value, float) override {
    ++calls["SetUpStereoStrengthSlider"];
    sliders["SetUpStereoStrengthSlider"] = value;
  }
  void SetUpBrightnessSlider(const std::string&, float, float, float value, float) override {
    ++calls["SetUpBrightnessSlider"];
    sliders["SetUpBrightnessSlider"] = value;
  }

  // A name enters the map with its first call, so size() is the number of different operations
  // reached, however often each was called.
  std::map<std::string, int> calls;
  std::map<std::string, std::pair<size_t, int32_t>> lists;  ///< (entries, selected)
  std::map<std::string, bool> checks;
  std::map<std::string, float> sliders;
};

// The editor needs a desktop and a chosen render API before it can offer displays and modes, so
// SetUp provides both without a real screen. TearDown stops the device managers, so that the next
// test starts without them.
class GraphicsOptionsEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::test::UseStandardDesktop();
    int32_t api = 0;
    // A failure here is fatal, and gtest then skips the test body, so no editor runs without a
    // render API.
    ASSERT_TRUE(::test::ChooseRenderApiAs(true, api));
  }
  void TearDown() override { zyn::StopRenderDeviceManagers(); }
};

TEST_F(GraphicsOptionsEditorTest, EveryControlReachesTheViewAndASetterChangesOnlyTheEditedRecord) {
  zyn::GraphicsOptionsEditor editor;
  RecordingView view;
  editor.SetView(&view);
  editor.RefreshFromLive();
  // The view has 9 Enable, 16 Fill, 8 check box and 3 slider operations, 36 in all. A new
  // operation in the view changes this number.
  EXPECT_EQ(view.calls.size(), 36u) << "every control operation is drawn";
  EXPECT_FALSE(editor.EditedDiffersFromBaseline());
  const int32_t texture = view.lists["FillTextureQuality"].second;
  // The new value depends on the one shown: 0 becomes 1 and anything else becomes 0. The store is
  // thus a real change whatever quality the settings start with.
  editor.Store(zyn::kGraphicsTextureQuality, static_cast<float>(texture == 0 ? 1 : 0));
  EXPECT_TRUE(editor.EditedDiffersFromBaseline());
  editor.LoadBaseline();
  EXPECT_FALSE(editor.EditedDiffersFromBaseline()) << "the baseline back in the edited record";
  // The view is declared after the editor and is destroyed first, so the editor must let go of it
  // here.
  editor.SetView(nullptr);
}

TEST_F(GraphicsOptionsEditorTest, ASliderPreviewTakesOnlyItsFieldIntoTheLiveRecord) {
  zyn::GraphicsOptionsEditor editor;
  RecordingView view;
  editor.SetView(&view);
  editor.RefreshFromLive();
  editor.Store(zyn::kGraphicsBrightness, 1.3f);
  EXPECT_FLOAT_EQ(editor.GetSettings().brightness, 1.3f);
  EXPECT_FLOAT_EQ(view.sliders["SetUpBrightnessSlider"], 1.3f) << "shown again";
  // This second, unrelated change is what gives the preview something to leave out.
  editor.Store(zyn::kGraphicsMotionBlur, editor.GetSettings().motionBlur ? 0.0f : 1.0f);
  // Now the edited record differs from the baseline in two fields, but only the brightness of 1.3
  // reaches the pending record; the motion blur there is still the baseline's.
  editor.PendingPreview(zyn::kGraphicsBrightness);
  EXPECT_FLOAT_EQ(editor.Pending().brightness, 1.3f);
  EXPECT_EQ(editor.Pending().motionBlur, editor.Baseline().motionBlur) << "the other change waits for Apply";
  editor.PendingFromDefaults();
  EXPECT_TRUE(editor.Pending() == zyn::GraphicsSettings());
  // This fixture sets no shell, so there is no live record to apply to. The answer is false, the
  // same as for a change that needs no confirmation.
  EXPECT_FALSE(editor.ApplyPending()) << "without a shell nothing is applied";
  editor.SetView(nullptr);
}

TEST_F(GraphicsOptionsEditorTest, TheFullScreenFlagsOfTheLiveRecordGoIntoTheBaseline) {
  zyn::GraphicsOptionsEditor editor;
  // No view is set in this test: the editor loads and changes its records without one.
  editor.RefreshFromLive();
  const bool live = editor.LiveFlag(zyn::kGraphicsFullscreen);
  // Storing the opposite of the live flag makes the edit a change on any starting settings. The
  // live flag was read before the store, so it serves as the reference.
  editor.Store(zyn::kGraphicsFullscreen, live ? 0.0f : 1.0f);
  EXPECT_NE(editor.EditedFlag(zyn::kGraphicsFullscreen), live);
  EXPECT_TRUE(editor.EditedDiffersFromBaseline());
}

// With the shell's live record: what Apply puts in force, when it asks to be kept, and the save.
class GraphicsOptionsEditorOverShellTest : public GraphicsOptionsEditorTest {
 protected:
  void SetUp() override {
    // The base comes first, so the desktop and the render API are there before the shell is used.
    // The live record is then set to a window, the state from which the tests below start, before
    // the shell becomes visible to the editor.
    GraphicsOptionsEditorTest::SetUp();
    shell_.GetSettings().fullscreen = false;
    shell_.GetSettings().exclusiveFullscreen = false;
    zyn::SetPCGameShell(&shell_);
  }
  void TearDown() override {
    // The shell is taken out of the global pointer while it still exists; shell_ itself is
    // destroyed only after TearDown.
    zyn::SetPCGameShell(nullptr);
    GraphicsOptionsEditorTest::TearDown();
  }

  ::test::TempFolder folder_;
  ::test::ScopedEnv config_{"XDG_CONFIG_HOME", folder_.Path().c_str()};
  // Declared last, so XDG_CONFIG_HOME already points into the temporary folder when the shell is
  // built, and the shell is gone before the folder is.
  zyn::PCGameShell shell_;
};

TEST_F(GraphicsOptionsEditorOverShellTest, OnlyAnExclusiveFullScreenChangeAsksToBeKept) {
  zyn::GraphicsOptionsEditor editor;
  RecordingView view;
  editor.SetView(&view);
  editor.RefreshFromLive();
  const int32_t texture = view.lists["FillTextureQuality"].second;
  editor.Store(zyn::kGraphicsTextureQuality, static_cast<float>(texture == 0 ? 1 : 0));
  // Store alone leaves the live record as it was: the edited record must first become the pending
  // one, and ApplyPending then puts it in force.
  editor.PendingFromEdited();
  EXPECT_FALSE(editor.ApplyPending()) << "a quality change is kept without asking";
  EXPECT_TRUE(shell_.GetSettings() == editor.GetSettings()) << "the edited record is live";

  // Exclusive full screen takes both flags; the assertion below makes sure that the edited record
  // has reached that mode before it is applied.
  editor.Store(zyn::kGraphicsFullscreen, 1.0f);
  editor.Store(zyn::kGraphicsExclusive, 1.0f);
  ASSERT_TRUE(editor.GetSettings().IsExclusiveFullscreen());
  editor.PendingFromEdited();
  EXPECT_TRUE(editor.ApplyPending()) << "windowed to exclusive full screen";
  EXPECT_TRUE(shell_.GetSettings().IsExclusiveFullscreen());
  // The live record is already in this mode, so the same pending record is no change of mode and
  // nothing has to be confirmed.
  EXPECT_FALSE(editor.ApplyPending()) << "the same exclusive mode again";

  // The baseline still holds the window from the refresh, although two applies have happened
  // since. Leaving exclusive full screen doesn't ask, unlike entering it.
  editor.PendingFromBaseline();
  EXPECT_FALSE(editor.ApplyPending()) << "back to the window";
  EXPECT_FALSE(shell_.GetSettings().fullscreen);
  editor.SetView(nullptr);
}

TEST_F(GraphicsOptionsEditorOverShellTest, AWindowMoveOfTheShellGoesIntoTheBaselineButAnEditedDisplayStays) {
  zyn::GraphicsOptionsEditor editor;
  editor.RefreshFromLive();
  zyn::WindowPlacement moved = shell_.GetSettings().placement;
  moved.normal.left += 40;
  // A window move reaches two places: the shell's live record here and the open editors through
  // the call below. The baseline has the old placement until BaselineFollowsWindow brings it up to
  // date.
  shell_.GetSettings().placement = moved;
  zyn::PCConfigBase::SetPlacementForAllEditors(moved);
  EXPECT_TRUE(editor.EditedDiffersFromBaseline());
  // The answer tells whether the baseline took anything over. The first call copies the moved
  // placement and answers true; the second finds both alike and answers false.
  EXPECT_TRUE(editor.BaselineFollowsWindow());
  EXPECT_FALSE(editor.EditedDiffersFromBaseline()) << "a moved window is no edit";
  EXPECT_FALSE(editor.BaselineFollowsWindow()) << "nothing new";

  zyn::GraphicsSettings chosen = editor.GetSettings();
  // A different adapter is a choice by the user and no window move, so the baseline must not take
  // it over; otherwise the edit would no longer count as a difference.
  ++chosen.adapterId;
  editor.SetSettings(chosen);  // a display chosen on the screen, not yet applied
  EXPECT_FALSE(editor.BaselineFollowsWindow());
  EXPECT_TRUE(editor.EditedDiffersFromBaseline());
}

TEST_F(GraphicsOptionsEditorOverShellTest, TheSaveWritesTheLiveRecordIntoTheGraphicsSettings) {
  zyn::GraphicsOptionsEditor editor;
  editor.RefreshFromLive();
  editor.Store(zyn::kGraphicsBrightness, 1.4f);
  // SaveLive writes the live record, so the brightness has to pass through pending and apply
  // first; a value that was only stored in the editor would not be saved.
  editor.PendingFromEdited();
  editor.ApplyPending();
  editor.SaveLive();
  // A new store on the default path reads the file again, so the check covers what was written and
  // not what the editor or the shell still holds in memory.
  platform::SettingsFile store(platform::SettingsFile::DefaultPath());
  zyn::GraphicsSettings stored;
  ASSERT_TRUE(zyn::LoadGraphicsSettings(store, zyn::kGraphicsSettingsKey, nullptr, &stored));
  // The tolerance leaves room for rounding in the stored form of the number.
  EXPECT_NEAR(stored.brightness, 1.4f, 0.001f);
  EXPECT_EQ(stored.fullscreen, shell_.GetSettings().fullscreen);
}

}  // namespace
