#pragma once
// Argument forms the game's natives share: values handed by address (instance references,
// markers, vectors), object words, and engine instances behind them.
//
//   Instance* target = zyn::InstanceOfReference(zyn::WordArgument(n, a, 0));  // by intro id
//   float v[3]; if (zyn::ReadFloats(zyn::WordArgument(n, a, 1), v, 3)) ...

#include <cstdint>
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"

namespace zyn {

class IAnchor;

/// The first word of a value handed by address; false for a null or stray address.
inline bool ReadFirstWord(uint32_t address, uint32_t& word) {
  const uint8_t* value = ScriptAddress(address);
  if (value == nullptr) return false;
  memcpy(&word, value, sizeof word);
  return true;
}

/// `count` floats of a value handed by address; false for a null or stray address.
inline bool ReadFloats(uint32_t address, float* floats, uint32_t count) {
  const uint8_t* value = ScriptAddress(address);
  if (value == nullptr) return false;
  memcpy(floats, value, count * sizeof(float));
  return true;
}

/// Writes `count` floats into a result value; a null result is left alone.
inline void StoreFloatsResult(void* result, const float* floats, uint32_t count) {
  if (result != nullptr) memcpy(result, floats, count * sizeof(float));
}

/// The anchor a native anchor value (by script address) owns, or null.
inline IAnchor* AnchorOfValue(uint32_t address) {
  uint32_t word = 0;
  return ReadFirstWord(address, word) ? Ptr32<IAnchor>::FromWord(word).Get() : nullptr;
}

/// The live instance an instance reference (by address; its first word is an intro unique
/// id) resolves to, or null.
inline Instance* InstanceOfReference(uint32_t address) {
  uint32_t introId = 0;
  return ReadFirstWord(address, introId) ? FindInstanceByIntroID(introId) : nullptr;
}

}  // namespace zyn
