#pragma once

// The shader record both back ends read from shader libraries and tables: a header of the first
// word, the record's length, a word and the 64-bit key, then the code.

#include <cstdint>

namespace zyn {

/// Bytes of a shader record's header.
constexpr uint32_t kShaderRecordHeaderBytes = 16;

}  // namespace zyn
