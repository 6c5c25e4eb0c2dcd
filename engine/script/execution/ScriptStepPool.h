#pragma once
// The scratch memory of script steps: function frames take their locals and value stacks
// from it by bumping an offset, and give them back last in, first out by restoring the
// offset they saw. It lives in the game heap, so its addresses are script addresses.
// Taking and giving back are inline: every script function call does both.
//
//   uint32_t mark;
//   if (void* block = zyn::ScriptStepPool::Take(bytes, &mark)) { ...; zyn::ScriptStepPool::GiveBack(mark); }

#include <cstdint>
#include <cstring>

namespace zyn {

class ScriptStepPool {
 public:
  static constexpr uint32_t kSize = 65536;
  static constexpr uint32_t kGranule = 16;

  /// `bytes` rounded up to whole granules, as blocks are taken.
  static constexpr uint64_t Rounded(uint32_t bytes) { return (uint64_t{bytes} + kGranule - 1) / kGranule * kGranule; }
  /// A zero-filled block of `bytes` rounded up to 16, or null when the pool is exhausted;
  /// `mark` receives the offset to give back to.
  static void* Take(uint32_t bytes, uint32_t* mark) {
    const uint64_t rounded = Rounded(bytes);
    if (offset_ + rounded > kSize) return nullptr;
    uint8_t* block = Block() + offset_;
    *mark = offset_;
    offset_ += static_cast<uint32_t>(rounded);
    // Granule by granule: blocks are small, and a call out to memset cost more than this.
    for (uint64_t at = 0; at < rounded; at += kGranule) memset(block + at, 0, kGranule);
    return block;
  }
  /// Gives back everything taken since `mark` was handed out.
  static void GiveBack(uint32_t mark) {
    if (mark < offset_) offset_ = mark;
  }
  /// The block taken at `mark` (as Take handed it out).
  static void* At(uint32_t mark) { return Block() + mark; }
  /// Bytes taken now.
  static uint32_t Offset() { return offset_; }

 private:
  static uint8_t* Block() { return block_ != nullptr ? block_ : AllocateBlock(); }
  static uint8_t* AllocateBlock();

  static inline uint32_t offset_ = 0;
  static inline uint8_t* block_ = nullptr;
};

}  // namespace zyn
