#pragma once
// The last step of the per-frame process of several families (6, 34, 35, 50 and the uber
// objects' sections): the family state's timers and light, then the layered animation.
//
//   void CrateProcess(zyn::Instance* crate) { ...own work...; zyn::FamilySharedProcess(*crate); }

#include <cstdint>

namespace zyn {

class Instance;

struct SharedProcessFlags {
  /// Family state: the light operation runs until it reports done.
  static constexpr uint32_t kLightOperation = 0x1000000;
  /// Family state: the second timer steps too.
  static constexpr uint32_t kSecondTimer = 0x2000000;
};

/// Full light in the light operation's 4096-scaled values.
inline constexpr int32_t kFullLightValue = 4096;

void FamilySharedProcess(Instance& instance);

}  // namespace zyn
