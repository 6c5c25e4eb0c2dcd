#pragma once
// The instance variables the NPC's traversals hand to its animation graph: vectors written and
// read by name, and the world's up axis the traversal frames stand on.

#include "engine/core/math/Vector.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"

inline constexpr float kNpcBodyDegreesPerRadian = 57.295776f;

inline zyn::Vector3 WorldUp() { return {0.0f, 0.0f, 1.0f, 0.0f}; }

inline void SetBodyVector(const zyn::Instance& body, const char* name, const zyn::Vector3& v) {
  zyn::VariableRef(body.handle, name).SetVector(v.x, v.y, v.z);
}

inline zyn::Vector3 ReadBodyVector(const zyn::Instance& body, const char* name) {
  const zyn::Vector4 v = zyn::VariableRef(body.handle, name).GetVector();
  return {v.x, v.y, v.z, 0.0f};
}
