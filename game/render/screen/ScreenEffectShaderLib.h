#pragma once
// The screen-effect shader library: six pixel programs of the built-in shader blobs that the
// downsample and bokeh drawables draw with directly, on the Direct3D 11 and 9 back ends.
//
//   if (zyn::EnsureScreenEffectShaderLib()) queue the drawable ...

#include <cstdint>

namespace zyn {

/// The library's program slots the drawables select.
enum ScreenEffectProgram : uint32_t {
  kScreenProgramDepthDownsample = 0,
  kScreenProgramColourCopy = 1,
  kScreenProgramBokehBlur = 5,
};

/// True on the back ends that keep the library (Direct3D 11 and 9), false on any other.
/// The programs are the back end's: it binds the slot a drawable names when it draws.
bool EnsureScreenEffectShaderLib();

}  // namespace zyn
