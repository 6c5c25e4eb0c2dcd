#pragma once
// The icon mask of an object's game-flag record: the evObjectDIDSetIcon / evObjectDIDResetIcon
// requests that rigid-body objects and vehicles answer alike.
//
//   zyn::SetObjectIcon(*instance, 3, true);   // icon 3 shown

#include <cstdint>

namespace zyn {

class Instance;

/// Icons 0 to 6 exist.
inline constexpr uint32_t kObjectIconCount = 7;

/// Sets or clears icon `icon` (bit `icon` of the mask); other indices, or an instance without a
/// game-flag record, change nothing.
void SetObjectIcon(Instance& object, uint32_t icon, bool set);

}  // namespace zyn
