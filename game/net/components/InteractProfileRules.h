#pragma once
// What the host's interaction arbitration reads of one interaction profile of an object: its
// start-enabled, contested and exclusive bits, how many players may use it at once, the point
// and reach within which another player contests it, and how long a contested request waits.
//
//   zyn::InteractProfileRules rules;
//   if (zyn::ReadInteractProfileRules(*owner, index, rules) && rules.contested) ...

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

struct InteractProfileRules {
  /// How long contested requests wait for later ones: the definitions carry no window of their own.
  static constexpr uint64_t kArbitrationWindowMs = 300;
  bool startsEnabled = false;
  bool contested = false;
  bool exclusive = false;
  int32_t maximumUsers = 0;
  Vector3 point{};      ///< where the profile is used: the owner's position
  float radius = 0.0f;  ///< the first dimension of the profile's range
  float extraReach = 0.0f;
  uint64_t windowMs = kArbitrationWindowMs;
};

/// The rules of profile `index` of the owner's interact component; false when it has none.
bool ReadInteractProfileRules(const Instance& owner, int32_t index, InteractProfileRules& out);
/// The number of profiles of the owner's interact component (0 without one).
uint32_t InteractProfileCount(const Instance& owner);

}  // namespace zyn
