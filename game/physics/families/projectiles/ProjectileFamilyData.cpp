/*
 * Checks the size before the family tag, since the tag is read from the span's first bytes; both
 * reads use memcpy because a byte span promises no alignment.
 */
#include "game/physics/families/projectiles/ProjectileFamilyData.h"

#include <cstring>

namespace zyn {

bool ReadProjectileFamilyData(std::span<const std::byte> bytes, ProjectileFamilyData* out, const char** why) {
  if (bytes.size() < sizeof(ProjectileFamilyData)) {
    *why = "projectile data: fewer bytes than a record";
    return false;
  }
  ObjectFamilyTag head;
  std::memcpy(&head, bytes.data(), sizeof head);
  if (head.tag != ObjectFamilyTag::kTag) {
    *why = "projectile data: no family tag";
    return false;
  }
  std::memcpy(static_cast<void*>(out), bytes.data(), sizeof(ProjectileFamilyData));
  return true;
}

}  // namespace zyn
