#pragma once
// The state of one graph build: the graph and its allocator, and the first reason the data
// was rejected. A rejected build leaves the graph without a root.

#include <cstdint>

namespace zyn {

class AnimGraph;
class AnimGraphAllocator;

class AnimGraphBuild {
 public:
  /// Most distinct named outputs, and named inputs, one state graph may collect.
  static constexpr uint32_t kMaxNames = 80;

  explicit AnimGraphBuild(AnimGraph* graph);

  /// Marks the build rejected; the first reason is kept.
  void Fail(const char* reason) {
    if (reason_ == nullptr) reason_ = reason;
  }
  bool Failed() const { return reason_ != nullptr; }
  /// Why the build was rejected, or null.
  const char* Reason() const { return reason_; }

  AnimGraph* graph;
  AnimGraphAllocator* memory;

 private:
  const char* reason_ = nullptr;
};

}  // namespace zyn
