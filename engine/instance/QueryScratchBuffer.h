#pragma once
// The query scratch buffer: a 64 KB ring of 16-byte-aligned short-lived records that carry
// query answers too large for a word, and message payloads. Records are never freed: the
// ring is overwritten as it wraps, so an answer is used at once or copied.
//
//   return zyn::QueryScratchBuffer::PushFloats3(p.x, p.y, p.z);   // a query handler's answer
//   const float* xyz = reinterpret_cast<const float*>(zyn::Instance::Query(i, 6));

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/events/EventManager.h"

namespace zyn {

class QueryScratchBuffer {
 public:
  /// Bytes of the ring.
  static constexpr uint32_t kSize = 65536;
  /// Records start on multiples of this.
  static constexpr uint32_t kAlignment = 16;

  /// A block of n bytes rounded up to 16: at the cursor, or at the ring's start when it
  /// would pass the end (a block ending exactly at the end stays at the cursor).
  static void* Alloc(uint32_t n);
  /// True when a record of n bytes can be taken.
  static bool Fits(uint32_t n) { return n < kSize; }

  static void* PushVector(const Vector3& v);
  static void* PushPair(uintptr_t a, uintptr_t b);
  static void* PushFloats3(float x, float y, float z);
  static void* PushWords4(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  /// An instance's handle, then two words.
  static void* PushHandleRecord(InstanceHandle handle, uint32_t a, uint32_t b);
  /// A copy of the matrix; null (taking nothing) for a null matrix.
  static void* PushMatrix(const Matrix* m);

  /// The cursor's offset from the ring's start (tests).
  static uint32_t CursorOffset();
  /// The ring's first byte (tests).
  static const uint8_t* Start();
};

}  // namespace zyn
