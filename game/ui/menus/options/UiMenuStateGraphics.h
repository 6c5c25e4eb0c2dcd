#pragma once
// The graphics settings screen: the settings editor's options on two tabs of spinner and
// slider rows, with Apply, Default and Close. Every change goes into the editor's edited
// record and enables Apply; the brightness and stereo sliders preview at once on the live
// record. Apply puts the edited record in force at the next update and, for a new exclusive
// full-screen mode, asks for 20 s to keep it (no reverts to the baseline); Default applies
// and saves the defaults; back with unapplied changes asks to discard them.
//
//   idle -> (Apply, a preview, Default yes, keep no, discard yes) apply pending
//        -> (next update) applied, awaiting keep -> (keep yes or no) idle

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/GraphicsOptionsListener.h"
#include "game/ui/menus/options/UiGraphicsEditor.h"
#include "game/ui/menus/options/UiMenuStateOptionTabs.h"

namespace zyn {

class UiMenuStateGraphics final : public UiMenuStateOptionTabs, public GraphicsOptionsView, public GraphicsOptionsListener {
 public:
  static constexpr int32_t kTabCount = 2;
  static constexpr int32_t kApplyLegend = 0;
  static constexpr int32_t kDefaultLegend = 1;
  static constexpr int32_t kCloseLegend = 2;
  /// Seconds the keep prompt gives the player.
  static constexpr int32_t kKeepPromptSeconds = 20;

  /// Builds the rows and registers as the game's graphics screen.
  UiMenuStateGraphics(int32_t id, int32_t movieNumber, const char* panelClip);
  /// Withdraws the registration.
  ~UiMenuStateGraphics() override;

  void OnAccept(int32_t value) override;
  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  /// The stereo driver's changes are followed, then a pending record is applied.
  void Update(float seconds) override;
  bool OnExit(int32_t from, int32_t to) override;
  int32_t GetLegendCount() override { return 3; }
  /// Apply only while the edited record differs from the baseline.
  bool IsLegendEnabled(int32_t legend) override;

  /// The live record into the editor (while entered and not awaiting a keep answer).
  void RefreshFromLive();
  void OnFullscreenToggled() override;

  void OnKeepAnswer(int answer, int user);
  void OnDefaultsAnswer(int answer, int user);
  void OnDiscardAnswer(int answer, int user);

  // GraphicsOptionsView.
  void EnableDisplayChoice(bool enabled) override { EnableOption(kGraphicsDisplay, enabled); }
  void EnableExclusiveCheck(bool enabled) override { EnableOption(kGraphicsExclusive, enabled); }
  void EnableRefreshRateChoice(bool enabled) override { EnableOption(kGraphicsRefreshRate, enabled); }
  void EnableVSyncChoice(bool enabled) override { EnableOption(kGraphicsVSync, enabled); }
  void EnableTessellationCheck(bool enabled) override { EnableOption(kGraphicsTessellation, enabled); }
  void EnableHairQualityChoice(bool enabled) override { EnableOption(kGraphicsHairQuality, enabled); }
  void EnableStereoCheck(bool enabled) override { EnableOption(kGraphicsStereo, enabled); }
  void EnableStereoDepthSlider(bool enabled) override { EnableOption(kGraphicsStereoDepth, enabled); }
  void EnableStereoStrengthSlider(bool enabled) override { EnableOption(kGraphicsStereoStrength, enabled); }
  void FillAntiAliasing(const std::string& label, const GraphicsChoices& items, int32_t selected) override {
    FillList(kGraphicsAntiAliasing, label, items, selected);
  }
  void FillAspectRatio(const std::string& label, const GraphicsChoices& items, int32_t selected) override {
    FillList(kGraphicsAspect, label, items, selected);
  }
  void SetFullscreenCheck(const std::string& label, bool checked) override { FillOnOff(kGraphicsFullscreen, label, checked); }
  void SetPostProcessCheck(const std::string& label, bool checked) override { FillOnOff(kGraphicsPostProcess, label, checked); }
  void SetMotionBlurCheck(const std::string& label, bool checked) override { FillOnOff(kGraphicsMotionBlur, label, checked); }
  void SetScreenEffectsCheck(const std::string& label, bool checked) override {
    FillOnOff(kGraphicsScreenEffects, label, checked);
  }
  void SetHighPrecisionCheck(const std::string& label, bool checked) override {
    FillOnOff(kGraphicsHighPrecision, label, checked);
  }
  void SetExclusiveCheck(const std::string& label, bool checked) override { FillOnOff(kGraphicsExclusive, label, checked); }
  void FillDisplay(const std::string& label, const GraphicsChoices& items, int32_t selected) override;
  void FillRefreshRate(const std::string& label, const GraphicsChoices& items, int32_t selected) override {
    FillList(kGraphicsRefreshRate, label, items, selected);
  }
  void FillResolution(const std::string& label, const GraphicsChoices& items, int32_t selected) override {
    FillList(kGraphicsResolution, label, items, selected);
  }
  void FillQualityLevel(const std::string& label, const GraphicsChoices& items, int32_t selected) override;
  void FillShadows(const std::string& label, const GraphicsChoices& items, int32_t selected) override {
    FillList(kGraphicsShadows, label, items, selected);
  }
  void FillShadowResolution(const std::string& label, const GraphicsChoices& items, int32_t selected) override {
    FillList(kGraphicsShadowResolution, label, items, selected);
  }
  void FillSsao(const std::string& label, const GraphicsChoices& items, int32_t selected) override {
    FillList(kGraphicsAmbientOcclusion, label, items, selected);
  }
  void FillDepthOfField(const std::string& label, const GraphicsChoices& items, int32_t selected) override {
    FillList(kGraphicsDepthOfField, label, items, selected);
  }
  void FillReflections(const std::string& label, const GraphicsChoices& items, int32_t selected) override {
    FillList(kGraphicsReflections, label, items, selected);
  }
  void FillTextureQuality(const std::string& label, const GraphicsChoices& items, int32_t selected) override {
    FillList(kGraphicsTextureQuality, label, items, selected);
  }
  void FillHairQuality(const std::string& label, const GraphicsChoices& items, int32_t selected) override {
    FillList(kGraphicsHairQuality, label, items, selected);
  }
  void FillTextureFilter(const std::string& label, const GraphicsChoices& items, int32_t selected) override {
    FillList(kGraphicsTextureFilter, label, items, selected);
  }
  void FillVSync(const std::string& label, const GraphicsChoices& items, int32_t selected) override {
    FillList(kGraphicsVSync, label, items, selected);
  }
  void FillLevelOfDetail(const std::string& label, const GraphicsChoices& items, int32_t selected) override {
    FillList(kGraphicsLevelOfDetail, label, items, selected);
  }
  void SetTessellationCheck(const std::string& label, bool checked) override {
    FillOnOff(kGraphicsTessellation, label, checked);
  }
  void SetStereoCheck(const std::string& label, bool checked) override { FillOnOff(kGraphicsStereo, label, checked); }
  void SetUpStereoDepthSlider(const std::string& label, float min, float max, float value, float step) override {
    FillSlider(kGraphicsStereoDepth, label, min, max, value, step, false);
  }
  void SetUpStereoStrengthSlider(const std::string& label, float min, float max, float value, float step) override {
    FillSlider(kGraphicsStereoStrength, label, min, max, value, step, false);
  }
  void SetUpBrightnessSlider(const std::string& label, float min, float max, float value, float step) override {
    FillSlider(kGraphicsBrightness, label, min, max, value, step, false);
  }

  bool saveOnKeep = true;
  bool allowKeepPrompt = true;
  bool awaitingKeep = false;
  bool applyPending = false;
  bool active = false;
  /// The quality preset list last filled, to turn an index back into a key.
  GraphicsChoices presetEntries;

 protected:
  void StoreOption(uint32_t option) override;

 private:
  void FillList(uint32_t setting, const std::string& label, const GraphicsChoices& items, int32_t selected);
  void FillOnOff(uint32_t setting, const std::string& label, bool on);
  void UpdateApplyLegend();
  void Apply();
  void Discard();
  void Leave();

  Callback2P<UiMenuStateGraphics, void, int, int> keepAnswer_;
  Callback2P<UiMenuStateGraphics, void, int, int> defaultsAnswer_;
  Callback2P<UiMenuStateGraphics, void, int, int> discardAnswer_;
};

}  // namespace zyn
