/*
 * Shows the graphics settings as rows of text in a small window and lets the keyboard change them.
 * The dialog is the settings editor and also the view that editor writes to: a key press changes a
 * row, the row's new value goes to a setter of the base class, and the base class reaches the rows
 * through the Fill, Check and Enable overrides. The rows hold only what is drawn, while the edited
 * settings live in the base class. The caller's record is overwritten only after Enter.
 */
#include "game/shell/settings/SettingsDialog.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log/Log.h"
#include "game/shell/settings/PCConfigBase.h"
#include "game/shell/startup/ProcessValues.h"
#include "platform/window/SdlInput.h"
#include "platform/window/SdlMenuWindow.h"
#include "platform/window/SdlWindow.h"

namespace zyn {
namespace {

constexpr int32_t kDialogWidth = 800;
constexpr int32_t kRowHeight = 20;
constexpr int32_t kTop = 40;
constexpr int32_t kLeft = 24;
constexpr int32_t kScale = 2;
constexpr int32_t kWaitMilliseconds = 100;
constexpr uint32_t kSelectedColor = 0xFFFFFF;
constexpr uint32_t kRowColor = 0xB0B0B0;
constexpr uint32_t kDisabledColor = 0x5F5F5F;

// The dialog's rows in their order on screen.
enum Row {
  // These values index rows_, and kRowCount sizes it, so kRowCount must stay last. A new row also
  // needs a case in SetChoice or SetCheck; without one a key press changes the row on screen and
  // no setting.
  kRowDisplay, kRowResolution, kRowRefresh, kRowVSync, kRowAspect, kRowQuality, kRowFullscreen, kRowExclusive,
  kRowStereo, kRowMotionBlur, kRowScreenEffects, kRowHair, kRowTexture, kRowFilter, kRowAntiAliasing, kRowShadows,
  kRowShadowResolution, kRowLevelOfDetail, kRowSsao, kRowDepthOfField, kRowReflections, kRowPostProcess,
  kRowHighPrecision, kRowTessellation, kRowCount
};

// An empty items list is what makes a row a check box, both when it is drawn and when it is
// changed. A row stays hidden until Fill or Check marks it present.
struct DialogRow {
  std::string label;
  GraphicsChoices items;  // empty for a check
  int32_t selected = 0;
  bool checked = false;
  bool enabled = true;
  bool present = false;
};

// The settings editor drawn as a list of rows: Up and Down choose a row, Left and Right
// change it, Enter confirms and Escape cancels.
class PCConfigDialog : public PCConfigBase, private GraphicsOptionsView {
 public:
  PCConfigDialog(const GraphicsSettings& settings, const PCConfigTextSource* texts)
      : PCConfigBase(settings, true, texts) {
    // The view is handed over in the constructor body because rows_ is initialized after the base
    // class; by this point the overrides have rows to write to.
    SetControls(this);
  }

  // Returns true for Enter, and false for Escape, for closing the window or when the window cannot
  // be opened.
  bool Run() {
    // Room for every row plus three row heights for the footer: 40 + 24 * 20 + 60 = 580 pixels.
    if (!window_.Open(Title().c_str(), kDialogWidth, kTop + kRowCount * kRowHeight + 3 * kRowHeight)) return false;
    // Rows start out absent, so the editor has to fill them before the first Draw.
    RefreshEditor();
    Draw();
    for (;;) {
      platform::MenuEvent event;
      // A wait that ends without an event goes round again and skips the redraw, since no row has
      // changed.
      if (!window_.WaitEvent(&event, kWaitMilliseconds)) continue;
      switch (event.kind) {
        case platform::MenuEventKind::Up: Move(-1); break;
        case platform::MenuEventKind::Down: Move(1); break;
        case platform::MenuEventKind::Left: Change(-1); break;
        case platform::MenuEventKind::Right: Change(1); break;
        case platform::MenuEventKind::Enter: window_.Close(); return true;
        case platform::MenuEventKind::Escape:
        case platform::MenuEventKind::Close: window_.Close(); return false;
        // This continue belongs to the for loop, so an event of another kind also skips the Draw
        // below.
        default: continue;
      }
      Draw();
    }
  }

 private:
  // The Enable overrides change only the flag. A disabled row stays visible in grey, but Move
  // passes over it and Change ignores it.
  void EnableDisplayChoice(bool on) override { rows_[kRowDisplay].enabled = on; }
  void EnableExclusiveCheck(bool on) override { rows_[kRowExclusive].enabled = on; }
  void EnableRefreshRateChoice(bool on) override { rows_[kRowRefresh].enabled = on; }
  void EnableVSyncChoice(bool on) override { rows_[kRowVSync].enabled = on; }
  void EnableTessellationCheck(bool on) override { rows_[kRowTessellation].enabled = on; }
  void EnableHairQualityChoice(bool on) override { rows_[kRowHair].enabled = on; }
  void EnableStereoCheck(bool on) override { rows_[kRowStereo].enabled = on; }
  void FillAntiAliasing(const std::string& l, const GraphicsChoices& i, int32_t s) override { Fill(kRowAntiAliasing, l, i, s); }
  void FillAspectRatio(const std::string& l, const GraphicsChoices& i, int32_t s) override { Fill(kRowAspect, l, i, s); }
  void SetFullscreenCheck(const std::string& l, bool c) override { Check(kRowFullscreen, l, c); }
  void SetPostProcessCheck(const std::string& l, bool c) override { Check(kRowPostProcess, l, c); }
  void SetMotionBlurCheck(const std::string& l, bool c) override { Check(kRowMotionBlur, l, c); }
  void SetScreenEffectsCheck(const std::string& l, bool c) override { Check(kRowScreenEffects, l, c); }
  void SetHighPrecisionCheck(const std::string& l, bool c) override { Check(kRowHighPrecision, l, c); }
  void SetExclusiveCheck(const std::string& l, bool c) override { Check(kRowExclusive, l, c); }
  void FillDisplay(const std::string& l, const GraphicsChoices& i, int32_t s) override { Fill(kRowDisplay, l, i, s); }
  void FillRefreshRate(const std::string& l, const GraphicsChoices& i, int32_t s) override { Fill(kRowRefresh, l, i, s); }
  void FillResolution(const std::string& l, const GraphicsChoices& i, int32_t s) override { Fill(kRowResolution, l, i, s); }
  void FillQualityLevel(const std::string& l, const GraphicsChoices& i, int32_t s) override { Fill(kRowQuality, l, i, s); }
  void FillShadows(const std::string& l, const GraphicsChoices& i, int32_t s) override { Fill(kRowShadows, l, i, s); }
  void FillShadowResolution(const std::string& l, const GraphicsChoices& i, int32_t s) override { Fill(kRowShadowResolution, l, i, s); }
  void FillSsao(const std::string& l, const GraphicsChoices& i, int32_t s) override { Fill(kRowSsao, l, i, s); }
  void FillDepthOfField(const std::string& l, const GraphicsChoices& i, int32_t s) override { Fill(kRowDepthOfField, l, i, s); }
  void FillReflections(const std::string& l, const GraphicsChoices& i, int32_t s) override { Fill(kRowReflections, l, i, s); }
  void FillTextureQuality(const std::string& l, const GraphicsChoices& i, int32_t s) override { Fill(kRowTexture, l, i, s); }
  void FillHairQuality(const std::string& l, const GraphicsChoices& i, int32_t s) override { Fill(kRowHair, l, i, s); }
  void FillTextureFilter(const std::string& l, const GraphicsChoices& i, int32_t s) override { Fill(kRowFilter, l, i, s); }
  void FillVSync(const std::string& l, const GraphicsChoices& i, int32_t s) override { Fill(kRowVSync, l, i, s); }
  void FillLevelOfDetail(const std::string& l, const GraphicsChoices& i, int32_t s) override { Fill(kRowLevelOfDetail, l, i, s); }
  void SetTessellationCheck(const std::string& l, bool c) override { Check(kRowTessellation, l, c); }
  void SetStereoCheck(const std::string& l, bool c) override { Check(kRowStereo, l, c); }

  std::string Title() const {
    std::string title = Text(0);
    if (GetProcessValues().versionText[0] != '\0') title += std::string(" ") + GetProcessValues().versionText;
    return title;
  }

  // Leaves the enabled flag alone, so filling a row again does not undo an earlier Enable call.
  // The selected index is stored unchecked; Draw shows the label without a value when it is out of
  // range.
  void Fill(Row row, const std::string& label, const GraphicsChoices& items, int32_t selected) {
    DialogRow& target = rows_[row];
    target.label = label;
    target.items = items;
    target.selected = selected;
    target.present = true;
  }

  void Check(Row row, const std::string& label, bool checked) {
    DialogRow& target = rows_[row];
    target.label = label;
    // Without an empty list the row would be drawn and changed as a choice.
    target.items.clear();
    target.checked = checked;
    target.present = true;
  }

  void Move(int32_t step) {
    // At most one full round, so the loop ends even if no row can be chosen; current_ is then back
    // where it began.
    for (int32_t tries = 0; tries < kRowCount; ++tries) {
      // Adding kRowCount keeps the sum from going negative: up from row 0 gives (0 - 1 + 24) % 24
      // = 23, and down from row 23 gives 48 % 24 = 0.
      current_ = (current_ + step + kRowCount) % kRowCount;
      if (rows_[current_].present && rows_[current_].enabled) return;
    }
  }

  void Change(int32_t step) {
    DialogRow& row = rows_[current_];
    // Move skips such rows, but current_ starts at row 0 unchecked, and a row can be disabled
    // while it is the current one.
    if (!row.present || !row.enabled) return;
    if (row.items.empty()) {
      SetCheck(static_cast<Row>(current_), !row.checked);
      return;
    }
    const int32_t count = static_cast<int32_t>(row.items.size());
    // Wraps at both ends: with three items, Left from item 0 gives (0 - 1 + 3) % 3 = 2.
    const int32_t index = (row.selected + step + count) % count;
    // Stored before the setter runs, so if the base class refills this row in answer, its
    // selection is the one that stays.
    row.selected = index;
    SetChoice(static_cast<Row>(current_), index, row.items[index].data);
  }

  void SetChoice(Row row, int32_t index, int32_t data) {
    switch (row) {
      case kRowDisplay: SelectDisplay(index); break;
      case kRowResolution: SelectResolution(index); break;
      case kRowRefresh: SelectRefreshRate(index); break;
      case kRowVSync: SetVSyncChoice(index); break;
      case kRowAspect: SetAspectChoice(index); break;
      // The quality level is applied by the data value of the list entry; the other choices pass
      // their position in the list.
      case kRowQuality: ApplyQualityLevel(data); break;
      case kRowHair: SetHairQualityChoice(index); break;
      case kRowTexture: SetTextureQualityChoice(index); break;
      case kRowFilter: SetTextureFilterChoice(index); break;
      case kRowAntiAliasing: SetAntiAliasingChoice(index); break;
      case kRowShadows: SetShadowChoice(index); break;
      case kRowShadowResolution: SetShadowResolutionChoice(index); break;
      case kRowLevelOfDetail: SetLodChoice(index); break;
      case kRowSsao: SetSsaoChoice(index); break;
      case kRowDepthOfField: SetDofChoice(index); break;
      case kRowReflections: SetReflectionChoice(index); break;
      default: break;
    }
  }

  void SetCheck(Row row, bool checked) {
    // Set first for the same reason as in Change: a Check call made during the setter has the last
    // word.
    rows_[row].checked = checked;
    switch (row) {
      case kRowFullscreen: SetFullscreen(checked); break;
      case kRowExclusive: SetExclusiveFullscreen(checked); break;
      case kRowStereo: SetStereo(checked); break;
      case kRowMotionBlur: SetMotionBlur(checked); break;
      case kRowScreenEffects: SetScreenEffects(checked); break;
      case kRowPostProcess: SetPostProcess(checked); break;
      case kRowHighPrecision: SetHighPrecisionTargets(checked); break;
      case kRowTessellation: SetTessellation(checked); break;
      default: break;
    }
  }

  void Draw() {
    std::vector<platform::MenuItemView> views;
    int32_t y = kTop;
    for (int32_t i = 0; i < kRowCount; ++i) {
      const DialogRow& row = rows_[i];
      // An absent row takes no space, so the rows below it move up.
      if (!row.present) continue;
      std::string text = row.label + ": ";
      if (row.items.empty()) {
        text += row.checked ? "[X]" : "[ ]";
      } else if (row.selected >= 0 && static_cast<size_t>(row.selected) < row.items.size()) {
        text += "< " + row.items[row.selected].text + " >";
      }
      int32_t width = 0;
      int32_t height = 0;
      platform::MenuWindow::MeasureText(text, kScale, &width, &height);
      // Disabled wins over selected, so a current row that has just been disabled turns grey.
      const uint32_t color = !row.enabled ? kDisabledColor : i == current_ ? kSelectedColor : kRowColor;
      views.push_back(platform::MenuItemView{text, platform::Rect{kLeft, y, kLeft + width, y + height}, color});
      y += kRowHeight;
    }
    const std::string footer = "ENTER: " + Text(3) + "   ESC: " + Text(4);
    window_.Draw(views.data(), views.size(), footer, kLeft, y + kRowHeight);
  }

  platform::MenuWindow window_;
  DialogRow rows_[kRowCount];
  int32_t current_ = 0;
};
}  // namespace

bool ShowGraphicsSettingsDialog(GraphicsSettings* settings) {
  // A benchmark that loops does not take this way out and still gets the dialog.
  if (settings->benchmark && !settings->loop) return true;
  if (platform::IsHeadless() || !platform::IsVideoRunning()) {
    Log("[Settings] No display for the graphics settings dialog; it answers cancel.");
    return false;
  }
  // The dialog gets only a pointer to the texts, so they are declared first and destroyed after
  // it.
  const PCConfigDefaultLocalization texts;
  PCConfigDialog dialog(*settings, &texts);
  if (!dialog.Run()) return false;
  *settings = dialog.GetSettings();
  return true;
}

}  // namespace zyn
