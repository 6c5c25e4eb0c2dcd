/*
 * Builds the device's child objects and ties their lifetimes together. A child holds a reference
 * to its device, and a view holds one to its resource as well, so neither can go before what uses
 * it. Resources allocate zeroed bytes for their whole set of subresources up front, and the
 * context later reads and writes those bytes in place.
 */
#include "platform/d3d/RecordedResources.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d/FormatBlocks.h"
#include "platform/d3d/RecordingDevice.h"

namespace platform::d3d {
namespace {

// Counts halvings of the longer side down to 1: a 256 x 64 texture has 9 levels, and a side of 5
// gives 3 (5, 2, 1).
uint32_t FullChainLevels(uint32_t width, uint32_t height) {
  uint32_t levels = 1;
  for (uint32_t size = std::max(width, height); size > 1; size /= 2) ++levels;
  return levels;
}

}  // namespace

DeviceChild::DeviceChild(Device* device) : device_(device) {
  device_->AddRef();
  device_->ChildMade();
}

DeviceChild::~DeviceChild() {
  // Must come before Release, which may drop the last reference and free the device.
  device_->ChildFreed();
  device_->Release();
}

Resource::Resource(Device* device, const BufferDescription& description)
    : DeviceChild(device), kind_(ResourceKind::Buffer), buffer_(description) {
  subresources_.push_back(Subresource{std::vector<uint8_t>(description.byteWidth), description.byteWidth,
                                      description.byteWidth});
}

Resource::Resource(Device* device, const TextureDescription& description)
    : DeviceChild(device), kind_(ResourceKind::Texture2D), texture_(description) {
  if (texture_.mipLevels == 0) texture_.mipLevels = FullChainLevels(texture_.width, texture_.height);
  if (texture_.arraySize == 0) texture_.arraySize = 1;
  // Levels run fastest, which gives the index level + slice x levels: with 3 levels, slice 1 level
  // 2 is subresource 5.
  for (uint32_t slice = 0; slice < texture_.arraySize; ++slice) {
    for (uint32_t level = 0; level < texture_.mipLevels; ++level) {
      // The shorter side reaches zero first and is held at 1: level 2 of an 8 x 2 texture is 2 x
      // 1.
      const uint32_t width = std::max(1u, texture_.width >> level);
      const uint32_t height = std::max(1u, texture_.height >> level);
      const uint32_t pitch = RowPitchOf(texture_.format, width);
      const uint32_t bytes = pitch * BlockRowsOf(texture_.format, height);
      subresources_.push_back(Subresource{std::vector<uint8_t>(bytes), pitch, bytes});
    }
  }
}

Resource::Resource(Device* device, const TextureDescription& description, uint32_t depth)
    : DeviceChild(device), kind_(ResourceKind::Texture3D), texture_(description), depth_(std::max(1u, depth)) {
  if (texture_.mipLevels == 0) texture_.mipLevels = FullChainLevels(texture_.width, texture_.height);
  texture_.arraySize = 1;
  for (uint32_t level = 0; level < texture_.mipLevels; ++level) {
    const uint32_t width = std::max(1u, texture_.width >> level);
    const uint32_t height = std::max(1u, texture_.height >> level);
    const uint32_t slices = std::max(1u, depth_ >> level);
    const uint32_t pitch = RowPitchOf(texture_.format, width);
    const uint32_t slice = pitch * BlockRowsOf(texture_.format, height);
    // The depth slices of a level lie one after another in a single subresource, with the size of
    // one slice as depth pitch.
    subresources_.push_back(Subresource{std::vector<uint8_t>(size_t{slice} * slices), pitch, slice});
  }
}

View::View(Device* device, ViewKind kind, Resource* resource, uint32_t format, bool hasCounter)
    : DeviceChild(device), kind_(kind), resource_(resource), format_(format), hasCounter_(hasCounter) {
  resource_->AddRef();
}

// Runs before the DeviceChild destructor, so the resource is released while the view still holds
// the device.
View::~View() { resource_->Release(); }

void View::ApplyInitialCount(uint32_t initialCount) {
  if (hasCounter_ && initialCount != kKeepHiddenCounter) counter_.store(initialCount, std::memory_order_relaxed);
}

StateObject::StateObject(Device* device, StateKind kind, const void* description, size_t bytes)
    : DeviceChild(device),
      kind_(kind),
      description_(static_cast<const uint8_t*>(description), static_cast<const uint8_t*>(description) + bytes) {}

// Runs at count zero but before deletion, so the device can still read the description.
void StateObject::OnLastRelease() { GetDevice()->ForgetState(this); }

Shader::Shader(Device* device, ShaderStage stage, const uint8_t* bytes, size_t size)
    : DeviceChild(device), stage_(stage), words_((size + 3) / 4) {
  // The word count is rounded up, so 10 bytes take 3 words and the last 2 bytes stay zero.
  if (size != 0) std::memcpy(words_.data(), bytes, size);
  // Reads the copy, not the caller's bytes, which may go after construction. The stage is compared
  // only once the reader has accepted the container, as the header pointer is set by then.
  valid_ = ReadShaderContainer(reinterpret_cast<const uint8_t*>(words_.data()), size, &view_) &&
           view_.header->stage == static_cast<uint32_t>(stage);
}

}  // namespace platform::d3d
