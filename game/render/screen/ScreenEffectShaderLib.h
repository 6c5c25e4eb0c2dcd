#pragma once
// The screen-effect shader library: six pixel programs of the built-in shader blobs that the
// downsample and bokeh drawables draw with directly, on the Direct3D 11 and 9 back ends. The
// render device makes it on first use and keeps it for its life; the drawables name its
// programs by slot (ScreenEffectProgram, engine/render/device/ScreenEffectDraws.h).
//
//   if (zyn::EnsureScreenEffectShaderLib()) queue the drawable ...

namespace zyn {

/// Makes the library when it does not exist yet. True on the back ends that keep one
/// (Direct3D 11 and 9) once it exists; false on any other, and without a device.
bool EnsureScreenEffectShaderLib();

}  // namespace zyn
