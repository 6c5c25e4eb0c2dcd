/*
 * Copies a saved spawn record out of its byte buffer, refusing a null or too short one.
 */
#include <cstring>

#include "game/components/families/portable/PortableCarry.h"

namespace zyn {

bool ReadPortableSpawnRecord(const PortableSavedData& saved, PortableSpawnRecord* out) {
  if (saved.bytes == nullptr || saved.byteCount < sizeof(PortableSpawnRecord)) return false;
  std::memcpy(out, saved.bytes, sizeof *out);
  return true;
}

}  // namespace zyn
