/*
 * Shows the menu window ahead of the game and reports whether the game should start. RunLauncher
 * builds the model from the localized labels and the content folder check, then loops: it waits
 * for an event, hands it to the model and redraws when the selection moved. The model calls back
 * through DesktopActions for everything outside the menu, and the loop ends once the model leaves
 * its Running state.
 */
#include "game/shell/launcher/Launcher.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log/Log.h"
#include "game/shell/launcher/LauncherModel.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/startup/ProcessValues.h"
#include "game/shell/startup/ShellTexts.h"
#include "platform/store/StoreClient.h"
#include "platform/window/SdlMenuWindow.h"
#include "platform/window/SdlWindow.h"

namespace zyn {
namespace {
// The launcher's picture size at 96 dots per inch; the menu and the version text are
// placed on it at fixed points.
constexpr int32_t kLauncherWidth = 800;
constexpr int32_t kLauncherHeight = 460;
constexpr int32_t kDotsPerInch = 96;
constexpr int32_t kEntryScale = 2;
constexpr uint32_t kSelectedColor = 0xFFFFFF;
constexpr uint32_t kEntryColor = 0x5F5F5F;
constexpr int32_t kWaitMilliseconds = 100;

class DesktopActions : public LauncherActions {
 public:
  void OpenSettings() override { EditShellGraphicsSettings(); }
  void Open(const std::string& target) override {
    if (!platform::OpenWithDesktop(target)) Log("[Launcher] Can't open %s", target.c_str());
  }
  std::string GetCountry() override { return platform::StoreClient::GetIPCountry(); }
};

bool HasContentFolder() {
  // With an error code passed, a failed lookup comes back as false instead of throwing.
  std::error_code error;
  return std::filesystem::is_directory(kContentFolderName, error);
}

void Draw(platform::MenuWindow* window, const LauncherModel& model) {
  std::vector<platform::MenuItemView> items;
  for (size_t i = 0; i < model.GetEntries().size(); ++i) {
    const LauncherEntry& entry = model.GetEntries()[i];
    items.push_back(platform::MenuItemView{
        entry.label, platform::Rect{entry.rect.left, entry.rect.top, entry.rect.right, entry.rect.bottom},
        static_cast<int32_t>(i) == model.GetSelected() ? kSelectedColor : kEntryColor});
  }
  window->Draw(items.data(), items.size(), GetProcessValues().versionText, kDotsPerInch * 720 / 96,
               kDotsPerInch * 425 / 96);
}
}  // namespace

std::vector<std::string> GetLauncherLabels() {
  std::vector<std::string> labels;
  // The order follows LauncherAction, because the model picks a label by action number: text 19
  // stands seventh since Support is action 6.
  for (int32_t key : {16, 17, 18, 21, 22, 23, 19, 24}) labels.push_back(GetShellText(key));
  return labels;
}

bool RunLauncher() {
  platform::MenuWindow window;
  if (!window.Open("Vallorn", kLauncherWidth, kLauncherHeight)) {
    Log("[Launcher] The launcher window could not be opened; starting the game.");
    return true;
  }
  DesktopActions actions;
  LauncherModel model(GetLauncherLabels(), HasContentFolder(), &actions);
  // The rectangles place the drawn text and also catch the mouse. Until this call they are all
  // zero and contain no point, so it has to come before the first draw and the loop.
  model.LayOut(kDotsPerInch, kDotsPerInch, [](const std::string& label) {
    LabelSize size{};
    platform::MenuWindow::MeasureText(label, kEntryScale, &size.width, &size.height);
    return size;
  });
  Draw(&window, model);
  while (model.GetState() == LauncherState::Running) {
    platform::MenuEvent event;
    if (!window.WaitEvent(&event, kWaitMilliseconds)) continue;
    // Remembered from before the event, so that a pointer moving within one entry causes no
    // redraw.
    const int32_t selected = model.GetSelected();
    switch (event.kind) {
      case platform::MenuEventKind::Up: model.OnKey(LauncherKey::Up); break;
      case platform::MenuEventKind::Down: model.OnKey(LauncherKey::Down); break;
      case platform::MenuEventKind::Enter: model.OnKey(LauncherKey::Enter); break;
      case platform::MenuEventKind::Escape: model.OnKey(LauncherKey::Escape); break;
      case platform::MenuEventKind::MouseMove: model.OnMouseMove(event.x, event.y); break;
      case platform::MenuEventKind::MouseUp: model.OnMouseUp(event.x, event.y); break;
      case platform::MenuEventKind::Close: model.OnClose(); break;
      default: break;
    }
    if (model.GetSelected() != selected) Draw(&window, model);
  }
  window.Close();
  // Escape, the Quit entry and a closed window all leave the state at Quit, which gives false.
  return model.GetState() == LauncherState::Play;
}

}  // namespace zyn
