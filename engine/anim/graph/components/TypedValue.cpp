/*
 * Builds tagged 16-byte values and converts them between kinds. The makers set the tag together
 * with the payload, and the conversions switch on that tag to know which union member to read. A
 * kind without a conversion gives a fixed default instead of reinterpreted bytes.
 */
#include "engine/anim/graph/components/TypedValue.h"

namespace zyn {

// The kind is not checked: an unknown one is kept, and the conversions then answer with their
// defaults.
TypedValue TypedValue::Make(int32_t kind, const uint32_t payload[4]) {
  TypedValue value;
  value.kind = kind;
  memcpy(value.words, payload, sizeof(value.words));
  return value;
}

TypedValue TypedValue::Float(float f) {
  TypedValue value;
  value.kind = kFloat;
  value.floats[0] = f;
  value.floats[1] = value.floats[2] = value.floats[3] = 0.0f;
  return value;
}

TypedValue TypedValue::Bool(uint8_t b) {
  TypedValue value;
  value.kind = kBool;
  // Clears all 16 bytes before the byte is set; the two share storage, so the reverse order would
  // erase it.
  value.words[0] = value.words[1] = value.words[2] = value.words[3] = 0;
  value.byte = b;
  return value;
}

TypedValue TypedValue::Pointer(void* p) {
  TypedValue value;
  value.kind = kPointer;
  value.words[0] = value.words[1] = value.words[2] = value.words[3] = 0;
  value.pointer = p;
  return value;
}

void TypedValue::FromVector(TypedValue* out, float x, float y, float z) {
  out->kind = kVector;
  out->floats[0] = x;
  out->floats[1] = y;
  out->floats[2] = z;
}

void TypedValue::FromQuaternion(TypedValue* out, float x, float y, float z, float w) {
  out->kind = kQuaternion;
  out->floats[0] = x;
  out->floats[1] = y;
  out->floats[2] = z;
  out->floats[3] = w;
}

float TypedValue::ToFloat() const {
  switch (kind) {
    case kFloat:
    case kVector:
    case kQuaternion:
      return floats[0];
    case kBool:
      return static_cast<float>(byte);
    default:
      return 0.0f;
  }
}

Vector4 TypedValue::ToVector() const {
  switch (kind) {
    case kFloat:
      return {floats[0], 0, 0, 0};
    case kVector:
      return {floats[0], floats[1], floats[2], 0};
    case kBool:
      return {static_cast<float>(byte), 0, 0, 0};
    case kQuaternion:
      return {floats[0], floats[1], floats[2], floats[3]};
    default:
      return {0, 0, 0, 0};
  }
}

Vector4 TypedValue::ToQuaternion() const {
  switch (kind) {
    // A scalar goes into x with w = 1: 0.5 becomes (0.5, 0, 0, 1), while a vector gets w = 0.
    case kFloat:
      return {floats[0], 0, 0, 1};
    case kVector:
      return {floats[0], floats[1], floats[2], 0};
    case kBool:
      return {static_cast<float>(byte), 0, 0, 1};
    case kQuaternion:
      return {floats[0], floats[1], floats[2], floats[3]};
    default:
      return {0, 0, 0, 1};
  }
}

// Only the first lane decides for the float kinds, so the vector (0, 5, 0) is false.
bool TypedValue::ToBool() const {
  switch (kind) {
    case kFloat:
    case kVector:
    case kQuaternion:
      return floats[0] != 0.0f;
    case kBool:
      return byte != 0;
    default:
      return false;
  }
}

}  // namespace zyn
