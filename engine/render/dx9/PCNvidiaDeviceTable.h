#pragma once
// The NVIDIA adapters whose driver miscompiles the back end's pixel shaders unless its
// shader optimisations are switched off through a render state.

#include <cstdint>

namespace zyn {

constexpr uint32_t kNvidiaVendorId = 0x10DE;

struct NvidiaDeviceName {
  uint32_t id;
  const char* name;
};

/// The adapter's name as logged when its device id needs the switch, else null.
const char* FindNvidiaCompilerWorkaround(uint32_t deviceId);

}  // namespace zyn
