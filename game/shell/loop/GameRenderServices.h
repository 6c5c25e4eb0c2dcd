#pragma once
// The game's answers to the render front: the display's aspect ratio and the current game
// mode. The world draw, the overlay entries, the Flash UI passes, the debug text queues and
// the streaming callback do not go through the front yet and draw nothing here.
//
//   zyn::InstallGameRenderServices();   // the game's start, once

namespace zyn {

void InstallGameRenderServices();

}  // namespace zyn
