#pragma once
// What the camera natives' files share: the angle factors of the script side, vector and
// object arguments and results, and the camera-choice natives that NtCamera's table binds.

#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/math/Vector.h"
#include "engine/script/gc/GCObject.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"

namespace zyn {

/// Scripts give and take degrees; controllers work in radians.
inline constexpr float kScriptDegreesToRadians = 0.017453292f;
inline constexpr float kScriptRadiansToDegrees = 57.295776f;
/// Script percentages become fractions.
inline constexpr float kScriptPercent = 0.01f;

/// The vector handed by address in argument `at`; false (out untouched) when it is missing.
inline bool VectorArgument(uint32_t count, const uint32_t* arguments, uint32_t at, Vector3* out) {
  const uint8_t* value = ScriptAddress(WordArgument(count, arguments, at));
  if (value == nullptr) return false;
  float words[3];
  memcpy(words, value, sizeof words);
  *out = {words[0], words[1], words[2], 0.0f};
  return true;
}

/// Writes a vector result's four words.
inline void StoreVectorResult(void* result, const Vector3& vector) {
  if (result == nullptr) return;
  const float words[4] = {vector.x, vector.y, vector.z, vector.w};
  memcpy(result, words, sizeof words);
}

/// Writes an object result, marked for the collector while it is marking.
inline void StoreMarkedObjectResult(void* result, ScriptObject* object) {
  if (result == nullptr) return;
  GCMarkIfMarking(object);
  StoreWord(static_cast<uint8_t*>(result), Ptr32<ScriptObject>(object).Word());
}

// Camera choice (NtCamera natives 8-11): among instance objects or camera data ids, tried in
// random order or nearest first.
void ChooseCameraObjectShuffled(void* self, uint32_t count, const uint32_t* arguments, void* result);
void ChooseCameraObjectNearest(void* self, uint32_t count, const uint32_t* arguments, void* result);
void ChooseCameraDataShuffled(void* self, uint32_t count, const uint32_t* arguments, void* result);
void ChooseCameraDataNearest(void* self, uint32_t count, const uint32_t* arguments, void* result);

}  // namespace zyn
