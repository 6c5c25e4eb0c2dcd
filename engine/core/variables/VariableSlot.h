#pragma once
// A named variable's slot: a typed value, or a getter that computes it. The readers
// convert any type to an integer, a float, a truth value or a vector.
//
//   zyn::VariableSlot slot = zyn::VariableSlot::Float(2.7f);
//   slot.GetInt();     // 2
//   slot.GetBool();    // true
//
// Getters hold a context pointer and a function pointer: a runtime record, sized by the
// build's pointers.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct VariableSlot {
  enum Type : int32_t {
    kVector = 0,
    kQuaternion = 1,
    kInt = 2,
    kFloat = 3,
    kBool = 4,
    kVectorGetter = 5,
    kQuaternionGetter = 6,
    kIntGetter = 7,
    kFloatGetter = 8,
    kBoolGetter = 9,
  };
  /// Getters of types 5 and 6 fill buffer (four floats) or return their own storage.
  using VectorGetter = const float* (*)(float* buffer, void* context);
  using IntGetter = int32_t (*)(void* context);
  using FloatGetter = float (*)(void* context);
  using BoolGetter = uint32_t (*)(void* context);

  static VariableSlot Vector(float x, float y, float z);
  static VariableSlot Quaternion(float x, float y, float z, float w);
  static VariableSlot Int(int32_t value);
  static VariableSlot Float(float value);
  static VariableSlot Bool(uint8_t value);
  static VariableSlot VectorGetterSlot(void* context, VectorGetter function);
  static VariableSlot QuaternionGetterSlot(void* context, VectorGetter function);
  static VariableSlot IntGetterSlot(void* context, IntGetter function);
  static VariableSlot FloatGetterSlot(void* context, FloatGetter function);
  static VariableSlot BoolGetterSlot(void* context, BoolGetter function);

  /// The value as an integer (floats truncated toward zero, saturating; NaN is 0).
  int32_t GetInt() const;
  /// The value as a float.
  float GetFloat() const;
  /// The value as a truth value.
  bool GetBool() const;
  /// The value as (x, y, z, 0); scalars in x.
  Vector4 GetVector() const;
  /// As GetVector, but vectors and quaternions give their four words.
  Vector4 GetVector4() const;

  int32_t type;
  union {
    float floats[4];
    int32_t integer;
    uint8_t byte;
    struct {
      void* context;
      union {
        VectorGetter vector;
        IntGetter integer;
        FloatGetter real;
        BoolGetter truth;
      } call;
    } getter;
  };
};

}  // namespace zyn
