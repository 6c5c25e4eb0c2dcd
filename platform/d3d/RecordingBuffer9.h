#pragma once
// A vertex or index buffer of the recording Direct3D 9 device: its length, usage, index
// format and pool, and bytes that keep what locks wrote. A discard lock hands out the same
// bytes (nothing draws from them) and is counted, so tests see how a caller filled a buffer.
// Default-pool buffers hold a device reset back until their last release.
//
//   platform::d3d::Buffer9* buffer = nullptr;
//   device->CreateVertexBuffer(4096, 0, 0, platform::d3d::kPool9Managed, &buffer);
//   void* bits = nullptr;
//   if (platform::d3d::Succeeded(buffer->Lock(64, 32, &bits, 0))) { ...; buffer->Unlock(); }

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/d3d/DefaultPoolTally9.h"
#include "platform/d3d/RecordedObject.h"
#include "platform/d3d/ResultCodes.h"

namespace platform::d3d {

/// Index formats of index buffers.
constexpr uint32_t kFormat9Index16 = 101;
constexpr uint32_t kFormat9Index32 = 102;
/// Lock flags the recording buffers tell apart.
constexpr uint32_t kLock9Discard = 0x2000;
constexpr uint32_t kLock9ReadOnly = 0x10;
/// Usage bit of buffers written only by the program.
constexpr uint32_t kUsage9WriteOnly = 0x8;

struct BufferDescription9 {
  bool index;       // an index buffer, else a vertex buffer
  uint32_t length;  // bytes
  uint32_t usage;
  uint32_t format;  // kFormat9Index16 or kFormat9Index32 for index buffers, else 0
  uint32_t pool;
};

class Buffer9 final : public RecordedObject {
 public:
  explicit Buffer9(const BufferDescription9& description);

  const BufferDescription9& GetDescription() const { return description_; }
  /// Locks `size` bytes from `offset` (size 0: to the end); kError9InvalidCall while locked or
  /// for a range past the end. Injected Map failures apply.
  Result Lock(uint32_t offset, uint32_t size, void** bits, uint32_t flags);
  Result Unlock();
  bool IsLocked() const { return locked_; }
  const std::vector<uint8_t>& GetBytes() const { return bytes_; }
  uint32_t GetLockCount() const { return locks_; }
  uint32_t GetDiscardCount() const { return discards_; }
  /// A default-pool buffer counts in its device's tally until the last release.
  void CountIn(const DefaultPoolTally9& tally);

 protected:
  void OnLastRelease() override;

 private:
  BufferDescription9 description_;
  std::vector<uint8_t> bytes_;
  bool locked_ = false;
  uint32_t locks_ = 0;
  uint32_t discards_ = 0;
  std::optional<DefaultPoolTally9> tally_;
};

}  // namespace platform::d3d
