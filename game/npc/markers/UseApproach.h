#pragma once
// How a user walks up to a use object: the record the approach fills at its start, with the
// approach's four values, its mode and the motion values of the user's NPC definition.
//
//   zyn::UseApproach approach;
//   approach.Init(npc, &object, a, b, zyn::UseApproach::kModeClose, c, d);

#include <cstdint>

namespace zyn {

class Instance;

struct UseApproach {
  /// The mode whose motion values are the second set.
  static constexpr int32_t kModeClose = 1;

  Instance* user = nullptr;
  const void* object = nullptr;
  float values[4] = {};
  int32_t mode = 0;
  float angle = 0.0f;
  float range = 0.0f;
  float speed = 0.0f;
  float lowerLimit = 0.0f;
  float upperLimit = 0.0f;
  int32_t indices[2] = {0, 0};
  /// Speed, range and turn of the approach.
  float motion[3] = {};

  /// Fills the record: the motion values from the user's NPC definition for the mode, or without
  /// an NPC the defaults (2, 20, 5; in mode 1: 1.5, 10, 2); angle pi/2, limits -1 and 1, no indices.
  void Init(Instance* who, const void* useObject, float a, float b, int32_t approachMode, float c, float d);
};

}  // namespace zyn
