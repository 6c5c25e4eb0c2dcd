/*
 * Drives the settings editor through a subclass that records what each control is told to show. A
 * test arranges the shared D3D state and a settings record, builds a RecordingEditor, calls
 * RefreshEditor and then compares the recorded lists, checks and enable flags with the record from
 * GetSettings. Setters and selections change the editor's own copy and update the controls without
 * another refresh call. The fixture chooses a render API before each test and stops the device
 * managers after it. The last test needs none of this and checks the built-in texts.
 */
#include "game/shell/settings/PCConfigBase.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/game/shell/settings/SettingsTestSupport.h"
#include "tests/support/FakeVendorLibraries.h"

namespace {

// Gives each id a text of its own, such as T43, so a test can tell which id a control used. Ids 19
// and 44 hold placeholders that the editor fills with numbers and names. GetText adds a prefix, so
// a label fetched through it instead of GetDisplayText would stand out.
class FakeTexts : public zyn::PCConfigTextSource {
 public:
  std::string GetText(int32_t id) const override { return "plain " + GetDisplayText(id); }
  std::string GetDisplayText(int32_t id) const override {
    if (id == 19) return "Display %d (%s)";
    if (id == 44) return "Custom %d x %d";
    return "T" + std::to_string(id);
  }
};

struct Choice {
  std::string label;
  zyn::GraphicsChoices items;
  // Stays -1 for a control that was never filled, since looking up an unknown name in the map
  // creates an empty Choice. Check it before using it as an index.
  int32_t selected = -1;
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const zyn::GraphicsChoice& item : items) texts.push_back(item.text);
    return texts;
  }
};

// Records what the editor shows in each control.
class RecordingEditor : public zyn::PCConfigBase, private zyn::GraphicsOptionsView {
 public:
  // texts_ is a member and is constructed after the base class, so the PCConfigBase constructor
  // may keep this pointer but must not call through it.
  explicit RecordingEditor(const zyn::GraphicsSettings& settings) : PCConfigBase(settings, true, &texts_) {
    // The editor is its own view. The inheritance is private, so this conversion works only inside
    // the class.
    SetControls(this);
  }

  std::map<std::string, Choice> choices;
  std::map<std::string, bool> checks;
  // Keys are the literals used in the overrides below. Looking up a name that was never set adds
  // false, so a misspelt key reads as disabled.
  std::map<std::string, bool> enabled;

 private:
  // These overrides only note the last state. A check box such as stereo has an entry here for
  // being usable and another in checks for being ticked.
  void EnableDisplayChoice(bool on) override { enabled["display"] = on; }
  void EnableExclusiveCheck(bool on) override { enabled["exclusive"] = on; }
  void EnableRefreshRateChoice(bool on) override { enabled["refresh"] = on; }
  void EnableVSyncChoice(bool on) override { enabled["vsync"] = on; }
  void EnableTessellationCheck(bool on) override { enabled["tessellation"] = on; }
  void EnableHairQualityChoice(bool on) override { enabled["hair"] = on; }
  void EnableStereoCheck(bool on) override { enabled["stereo"] = on; }
  void EnableStereoDepthSlider(bool on) override { enabled["stereoDepth"] = on; }
  void EnableStereoStrengthSlider(bool on) override { enabled["stereoStrength"] = on; }
  void FillAntiAliasing(const std::string& l, const zyn::GraphicsChoices& i, int32_t s) override { Fill("aa", l, i, s); }
  void FillAspectRatio(const std::string& l, const zyn::GraphicsChoices& i, int32_t s) override { Fill("aspect", l, i, s); }
  // Labels of check boxes are dropped; only the state is recorded.
  void SetFullscreenCheck(const std::string&, bool c) override { checks["fullscreen"] = c; }
  void SetPostProcessCheck(const std::string&, bool c) override { checks["post"] = c; }
  void SetMotionBlurCheck(const std::string&, bool c) override { checks["motionBlur"] = c; }
  void SetScreenEffectsCheck(const std::string&, bool c) override { checks["screenEffects"] = c; }
  void SetHighPrecisionCheck(const std::string&, bool c) override { checks["highPrecision"] = c; }
  void SetExclusiveCheck(const std::string&, bool c) override { checks["exclusive"] = c; }
  void FillDisplay(const std::string& l, const zyn::GraphicsChoices& i, int32_t s) override { Fill("display", l, i, s); }
  void FillRefreshRate(const std::string& l, const zyn::GraphicsChoices& i, int32_t s) override { Fill("refresh", l, i, s); }
  void FillResolution(const std::string& l, const zyn::GraphicsChoices& i, int32_t s) override { Fill("resolution", l, i, s); }
  void FillQualityLevel(const std::string& l, const zyn::GraphicsChoices& i, int32_t s) override { Fill("quality", l, i, s); }
  void FillShadows(const std::string& l, const zyn::GraphicsChoices& i, int32_t s) override { Fill("shadows", l, i, s); }
  void FillShadowResolution(const std::string& l, const zyn::GraphicsChoices& i, int32_t s) override { Fill("shadowRes", l, i, s); }
  void FillSsao(const std::string& l, const zyn::GraphicsChoices& i, int32_t s) override { Fill("ssao", l, i, s); }
  void FillDepthOfField(const std::string& l, const zyn::GraphicsChoices& i, int32_t s) override { Fill("dof", l, i, s); }
  void FillReflections(const std::string& l, const zyn::GraphicsChoices& i, int32_t s) override { Fill("reflections", l, i, s); }
  void FillTextureQuality(const std::string& l, const zyn::GraphicsChoices& i, int32_t s) override { Fill("texture", l, i, s); }
  void FillHairQuality(const std::string& l, const zyn::GraphicsChoices& i, int32_t s) override { Fill("hair", l, i, s); }
  void FillTextureFilter(const std::string& l, const zyn::GraphicsChoices& i, int32_t s) override { Fill("filter", l, i, s); }
  void FillVSync(const std::string& l, const zyn::GraphicsChoices& i, int32_t s) override { Fill("vsync", l, i, s); }
  void FillLevelOfDetail(const std::string& l, const zyn::GraphicsChoices& i, int32_t s) override { Fill("lod", l, i, s); }
  void SetTessellationCheck(const std::string&, bool c) override { checks["tessellation"] = c; }
  void SetStereoCheck(const std::string&, bool c) override { checks["stereo"] = c; }

  // Replaces the whole entry, so a test sees the latest fill. Map entries do not move, so a
  // reference taken from choices stays valid and shows later fills as well.
  void Fill(const char* name, const std::string& label, const zyn::GraphicsChoices& items, int32_t selected) {
    choices[name] = Choice{label, items, selected};
  }
  FakeTexts texts_;
};

class PCConfigBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::test::UseStandardDesktop();
    int32_t api = 0;
    // A fatal failure in SetUp keeps the test body from running, so no test works without a chosen
    // API.
    ASSERT_TRUE(::test::ChooseRenderApiAs(true, api));
  }
  // Runs even when a test stops at a failed ASSERT, so running managers do not reach the next
  // test.
  void TearDown() override { zyn::StopRenderDeviceManagers(); }
  // Changes adapter 0 of the shared D3D system. The tests call it before they build an editor.
  static void SetFeatureLevel(uint32_t level) { platform::d3d::GetD3DSystem().adapters[0].featureLevel = level; }
};

TEST_F(PCConfigBaseTest, FeatureLevelTenOffersNoSupersamplingTessellationOrSecondHairItem) {
  zyn::GraphicsSettings settings;
  // The record asks for more than feature level 10.0 offers, so the first row shows the limits and
  // the second shows the same wishes met.
  settings.quality.antiAliasingMode = 3;
  settings.quality.tessellation = true;
  settings.quality.hairQuality = 1;
  struct Case {
    uint32_t level;
    size_t aaItems;
    int32_t aaSelected;
    bool tessellation;
    size_t hairItems;
    size_t shadowResItems;
  };
  // At 10.0 the anti-aliasing list has two items, so stored mode 3 shows as item 1, and
  // tessellation is both unticked and disabled. At 11.0 all four items are there and item 3 stays
  // selected.
  const Case cases[] = {
      {platform::d3d::kFeatureLevel10_0, 2, 1, false, 1, 3},
      {platform::d3d::kFeatureLevel11_0, 4, 3, true, 2, 3},
  };
  for (const Case& c : cases) {
    SetFeatureLevel(c.level);
    RecordingEditor editor(settings);
    editor.RefreshEditor();
    EXPECT_EQ(editor.choices["aa"].items.size(), c.aaItems);
    EXPECT_EQ(editor.choices["aa"].selected, c.aaSelected);
    EXPECT_EQ(editor.enabled["tessellation"], c.tessellation);
    EXPECT_EQ(editor.checks["tessellation"], c.tessellation);
    // The hair choice is compared with the tessellation column because both become usable at the
    // same level.
    EXPECT_EQ(editor.enabled["hair"], c.tessellation);
    EXPECT_EQ(editor.choices["hair"].items.size(), c.hairItems);
    EXPECT_EQ(editor.choices["shadowRes"].items.size(), c.shadowResItems);
    EXPECT_EQ(editor.GetFeatureLevel(), c.level);
  }
}

TEST_F(PCConfigBaseTest, QualityChoiceShowsCustomForPresetsTheAdapterCannotOffer) {
  struct Case {
    uint32_t level;
    int preset;
    int32_t shownLevel;
  };
  // Preset 3 asks for tessellation, SSAO 2 and DOF 2, and preset 2 for none of these. So at level
  // 10.1 preset 3 shows as custom while preset 2 keeps its name.
  const Case cases[] = {
      {platform::d3d::kFeatureLevel10_1, 3, zyn::kQualityCustom},
      {platform::d3d::kFeatureLevel10_1, 2, 2},
      {platform::d3d::kFeatureLevel11_0, 3, 3},
      {platform::d3d::kFeatureLevel11_0, 0, 0},
  };
  for (const Case& c : cases) {
    SetFeatureLevel(c.level);
    zyn::GraphicsSettings settings;
    settings.ApplyQualityPreset(c.preset);
    RecordingEditor editor(settings);
    editor.RefreshEditor();
    const Choice& quality = editor.choices["quality"];
    // The index is used on the next line, and -1 would read outside the list; ASSERT ends the test
    // first.
    ASSERT_GE(quality.selected, 0);
    // Compares the item's data and not its position, so the check does not depend on which presets
    // the list holds.
    EXPECT_EQ(quality.items[quality.selected].data, c.shownLevel) << c.level << " preset " << c.preset;
    EXPECT_EQ(quality.items.back().data, zyn::kQualityCustom);
  }
}

TEST_F(PCConfigBaseTest, AnItemSetterTurnsTheQualityChoiceToCustom) {
  zyn::GraphicsSettings settings;
  settings.ApplyQualityPreset(2);
  RecordingEditor editor(settings);
  editor.RefreshEditor();
  // Preset 2 has SSAO 1, so turning it off leaves a mix that matches no preset.
  editor.SetSsaoChoice(0);
  const Choice& quality = editor.choices["quality"];
  EXPECT_EQ(quality.items[quality.selected].data, zyn::kQualityCustom);
  // Choosing a level replaces the whole mix, which brings the choice back from custom to a named
  // preset.
  editor.ApplyQualityLevel(4);
  EXPECT_EQ(editor.GetSettings().DetectQualityPreset(), 4);
  EXPECT_EQ(editor.choices["quality"].items[editor.choices["quality"].selected].data, 4);
}

TEST_F(PCConfigBaseTest, ItemSettersMapListIndicesToValues) {
  // The temporary record is gone after this statement, so the editor has to work on a copy.
  RecordingEditor editor(zyn::GraphicsSettings{});
  editor.RefreshEditor();
  // The last entry of each table belongs to an index one past the list and repeats the first
  // value: filter index 7 gives 1, texture index 4 gives 2 and LOD index 5 gives 0.
  const int32_t filters[] = {1, 2, 3, 4, 6, 10, 18, 1};
  const int32_t biases[] = {2, 0, -1, -2, 2};
  const int32_t lods[] = {0, 1, 2, 3, 4, 0};
  for (int32_t i = 0; i < 8; ++i) {
    editor.SetTextureFilterChoice(i);
    EXPECT_EQ(editor.GetSettings().quality.bestTextureFilter, filters[i]) << i;
  }
  for (int32_t i = 0; i < 5; ++i) {
    editor.SetTextureQualityChoice(i);
    EXPECT_EQ(editor.GetSettings().quality.textureMipBias, biases[i]) << i;
  }
  for (int32_t i = 0; i < 6; ++i) {
    editor.SetLodChoice(i);
    EXPECT_EQ(editor.GetSettings().quality.lodScale, lods[i]) << i;
  }
  // Ratios are stored times 10000: 4:3 is 13333, 5:4 is 12500, 16:9 is 17778 and 16:10 is 16000.
  // Index 5 is past the end and gives 0 again.
  const int32_t aspects[] = {0, 13333, 12500, 17778, 16000, 0};
  for (int32_t i = 0; i < 6; ++i) {
    editor.SetAspectChoice(i);
    EXPECT_EQ(editor.GetSettings().aspectRatio, aspects[i]) << i;
  }
  editor.SetHairQualityChoice(1);
  EXPECT_EQ(editor.GetSettings().quality.hairQuality, 1);
  // An index past the two items gives 0, not the nearest item.
  editor.SetHairQualityChoice(5);
  EXPECT_EQ(editor.GetSettings().quality.hairQuality, 0);
  // Lists select back from the values.
  editor.SetTextureFilterChoice(5);
  editor.SetTextureQualityChoice(3);
  // The refresh has to find the list positions from the stored values alone: filter 10 is item 5,
  // and mip bias -2 is item 3.
  editor.RefreshEditor();
  EXPECT_EQ(editor.choices["filter"].selected, 5);
  EXPECT_EQ(editor.choices["texture"].selected, 3);
}

TEST_F(PCConfigBaseTest, WindowedSizesListTheClientSizeAndTheMaximizedEntry) {
  struct Case {
    int32_t width;
    int32_t height;
    uint32_t show;
    size_t items;
    int32_t selected;
    const char* selectedText;
  };
  // The list has five entries, the last one for a maximized window. 1600 x 900 is not among the
  // sizes, so a custom entry is put in before the last, which makes six with the custom one at
  // index 4. A maximized window selects the last entry even though its normal size, 1280 x 720, is
  // listed.
  const Case cases[] = {
      {1600, 900, zyn::kShowNormal, 6, 4, "Custom 1600 x 900"},
      {1280, 720, zyn::kShowNormal, 5, 2, "1280 x 720"},
      {1280, 720, zyn::kShowMaximized, 5, 4, "T29"},
  };
  platform::SetWindowFrame({4, 20, 4, 4});
  for (const Case& c : cases) {
    zyn::GraphicsSettings settings;
    settings.fullscreen = false;
    settings.placement.showCommand = c.show;
    // The placement holds the outer window, so the frame is added to the client size: 4 + 4 across
    // and 20 + 4 down.
    settings.placement.normal = {100, 50, 100 + c.width + 8, 50 + c.height + 24};
    RecordingEditor editor(settings);
    editor.RefreshEditor();
    const Choice& resolution = editor.choices["resolution"];
    EXPECT_EQ(resolution.label, "T43");
    ASSERT_EQ(resolution.items.size(), c.items);
    EXPECT_EQ(resolution.selected, c.selected);
    EXPECT_EQ(resolution.items[c.selected].text, c.selectedText);
  }

  zyn::GraphicsSettings settings;
  settings.fullscreen = false;
  // The same outer rectangle as the first row's: 100 + 1600 + 8 = 1708 and 50 + 900 + 24 = 974.
  settings.placement.normal = {100, 50, 1708, 974};
  RecordingEditor editor(settings);
  editor.RefreshEditor();
  editor.SelectResolution(1);  // 1024 x 768: the top-left corner stays
  // The new client size gets the frame again: 100 + 1024 + 8 = 1132 and 50 + 768 + 24 = 842.
  EXPECT_EQ(editor.GetSettings().placement.normal, (zyn::PlacementRect{100, 50, 1132, 842}));
  EXPECT_EQ(editor.GetSettings().placement.showCommand, zyn::kShow);
  editor.SelectResolution(5);
  EXPECT_EQ(editor.GetSettings().placement.showCommand, zyn::kShowMaximized);
}

TEST_F(PCConfigBaseTest, BorderlessFullScreenListsModesUpToTheMonitorSize) {
  platform::d3d::GetD3DSystem().adapters[0].outputs[0].modes = {
      {1280, 720, {60}, false, false},
      {1920, 1080, {50, 60}, false, false},
      {2560, 1440, {60}, false, false},
      {5760, 1080, {60}, true, true},
  };
  zyn::GraphicsSettings settings;
  // Without exclusive mode the desktop keeps its own size and rate, so the two modes larger than
  // the 1920 x 1080 monitor drop out of the list.
  settings.exclusiveFullscreen = false;
  RecordingEditor borderless(settings);
  borderless.RefreshEditor();
  EXPECT_EQ(borderless.choices["resolution"].Texts(), (std::vector<std::string>{"1280 x 720", "1920 x 1080"}));
  EXPECT_EQ(borderless.choices["resolution"].selected, 1);
  EXPECT_EQ(borderless.choices["refresh"].Texts(), (std::vector<std::string>{"60 Hz"}));  // the desktop's
  // The mode offers 50 and 60 Hz, but only the desktop's rate applies here, so there is nothing to
  // choose.
  EXPECT_FALSE(borderless.enabled["refresh"]);

  settings.exclusiveFullscreen = true;
  // No mode is 2000 wide. The refresh picks 1920 x 1080 and writes that width back into the
  // record, so the record never disagrees with the list shown.
  settings.fullscreenWidth = 2000;
  // The mode that gets picked offers 50 Hz, so this rate is kept and selected as item 0.
  settings.fullscreenRefreshRate = 50;
  RecordingEditor exclusive(settings);
  exclusive.RefreshEditor();
  EXPECT_EQ(exclusive.choices["resolution"].Texts(),
            (std::vector<std::string>{"1280 x 720", "1920 x 1080", "2560 x 1440", "5760 x 1080 (Surround)"}));
  EXPECT_EQ(exclusive.choices["resolution"].selected, 1);  // the last one within 2000 x 1080
  EXPECT_EQ(exclusive.GetSettings().fullscreenWidth, 1920);
  EXPECT_EQ(exclusive.choices["refresh"].Texts(), (std::vector<std::string>{"50 Hz", "60 Hz"}));
  EXPECT_EQ(exclusive.choices["refresh"].selected, 0);
  EXPECT_TRUE(exclusive.enabled["refresh"]);
  exclusive.SelectRefreshRate(1);
  EXPECT_EQ(exclusive.GetSettings().fullscreenRefreshRate, 60);
  exclusive.SelectRefreshRate(7);  // out of range: kept
  EXPECT_EQ(exclusive.GetSettings().fullscreenRefreshRate, 60);
}

TEST_F(PCConfigBaseTest, DisplaysListEveryOutputAndTheChoiceSetsTheAdapterIds) {
  const platform::Monitor monitors[] = {{1, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 531, 299, 60},
                                        {2, {1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}, 376, 301, 75}};
  platform::SetMonitors(monitors, 2);
  // Comes after SetMonitors so that adapter 0 is rebuilt with one output for each of the two
  // monitors.
  platform::d3d::ResetD3DSystem();
  platform::d3d::D3DSystem& system = platform::d3d::GetD3DSystem();
  // The copy brings both outputs along; the resize below leaves it one, which makes 2 + 1 = 3
  // displays in the list.
  system.adapters.push_back(system.adapters[0]);
  system.adapters[1].description = "Second";
  system.adapters[1].featureLevel = platform::d3d::kFeatureLevel10_0;
  system.adapters[1].outputs.resize(1);
  zyn::GraphicsSettings settings;
  settings.d3d11AdapterId = 1;
  settings.d3d11OutputId = 0;
  RecordingEditor editor(settings);
  editor.RefreshEditor();
  EXPECT_EQ(editor.choices["display"].Texts(),
            (std::vector<std::string>{"Display 1 (Vallorn Reference Adapter)", "Display 2 (Vallorn Reference Adapter)",
                                      "Display 1 (Second)"}));
  // The list runs through the outputs adapter by adapter, so adapter 1, output 0 comes after the
  // two outputs of adapter 0, at index 2.
  EXPECT_EQ(editor.choices["display"].selected, 2);
  EXPECT_EQ(editor.GetFeatureLevel(), platform::d3d::kFeatureLevel10_0);

  // Index 1 maps back to adapter 0, output 1. The feature level and the resolution list have to
  // follow the new display at once.
  editor.SelectDisplay(1);
  EXPECT_EQ(editor.GetSettings().d3d11AdapterId, 0);
  EXPECT_EQ(editor.GetSettings().d3d11OutputId, 1);
  EXPECT_EQ(editor.GetFeatureLevel(), platform::d3d::kFeatureLevel11_0);
  EXPECT_EQ(editor.choices["resolution"].Texts().back(), "1280 x 1024");  // the second monitor's modes

  // An out-of-range stored choice falls back to the first display.
  settings.d3d11AdapterId = 9;
  RecordingEditor fallback(settings);
  fallback.RefreshEditor();
  // Adapter 9 does not exist, and the editor must still show a valid selection.
  EXPECT_EQ(fallback.choices["display"].selected, 0);
}

TEST_F(PCConfigBaseTest, StereoNeedsExclusiveFullScreenAndTheManagersVendorRule) {
  constexpr uint32_t kAmd = 0x1002;
  constexpr uint32_t kNvidia = 0x10DE;
  struct Case {
    uint32_t vendor;
    bool interleavedMonitor;
    bool available;
  };
  // An AMD adapter keeps stereo on a row-interleaved monitor; the same monitor on an NVIDIA
  // adapter without NVIDIA's stereo driver, or no such monitor, offers none.
  for (const Case& c : {Case{kAmd, true, true}, Case{kNvidia, true, false}, Case{kAmd, false, false}}) {
    // SetUp has already started the managers. They must stop first, so that the API is chosen
    // again with this row's vendor id and libraries.
    zyn::StopRenderDeviceManagers();
    platform::d3d::GetD3DSystem().adapters[0].vendorId = c.vendor;
    ::test::FakeVendorLibraries vendors;
    if (c.interleavedMonitor) vendors.ShowOddInterleavedMonitor();
    // Declared after vendors and so destroyed before it, which means the fake outlives the time it
    // is installed.
    platform::d3d::ScopedVendorLibraries use(&vendors);
    ASSERT_TRUE(::test::ChooseRenderApiAs(true));
    zyn::GraphicsSettings settings;
    settings.stereo = true;
    RecordingEditor editor(settings);
    editor.RefreshEditor();
    EXPECT_EQ(editor.enabled["stereo"], c.available) << c.vendor;
    // Where stereo is not available the wish is cleared in the record too, not just greyed out in
    // the control.
    EXPECT_EQ(editor.GetSettings().stereo, c.available) << c.vendor;
    EXPECT_EQ(editor.enabled["stereoDepth"], c.available) << c.vendor;
    if (c.available) {
      // Leaving exclusive mode takes away one of the conditions, so stereo must go off in the
      // record and the depth slider with it. Only the row that offers stereo can show this change.
      editor.SetExclusiveFullscreen(false);
      EXPECT_FALSE(editor.enabled["stereo"]);
      EXPECT_FALSE(editor.GetSettings().stereo);
      EXPECT_FALSE(editor.enabled["stereoDepth"]);
    }
    // Stops the managers while the fake libraries are still installed. TearDown would be too late,
    // as vendors is gone by then.
    zyn::StopRenderDeviceManagers();
  }
}

TEST_F(PCConfigBaseTest, OpenEditorsAllReceivePlacementAndAdapterChanges) {
  zyn::GraphicsSettings settings;
  settings.fullscreen = false;
  RecordingEditor first(settings);
  {
    RecordingEditor second(settings);
    // Editors register themselves when constructed, and the newest one comes first.
    EXPECT_EQ(zyn::PCConfigBase::FirstEditor(), &second);
    zyn::WindowPlacement placement = settings.placement;
    placement.normal = {0, 0, 800, 600};
    // One static call reaches both editors and also refreshes their controls, as no RefreshEditor
    // is called here.
    zyn::PCConfigBase::SetPlacementForAllEditors(placement);
    EXPECT_EQ(first.GetSettings().placement.normal, placement.normal);
    EXPECT_EQ(second.GetSettings().placement.normal, placement.normal);
    EXPECT_EQ(second.choices["resolution"].selected, 0);  // refreshed: 800 x 600
  }
  // Destroying the second editor has to take it off the list; otherwise the static calls would
  // reach a dead object.
  EXPECT_EQ(zyn::PCConfigBase::FirstEditor(), &first);
  zyn::PCConfigBase::SetAdapterForAllEditors(0, 0);
  EXPECT_EQ(first.GetSettings().d3d11AdapterId, 0);
}

TEST_F(PCConfigBaseTest, LevelOfDetailAndLimitedItemsShowWithinTheirLists) {
  SetFeatureLevel(platform::d3d::kFeatureLevel10_0);
  zyn::GraphicsSettings settings;
  // LOD 2 is within its list and stays. Shadows, SSAO and DOF hold 2 but end at item 1 at this
  // feature level, and shadow resolution 5 ends at item 2 of three: a value too high shows as the
  // last item.
  settings.quality.lodScale = 2;
  settings.quality.shadowMode = 2;
  settings.quality.ssaoMode = 2;
  settings.quality.dofQuality = 2;
  settings.quality.shadowResolution = 5;
  RecordingEditor editor(settings);
  editor.RefreshEditor();
  EXPECT_EQ(editor.choices["lod"].selected, 2);
  EXPECT_EQ(editor.choices["shadows"].selected, 1);
  EXPECT_EQ(editor.choices["ssao"].selected, 1);
  EXPECT_EQ(editor.choices["dof"].selected, 1);
  EXPECT_EQ(editor.choices["shadowRes"].selected, 2);
  EXPECT_EQ(editor.choices["vsync"].label, "T40");
}

}  // namespace

namespace {

TEST(PCConfigDefaultLocalizationTest, IdsOutsideTheTableAreInvalidAndMissingTextsHaveStandIns) {
  const zyn::PCConfigDefaultLocalization texts;
  // 63 and -1 lie beyond the two ends of the table. Both lookups must answer with this text and
  // not read outside it.
  EXPECT_EQ(texts.GetText(63), "Invalid String ID");
  EXPECT_EQ(texts.GetDisplayText(-1), "Invalid String ID");
  EXPECT_EQ(texts.GetDisplayText(19), "Display %d (%s)");  // no string table is loaded
  EXPECT_EQ(texts.GetText(3), "OK");
}

}  // namespace
