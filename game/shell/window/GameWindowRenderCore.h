#pragma once
// The game's side of the window-resize step (engine/world/frame/WindowResize.h): the chosen back
// end's device manager takes the new client size; the screen offset and the clip-to-texture
// matrix are kept here until the render core holds its own.
//
//   zyn::InstallGameWindowRenderCore();   // with the game window

namespace zyn {

void InstallGameWindowRenderCore();

}  // namespace zyn
