/*
 * Keeps the numbered floats in a fixed array, checking each id against its size first.
 */
#include "engine/core/variables/GameValues.h"

namespace zyn {

namespace {

struct GameValue {
  float value = 0.0f;
  GameValueCallback callback = nullptr;
};

GameValue gValues[kGameValueCount];

}  // namespace

float GetGameValue(uint32_t id) { return id < kGameValueCount ? gValues[id].value : 0.0f; }

bool SetGameValue(uint32_t id, float value, bool notify) {
  if (id >= kGameValueCount) return false;
  GameValue& entry = gValues[id];
  // Runs before the store, so a value the callback itself sets for this id is overwritten below.
  if (notify && entry.callback != nullptr) entry.callback(value);
  entry.value = value;
  return true;
}

bool SetGameValueCallback(uint32_t id, GameValueCallback callback) {
  if (id >= kGameValueCount) return false;
  gValues[id].callback = callback;
  return true;
}

}  // namespace zyn
