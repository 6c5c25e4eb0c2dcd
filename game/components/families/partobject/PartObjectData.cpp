#include "game/components/families/partobject/PartObjectData.h"

#include <cmath>
#include <cstring>

#include "engine/core/log/Log.h"
#include "game/components/parts/PartList.h"

namespace zyn {

namespace {

bool RefusePartObject(const char** why, const char* reason) {
  if (why != nullptr) *why = reason;
  return false;
}

}  // namespace

bool ReadPartObjectDefinition(std::span<const std::byte> bytes, PartObjectDefinition* out, const char** why) {
  if (bytes.size() < sizeof(PartObjectDefinition)) return RefusePartObject(why, "the part-object record is short");
  PartObjectDefinition data;
  std::memcpy(&data, bytes.data(), sizeof data);
  if (FamilyOfRecord(&data.head) != kPartObjectFamily) return RefusePartObject(why, "the record is not a part object's");
  if (!std::isfinite(data.distributedValue)) return RefusePartObject(why, "the distributed value is not finite");
  if (data.partCount < 0) return RefusePartObject(why, "a negative part count");
  if (data.partCount > 0 && data.parts == nullptr) return RefusePartObject(why, "parts without their definitions");
  if (data.triggerCount > kMaxPartTriggers) return RefusePartObject(why, "too many trigger definitions");
  if (data.triggerCount != 0 && data.triggers == nullptr) return RefusePartObject(why, "triggers without their list");
  if (static_cast<uint32_t>(data.partCount) > PartList::kCapacity) {
    Log("part object: %d parts, the first %u are used", data.partCount, PartList::kCapacity);
  }
  *out = data;
  return true;
}

}  // namespace zyn
