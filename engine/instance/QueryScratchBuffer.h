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
  /// Seven words.
  static void* PushWords7(const uint32_t (&words)[7]);
  /// A word, then a vector aligned to 16.
  static void* PushWordVector(uint32_t word, const Vector3& v);
  /// Two floats (a, b), then the words c, e, d.
  static void* PushRecord20(float a, float b, uint32_t c, uint32_t d, uint32_t e);
  /// The float d, the words a, b, c, then the words e and f (callers pass a handle there).
  static void* PushRecord24(uint32_t a, uint32_t b, uint32_t c, float d, uint32_t e, uint32_t f);
  /// Seven floats (g in the fourth place), a zero word and a zero vector.
  static void* PushRecord48(float a, float b, float c, float d, float e, float f, float g);
  /// The vectors c and f, then the words a, b, d, e.
  static void* PushVectorPairRecord(uint32_t a, uint32_t b, const Vector3& c, uint32_t d, uint32_t e,
                                    const Vector3& f);
  /// The 16-bit values a, d, c, e, f, then the vector b aligned to 16, then the word g.
  static void* PushRecord64(uint16_t a, const Vector3& b, uint16_t c, uint16_t d, uint16_t e, uint16_t f,
                            uint32_t g);

  /// The cursor's offset from the ring's start (tests).
  static uint32_t CursorOffset();
  /// The ring's first byte (tests).
  static const uint8_t* Start();
};

}  // namespace zyn
