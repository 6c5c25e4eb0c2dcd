#pragma once
// The objects the recording device makes: buffers and textures that keep their bytes,
// views over them, state objects shared by description, queries with scripted answers,
// shaders read from the packer's container and input layouts. Each holds a reference to
// its device and is freed by its last Release.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d/RecordedObject.h"
#include "platform/d3d/ShaderContainer.h"

namespace platform::d3d {

class Device;

/// Usage values and the flags the stand-in honours (Direct3D 11 numbering).
constexpr uint32_t kUsageDefault = 0;
constexpr uint32_t kUsageImmutable = 1;
constexpr uint32_t kUsageDynamic = 2;
constexpr uint32_t kUsageStaging = 3;
constexpr uint32_t kCpuAccessWrite = 0x10000;
constexpr uint32_t kCpuAccessRead = 0x20000;
constexpr uint32_t kBindVertexBuffer = 0x1;
constexpr uint32_t kBindIndexBuffer = 0x2;
constexpr uint32_t kBindConstantBuffer = 0x4;
constexpr uint32_t kBindShaderResource = 0x8;
constexpr uint32_t kBindRenderTarget = 0x20;
constexpr uint32_t kBindDepthStencil = 0x40;
constexpr uint32_t kBindUnorderedAccess = 0x80;
/// A buffer of fixed-size records read and written by element.
constexpr uint32_t kMiscBufferStructured = 0x40;
/// View flag: an unordered-access view of a structured buffer that keeps a hidden counter.
constexpr uint32_t kViewFlagCounter = 0x2;
/// The initial count a bind passes to leave a view's hidden counter as it is.
constexpr uint32_t kKeepHiddenCounter = 0xFFFFFFFFu;

/// A child of the device: keeps the device alive while it lives.
class DeviceChild : public RecordedObject {
 public:
  Device* GetDevice() const { return device_; }

 protected:
  explicit DeviceChild(Device* device);
  ~DeviceChild() override;

 private:
  Device* device_;
};

struct BufferDescription {
  uint32_t byteWidth;
  uint32_t usage;
  uint32_t bindFlags;
  uint32_t cpuAccessFlags;
  uint32_t miscFlags;
  uint32_t structureByteStride;
};

struct TextureDescription {
  uint32_t width;
  uint32_t height;
  uint32_t mipLevels;  // 0: the full chain
  uint32_t arraySize;
  uint32_t format;
  uint32_t sampleCount;
  uint32_t usage;
  uint32_t bindFlags;
  uint32_t cpuAccessFlags;
  uint32_t miscFlags;
};

/// One subresource's bytes with its pitches.
struct Subresource {
  std::vector<uint8_t> bytes;
  uint32_t rowPitch;
  uint32_t depthPitch;
};

enum class ResourceKind : uint8_t { Buffer, Texture2D, Texture3D };

/// A buffer (one subresource), a 2D texture (levels x array slices) or a volume texture (levels,
/// each of its depth slices).
class Resource : public DeviceChild {
 public:
  Resource(Device* device, const BufferDescription& description);
  Resource(Device* device, const TextureDescription& description);
  /// A volume texture of `depth` slices (array size 1), halving the depth from level to level.
  Resource(Device* device, const TextureDescription& description, uint32_t depth);

  ResourceKind Kind() const { return kind_; }
  const BufferDescription& Buffer() const { return buffer_; }
  const TextureDescription& Texture() const { return texture_; }
  /// Slices of level 0: 1 but for volume textures.
  uint32_t Depth() const { return depth_; }
  uint32_t SubresourceCount() const { return static_cast<uint32_t>(subresources_.size()); }
  /// The bytes of a subresource (level + slice x levels); null when out of range.
  Subresource* GetSubresource(uint32_t index) {
    return index < subresources_.size() ? &subresources_[index] : nullptr;
  }
  const Subresource* GetSubresource(uint32_t index) const {
    return index < subresources_.size() ? &subresources_[index] : nullptr;
  }
  uint32_t BindFlags() const { return kind_ == ResourceKind::Buffer ? buffer_.bindFlags : texture_.bindFlags; }
  uint32_t Usage() const { return kind_ == ResourceKind::Buffer ? buffer_.usage : texture_.usage; }
  uint32_t CpuAccess() const {
    return kind_ == ResourceKind::Buffer ? buffer_.cpuAccessFlags : texture_.cpuAccessFlags;
  }
  /// True while mapped (a second map of the same subresource fails).
  bool mapped = false;

 private:
  ResourceKind kind_;
  BufferDescription buffer_{};
  TextureDescription texture_{};
  uint32_t depth_ = 1;
  std::vector<Subresource> subresources_;
};

enum class ViewKind : uint8_t { ShaderResource, RenderTarget, DepthStencil, UnorderedAccess };

/// A view of a resource; holds a reference to it.
class View : public DeviceChild {
 public:
  View(Device* device, ViewKind kind, Resource* resource, uint32_t format, bool hasCounter = false);
  ~View() override;
  ViewKind Kind() const { return kind_; }
  Resource* GetResource() const { return resource_; }
  uint32_t Format() const { return format_; }
  /// True for an unordered-access view made with kViewFlagCounter.
  bool HasHiddenCounter() const { return hasCounter_; }
  /// The hidden counter (0 for a view without one): set by binds that pass an initial count.
  uint32_t GetHiddenCounter() const { return counter_.load(std::memory_order_relaxed); }
  /// Sets the counter when the view has one and the count is not kKeepHiddenCounter.
  void ApplyInitialCount(uint32_t initialCount);

 private:
  ViewKind kind_;
  Resource* resource_;
  uint32_t format_;
  bool hasCounter_;
  std::atomic<uint32_t> counter_{0};
};

enum class StateKind : uint8_t { Blend, DepthStencil, Rasterizer, Sampler };
constexpr int kStateKindCount = 4;

/// A state object: the device hands out one object per distinct description.
class StateObject : public DeviceChild {
 public:
  StateObject(Device* device, StateKind kind, const void* description, size_t bytes);
  StateKind Kind() const { return kind_; }
  const std::vector<uint8_t>& Description() const { return description_; }

 protected:
  void OnLastRelease() override;

 private:
  StateKind kind_;
  std::vector<uint8_t> description_;
};

enum class QueryKind : uint8_t { Event, Occlusion, Timestamp, TimestampDisjoint, OcclusionPredicate };
constexpr int kQueryKindCount = 5;

/// What a query answers once ended: its value after `lateCalls` reads that find it not ready.
struct ScriptedQueryResult {
  uint64_t value;
  uint32_t lateCalls;
};

class Query : public DeviceChild {
 public:
  Query(Device* device, QueryKind kind) : DeviceChild(device), kind_(kind) {}
  QueryKind Kind() const { return kind_; }
  /// Set by the context: the answer taken at the query's end.
  bool ended = false;
  ScriptedQueryResult answer{0, 0};

 private:
  QueryKind kind_;
};

/// A shader: its stage and its checked container, copied.
class Shader : public DeviceChild {
 public:
  Shader(Device* device, ShaderStage stage, const uint8_t* bytes, size_t size);
  ShaderStage Stage() const { return stage_; }
  /// The container's tables (valid while the shader lives).
  const ShaderContainerView& Container() const { return view_; }
  /// True when the copied bytes read as a container of the stage (checked by the device first).
  bool IsValid() const { return valid_; }

 private:
  ShaderStage stage_;
  std::vector<uint32_t> words_;  // the blob, word-aligned for the reader
  ShaderContainerView view_;
  bool valid_ = false;
};

/// One element of an input layout.
struct InputElement {
  std::string semantic;
  uint32_t semanticIndex;
  uint32_t format;
  uint32_t inputSlot;
  uint32_t byteOffset;
};

class InputLayout : public DeviceChild {
 public:
  InputLayout(Device* device, std::vector<InputElement> elements)
      : DeviceChild(device), elements_(std::move(elements)) {}
  const std::vector<InputElement>& Elements() const { return elements_; }

 private:
  std::vector<InputElement> elements_;
};

}  // namespace platform::d3d
