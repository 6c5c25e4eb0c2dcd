#pragma once
// The world's scene as game start makes it: the scene factory, the scene under the world's
// key (no name, id 1) installed as the process's scene with the units' cell groups, and the
// world's terrain callback.
//
//   zyn::InstallGameWorldScene();   // before the world's units are set up
//   zyn::LogGameWorldScene();       // "[Scene] cell groups ..." at the end of a run

namespace zyn {

void InstallGameWorldScene();
/// Logs what the world's scene holds (nothing before its first start).
void LogGameWorldScene();

}  // namespace zyn
