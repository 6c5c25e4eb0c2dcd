/*
 * Collects lines in a fixed vertex array and hands them to the sink when the key changes, the
 * array would overflow or Flush is called.
 */
#include "engine/render/dx11/draws/ImmediateLineBatch.h"

#include <algorithm>
#include <cstring>

namespace zyn {

namespace {
constexpr float kBatchTexCoord = 1.0f;
}  // namespace

bool ImmediateLineBatch::Matches(const Matrix& matrix, uint32_t flags, float sortValue) const {
  return flags_ == flags && sortValue_ == sortValue && std::memcmp(&matrix_, &matrix, sizeof(Matrix)) == 0;
}

void ImmediateLineBatch::AddLines(const Matrix* matrix, const LinePoint* points, uint32_t lines, uint32_t flags,
                                  float sortValue) {
  Matrix key;
  if (matrix != nullptr) {
    key = *matrix;
  } else {
    key.SetIdentity();
  }
  const uint32_t lineFlags = flags | kLineFlags;
  while (lines > 0) {
    const uint32_t run = std::min(lines, kMaxPrimitives);
    // With 1,500 lines held, 600 more would make 2,100, so the held ones are drawn first and the
    // batch restarts with 600.
    if (!Matches(key, lineFlags, sortValue) || primitives_ + run > kMaxPrimitives) {
      Flush();
      // The key is replaced only after Flush, which still draws with the old one.
      matrix_ = key;
      flags_ = lineFlags;
      sortValue_ = sortValue;
    }
    BatchVertex* out = vertices_ + primitives_ * kVerticesPerLine;
    for (uint32_t i = 0; i < run * kVerticesPerLine; ++i) {
      const LinePoint& point = points[i];
      out[i].x = point.x;
      out[i].y = point.y;
      out[i].z = point.z;
      out[i].colour = point.colour;
      out[i].u = kBatchTexCoord;
      out[i].v = kBatchTexCoord;
    }
    primitives_ += run;
    points += run * kVerticesPerLine;
    lines -= run;
  }
}

void ImmediateLineBatch::Flush() {
  if (primitives_ > 0) sink_->DrawBatch(matrix_, vertices_, primitives_, flags_, sortValue_);
  primitives_ = 0;
  // The empty marker makes the next AddLines take the new-key path, where Flush has nothing to
  // draw.
  flags_ = kEmpty;
}

}  // namespace zyn
