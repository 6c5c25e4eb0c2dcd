#pragma once
// The system-memory copy of a device texture's texel stream, kept so texels survive a device
// release. A copy that cannot be had is absent (and logged): callers then keep nothing.

#include <cstdint>
#include <cstring>

namespace zyn {

/// Texel streams larger than this get no copy (no texture of the back end is that large).
constexpr uint64_t kMaxTextureCopyBytes = 256ull << 20;

class PCTextureCopy {
 public:
  PCTextureCopy() = default;
  ~PCTextureCopy() { Free(); }
  PCTextureCopy(const PCTextureCopy&) = delete;
  PCTextureCopy& operator=(const PCTextureCopy&) = delete;

  /// Makes a zeroed copy of `bytes` unless one exists; false when none could be had.
  bool Ensure(uint64_t bytes);
  void Free();
  /// Copies what falls inside the copy of [offset, offset + size).
  void Store(const uint8_t* data, uint64_t offset, uint64_t size);
  uint8_t* Get() const { return bytes_; }
  uint32_t GetSize() const { return size_; }
  bool Exists() const { return bytes_ != nullptr; }

 private:
  uint8_t* bytes_ = nullptr;
  uint32_t size_ = 0;
};

}  // namespace zyn
