/*
 * Both reads find their entry through Property; a null from it, for an index outside the table or
 * a null entry, makes them return false and leave the output untouched.
 */
#include "engine/world/frame/StateControl.h"

namespace zyn {

const StateControlEntry* StateControl::Property(int16_t index) const {
  // The sign is tested before the cast, which would turn -1 into 4294967295.
  if (index < 0 || static_cast<uint32_t>(index) >= count_) return nullptr;
  return properties_[index];
}

bool StateControl::GetPropertyInt(int16_t index, int32_t* out) const {
  const StateControlEntry* entry = Property(index);
  return entry != nullptr && entry->ReadInt(out);
}

bool StateControl::GetPropertyFloat(int16_t index, float* out) const {
  const StateControlEntry* entry = Property(index);
  return entry != nullptr && entry->ReadFloat(out);
}

}  // namespace zyn
