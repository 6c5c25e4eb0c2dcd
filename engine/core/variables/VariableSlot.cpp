/*
 * Builds typed slots and converts them when read. Every maker starts from a cleared slot, sets the
 * type and writes the union member that goes with it; the readers switch on the type because
 * nothing else tells which member is valid. Getter types call their function on each read, so
 * results are not cached and the context must stay valid as long as the slot is read. An unknown
 * type reads as zero or false.
 */
#include "engine/core/variables/VariableSlot.h"

#include "engine/core/math/Truncate.h"

namespace zyn {
namespace {

// The result is read through the returned pointer, as a getter may ignore buffer and return its
// own storage; four floats must be readable there. The buffer starts zeroed, so a getter filling
// three leaves the fourth at 0.
Vector4 CallVectorGetter(const VariableSlot& slot) {
  float buffer[4] = {};
  const float* words = slot.getter.call.vector(buffer, slot.getter.context);
  return Vector4{words[0], words[1], words[2], words[3]};
}

int32_t CallInt(const VariableSlot& slot) { return slot.getter.call.integer(slot.getter.context); }
float CallFloat(const VariableSlot& slot) { return slot.getter.call.real(slot.getter.context); }
// Returns the getter's full word; the readers keep its low byte, so 0x100 reads as false and 0x101
// as 1.
uint32_t CallBool(const VariableSlot& slot) { return slot.getter.call.truth(slot.getter.context); }

// Clears the union through both views, so a maker need write just its own part: Vector leaves
// floats[3] at 0.
VariableSlot Empty(int32_t type) {
  VariableSlot slot;
  slot.type = type;
  slot.floats[0] = slot.floats[1] = slot.floats[2] = slot.floats[3] = 0.0f;
  slot.getter.context = nullptr;
  slot.getter.call.vector = nullptr;
  return slot;
}

}  // namespace

VariableSlot VariableSlot::Vector(float x, float y, float z) {
  VariableSlot slot = Empty(kVector);
  slot.floats[0] = x;
  slot.floats[1] = y;
  slot.floats[2] = z;
  return slot;
}

VariableSlot VariableSlot::Quaternion(float x, float y, float z, float w) {
  VariableSlot slot = Empty(kQuaternion);
  slot.floats[0] = x;
  slot.floats[1] = y;
  slot.floats[2] = z;
  slot.floats[3] = w;
  return slot;
}

VariableSlot VariableSlot::Int(int32_t value) {
  VariableSlot slot = Empty(kInt);
  slot.integer = value;
  return slot;
}

VariableSlot VariableSlot::Float(float value) {
  VariableSlot slot = Empty(kFloat);
  slot.floats[0] = value;
  return slot;
}

VariableSlot VariableSlot::Bool(uint8_t value) {
  VariableSlot slot = Empty(kBool);
  // The byte is kept as given: Bool(5) reads as 5 from GetInt and true from GetBool.
  slot.byte = value;
  return slot;
}

VariableSlot VariableSlot::VectorGetterSlot(void* context, VectorGetter function) {
  VariableSlot slot = Empty(kVectorGetter);
  slot.getter.context = context;
  slot.getter.call.vector = function;
  return slot;
}

VariableSlot VariableSlot::QuaternionGetterSlot(void* context, VectorGetter function) {
  VariableSlot slot = VectorGetterSlot(context, function);
  // The function type is the same as for vectors; this tag is what makes GetVector4 keep the
  // fourth word.
  slot.type = kQuaternionGetter;
  return slot;
}

VariableSlot VariableSlot::IntGetterSlot(void* context, IntGetter function) {
  VariableSlot slot = Empty(kIntGetter);
  slot.getter.context = context;
  slot.getter.call.integer = function;
  return slot;
}

VariableSlot VariableSlot::FloatGetterSlot(void* context, FloatGetter function) {
  VariableSlot slot = Empty(kFloatGetter);
  slot.getter.context = context;
  slot.getter.call.real = function;
  return slot;
}

VariableSlot VariableSlot::BoolGetterSlot(void* context, BoolGetter function) {
  VariableSlot slot = Empty(kBoolGetter);
  slot.getter.context = context;
  slot.getter.call.truth = function;
  return slot;
}

int32_t VariableSlot::GetInt() const {
  switch (type) {
    case kVector:
    case kQuaternion:
    case kFloat:
      // Vectors and quaternions convert by their x: Vector(2.7, 9, 9) gives 2.
      return TruncateSaturated(floats[0]);
    case kInt:
      return integer;
    case kBool:
      return byte;
    case kVectorGetter:
    case kQuaternionGetter:
      return TruncateSaturated(CallVectorGetter(*this).x);
    case kIntGetter:
      return CallInt(*this);
    case kFloatGetter:
      return TruncateSaturated(CallFloat(*this));
    case kBoolGetter:
      return static_cast<int32_t>(CallBool(*this) & 0xFFu);
    default:
      return 0;
  }
}

float VariableSlot::GetFloat() const {
  switch (type) {
    case kVector:
    case kQuaternion:
    case kFloat:
      return floats[0];
    case kInt:
      // Beyond 2^24 a float can't hold every integer: 16777217 becomes 16777216.
      return static_cast<float>(integer);
    case kBool:
      return static_cast<float>(byte);
    case kVectorGetter:
    case kQuaternionGetter:
      return CallVectorGetter(*this).x;
    case kIntGetter:
      return static_cast<float>(CallInt(*this));
    case kFloatGetter:
      return CallFloat(*this);
    case kBoolGetter:
      return static_cast<float>(CallBool(*this) & 0xFFu);
    default:
      return 0.0f;
  }
}

bool VariableSlot::GetBool() const {
  switch (type) {
    case kVector:
    case kQuaternion:
    case kFloat:
      // Tests the float itself, not its truncation: 0.4 is true although GetInt gives 0.
      return floats[0] != 0.0f;
    case kInt:
      return integer != 0;
    case kBool:
      return byte != 0;
    case kVectorGetter:
    case kQuaternionGetter:
      return CallVectorGetter(*this).x != 0.0f;
    case kIntGetter:
      return CallInt(*this) != 0;
    case kFloatGetter:
      return CallFloat(*this) != 0.0f;
    case kBoolGetter:
      return (CallBool(*this) & 0xFFu) != 0;
    default:
      return false;
  }
}

Vector4 VariableSlot::GetVector() const {
  switch (type) {
    case kVector:
    case kQuaternion:
      // A quaternion loses its w here, so (0, 0, 0, 1) reads as the zero vector.
      return Vector4{floats[0], floats[1], floats[2], 0.0f};
    case kVectorGetter:
    case kQuaternionGetter:
      return CallVectorGetter(*this);
    case kInt:
    case kFloat:
    case kBool:
    case kIntGetter:
    case kFloatGetter:
    case kBoolGetter:
      // GetFloat does the conversion, calling the getter once for the computed types.
      return Vector4{GetFloat(), 0.0f, 0.0f, 0.0f};
    default:
      return Vector4{0.0f, 0.0f, 0.0f, 0.0f};
  }
}

Vector4 VariableSlot::GetVector4() const {
  switch (type) {
    case kVector:
    case kQuaternion:
      return Vector4{floats[0], floats[1], floats[2], floats[3]};
    case kVectorGetter: {
      const Vector4 v = CallVectorGetter(*this);
      // A vector getter that returns its own storage may have anything in the fourth word, so w is
      // set to 0.
      return Vector4{v.x, v.y, v.z, 0.0f};
    }
    // Quaternion getters come here too and rely on GetVector passing on all four words of a
    // getter; clearing w there would break rotations. Scalars give (value, 0, 0, 0).
    default:
      return GetVector();
  }
}

}  // namespace zyn
