#pragma once
// Writes (or clears) the texels of one level of a device texture: copied as they are when the
// texture has the data's format, decoded or converted when the format is substituted for the
// texture's kind.
//
//   zyn::WriteTextureLevel(piece, offset, bytes, width, height, 1, level, 0, texture, format);

#include <cstdint>

#include "platform/d3d/RecordingTexture9.h"

namespace zyn {

/// Writes the level's byte range [offset, offset + count) from `source` (the range's bytes), or
/// clears the level when `source` is null. The level's width, height and depth are those of the
/// data; nothing is written outside the locked level. Returns the lock's failure, or the unlock's
/// result.
platform::d3d::Result WriteTextureLevel(const uint8_t* source, uint32_t offset, uint32_t count, uint32_t width,
                                        uint32_t height, uint32_t depth, uint32_t level, uint32_t face,
                                        platform::d3d::Texture9* texture, uint32_t format);

}  // namespace zyn
