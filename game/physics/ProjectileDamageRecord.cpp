/*
 * Turns raw object bytes into a damage record, checking the length before anything is copied.
 */
#include "game/physics/ProjectileDamageRecord.h"

#include <cstring>

namespace zyn {

bool ReadProjectileDamageRecord(std::span<const std::byte> bytes, ProjectileDamageRecord* out, const char** why) {
  if (bytes.size() < kProjectileDamageRecordBytes) {
    *why = "projectile damage record is shorter than its 509 bytes";
    return false;
  }
  ProjectileDamageRecord record{};
  // Copies 509 bytes and not sizeof, which alignment padding makes larger and which would read
  // past an input of exactly 509 bytes.
  std::memcpy(&record, bytes.data(), kProjectileDamageRecordBytes);
  *out = record;
  return true;
}

}  // namespace zyn
