#pragma once
// Requests that several object families answer alike by changing the instance's game-flag
// record: the icon mask (evObjectDIDSetIcon / evObjectDIDResetIcon) and the targeting switch
// (evObjectTargetingDisable / evObjectTargetingEnable).
//
//   zyn::SetObjectIcon(*instance, 3, true);            // icon 3 shown
//   zyn::SetObjectTargetingDisabled(*instance, true);  // players can no longer target it

#include <cstdint>

namespace zyn {

class Instance;

/// Icons 0 to 6 exist.
inline constexpr uint32_t kObjectIconCount = 7;
/// The game-flag word's bit of an object whose targeting is disabled.
inline constexpr uint32_t kTargetingDisabledGameFlag = 0x10;

/// Sets or clears icon `icon` (bit `icon` of the mask); other indices, or an instance without a
/// game-flag record, change nothing.
void SetObjectIcon(Instance& object, uint32_t icon, bool set);
/// Sets or clears the targeting-disabled game flag (nothing without a game-flag record).
void SetObjectTargetingDisabled(Instance& object, bool disabled);

}  // namespace zyn
