#pragma once
// The network layer's error codes that the instance and component code signals through its
// seams: a null or missing replicated object, and one of another class than the one asked for.

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kNetErrorMissingObject = 0xA0030004;
inline constexpr uint32_t kNetErrorWrongClass = 0xE003000C;

}  // namespace zyn
