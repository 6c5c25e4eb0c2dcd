#pragma once
// Objects a frame holds until a given pass has executed: after each pass the objects keyed
// by its id are finished, and after all passes key 32 finishes every one left. A runtime
// table over storage its owner gives; never stored.

#include <cstdint>

namespace zyn {

/// An object finished once the pass it waits for has run.
class HeldObject {
 public:
  virtual void Finish() = 0;

 protected:
  ~HeldObject() = default;
};

struct HeldObjectTable {
  /// The key that finishes every object still held.
  static constexpr uint32_t kAllPasses = 32;

  struct Entry {
    uintptr_t passId;  // pointer-sized like the object beside it
    HeldObject* object;
  };

  uint32_t count = 0;
  Entry* entries = nullptr;

  /// Finishes and clears each held object keyed by `passId` (every one for kAllPasses).
  void ReleaseForPass(uint32_t passId);
};

}  // namespace zyn
