// The pad-shock library ("padshocklib.tfb"): a file that passes the check must answer every
// lookup and sample within its bytes.
#include <cstdint>
#include <initializer_list>

#include "game/shell/input/PadShockLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* error = nullptr;
  zyn::PadShockLibrary* library = zyn::PadShockLibrary::Create(data, size, &error);
  if (library == nullptr) return 0;
  float sum = 0.0f;
  for (const char* name : {"a", "explosion_big", "", "zzzz"}) {
    const zyn::PadShockEffect* effect = library->Find(name);
    if (effect == nullptr) continue;
    for (uint32_t channel = 0; channel < effect->channelCount && channel < 8; ++channel) {
      library->GetChannelKind(*effect, channel);
      for (float time : {-1.0f, 0.0f, 0.25f, 1.0f, 1e6f}) {
        bool ended = false;
        sum += library->Sample(*effect, channel, time, 1.0f, &ended);
      }
    }
  }
  delete library;
  return sum == 12345.678f ? 1 : 0;
}
