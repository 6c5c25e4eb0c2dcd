/*
 * Tests the graphics options screen against a scripted editor that keeps settings in plain maps.
 * The screen stores edits, the editor compares them with a baseline to decide whether Apply is
 * enabled, and a pending record is what gets applied to the live settings. Results of applying and
 * previewing are read after an Update of the screen. Saving is recorded apart from applying, so a
 * test can tell a kept change from a preview or a change that was taken back.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/statics/Service.h"
#include "game/ui/GraphicsOptionsListener.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/options/UiGraphicsEditor.h"
#include "game/ui/menus/options/UiMenuStateGraphics.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"

namespace zyn::test {
namespace {

using Graphics = UiMenuStateGraphics;
using Record = std::map<uint32_t, float>;

// Rows of the display tab.
constexpr int32_t kFullscreenRow = 3;
constexpr int32_t kExclusiveRow = 4;
constexpr int32_t kBrightnessRow = 13;
// Rows of the quality tab.
constexpr int32_t kTextureRow = 1;
// The window's placement in the scripted records (no setting of the screen).
constexpr uint32_t kPlacement = 100;

// An editor over plain records of setting values; its fills are a few of the screen's rows.
class ScriptedEditor final : public UiGraphicsEditor {
 public:
  // The defaults differ from the live record in texture quality alone, 2 against 1, so restoring
  // them is visible in that one value and stays windowed.
  ScriptedEditor() {
    live = {{kGraphicsFullscreen, 0.0f}, {kGraphicsExclusive, 0.0f}, {kGraphicsTextureQuality, 1.0f},
            {kGraphicsBrightness, 1.0f}};
    defaults = live;
    defaults[kGraphicsTextureQuality] = 2.0f;
  }
  void SetView(GraphicsOptionsView* v) override { view = v; }
  void RefreshFromLive() override {
    // Both copies start equal to the live record, so nothing counts as changed until Store writes
    // to the edited one.
    edited = live;
    baseline = edited;
    Fill();
  }
  void Store(uint32_t setting, float value) override { edited[setting] = value; }
  // Map comparison looks at keys as well as values: a setting present in one record and missing
  // from the other counts as a difference, even if its value is 0.
  bool EditedDiffersFromBaseline() override { return edited != baseline; }
  void PendingFromEdited() override { pending = edited; }
  void PendingFromBaseline() override { pending = baseline; }
  void PendingFromDefaults() override { pending = defaults; }
  void PendingPreview(uint32_t setting) override {
    // Takes the live record plus the one edited setting, which keeps other unapplied edits out of
    // a preview.
    pending = live;
    pending[setting] = edited[setting];
  }
  void LoadBaseline() override {
    edited = baseline;
    Fill();
  }
  bool ApplyPending() override {
    // Must be read before live is replaced. The result is true just for the step into exclusive
    // full screen, which needs both flags: 0,0 to 1,1 returns true, while the way back, or
    // applying again when already exclusive, returns false. That result stands for the need to ask
    // whether to keep the settings.
    const bool wasExclusive = live[kGraphicsFullscreen] != 0.0f && live[kGraphicsExclusive] != 0.0f;
    live = pending;
    ++applies;
    const bool exclusive = live[kGraphicsFullscreen] != 0.0f && live[kGraphicsExclusive] != 0.0f;
    return exclusive && !wasExclusive;
  }
  void SaveLive() override { saved.push_back(live); }
  bool LiveFlag(uint32_t setting) override { return live[setting] != 0.0f; }
  bool EditedFlag(uint32_t setting) override { return edited[setting] != 0.0f; }
  // Moves a single setting, so other edits still differ from the baseline and can still be
  // applied.
  void BaselineFlagFromLive(uint32_t setting) override { baseline[setting] = live[setting]; }
  std::string Text(int32_t id) override { return "text " + std::to_string(id); }
  void FollowStereoDriver() override { ++stereoLooks; }
  bool BaselineFollowsWindow() override {
    // Follows the window only if the edited record already has the live placement and the baseline
    // does not. Indexing adds a missing key with 0; when no placement was set, all three records
    // gain the same entry and still compare equal.
    if (edited[kPlacement] != live[kPlacement] || baseline[kPlacement] == live[kPlacement]) return false;
    baseline[kPlacement] = live[kPlacement];
    return true;
  }

  void Fill() {
    // The editor may be filled before a view is set or after it is taken away; then there is
    // nothing to show.
    if (view == nullptr) return;
    view->SetFullscreenCheck("Full screen", edited[kGraphicsFullscreen] != 0.0f);
    view->SetExclusiveCheck("Exclusive", edited[kGraphicsExclusive] != 0.0f);
    view->FillTextureQuality("Textures", {{"Low", 0}, {"Medium", 1}, {"High", 2}},
                             static_cast<int32_t>(edited[kGraphicsTextureQuality]));
    // Range 0.7 to 1.7 with a step of 0.05, so one press to the right takes 1.0 to 1.05.
    view->SetUpBrightnessSlider("Brightness", 0.7f, 1.7f, edited[kGraphicsBrightness], 0.05f);
  }

  GraphicsOptionsView* view = nullptr;
  // live is what is in force, edited what the rows show, baseline what edits are compared with,
  // and pending what the next ApplyPending puts in force.
  Record live, edited, baseline, pending, defaults;
  std::vector<Record> saved;
  int applies = 0;
  int stereoLooks = 0;
};

class GraphicsOptionsTest : public MenuScreenFixture {
 protected:
  GraphicsOptionsTest() {
    movieBodies_[99] = "clip _root\nclip _root.GraphicsMenu_mc\n";
    movieBodies_[65] = "clip _root\nclip _root.menu_mc\n";
    DefineMovies({99, 65});
  }
  Graphics& Screen() { return static_cast<Graphics&>(State(kMenuStateOptionsGraphics)); }
  void Open() {
    // The hub goes underneath so that leaving the screen has a state to return to.
    Show(kMenuStateOptions);
    Show(kMenuStateOptionsGraphics);
  }
  void OnRow(int32_t tab, int32_t row) {
    Screen().SelectTab(tab);
    // The first press is made unconditionally after the tab is chosen; further ones follow until
    // the row is reached. The row has to be reachable by moving down, or the loop does not end.
    Screen().OnButtonDown(kMenuCodeDown, 0);
    while (Screen().currentRow < row) Screen().OnButtonDown(kMenuCodeDown, 0);
  }
  // Stops at the first legend entry that takes the focus. That is Apply if something was changed;
  // with no change it would be Default, so callers make an edit first.
  void FocusApply() {
    while (!Screen().FocusOnLegend()) Screen().OnButtonDown(kMenuCodeDown, 0);
  }
  /// Answers the prompt shown (it must be the one of `text`).
  void Answer(const char* text, int answer) {
    // A failed assertion here returns from this helper alone; the calling test carries on.
    ASSERT_NE(prompts_.Current(), nullptr);
    EXPECT_STREQ(prompts_.Current()->text, text);
    // Fetched while the prompt is still current, because it is cleared before the callback runs.
    NotificationCallback* callback = prompts_.Current()->callback;
    prompts_.Clear(false);
    callback->Call(answer, 0);
  }

  ScriptedEditor editor_;
  ScopedService<UiGraphicsEditor> editorInForce_{UiGraphicsEditorSlot(), editor_};
  FakeUiGameServices game_;
  ScopedService<UiGameServices> gameInForce_{UiGameServicesSlot(), game_};
  NotificationDisplayManagerBase prompts_;
};

TEST_F(GraphicsOptionsTest, ATextureQualityChangeIsAppliedAndSavedWithoutAPrompt) {
  Open();
  EXPECT_FALSE(Screen().IsLegendEnabled(Graphics::kApplyLegend)) << "nothing to apply";
  OnRow(1, kTextureRow);
  Screen().OnButtonDown(kMenuCodeRight, 0);
  EXPECT_EQ(editor_.edited[kGraphicsTextureQuality], 2.0f);
  EXPECT_TRUE(Screen().IsLegendEnabled(Graphics::kApplyLegend));
  FocusApply();
  EXPECT_EQ(Screen().focusPosition, Screen().firstLegendPosition + Graphics::kApplyLegend);
  Screen().OnButtonDown(kMenuCodeSelect, 0);
  Screen().Update(0.0f);
  EXPECT_EQ(prompts_.Current(), nullptr) << "no keep prompt";
  EXPECT_EQ(editor_.live[kGraphicsTextureQuality], 2.0f);
  ASSERT_EQ(editor_.saved.size(), 1u);
  EXPECT_FALSE(Screen().IsLegendEnabled(Graphics::kApplyLegend)) << "the applied record is the baseline";
}

TEST_F(GraphicsOptionsTest, ExclusiveFullScreenAsksToKeepAndNoRestoresTheWindow) {
  Open();
  OnRow(0, kFullscreenRow);
  Screen().OnButtonDown(kMenuCodeRight, 0);
  Screen().OnButtonDown(kMenuCodeDown, 0);
  ASSERT_EQ(Screen().currentRow, kExclusiveRow);
  Screen().OnButtonDown(kMenuCodeRight, 0);
  FocusApply();
  Screen().OnButtonDown(kMenuCodeSelect, 0);
  // Live goes from windowed to both flags set, so ApplyPending returns true and the keep prompt is
  // due.
  Screen().Update(0.0f);
  ASSERT_NE(prompts_.Current(), nullptr);
  EXPECT_EQ(prompts_.Current()->extraValue, Graphics::kKeepPromptSeconds);
  EXPECT_TRUE(Screen().awaitingKeep);
  // The live full-screen flag is 1 at this point. Were it copied to the baseline, answering no
  // would bring back full screen instead of the window.
  Screen().OnFullscreenToggled();  // ignored while awaiting the answer
  Answer("OptionsMenu_KeepSettings", 0);
  EXPECT_TRUE(editor_.saved.empty());
  Screen().Update(0.0f);
  EXPECT_EQ(editor_.live[kGraphicsFullscreen], 0.0f) << "windowed again";
  EXPECT_EQ(prompts_.Current(), nullptr) << "the way back asks nothing";
  EXPECT_TRUE(editor_.saved.empty());
}

TEST_F(GraphicsOptionsTest, TheBrightnessPreviewsAtOnceAndBackAsksToDiscard) {
  Open();
  OnRow(0, kBrightnessRow);
  // The edit reaches live as a preview while the baseline keeps 1.0, so Apply is enabled and going
  // back has something to discard.
  Screen().OnButtonDown(kMenuCodeRight, 0);
  Screen().Update(0.0f);
  EXPECT_FLOAT_EQ(editor_.live[kGraphicsBrightness], 1.05f) << "the picture changes at once";
  EXPECT_TRUE(editor_.saved.empty()) << "without a save";
  EXPECT_TRUE(Screen().IsLegendEnabled(Graphics::kApplyLegend));
  Screen().OnButtonDown(kMenuCodeBack, 0);
  Answer("OptionsMenu_DiscardSettings", 1);
  EXPECT_TRUE(Screen().applyPending) << "the baseline waits for the next update";
  Screen().Update(0.0f);
  EXPECT_FLOAT_EQ(editor_.live[kGraphicsBrightness], 1.0f);
  RunFor(0.6f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateOptions);
}

TEST_F(GraphicsOptionsTest, WithoutAChangeDownFromTheLastRowLandsOnDefaultWhichSavesTheDefaults) {
  Open();
  OnRow(0, kBrightnessRow);
  // With no edit Apply is disabled, so the focus passes over it to Default.
  Screen().OnButtonDown(kMenuCodeDown, 0);
  EXPECT_EQ(Screen().focusPosition, Screen().firstLegendPosition + Graphics::kDefaultLegend);
  Screen().OnButtonDown(kMenuCodeSelect, 0);
  Answer("OptionsMenu_DefaultSettings", 1);
  Screen().Update(0.0f);
  EXPECT_EQ(prompts_.Current(), nullptr) << "kept without a prompt";
  EXPECT_EQ(editor_.live[kGraphicsTextureQuality], 2.0f);
  ASSERT_EQ(editor_.saved.size(), 1u);
  EXPECT_EQ(editor_.baseline, editor_.live);
}

TEST_F(GraphicsOptionsTest, AltEnterUpdatesTheFullScreenRowWithoutEnablingApply) {
  Open();
  ASSERT_EQ(GraphicsOptionsListenerSlot(), &Screen());
  // Changes the live record behind the screen's back, as a toggle from outside would, before the
  // listener is told. Edited and baseline must both take the new value, or Apply would light up.
  editor_.live[kGraphicsFullscreen] = 1.0f;
  GraphicsOptionsListenerSlot()->OnFullscreenToggled();
  EXPECT_EQ(editor_.edited[kGraphicsFullscreen], 1.0f);
  EXPECT_EQ(Screen().values[kGraphicsFullscreen], 1.0f);
  EXPECT_FALSE(Screen().IsLegendEnabled(Graphics::kApplyLegend));
}

TEST_F(GraphicsOptionsTest, TheMenusLineCountsEachFilledRowOnceEachTimeTheScreenIsShown) {
  Open();
  constexpr uint32_t kScriptedRows = 4;  // full screen, exclusive, brightness; texture quality
  EXPECT_EQ(states_.GetCounts().optionRowsFilled, kScriptedRows);
  // Fills the same four rows again within one showing, which must leave the count at 4; showing
  // the screen a second time brings it to 8.
  editor_.Fill();  // a refill after a dependent change
  EXPECT_EQ(states_.GetCounts().optionRowsFilled, kScriptedRows);
  Screen().OnButtonDown(kMenuCodeBack, 0);
  RunFor(0.6f);
  Show(kMenuStateOptionsGraphics);
  EXPECT_EQ(states_.GetCounts().optionRowsFilled, 2 * kScriptedRows);
}

TEST_F(GraphicsOptionsTest, AWindowMovedWhileTheScreenIsOpenIsNoChangeToDiscard) {
  Open();
  editor_.live[kPlacement] = editor_.edited[kPlacement] = 2.0f;  // the shell's move, in every editor
  // Edited and live placement are both 2 while the baseline has none, so until this update the
  // records differ. The update has the baseline follow, and they match again.
  Screen().Update(0.0f);
  EXPECT_FALSE(Screen().IsLegendEnabled(Graphics::kApplyLegend));
  Screen().OnButtonDown(kMenuCodeBack, 0);
  EXPECT_EQ(prompts_.Current(), nullptr) << "nothing to discard";
  EXPECT_FALSE(Screen().applyPending) << "the window stays where it was moved";
}

}  // namespace
}  // namespace zyn::test
