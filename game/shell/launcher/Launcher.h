#pragma once
// The launcher shown before the game window: Play, the graphics settings, the edition's
// content folder, web pages and Quit, as a small menu window.
//
//   if (!zyn::RunLauncher()) return 0;   // closed without Play

#include <string>
#include <vector>

namespace zyn {

/// The launcher's labels (localized texts 16, 17, 18, 21, 22, 23, 19, 24) in action order.
std::vector<std::string> GetLauncherLabels();
/// Shows the launcher until the player chooses; true for Play (also when no window can be
/// opened, so the game still starts).
bool RunLauncher();

}  // namespace zyn
