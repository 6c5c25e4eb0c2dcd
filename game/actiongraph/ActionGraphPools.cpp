/*
 * Hands out port arrays by moving a cursor through one block, answering null when the rounded
 * request exceeds what is left.
 */
#include "game/actiongraph/ActionGraphPools.h"

namespace zyn {

GraphPortPool::GraphPortPool(size_t capacity) : start_(new uint8_t[capacity]), capacity_(capacity) {}

void* GraphPortPool::Take(size_t bytes) {
  const size_t rounded = Rounded(bytes);
  if (rounded > capacity_ - taken_) return nullptr;
  void* at = start_.get() + taken_;
  taken_ += rounded;
  return at;
}

}  // namespace zyn
