#pragma once
// Reading a native's argument words and writing its result, as the interpreter passes
// them: missing arguments read as zero, a null result address is left alone.
//
//   const float seconds = zyn::FloatArgument(count, arguments, 1);
//   zyn::StoreFloatResult(result, std::sqrt(seconds));

#include <cstdint>
#include <cstring>

#include "engine/script/execution/ScriptAddress.h"

namespace zyn {

inline uint32_t WordArgument(uint32_t count, const uint32_t* arguments, uint32_t at) {
  return at < count && arguments != nullptr ? arguments[at] : 0;
}

inline int32_t IntArgument(uint32_t count, const uint32_t* arguments, uint32_t at) {
  return static_cast<int32_t>(WordArgument(count, arguments, at));
}

inline float FloatArgument(uint32_t count, const uint32_t* arguments, uint32_t at) {
  const uint32_t word = WordArgument(count, arguments, at);
  float value = 0.0f;
  memcpy(&value, &word, sizeof value);
  return value;
}

inline bool BoolArgument(uint32_t count, const uint32_t* arguments, uint32_t at) {
  return (WordArgument(count, arguments, at) & 0xFF) != 0;
}

/// The text of a string argument; a null string is the empty text.
inline const char* TextArgument(uint32_t count, const uint32_t* arguments, uint32_t at) {
  const uint8_t* text = ScriptAddress(WordArgument(count, arguments, at));
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

inline void StoreIntResult(void* result, int32_t value) {
  if (result != nullptr) memcpy(result, &value, sizeof value);
}

inline void StoreFloatResult(void* result, float value) {
  if (result != nullptr) memcpy(result, &value, sizeof value);
}

inline void StoreBoolResult(void* result, bool value) {
  if (result != nullptr) *static_cast<uint8_t*>(result) = value ? 1 : 0;
}

/// Replaces the string in a result slot with a heap copy of `text`.
void StoreTextResult(void* result, const char* text);

}  // namespace zyn
