/*
 * Takes a vertex range from the pool and turns its byte offset into a base vertex.
 */
#include "engine/render/dx9/PCDynamicBuffers.h"

#include "engine/render/dx9/PCVertexBufferMemPool.h"

namespace zyn {

PCDynamicVertexBuffer::PCDynamicVertexBuffer(PCVertexBufferMemPool* pool, uint32_t stride, uint32_t count)
    : stride_(stride), count_(count) {
  uint32_t offset = 0;
  const uint64_t bytes = static_cast<uint64_t>(stride) * count;
  // Returning here leaves the write pointer null; a zero stride would also divide by zero below.
  if (stride == 0 || bytes > pool->GetBufferSize()) return;
  write_ = pool->Alloc(static_cast<uint32_t>(bytes), stride, &buffer_, &offset);
  baseVertex_ = offset / stride;
}

}  // namespace zyn
