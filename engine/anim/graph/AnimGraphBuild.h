#pragma once
// The state of one graph build: the graph and its allocator, and the first reason the data
// was rejected. A rejected build leaves the graph without a root.

#include <cstdint>

#include "engine/core/containers/Array.h"

namespace zyn {

class AnimGraph;
class AnimGraphAllocator;
class IAnimGraphNode;

class AnimGraphBuild {
 public:
  /// Most distinct named outputs, and named inputs, one state graph may collect.
  static constexpr uint32_t kMaxNames = 80;
  /// Longest chain of linked nodes: every operation walks it recursively.
  static constexpr uint32_t kMaxChain = 256;

  explicit AnimGraphBuild(AnimGraph* graph);

  /// Marks the build rejected; the first reason is kept.
  void Fail(const char* reason) {
    if (reason_ == nullptr) reason_ = reason;
  }
  bool Failed() const { return reason_ != nullptr; }
  /// Notes that `destination` reads from `source` (a shared input link was set).
  void RecordLink(IAnimGraphNode* destination, IAnimGraphNode* source);
  /// Fails the build when the recorded links form a loop or a chain longer than kMaxChain.
  void CheckLinks();
  /// Why the build was rejected, or null.
  const char* Reason() const { return reason_; }

  AnimGraph* graph;
  AnimGraphAllocator* memory;

 private:
  struct Edge {
    IAnimGraphNode* destination;
    IAnimGraphNode* source;
  };
  const char* reason_ = nullptr;
  Array<Edge> edges_;
};

}  // namespace zyn
