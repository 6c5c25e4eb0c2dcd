#pragma once
// A value tagged by its kind, as node value outputs and named values carry it, with the
// conversions between kinds.
//
//   zyn::TypedValue v = zyn::TypedValue::Float(2.0f);
//   zyn::Vector4 as = v.ToVector();         // (2, 0, 0, 0)
//   bool on = v.ToBool();                   // true

#include <cstdint>
#include <cstring>

#include "engine/core/math/Vector.h"

namespace zyn {

struct TypedValue {
  enum Kind : int32_t {
    kNone = 0,  // a pose pin
    kFloat = 1,
    kVector = 2,
    kBoneSet = 4,
    kPointer = 5,
    kBool = 7,
    kQuaternion = 8,
  };

  /// A value of a kind with its 16-byte payload (as stored in data).
  static TypedValue Make(int32_t kind, const uint32_t payload[4]);
  static TypedValue Float(float value);
  static TypedValue Bool(uint8_t value);
  static TypedValue Pointer(void* value);
  /// Kind 2 with x, y, z; the fourth payload word of `out` is left as it was.
  static void FromVector(TypedValue* out, float x, float y, float z);
  /// Kind 8 with x, y, z, w.
  static void FromQuaternion(TypedValue* out, float x, float y, float z, float w);

  /// Kinds 1, 2, 8: the first float; 7: the byte; others 0.
  float ToFloat() const;
  /// (f, 0, 0, 0), (x, y, z, 0), (byte, 0, 0, 0), (x, y, z, w), else zero.
  Vector4 ToVector() const;
  /// (f, 0, 0, 1), (x, y, z, 0), (byte, 0, 0, 1), (x, y, z, w), else (0, 0, 0, 1).
  Vector4 ToQuaternion() const;
  /// Kinds 1, 2, 8: first float != 0; 7: the byte; others false.
  bool ToBool() const;

  int32_t kind = kFloat;
  union {
    float floats[4] = {};
    uint32_t words[4];
    uint8_t byte;
    void* pointer;  // a real pointer: values are never stored
  };
};

}  // namespace zyn
