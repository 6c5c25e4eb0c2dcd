#pragma once
// The recording Direct3D 11 device: made on one adapter of the machine (D3DSystem) at a
// feature level, it makes resources that keep their bytes, state objects shared by
// description, queries whose answers tests script, shaders from the packer's container and
// input layouts checked against a vertex shader's inputs. It renders nothing.
//
//   platform::d3d::Device* device = nullptr;
//   platform::d3d::DeviceContext* context = nullptr;
//   uint32_t level = 0;
//   const uint32_t levels[] = {kFeatureLevel11_0, kFeatureLevel10_0};
//   if (Succeeded(CreateDevice(adapter, levels, 2, &device, &level, &context))) ...
//   device->CreateBuffer(description, initialBytes, &buffer);
//   ...
//   context->Release(); device->Release();
//
// Every creation is safe from any thread; the counters say how many objects each call made.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "platform/d3d/RecordedObject.h"
#include "platform/d3d/RecordedResources.h"
#include "platform/d3d/ResultCodes.h"

namespace platform::d3d {

class AdapterObject;
class DeviceContext;

/// Format support bits (Direct3D 11 numbering) the stand-in reports.
constexpr uint32_t kFormatSupportRenderTarget = 0x4000;
constexpr uint32_t kFormatSupportBlendable = 0x8000;
constexpr uint32_t kFormatSupportAll = 0xFFFFFFFFu;

/// The threading answers of the device.
struct ThreadingSupport {
  bool concurrentCreates;
  bool commandLists;
};

class Device : public RecordedObject {
 public:
  Device(int32_t adapterIndex, uint32_t featureLevel);

  uint32_t GetFeatureLevel() const { return featureLevel_; }
  /// The machine's adapter index the device was made on.
  int32_t GetAdapterIndex() const { return adapterIndex_; }
  ThreadingSupport GetThreadingSupport() const { return threading_; }
  /// The support bits of a format; kErrorInvalidArg for format 0.
  Result CheckFormatSupport(uint32_t format, uint32_t* support) const;
  /// The largest shader model it creates (major x 10 + minor): 40, 41 or 50 by feature level.
  uint32_t MaximumShaderModel() const;

  /// A buffer, its bytes from `initialBytes` (byteWidth of them) or zero.
  Result CreateBuffer(const BufferDescription& description, const void* initialBytes, Resource** buffer);
  /// A 2D texture; `initialBytes` (tightly pitched, every subresource in order) or zero.
  Result CreateTexture2D(const TextureDescription& description, const void* initialBytes, Resource** texture);
  /// A volume texture of `depth` slices; `initialBytes` as for 2D textures, level by level.
  Result CreateTexture3D(const TextureDescription& description, uint32_t depth, const void* initialBytes,
                         Resource** texture);
  /// A view of the resource (format 0: the resource's own); the resource must carry the bind flag.
  /// kViewFlagCounter gives an unordered-access view of a structured buffer its hidden counter
  /// (any other kind or resource refuses it).
  Result CreateView(ViewKind kind, Resource* resource, uint32_t format, View** view, uint32_t viewFlags = 0);
  /// The state object of the description: an existing one (one more reference) when an equal
  /// description was made before and is still alive, else a new one.
  Result CreateState(StateKind kind, const void* description, size_t bytes, StateObject** state);
  Result CreateQuery(QueryKind kind, Query** query);
  /// A shader of the stage from a container; refused when the blob is not a container of that
  /// stage or its model exceeds MaximumShaderModel.
  Result CreateShader(ShaderStage stage, const uint8_t* bytes, size_t size, Shader** shader);
  /// An input layout; refused when an input of the vertex shader's container has no element.
  Result CreateInputLayout(const InputElement* elements, uint32_t count, const uint8_t* vertexShader, size_t size,
                           InputLayout** layout);
  /// The immediate context (counts as a reference to the device).
  DeviceContext* GetImmediateContext();

  /// The answers queries of the kind take at their end, in order (default: 0, at once).
  void ScriptQueryResult(QueryKind kind, ScriptedQueryResult result);
  /// Marks the device removed (kErrorDeviceRemoved, kErrorDeviceHung); kOk while usable.
  void SetRemovedReason(Result reason) { removedReason_.store(reason, std::memory_order_relaxed); }
  Result GetDeviceRemovedReason() const { return removedReason_.load(std::memory_order_relaxed); }
  /// The frame latency set through the device's DXGI face.
  void SetMaximumFrameLatency(uint32_t frames) { frameLatency_ = frames; }
  uint32_t GetMaximumFrameLatency() const { return frameLatency_; }

  /// Objects the calls of a kind made (state objects: distinct ones only).
  uint32_t GetCreationCount(CallKind kind) const;
  /// Distinct state objects made of a kind.
  uint32_t GetStateCreationCount(StateKind kind) const;
  /// Children alive now (resources, views, states, queries, shaders, layouts, swap chains).
  int32_t GetLiveChildCount() const { return liveChildren_.load(std::memory_order_relaxed); }

  // For the children and the context.
  void ChildMade() { liveChildren_.fetch_add(1, std::memory_order_relaxed); }
  void ChildFreed() { liveChildren_.fetch_sub(1, std::memory_order_relaxed); }
  void ForgetState(StateObject* state);
  ScriptedQueryResult TakeQueryResult(QueryKind kind);
  void CountCreation(CallKind kind) { creations_[static_cast<int>(kind)].fetch_add(1, std::memory_order_relaxed); }

 protected:
  ~Device() override;

 private:
  Result Refuse(CallKind kind) const;
  /// A 2D texture (depth 0) or a volume texture.
  Result MakeTexture(const TextureDescription& description, uint32_t depth, const void* initialBytes,
                     Resource** texture);

  int32_t adapterIndex_;
  uint32_t featureLevel_;
  ThreadingSupport threading_{true, true};
  std::vector<std::pair<uint32_t, uint32_t>> formatSupport_;  // the adapter's exceptions
  DeviceContext* context_;
  std::atomic<Result> removedReason_{kOk};
  uint32_t frameLatency_ = 3;
  std::atomic<int32_t> liveChildren_{0};
  std::atomic<uint32_t> creations_[kCallKindCount] = {};
  mutable std::mutex mutex_;  // the state caches, counts and query scripts
  std::map<std::vector<uint8_t>, StateObject*> states_[kStateKindCount];
  uint32_t stateCreations_[kStateKindCount] = {};
  std::deque<ScriptedQueryResult> queryScripts_[kQueryKindCount];
};

/// Makes a device on the machine's adapter (null: the first) at the first of the requested
/// levels the adapter reaches. kErrorUnsupported when it reaches none; the injected failures
/// of CallKind::CreateDevice and the machine's `failedDeviceCreations` fail it too.
/// `context` and `level` are optional.
Result CreateDevice(const AdapterObject* adapter, const uint32_t* levels, uint32_t levelCount, Device** device,
                    uint32_t* level, DeviceContext** context);

}  // namespace platform::d3d
