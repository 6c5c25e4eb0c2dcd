#pragma once
// The check a sound resource passes before its graph is ever built: every node record the
// root reaches, every block, array, curve and inline entry list lies inside the resource's
// bytes and is word-aligned. Graphs read their data in place without further checks, so a
// resource that fails is refused as a whole (its root then builds nothing).
//
//   if (const char* problem = zyn::CheckSoundResource(data, size)) Log("...%s", problem);

#include <cstdint>

namespace zyn {

/// Null when the resource is sound, else what is wrong.
const char* CheckSoundResource(const uint8_t* data, uint32_t size);

}  // namespace zyn
