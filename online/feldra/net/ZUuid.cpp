#include "online/feldra/net/ZUuid.h"

#include <cstdio>

#include "online/feldra/core/containers/Hash.h"
#include "online/feldra/net/Uuid.h"

namespace Feldra {

ZUuid::ZUuid(uint32_t version) { GenerateUuid(bytes_, version); }

void ZUuid::FormatText(char* text) const {
  const uint8_t* b = bytes_;
  std::snprintf(text, kTextSize, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}

uint32_t ZUuid::GetHashCode() const { return HashFinish(HashBytes(HashSeed(), bytes_, kByteCount)); }

}  // namespace Feldra
