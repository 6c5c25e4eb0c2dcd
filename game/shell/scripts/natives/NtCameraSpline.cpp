/*
 * Keeps a camera spline in a script value as a 32-bit pointer, followed by the address of the
 * record it was constructed from. Construct and native 1 both look the spline up by unit id and
 * index and store the outcome, null included.
 */
#include "game/shell/scripts/natives/NtCameraSpline.h"

#include <cstring>

#include "engine/camera/CameraSpline.h"
#include "engine/core/Ptr32.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/values/ScriptValue.h"

namespace zyn {

namespace {

constexpr uint32_t kSourceWord = sizeof(uint32_t);

// The unit's spline, or null when the unit is not loaded or the index lies past its table.
void StoreSpline(uint8_t* value, int32_t unitId, uint32_t index) {
  StoreWord(value, Ptr32<CameraSplineData>(GetUnitCameraSpline(unitId, index)).Word());
}

// Compares the pointers, not the curves, so two values without a spline are equal.
void SameSpline(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other != nullptr)
    StoreBoolResult(result, CameraSplineOfValue(static_cast<const uint8_t*>(self)) == CameraSplineOfValue(other));
}

// Replaces the spline word only; the source word still points to the initial record.
void FindSpline(void* self, uint32_t n, const uint32_t* a, void*) {
  if (self != nullptr)
    StoreSpline(static_cast<uint8_t*>(self), IntArgument(n, a, 0), WordArgument(n, a, 1));
}

constexpr BuiltNative kCameraSplineNatives[] = {{0, &SameSpline}, {1, &FindSpline}};

}  // namespace

CameraSplineData* CameraSplineOfValue(const uint8_t* value) {
  return value != nullptr ? Ptr32<CameraSplineData>::FromWord(LoadWord(value)).Get() : nullptr;
}

void CameraSplineNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  // Cleared first, so a value built without a record reads as having no spline.
  memset(value, 0, 2 * sizeof(uint32_t));
  if (initialValue == nullptr) return;
  CameraSplineSource source;
  memcpy(&source, initialValue, sizeof source);
  // Keeps the record's address, not a copy of its contents.
  StoreWord(value + kSourceWord, Ptr32<const void>(initialValue).Word());
  StoreSpline(value, source.unitId, source.index);
}

std::span<const BuiltNative> CameraSplineNatives() { return kCameraSplineNatives; }

}  // namespace zyn
