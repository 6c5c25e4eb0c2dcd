#pragma once
// A replicated position, offset or direction: the generated record as the game uses it, and
// its conversions to and from the engine's vector (the fourth word 0).

#include "engine/core/math/Vector.h"
#include "game/net/generated/NetBasicTypes_DDL.h"

namespace zyn {

class NetVector3 : public Corvane::_DDL_NetVector3 {
 public:
  ~NetVector3() override = default;
};

inline Vector3 ToVector3(const NetVector3& vector) { return {vector.m_x, vector.m_y, vector.m_z, 0.0f}; }

inline NetVector3 ToNetVector3(const Vector3& vector) {
  NetVector3 wire;
  wire.m_x = vector.x;
  wire.m_y = vector.y;
  wire.m_z = vector.z;
  return wire;
}

}  // namespace zyn
