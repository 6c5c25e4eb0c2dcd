#pragma once
// The factory of node types built over one parameter record: the node is made in the graph's
// allocator over its record, or over an all-zero record when the node data gives none.
//
//   const zyn::AnimNodeRegistrar kCurve("ScalarCurve", &zyn::CreateRecordNode<CurveNode, CurveData>, &Check);

#include <cstdint>
#include <new>

#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/AnimNodeRegistry.h"

namespace zyn {

template <class Node, class Record>
void CreateRecordNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                      const uint32_t* keyField) {
  static const Record kNone = {};
  const auto* data = static_cast<const Record*>(NodeParameters(keyField));
  auto* node = new (memory->Alloc(sizeof(Node))) Node(graph, data != nullptr ? data : &kNone);
  AddNodeLinks(memory, links, node);
}

}  // namespace zyn
