#pragma once
// The pools of the engine's pooled containers: hash-map nodes (pool 0) and linked-list
// nodes (pool 1), both released at the manager's next processing, so a node removed
// while someone walks the list stays readable until then.
//
//   zyn::ContainerObjMgr& nodes = zyn::GetContainerObjMgr();   // created on first use
//   ... lists append and remove (PooledLinkedList.h) ...
//   nodes.ProcessAll();                                        // once per frame

#include <cstdint>

#include "engine/core/pools/SystemObjMgr.h"

namespace zyn {

/// A pooled node of a linked list: {value, next, prev}.
class SimpleLinkedListNode final : public ObjBase {
 public:
  void Reset() override {
    value = nullptr;
    nodeNext = nullptr;
    nodePrev = nullptr;
  }
  void* value = nullptr;
  SimpleLinkedListNode* nodeNext = nullptr;
  SimpleLinkedListNode* nodePrev = nullptr;
};

/// A pooled node of a hash map: {key, value, next in its bucket}.
class SimpleHashMapNode final : public ObjBase {
 public:
  void Reset() override {
    key = 0;
    value = nullptr;
    bucketNext = nullptr;
  }
  uint32_t key = 0;
  void* value = nullptr;
  SimpleHashMapNode* bucketNext = nullptr;
};

class ContainerObjMgr final : public SystemObjMgr {
 public:
  static constexpr uint32_t kHashMapNodePool = 0;
  static constexpr uint32_t kLinkedListNodePool = 1;
  ContainerObjMgr();
};

/// The container manager, created with its two pools on first use; never destroyed.
ContainerObjMgr& GetContainerObjMgr();
/// True once the container manager exists.
bool ContainerObjMgrExists();

}  // namespace zyn
