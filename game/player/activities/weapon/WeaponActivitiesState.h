#pragma once
// What the weapon activities keep in a state control's work area: the weapon byte (set while
// a state that wants her bow in hand runs, read across her controllers when it ends) and the
// slot key stored on entering a state that switches weapons, to be selected again when it
// ends. Zeroed with the work area.

#include <cstdint>

namespace zyn {

struct WeaponActivitiesState {
  uint8_t weaponByte;
  uint8_t hasStoredSlotKey;
  int32_t storedSlotKey;
};

}  // namespace zyn
