/*
 * Turns raw object bytes into a typed record after checking their length and family tag.
 */
#include "game/physics/families/thrown/ThrownObjectFamilyData.h"

#include <cstring>

namespace zyn {

bool ReadThrownObjectFamilyData(std::span<const std::byte> bytes, ThrownObjectFamilyData* out, const char** why) {
  if (bytes.size() < sizeof(ThrownObjectFamilyData)) {
    *why = "thrown-object data: fewer bytes than a record";
    return false;
  }
  ThrownObjectFamilyData read;
  // Copied because the bytes may have any alignment; bytes beyond the record are ignored.
  std::memcpy(&read, bytes.data(), sizeof(read));
  if (read.head.tag != ObjectFamilyTag::kTag) {
    *why = "thrown-object data: no family tag";
    return false;
  }
  *out = read;
  return true;
}

}  // namespace zyn
