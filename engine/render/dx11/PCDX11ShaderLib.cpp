/*
 * Collects a streamed shader blob in a word buffer, or takes a built-in blob directly, and builds
 * one shader table from it. The first staged word selects the shader kind and the rest is the
 * table's blob. Once the last chunk has arrived the table stands on its own and the staging memory
 * goes.
 */
#include "engine/render/dx11/PCDX11ShaderLib.h"

#include <cstring>

namespace zyn {
namespace {
constexpr size_t kKindWordBytes = 4;
// Rounds a size down to whole words: 103 becomes 100, or 25 staging words.
constexpr size_t kWordMask = ~size_t{3};
}  // namespace

bool ShaderKindOfLibrary(uint32_t kindWord, PCDX11ShaderKind* kind) {
  switch (kindWord) {
    case kShaderLibPixel: *kind = PCDX11ShaderKind::Pixel; return true;
    case kShaderLibVertex: *kind = PCDX11ShaderKind::Vertex; return true;
    case kShaderLibHull: *kind = PCDX11ShaderKind::Hull; return true;
    case kShaderLibDomain: *kind = PCDX11ShaderKind::Domain; return true;
    case kShaderLibCompute: *kind = PCDX11ShaderKind::Compute; return true;
    case kShaderLibGeometry: *kind = PCDX11ShaderKind::Geometry; return true;
    default: return false;
  }
}

PCDX11ShaderLib::PCDX11ShaderLib(size_t size, PCDX11ShaderManager* manager, bool tessellation)
    : manager_(manager), tessellation_(tessellation), staging_((size & kWordMask) / 4), stagingBytes_(size & kWordMask) {}

PCDX11ShaderLib::PCDX11ShaderLib(const uint8_t* blob, size_t size, uint32_t kindWord, PCDX11ShaderManager* manager,
                                 bool lazy)
    : manager_(manager) {
  PCDX11ShaderKind kind;
  if (!ShaderKindOfLibrary(kindWord, &kind)) return;
  // Without the copy flag the table only reads the blob.
  table_ = std::make_unique<PCDX11ShaderTable>(manager_, kind, const_cast<uint8_t*>(blob), size, false, lazy);
}

void PCDX11ShaderLib::ReceiveData(const uint8_t* source, size_t offset, size_t length, bool last) {
  auto* bytes = reinterpret_cast<uint8_t*>(staging_.data());
  // Subtracting after the offset check avoids an overflowing sum. With 100 staged bytes, offset 90
  // and length 20, only 10 remain and the chunk is dropped.
  if (source != nullptr && offset <= stagingBytes_ && length <= stagingBytes_ - offset && length != 0) {
    std::memcpy(bytes + offset, source, length);
  }
  if (!last) return;
  PCDX11ShaderKind kind;
  if (stagingBytes_ >= kKindWordBytes && ShaderKindOfLibrary(staging_[0], &kind)) {
    const bool lazy = !tessellation_ && (kind == PCDX11ShaderKind::Hull || kind == PCDX11ShaderKind::Domain);
    // The copy flag is required here, since the records lie in the staging buffer that is freed
    // next.
    table_ = std::make_unique<PCDX11ShaderTable>(manager_, kind, bytes + kKindWordBytes,
                                                 stagingBytes_ - kKindWordBytes, true, lazy);
  }
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  // With the byte count at zero, a repeated last chunk cannot replace the table.
  std::vector<uint32_t>().swap(staging_);
  stagingBytes_ = 0;
}

void PCDX11ShaderLib::Unload() {
  table_.reset();
  std::vector<uint32_t>().swap(staging_);
  stagingBytes_ = 0;
}

}  // namespace zyn
