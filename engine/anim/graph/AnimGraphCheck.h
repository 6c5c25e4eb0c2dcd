#pragma once
// Checks a state graph record of loaded object data before anything is built from it:
// every record and array lies inside the object data, every count and index names
// something that exists, every node type is registered, nesting is bounded. What only a
// build can tell (pin counts of built nodes, the 80-name limit, output link 0) the build
// checks itself.
//
//   const char* reason = nullptr;
//   if (!zyn::CheckAnimGraphData(data, begin, end, &reason)) Log("rejected: %s", reason);

namespace zyn {

struct AnimStateGraphData;

/// True when the graph under `data` lies within [begin, end) and is well formed; otherwise
/// false with the reason.
bool CheckAnimGraphData(const AnimStateGraphData* data, const void* begin, const void* end, const char** reason);

}  // namespace zyn
