#include "game/shell/scripts/values/GameValueNatives.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/log/Log.h"
#include "engine/core/variables/GameValues.h"
#include "engine/script/execution/ScriptWordChecks.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/values/ScriptObject.h"
#include "game/render/lights/CoLightingObjects.h"

using zyn::BuiltNative;

namespace game_value_natives {
namespace {

uint16_t GameValueId(const void* self) {
  uint16_t id = 0;
  std::memcpy(&id, self, sizeof id);
  return id;
}

/// The float truncated toward zero, held within the int range (a value beyond it or not a
/// number has no integer of its own).
int32_t TruncatedInt(float value) {
  if (std::isnan(value)) return 0;
  constexpr float kAboveInt = 2147483648.0f;
  if (value >= kAboveInt) return std::numeric_limits<int32_t>::max();
  if (value < -kAboveInt) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Game value 0: the same id; no argument leaves the result.
void SameGameValue(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = zyn::ScriptAddress(zyn::WordArgument(n, a, 0));
  if (self == nullptr || other == nullptr) return;
  zyn::StoreBoolResult(result, GameValueId(self) == GameValueId(other));
}

// 1: the value.
void ReadGameValue(void* self, uint32_t, const uint32_t*, void* result) {
  if (self != nullptr) zyn::StoreFloatResult(result, zyn::GetGameValue(GameValueId(self)));
}

// 2: the value as text, whole below one decimal.
void GameValueText(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (self == nullptr) return;
  const float value = zyn::GetGameValue(GameValueId(self));
  int32_t decimals = zyn::IntArgument(n, a, 0);
  // Digits of the largest float, its point and sign, and the decimals.
  char text[48 + kMostGameValueDecimals];
  if (decimals <= 0) {
    std::snprintf(text, sizeof text, "%d", TruncatedInt(value));
  } else {
    if (decimals > kMostGameValueDecimals) decimals = kMostGameValueDecimals;
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", decimals);
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
  }
  zyn::StoreTextResult(result, text);
}

// 3: writes the value, telling its callback first.
void WriteGameValue(void* self, uint32_t n, const uint32_t* a, void*) {
  if (self == nullptr) return;
  const uint16_t id = GameValueId(self);
  if (!zyn::SetGameValue(id, zyn::FloatArgument(n, a, 0), true))
    zyn::Log("[Script] game value %u is outside the table of %u: not written", id, zyn::kGameValueCount);
}

// Slot 0: the same slot number; 1: the number.
void SameSlot(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = zyn::ScriptAddress(zyn::WordArgument(n, a, 0));
  if (self == nullptr || other == nullptr) return;
  zyn::StoreBoolResult(result, *static_cast<const uint8_t*>(self) == *other);
}
void SlotNumber(void* self, uint32_t, const uint32_t*, void* result) {
  if (self != nullptr) zyn::StoreIntResult(result, *static_cast<const uint8_t*>(self));
}

// Render 0: true for any object argument; no argument leaves the result.
void IsRenderObject(void*, uint32_t n, const uint32_t* a, void* result) {
  if (zyn::WordArgument(n, a, 0) != 0) zyn::StoreBoolResult(result, true);
}
// 1, 2: the live object joins or leaves the co-lighting list.
void AddRenderObject(void*, uint32_t n, const uint32_t* a, void*) {
  const zyn::ScriptObject* object = zyn::ObjectOf<zyn::ScriptObject>(zyn::WordArgument(n, a, 0));
  if (object != nullptr && !zyn::AddCoLightingObject(object))
    zyn::Log("[Script] the co-lighting list holds %u objects: no more are added", zyn::kCoLightingObjectCapacity);
}
void RemoveRenderObject(void*, uint32_t n, const uint32_t* a, void*) {
  const zyn::ScriptObject* object = zyn::ObjectOf<zyn::ScriptObject>(zyn::WordArgument(n, a, 0));
  if (object != nullptr) zyn::RemoveCoLightingObject(object);
}

constexpr BuiltNative kGameValueList[] = {
    {0, &SameGameValue}, {1, &ReadGameValue}, {2, &GameValueText}, {3, &WriteGameValue}};
constexpr BuiltNative kSlotValueNatives[] = {{0, &SameSlot}, {1, &SlotNumber}};
constexpr BuiltNative kGameRenderList[] = {{0, &IsRenderObject}, {1, &AddRenderObject}, {2, &RemoveRenderObject}};

}  // namespace
}  // namespace game_value_natives

std::span<const BuiltNative> GameValueNatives() { return game_value_natives::kGameValueList; }
std::span<const BuiltNative> SlotNatives() { return game_value_natives::kSlotValueNatives; }
std::span<const BuiltNative> GameRenderNatives() { return game_value_natives::kGameRenderList; }
