#pragma once
// The count of a Direct3D 9 device's live default-pool resources: a reset is refused while
// any lives. Shared between the device and each such resource, so a resource may outlive
// the device.

#include <atomic>
#include <cstdint>
#include <memory>

namespace platform::d3d {

class DefaultPoolTally9 {
 public:
  DefaultPoolTally9() : live_(std::make_shared<std::atomic<int32_t>>(0)) {}
  /// A resource joins (relaxed: the count is read only as a whole, on the device's thread).
  void Add() const { live_->fetch_add(1, std::memory_order_relaxed); }
  void Remove() const { live_->fetch_sub(1, std::memory_order_relaxed); }
  int32_t GetLive() const { return live_->load(std::memory_order_relaxed); }

 private:
  std::shared_ptr<std::atomic<int32_t>> live_;
};

}  // namespace platform::d3d
