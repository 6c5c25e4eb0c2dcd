// The benchmark ini as a user writes it: parsing and applying any text must end, stay in
// bounds and leave every setting inside what the game handles.
#include <cstdint>
#include <string>

#include "game/shell/settings/BenchmarkIni.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zyn::GraphicsSettings settings;
  zyn::ApplyBenchmarkIni(zyn::ParseBenchmarkIni(text), &settings);
  const int32_t bias = settings.quality.textureMipBias;
  if (bias < -2 || bias > 2) __builtin_trap();
  return 0;
}
