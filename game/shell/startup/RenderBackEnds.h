#pragma once
// The program's two render back ends, installed for the back-end choice: the Direct3D 9
// manager and the Direct3D 11 manager, with the shell's hardware defaults.
//
//   zyn::InstallRenderDeviceManagers();   // before ChooseRenderApi

namespace zyn {

/// Installs both managers and the hardware defaults; again, the same.
void InstallRenderDeviceManagers();

}  // namespace zyn
