#pragma once
// The graphics settings editor: the logic behind the settings dialog and the in-game
// graphics options, over a copy of the settings. It lists the displays and display modes
// the render back end offers, keeps the choices consistent with the chosen adapter's
// feature level, and fills the controls (choices, checks, sliders) of a graphics options view
// that a derived class names.
//
//   class MyDialog : public zyn::PCConfigBase, zyn::GraphicsOptionsView {
//     MyDialog(...) : PCConfigBase(...) { SetControls(this); }   ... the controls it shows ...
//   };
//   MyDialog dialog(settings, true, texts);
//   dialog.RefreshEditor();             // fills every control
//   dialog.SelectDisplay(1);            // as the player picks
//   dialog.ApplyQualityLevel(3);
//   settings = dialog.GetSettings();    // OK hands the copy back
//
// Every open editor is in a process-wide list, so window moves and adapter changes reach
// them all (SetPlacementForAllEditors, SetAdapterForAllEditors). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/settings/GraphicsSettings.h"
#include "game/ui/menus/options/UiGraphicsEditor.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/window/Desktop.h"

namespace zyn {

/// The editor's texts by id (0 to 62), in their plain and their display form.
class PCConfigTextSource {
 public:
  virtual ~PCConfigTextSource() = default;
  /// The text of the id.
  virtual std::string GetText(int32_t id) const = 0;
  /// The text of the id shaped for display (right-to-left scripts).
  virtual std::string GetDisplayText(int32_t id) const = 0;
};

/// Editor texts from the localized string table (editor text id + 36); ids above 62 read
/// "Invalid String ID".
class PCConfigDefaultLocalization : public PCConfigTextSource {
 public:
  std::string GetText(int32_t id) const override;
  std::string GetDisplayText(int32_t id) const override;
};


class PCConfigBase {
 public:
  /// Copies the settings and links the editor into the process-wide list.
  PCConfigBase(const GraphicsSettings& settings, bool displayForm, const PCConfigTextSource* texts);
  /// Unlinks the editor.
  virtual ~PCConfigBase();
  PCConfigBase(const PCConfigBase&) = delete;
  PCConfigBase& operator=(const PCConfigBase&) = delete;

  /// Rebuilds every list and control from the settings copy.
  void RefreshEditor();
  /// The player's choices.
  void SelectDisplay(int32_t index);
  void SelectResolution(int32_t index);
  void SelectRefreshRate(int32_t index);
  void SetFullscreen(bool flag);
  void SetExclusiveFullscreen(bool flag);
  void SetStereo(bool flag);
  void ApplyQualityLevel(int32_t level);
  void SetAspectChoice(int32_t index);
  void SetVSyncChoice(int32_t index);
  void SetShadowChoice(int32_t index);
  void SetAntiAliasingChoice(int32_t index);
  void SetShadowResolutionChoice(int32_t index);
  void SetSsaoChoice(int32_t index);
  void SetDofChoice(int32_t index);
  void SetReflectionChoice(int32_t index);
  void SetLodChoice(int32_t index);
  void SetTextureQualityChoice(int32_t index);
  void SetTextureFilterChoice(int32_t index);
  void SetHairQualityChoice(int32_t index);
  void SetPostProcess(bool flag);
  void SetMotionBlur(bool flag);
  void SetScreenEffects(bool flag);
  void SetHighPrecisionTargets(bool flag);
  void SetTessellation(bool flag);
  /// Replaces the copy and refreshes.
  void SetSettings(const GraphicsSettings& settings);

  /// The edited copy.
  const GraphicsSettings& GetSettings() const { return settings_; }
  /// The feature level the choices are limited by.
  uint32_t GetFeatureLevel() const { return featureLevel_; }

  /// Copies the placement into every open editor and refreshes each.
  static void SetPlacementForAllEditors(const WindowPlacement& placement);
  /// Copies the adapter (and, with Direct3D 11, the output) into every open editor.
  static void SetAdapterForAllEditors(int32_t adapter, int32_t output);
  /// The most recently opened editor, or null.
  static PCConfigBase* FirstEditor();

 protected:
  /// The controls the editor draws into (none: it draws nothing); not owned.
  void SetControls(GraphicsOptionsView* controls) { controls_ = controls; }

  /// Editor text of the id in the editor's text form.
  std::string Text(int32_t id) const;

 private:
  struct DisplayEntry {
    std::string label;
    platform::MonitorHandle monitor;
    int32_t adapter;
    int32_t output;  // -1 for a Direct3D 9 entry
  };
  struct WindowSize {
    int32_t width;
    int32_t height;
  };

  /// The controls, or a view that draws nothing.
  GraphicsOptionsView& Controls();
  bool UsesD3D11() const;
  const platform::d3d::DisplayMode* SelectedMode() const;
  void FillQualityCombo();
  void FillResolutions();
  void FillHairList();
  void FillTextureLists();
  GraphicsChoices Items(std::initializer_list<int32_t> textIds) const;

  GraphicsSettings settings_;
  bool displayForm_;
  const PCConfigTextSource* texts_;
  std::vector<DisplayEntry> displays_;
  int32_t selectedDisplay_ = 0;
  std::vector<WindowSize> windowedSizes_;
  std::vector<const platform::d3d::DisplayMode*> listedModes_;
  int32_t selectedResolution_ = 0;
  uint32_t featureLevel_;
  PCConfigBase* next_ = nullptr;
  GraphicsOptionsView* controls_ = nullptr;
};

}  // namespace zyn
