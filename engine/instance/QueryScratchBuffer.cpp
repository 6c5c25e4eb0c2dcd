#include "engine/instance/QueryScratchBuffer.h"

#include <cstring>

namespace zyn {

namespace {
alignas(QueryScratchBuffer::kAlignment) uint8_t g_ring[QueryScratchBuffer::kSize];
uint32_t g_cursor = 0;

template <typename Record>
Record* Take() {
  return static_cast<Record*>(QueryScratchBuffer::Alloc(sizeof(Record)));
}
}  // namespace

void* QueryScratchBuffer::Alloc(uint32_t n) {
  const uint32_t size = (n + kAlignment - 1) & ~(kAlignment - 1);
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

uint32_t QueryScratchBuffer::CursorOffset() { return g_cursor; }
const uint8_t* QueryScratchBuffer::Start() { return g_ring; }

}  // namespace zyn
