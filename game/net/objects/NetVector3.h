#pragma once
// A replicated position, offset or direction: the generated record as the game uses it,
// and its copies to and from the engine's vector.
//
//   zyn::NetVector3 sent = zyn::ToNetVector(instance.position);
//   const zyn::Vector3 at = zyn::FromNetVector(received);   // w = 0

#include "engine/core/math/Vector.h"
#include "game/net/generated/NetBasicTypes_DDL.h"

namespace zyn {

class NetVector3 : public Corvane::_DDL_NetVector3 {
 public:
  ~NetVector3() override = default;
};

inline NetVector3 ToNetVector(const Vector3& v) {
  NetVector3 out;
  out.m_x = v.x;
  out.m_y = v.y;
  out.m_z = v.z;
  return out;
}

inline Vector3 FromNetVector(const NetVector3& v) { return {v.m_x, v.m_y, v.m_z, 0.0f}; }

}  // namespace zyn
