#pragma once
// The creator's hook for the calls a movie instance's movie makes.

#include <cstdint>

#include "platform/flash/KitValue.h"

namespace zyn {

class IScaleformMovieInstance;

/// (instance, method, arguments, count, the creator's value) -> -1 when it did not take the call.
using ScaleformCallHandler = int32_t (*)(IScaleformMovieInstance* instance, const char* method,
                                         const flashkit::Value* args, uint32_t count, uint32_t value);

}  // namespace zyn
