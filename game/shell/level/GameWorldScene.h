#pragma once
// The world's scene as game start makes it: the scene factory, the scene under the world's
// key (no name, id 1) installed as the process's scene, and the world's terrain callback.
//
//   zyn::InstallGameWorldScene();   // before the world's units are set up

namespace zyn {

void InstallGameWorldScene();

}  // namespace zyn
