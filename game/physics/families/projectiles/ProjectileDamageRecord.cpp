/*
 * Builds the record in a zeroed local from the 509 stored bytes and assigns it to the caller only
 * after the size check has passed.
 */
#include "game/physics/families/projectiles/ProjectileDamageRecord.h"

#include <cstring>

namespace zyn {

bool ReadProjectileDamageRecord(std::span<const std::byte> bytes, ProjectileDamageRecord* out, const char** why) {
  if (bytes.size() < ProjectileDamageRecord::kStoredSize) {
    *why = "projectile damage record: fewer bytes than a record";
    return false;
  }
  ProjectileDamageRecord record{};
  std::memcpy(static_cast<void*>(&record), bytes.data(), ProjectileDamageRecord::kStoredSize);
  *out = record;
  return true;
}

}  // namespace zyn
