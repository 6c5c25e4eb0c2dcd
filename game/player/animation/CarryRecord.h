#pragma once
// The two-sided carry record: one per player while a two-sided carry is set up (her animation
// set-up makes it). Which side of the carry she holds, and the state the carry keeps.
//
//   record.Init(player.instance, secondBone, firstBone);
//   record.SetSide(holdsFirst, holdsSecond);   // 1, 2, or 0 for neither or both

#include <cstdint>

#include "engine/core/math/Quaternion.h"

namespace zyn {

class Instance;

class CarryRecord {
 public:
  static constexpr uint32_t kFlagBytes = 3;
  static constexpr uint32_t kStateWords = 4;
  static constexpr float kDefaultReach = 100.0f;

  /// The owner, value word and first flag byte as given; the state cleared, the orientation
  /// the identity, the reach 100 and no side.
  void Init(Instance* owner, int32_t value, uint8_t flag);
  /// Side 1 when only the first is held, 2 when only the second, else 0.
  void SetSide(bool first, bool second);

  Instance* owner = nullptr;
  int32_t value = 0;
  uint8_t flags[kFlagBytes] = {};
  uint32_t state[kStateWords] = {};
  Quaternion orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  float reach = kDefaultReach;
  uint8_t side = 0;  ///< 0 none, 1 first side, 2 second side
};

}  // namespace zyn
