#pragma once
// The graphics settings screen's editor: the configuration base over the shell's live record,
// drawing into the screen (its view) and keeping the baseline and pending records the screen
// decides over. Apply puts the pending record in force on the window and device; the save
// writes the live record into the "Graphics" settings.
//
//   zyn::UiGraphicsEditorSlot().Install(zyn::GetGraphicsOptionsEditor());   // the shell, at start

#include <cstdint>
#include <string>

#include "game/shell/settings/GraphicsSettings.h"
#include "game/shell/settings/PCConfigBase.h"
#include "game/ui/menus/options/UiGraphicsEditor.h"

namespace zyn {

class GraphicsOptionsEditor final : public PCConfigBase, public UiGraphicsEditor {
 public:
  /// Over the live record of the shell (the defaults without one); no view yet.
  GraphicsOptionsEditor();

  void SetView(GraphicsOptionsView* view) override { SetControls(view); }
  void RefreshFromLive() override;
  void Store(uint32_t setting, float value) override;
  bool EditedDiffersFromBaseline() override { return !(GetSettings() == baseline_); }
  void PendingFromEdited() override { pending_ = GetSettings(); }
  void PendingFromBaseline() override { pending_ = baseline_; }
  void PendingFromDefaults() override { pending_ = GraphicsSettings(); }
  void PendingPreview(uint32_t setting) override;
  void LoadBaseline() override { SetSettings(baseline_); }
  bool ApplyPending() override;
  void SaveLive() override;
  bool LiveFlag(uint32_t setting) override;
  bool EditedFlag(uint32_t setting) override;
  void BaselineFlagFromLive(uint32_t setting) override;
  std::string Text(int32_t id) override { return PCConfigBase::Text(id); }
  void FollowStereoDriver() override;
  bool BaselineFollowsWindow() override;

  const GraphicsSettings& Baseline() const { return baseline_; }
  const GraphicsSettings& Pending() const { return pending_; }

 private:
  GraphicsSettings baseline_;
  GraphicsSettings pending_;
  /// The live record as last looked at: what changes in it besides Apply came from the shell.
  GraphicsSettings seenLive_;
};

/// The game's one editor.
GraphicsOptionsEditor& GetGraphicsOptionsEditor();

}  // namespace zyn
