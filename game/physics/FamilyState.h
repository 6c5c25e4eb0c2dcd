#pragma once
// The state record every family-driven instance keeps as the first record of its user-data
// component: the family's state word, whose bit 13 marks the object disabled.

#include <cstdint>

#include "engine/instance/UserDataComponent.h"

namespace zyn {

class FamilyState : public InstanceUserData {
 public:
  /// Set and cleared by the families' disable and enable handlers.
  static constexpr uint32_t kDisabled = 0x2000;

  uint32_t stateFlags = 0;

  // Personal light family: single-use word, charge 0-1, last transition (value | word << 16).
  uint32_t singleUseWord = 0;
  float charge = 0.0f;
  uint32_t transitionValue = 0;
  struct PersonalLight {
    uint32_t boost = 0;
    int32_t lightState = 0;
    int32_t holdMode = 0;
    float singleUseTimer = 0.0f;
  } personalLight;
};

/// The instance's family state, or null.
FamilyState* FindFamilyState(const Instance* instance);

}  // namespace zyn
