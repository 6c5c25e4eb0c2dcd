#pragma once
// Reads a pad-shock library from the game's data: the file of that name in the data's
// "padshock" folder (the shell's MakePadShockPath), through the top file system. The
// reader LoadPadShockLibrary uses unless a test installs its own.
//
//   uint8_t* bytes = nullptr;  size_t size = 0;
//   if (zyn::ReadPadShockFile("padshocklib.tfb", &bytes, &size)) { ...; delete[] bytes; }

#include <cstddef>
#include <cstdint>

namespace zyn {

/// The whole file into `*bytes` (new[]); false when there is no file system, the path does
/// not fit, or no layer has the file (a missing library is no fatal error).
bool ReadPadShockFile(const char* name, uint8_t** bytes, size_t* size);

}  // namespace zyn
