#pragma once
// The natives of the action-graph node, binary reader and binary writer values: each value
// is one word naming the graph's node or stream (null: every native does nothing and
// answers false, 0, 0.0 or the empty text).
//
//   bound by registration for the "actiongraphnode", "actiongraphbinaryreader" and
//   "actiongraphbinarywriter" rows

#include <span>

#include "engine/script/natives/BuiltNatives.h"

namespace zyn {

std::span<const BuiltNative> ActionGraphNodeNatives();
std::span<const BuiltNative> ActionGraphReaderNatives();
std::span<const BuiltNative> ActionGraphWriterNatives();

}  // namespace zyn
