#pragma once
// The shell's answers to the core natives' requests: a screenshot through the screenshot
// tasks (when screenshots are on) and the raw keyboard and mouse reset of the input service.
//
//   zyn::InstallScriptShellRequestsHost();   // with the game's script layer

namespace zyn {

void InstallScriptShellRequestsHost();

}  // namespace zyn
