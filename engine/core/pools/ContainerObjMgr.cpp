/*
 * Builds the one shared manager on first request from a fixed table of two node pools.
 */
#include "engine/core/pools/ContainerObjMgr.h"

namespace zyn {
namespace {

// Row order must match the pool constants: Allocate picks a pool by its position, and the index
// field only ends the table.
const PoolDescriptor kContainerPools[] = {
    PoolRow<SimpleHashMapNode>(ContainerObjMgr::kHashMapNodePool, "SimpleHashMapNode"),
    PoolRow<SimpleLinkedListNode>(ContainerObjMgr::kLinkedListNodePool, "SimpleLinkedListNode"),
    kPoolTableEnd,
};

ContainerObjMgr* gContainerObjMgr = nullptr;

}  // namespace

ContainerObjMgr::ContainerObjMgr() : SystemObjMgr(kContainerPools) {}

ContainerObjMgr& GetContainerObjMgr() {
  if (gContainerObjMgr == nullptr) gContainerObjMgr = new ContainerObjMgr();
  return *gContainerObjMgr;
}

bool ContainerObjMgrExists() { return gContainerObjMgr != nullptr; }

}  // namespace zyn
