#pragma once
// The device's immediate batch of lines: calls with the same matrix, flags and sort value share
// one draw of up to 2,000 lines; another key, or a full batch, draws what is held first. Long
// calls go in runs of 2,000. The owner also flushes it when a scene begins or ends.
//
//   zyn::ImmediateLineBatch batch(&sink);
//   batch.AddLines(&matrix, points, count, flags, sortValue);
//   batch.Flush();

#include <cstdint>

#include "engine/core/math/Matrix.h"

namespace zyn {

/// A point of a line as callers give it.
struct LinePoint {
  float x, y, z;
  uint32_t colour;
};
static_assert(sizeof(LinePoint) == 16);

/// A vertex of the batch, as the first built-in vertex declaration reads it (POSITION, COLOR0,
/// TEXCOORD0, TEXCOORD1); the last two words are not written.
struct BatchVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
  uint32_t spare[2];
};
static_assert(sizeof(BatchVertex) == 32);

/// Where a full or finished batch is drawn.
class IImmediateBatchSink {
 public:
  virtual void DrawBatch(const Matrix& matrix, const BatchVertex* vertices, uint32_t primitives, uint32_t flags,
                         float sortValue) = 0;

 protected:
  ~IImmediateBatchSink() = default;
};

class ImmediateLineBatch {
 public:
  static constexpr uint32_t kMaxPrimitives = 2000;
  static constexpr uint32_t kVerticesPerLine = 2;
  /// The primitive kind of lines in draw flags.
  static constexpr uint32_t kLineFlags = 0x30000;

  explicit ImmediateLineBatch(IImmediateBatchSink* sink) : sink_(sink) {}

  /// Appends `lines` lines (two points each); a null matrix is the identity.
  void AddLines(const Matrix* matrix, const LinePoint* points, uint32_t lines, uint32_t flags, float sortValue);
  /// Draws what the batch holds and empties it.
  void Flush();
  uint32_t GetPrimitiveCount() const { return primitives_; }
  bool IsEmpty() const { return flags_ == kEmpty; }

 private:
  static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  bool Matches(const Matrix& matrix, uint32_t flags, float sortValue) const;

  IImmediateBatchSink* sink_;
  Matrix matrix_{};
  BatchVertex vertices_[kMaxPrimitives * kVerticesPerLine];
  uint32_t primitives_ = 0;
  uint32_t flags_ = kEmpty;
  float sortValue_ = 0.0f;
};

}  // namespace zyn
