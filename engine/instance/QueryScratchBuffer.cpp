/*
 * Hands out short-lived blocks from one static ring by advancing a shared cursor, which goes back
 * to the start when a block would not fit in the rest. Each Push function declares its record
 * layout locally, takes a block of that size and fills it. The result is an untyped pointer, so
 * the reader must know the field order, which in several records differs from the parameter order.
 */
#include "engine/instance/QueryScratchBuffer.h"

#include <cstring>

namespace zyn {

namespace {
alignas(QueryScratchBuffer::kAlignment) uint8_t g_ring[QueryScratchBuffer::kSize];
uint32_t g_cursor = 0;

// Gives raw ring memory that still holds older bytes, so the caller must fill the fields.
template <typename Record>
Record* Take() {
  return static_cast<Record*>(QueryScratchBuffer::Alloc(sizeof(Record)));
}
}  // namespace

void* QueryScratchBuffer::Alloc(uint32_t n) {
  // Rounds up to the next multiple of 16: 20 becomes 32, while 32 stays 32. This keeps the cursor,
  // and so the next block, aligned.
  const uint32_t size = (n + kAlignment - 1) & ~(kAlignment - 1);
  // Compares with the space left. At cursor 65520 there are 16 bytes left: a 16-byte block still
  // fits, and a 32-byte one goes to the ring's start and sets the cursor to 32. The subtraction
  // cannot wrap below zero as long as requests are no larger than the ring.
  if (size > kSize - g_cursor) {
    g_cursor = size;
    return g_ring;
  }
  void* block = g_ring + g_cursor;
  g_cursor += size;
  return block;
}

void* QueryScratchBuffer::PushVector(const Vector3& v) {
  Vector3* record = Take<Vector3>();
  *record = v;
  return record;
}

void* QueryScratchBuffer::PushPair(uintptr_t a, uintptr_t b) {
  struct Pair {
    uintptr_t a, b;
  };
  Pair* record = Take<Pair>();
  *record = {a, b};
  return record;
}

void* QueryScratchBuffer::PushFloats3(float x, float y, float z) {
  struct Floats3 {
    float x, y, z;
  };
  Floats3* record = Take<Floats3>();
  *record = {x, y, z};
  return record;
}

void* QueryScratchBuffer::PushWords4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  struct Words4 {
    uint32_t w[4];
  };
  Words4* record = Take<Words4>();
  *record = {{a, b, c, d}};
  return record;
}

void* QueryScratchBuffer::PushHandleRecord(InstanceHandle handle, uint32_t a, uint32_t b) {
  struct HandleRecord {
    InstanceHandle handle;
    uint32_t a, b;
  };
  HandleRecord* record = Take<HandleRecord>();
  *record = {handle, a, b};
  return record;
}

void* QueryScratchBuffer::PushMatrix(const Matrix* m) {
  if (m == nullptr) return nullptr;
  Matrix* record = Take<Matrix>();
  *record = *m;
  return record;
}

void* QueryScratchBuffer::PushWords7(const uint32_t (&words)[7]) {
  struct Words7 {
    uint32_t w[7];
  };
  Words7* record = Take<Words7>();
  // The parameter is a reference to an array, so sizeof gives all 28 bytes and not the size of a
  // pointer.
  std::memcpy(record->w, words, sizeof(words));
  return record;
}

void* QueryScratchBuffer::PushWordVector(uint32_t word, const Vector3& v) {
  struct WordVector {
    uint32_t word;
    Vector3 v;
  };
  WordVector* record = Take<WordVector>();
  record->word = word;
  record->v = v;
  return record;
}

void* QueryScratchBuffer::PushRecord20(float a, float b, uint32_t c, uint32_t d, uint32_t e) {
  // Byte offsets are a 0, b 4, c 8, e 12 and d 16; the 20 bytes take 32 of the ring.
  struct Record20 {
    float a, b;
    uint32_t c, e, d;
  };
  Record20* record = Take<Record20>();
  *record = {a, b, c, e, d};
  return record;
}

void* QueryScratchBuffer::PushRecord24(uint32_t a, uint32_t b, uint32_t c, float d, uint32_t e, uint32_t f) {
  // The float comes first, at offset 0, so a starts at 4 and f ends the record at 20.
  struct Record24 {
    float d;
    uint32_t a, b, c, e, f;
  };
  Record24* record = Take<Record24>();
  *record = {d, a, b, c, e, f};
  return record;
}

void* QueryScratchBuffer::PushRecord48(float a, float b, float c, float d, float e, float f, float g) {
  // The seven floats and the zero word fill 32 bytes, which puts the vector on a multiple of 16.
  struct Record48 {
    float values[7];
    uint32_t zero;
    Vector3 zeroVector;
  };
  Record48* record = Take<Record48>();
  *record = {{a, b, c, g, d, e, f}, 0, Vector3{}};
  return record;
}

void* QueryScratchBuffer::PushVectorPairRecord(uint32_t a, uint32_t b, const Vector3& c, uint32_t d, uint32_t e,
                                               const Vector3& f) {
  struct VectorPairRecord {
    Vector3 c, f;
    uint32_t a, b, d, e;
  };
  VectorPairRecord* record = Take<VectorPairRecord>();
  *record = {c, f, a, b, d, e};
  return record;
}

void* QueryScratchBuffer::PushRecord64(uint16_t a, const Vector3& b, uint16_t c, uint16_t d, uint16_t e, uint16_t f,
                                       uint32_t g) {
  // The five 16-bit values end at byte 10, so padding precedes the aligned vector.
  struct Record64 {
    uint16_t values[5];
    Vector3 b;
    uint32_t g;
  };
  Record64* record = Take<Record64>();
  *record = {{a, d, c, e, f}, b, g};
  return record;
}

uint32_t QueryScratchBuffer::CursorOffset() { return g_cursor; }
const uint8_t* QueryScratchBuffer::Start() { return g_ring; }

}  // namespace zyn
