#pragma once
// The scratch memory of script steps: function frames take their locals and value stacks
// from it by bumping an offset, and give them back last in, first out by restoring the
// offset they saw. It lives in the game heap, so its addresses are script addresses.
//
//   uint32_t mark;
//   if (void* block = zyn::ScriptStepPool::Take(bytes, &mark)) { ...; zyn::ScriptStepPool::GiveBack(mark); }

#include <cstdint>

namespace zyn {

class ScriptStepPool {
 public:
  static constexpr uint32_t kSize = 65536;
  static constexpr uint32_t kGranule = 16;

  /// A zero-filled block of `bytes` rounded up to 16, or null when the pool is exhausted;
  /// `mark` receives the offset to give back to.
  static void* Take(uint32_t bytes, uint32_t* mark);
  /// Gives back everything taken since `mark` was handed out.
  static void GiveBack(uint32_t mark);
  /// Bytes taken now.
  static uint32_t Offset();
};

}  // namespace zyn
