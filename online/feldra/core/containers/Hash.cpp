#include "online/feldra/core/containers/Hash.h"

namespace Feldra {

uint32_t HashText(const char* text) {
  uint32_t h = HashSeed();
  if (text) {
    // Bytes are signed here: one above 0x7F adds its sign-extended value.
    for (const signed char* p = reinterpret_cast<const signed char*>(text); *p; ++p)
      h = HashAdd(h, static_cast<uint32_t>(static_cast<int32_t>(*p)));
  }
  return HashFinish(h);
}

uint32_t HashBytes(uint32_t seed, const void* data, size_t count) {
  uint32_t h = seed;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < count; ++i) h = HashAdd(h, bytes[i]);
  return h;
}

}  // namespace Feldra
