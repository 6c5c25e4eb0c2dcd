#pragma once
// The render device's five built-in textures, each a 1 x 1 A8R8G8B8 texture resource made
// from a header built in code: white, transparent black, grey, a cube whose faces have their
// own colours, and a white cube.
//
//   std::unique_ptr<zyn::PCTexture> white = zyn::MakeBuiltInTexture(manager, zyn::PCBuiltInTexture::White);

#include <memory>

#include "engine/render/dx9/device/PCRenderDevice.h"

namespace zyn {

class PCDeviceManager;
class PCTexture;

std::unique_ptr<PCTexture> MakeBuiltInTexture(PCDeviceManager* manager, PCBuiltInTexture which);

}  // namespace zyn
