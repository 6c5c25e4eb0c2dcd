#pragma once
// The mouse and keyboard options: game play, mouse and keyboard, and gamepad settings of the
// profile on three tabs of spinner and slider rows. Every change is written to the profile
// at once and leaving asks for a profile save; only the language waits, chosen here and
// switched after the warning "OptionsMenu_LanguagesWarning" when the screen is left. On the
// gamepad tab a legend shows a picture of the pad's layout.
//
//   focus: 0-2 the tabs, 3 + row an option row, then the legends (gamepad layout, close)
//   options: 28-50, the profile's option numbers (PlayerProfile::GetOption / SetOption)

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/menus/options/UiMenuStateOptionTabs.h"

namespace zyn {

class UiMenuStateOptionsMKB final : public UiMenuStateOptionTabs {
 public:
  static constexpr int32_t kTabCount = 3;
  static constexpr uint32_t kFirstOption = 28;
  static constexpr uint32_t kOptionSlots = 51;
  static constexpr int32_t kLayoutLegend = 0;
  static constexpr int32_t kCloseLegend = 1;
  static constexpr int32_t kGamepadTab = 2;
  /// One entry of the language list: the spinner index and the language number.
  using LanguageEntry = std::pair<int32_t, int32_t>;

  UiMenuStateOptionsMKB(int32_t id, int32_t movieNumber, const char* panelClip);

  void OnAccept(int32_t value) override;
  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  bool OnExit(int32_t from, int32_t to) override;
  /// While the layout picture shows, a "ButtonGrid" press hides it and nothing else acts.
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  /// While the layout picture shows, kind 2001 over "ButtonGrid" selects the popup's legend.
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  int32_t GetLegendCount() override { return 2; }
  /// The layout legend shows and works on the gamepad tab only.
  void OnTabChanged(int32_t tab) override;
  bool IsLegendEnabled(int32_t legend) override { return legend == kCloseLegend || currentTab == kGamepadTab; }

  /// The answer of the language warning (non-zero: switch).
  void OnWarningAnswer(int answer, int user);

  std::vector<LanguageEntry> languageList;
  bool voiceMode = false;
  bool languageChanged = false;
  int32_t pendingLanguage = -1;
  int32_t warningTarget = -1;
  bool layoutShown = false;

 protected:
  /// Writes the option to the profile at once; the language only becomes pending.
  void StoreOption(uint32_t option) override;

 private:
  void BuildLanguageList();
  /// An option's value from the profile into its widgets and the panel.
  void FillOption(uint32_t option);
  void Back();
  void ShowLayout(bool shown);

  Callback2P<UiMenuStateOptionsMKB, void, int, int> warningAnswer_;
};

}  // namespace zyn
