#pragma once
// The Direct3D 9 device manager the fuzz targets share: made once, on a fresh recording
// machine, with its device created.
//
//   zyn::PCDeviceManager* manager = D3D9FuzzManager();
//   if (manager == nullptr) return 0;

#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "platform/d3d/D3DSystem.h"

inline zyn::PCDeviceManager* D3D9FuzzManager() {
  static zyn::PCDeviceManager* manager = [] {
    platform::d3d::ResetD3DSystem();
    zyn::PCDeviceManager* made = zyn::AcquirePCDeviceManager(zyn::RenderDeviceSettings{});
    if (made != nullptr) made->ApplySettings(1, zyn::RenderDeviceSettings{});
    return made;
  }();
  return manager;
}
