#pragma once
// The graphics settings screen and the settings editor of the game shell, which lives above
// the menus: the screen is the editor's view (the configuration base's 36 control operations,
// in their slot order), and the editor keeps the records (edited, baseline, pending, live),
// their setters, the apply, the save into the "Graphics" settings and the defaults. The game
// shell installs its editor; the least one edits nothing and fills no option.
//
//   zyn::GetUiGraphicsEditor().SetView(&screen);   // the fills go to the screen
//   editor.RefreshFromLive();                       // every option filled, baseline = edited
//   editor.Store(14, 2.0f);                         // texture quality index 2 into the edited record
//   if (editor.EditedDiffersFromBaseline()) ...     // field by field

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"

namespace zyn {

/// One entry of a list the editor fills: its text and the number it stands for.
struct GraphicsChoice {
  std::string text;
  int32_t data = 0;
  bool operator==(const GraphicsChoice&) const = default;
};
using GraphicsChoices = std::vector<GraphicsChoice>;

/// The settings by the configuration base's option numbers (24 is none).
enum GraphicsSetting : uint32_t {
  kGraphicsFullscreen = 0, kGraphicsExclusive = 1, kGraphicsDisplay = 2, kGraphicsResolution = 3,
  kGraphicsRefreshRate = 4, kGraphicsVSync = 5, kGraphicsAspect = 6, kGraphicsPreset = 7, kGraphicsBrightness = 8,
  kGraphicsStereo = 9, kGraphicsStereoDepth = 10, kGraphicsStereoStrength = 11, kGraphicsMotionBlur = 12,
  kGraphicsScreenEffects = 13, kGraphicsTextureQuality = 14, kGraphicsTextureFilter = 15, kGraphicsHairQuality = 16,
  kGraphicsAntiAliasing = 17, kGraphicsShadows = 18, kGraphicsShadowResolution = 19, kGraphicsLevelOfDetail = 20,
  kGraphicsPostProcess = 21, kGraphicsTessellation = 22, kGraphicsHighPrecision = 23, kGraphicsReflections = 25,
  kGraphicsDepthOfField = 26, kGraphicsAmbientOcclusion = 27, kGraphicsSettingSlots = 28
};

/// The editor's user interface: the configuration base's control operations in slot order. A view
/// overrides the controls it shows; the rest draw nothing.
class GraphicsOptionsView {
 public:
  virtual ~GraphicsOptionsView() = default;
  virtual void EnableDisplayChoice(bool) {}
  virtual void EnableExclusiveCheck(bool) {}
  virtual void EnableRefreshRateChoice(bool) {}
  virtual void EnableVSyncChoice(bool) {}
  virtual void EnableTessellationCheck(bool) {}
  virtual void EnableHairQualityChoice(bool) {}
  virtual void EnableStereoCheck(bool) {}
  virtual void EnableStereoDepthSlider(bool) {}
  virtual void EnableStereoStrengthSlider(bool) {}
  virtual void FillAntiAliasing(const std::string&, const GraphicsChoices&, int32_t) {}
  virtual void FillAspectRatio(const std::string&, const GraphicsChoices&, int32_t) {}
  virtual void SetFullscreenCheck(const std::string&, bool) {}
  virtual void SetPostProcessCheck(const std::string&, bool) {}
  virtual void SetMotionBlurCheck(const std::string&, bool) {}
  virtual void SetScreenEffectsCheck(const std::string&, bool) {}
  virtual void SetHighPrecisionCheck(const std::string&, bool) {}
  virtual void SetExclusiveCheck(const std::string&, bool) {}
  /// The displays: the screen shows them as the numbers 1 to N.
  virtual void FillDisplay(const std::string&, const GraphicsChoices&, int32_t) {}
  virtual void FillRefreshRate(const std::string&, const GraphicsChoices&, int32_t) {}
  virtual void FillResolution(const std::string&, const GraphicsChoices&, int32_t) {}
  /// The quality presets: each entry's data is its key.
  virtual void FillQualityLevel(const std::string&, const GraphicsChoices&, int32_t) {}
  virtual void FillShadows(const std::string&, const GraphicsChoices&, int32_t) {}
  virtual void FillShadowResolution(const std::string&, const GraphicsChoices&, int32_t) {}
  virtual void FillSsao(const std::string&, const GraphicsChoices&, int32_t) {}
  virtual void FillDepthOfField(const std::string&, const GraphicsChoices&, int32_t) {}
  virtual void FillReflections(const std::string&, const GraphicsChoices&, int32_t) {}
  virtual void FillTextureQuality(const std::string&, const GraphicsChoices&, int32_t) {}
  virtual void FillHairQuality(const std::string&, const GraphicsChoices&, int32_t) {}
  virtual void FillTextureFilter(const std::string&, const GraphicsChoices&, int32_t) {}
  virtual void FillVSync(const std::string&, const GraphicsChoices&, int32_t) {}
  virtual void FillLevelOfDetail(const std::string&, const GraphicsChoices&, int32_t) {}
  virtual void SetTessellationCheck(const std::string&, bool) {}
  virtual void SetStereoCheck(const std::string&, bool) {}
  virtual void SetUpStereoDepthSlider(const std::string&, float, float, float, float) {}
  virtual void SetUpStereoStrengthSlider(const std::string&, float, float, float, float) {}
  virtual void SetUpBrightnessSlider(const std::string&, float, float, float, float) {}
};

class UiGraphicsEditor {
 public:
  virtual ~UiGraphicsEditor() = default;
  /// Where the fills go (null: nowhere).
  virtual void SetView(GraphicsOptionsView* view) = 0;
  /// The live record into the edited one (every option filled again); baseline = edited.
  virtual void RefreshFromLive() = 0;
  /// The setter of the setting: flags as non-zero, lists as the entry index (the preset as its
  /// key), sliders as their value. May enable, disable or fill other options.
  virtual void Store(uint32_t setting, float value) = 0;
  /// The edited record differs from the baseline (field by field).
  virtual bool EditedDiffersFromBaseline() = 0;
  /// The pending record: the edited one, the baseline, the defaults, or the live record with
  /// the one field of the setting taken from the edited record (the live previews).
  virtual void PendingFromEdited() = 0;
  virtual void PendingFromBaseline() = 0;
  virtual void PendingFromDefaults() = 0;
  virtual void PendingPreview(uint32_t setting) = 0;
  /// The baseline into the edited record (every option filled again).
  virtual void LoadBaseline() = 0;
  /// Applies the pending record to the window and the device as the live one. True when the
  /// change asks to be kept: the pending record is exclusive full screen and its mode, refresh
  /// rate, adapter, output or stereo differs from the old live record, or that was not
  /// exclusive full screen.
  virtual bool ApplyPending() = 0;
  /// Writes the live record into the "Graphics" settings.
  virtual void SaveLive() = 0;
  /// Full screen (0) or exclusive full screen (1) of the live and the edited record; the
  /// live flag copied into the baseline.
  virtual bool LiveFlag(uint32_t setting) = 0;
  virtual bool EditedFlag(uint32_t setting) = 0;
  virtual void BaselineFlagFromLive(uint32_t setting) = 0;
  /// The editor's localized text of the id (1 and 2 the tab titles, 5 on, 6 off).
  virtual std::string Text(int32_t id) = 0;
  /// What the stereo driver changed since the last look (depth and strength, or stereo on or
  /// off) goes into the edited record, every option filled again; the device's notice is
  /// cleared. Nothing without a Direct3D 11 device.
  virtual void FollowStereoDriver() = 0;
  /// The window's placement and display that the shell changed in the live record since the
  /// last look (a window moved, maximized or taken to another monitor: every open editor gets
  /// them too) go into the baseline as the edited record holds them: such a change is no edit
  /// to apply or discard. True when the baseline changed.
  virtual bool BaselineFollowsWindow() = 0;
};

/// Nothing to edit: no option is filled and nothing differs.
class LeastUiGraphicsEditor final : public UiGraphicsEditor {
 public:
  void SetView(GraphicsOptionsView*) override {}
  void RefreshFromLive() override {}
  void Store(uint32_t, float) override {}
  bool EditedDiffersFromBaseline() override { return false; }
  void PendingFromEdited() override {}
  void PendingFromBaseline() override {}
  void PendingFromDefaults() override {}
  void PendingPreview(uint32_t) override {}
  void LoadBaseline() override {}
  bool ApplyPending() override { return false; }
  void SaveLive() override {}
  bool LiveFlag(uint32_t) override { return false; }
  bool EditedFlag(uint32_t) override { return false; }
  void BaselineFlagFromLive(uint32_t) override {}
  std::string Text(int32_t) override { return {}; }
  void FollowStereoDriver() override {}
  bool BaselineFollowsWindow() override { return false; }
};

ServiceSlot<UiGraphicsEditor>& UiGraphicsEditorSlot();
/// UiGraphicsEditorSlot().Get().
UiGraphicsEditor& GetUiGraphicsEditor();

}  // namespace zyn
