#pragma once
// The immediate context of the recording device: every call is logged with its arguments
// and counted; maps, updates, copies and clears change the resources' bytes; queries take
// their scripted answers. Use from two threads at once is counted as a fault.
//
//   context->ClearRenderTargetView(backBufferView, colour);
//   context->Draw(3, 0);
//   EXPECT_EQ(context->GetCallCount(ContextOp::Draw), 1u);

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/d3d/RecordedResources.h"
#include "platform/d3d/ResultCodes.h"

namespace platform::d3d {

class Device;

enum class ContextOp : uint8_t {
  SetInputLayout,
  SetVertexBuffer,
  SetIndexBuffer,
  SetShader,
  SetConstantBuffer,
  SetShaderResource,
  SetSampler,
  SetUnorderedAccess,
  SetRenderTargets,
  SetViewport,
  SetBlendState,
  SetDepthStencilState,
  SetRasterizerState,
  ClearRenderTarget,
  ClearDepthStencil,
  Map,
  Unmap,
  UpdateSubresource,
  CopyResource,
  Begin,
  End,
  GetData,
  Draw,
  DrawIndexed,
  Dispatch,
  ClearState,
  Flush,
  SetPrimitiveTopology,
  DrawIndexedInstanced,
  CopySubresourceRegion,
  DrawInstanced,
  ClearUnorderedAccessUint,
  Count
};
constexpr int kContextOpCount = static_cast<int>(ContextOp::Count);

/// One logged call: its operation and up to four argument words (counts, slots, stages),
/// and the object it named.
struct ContextCall {
  ContextOp op;
  uint32_t args[4];
  const void* object;
};

/// Map kinds (Direct3D 11 numbering).
constexpr uint32_t kMapRead = 1;
constexpr uint32_t kMapWrite = 2;
constexpr uint32_t kMapWriteDiscard = 4;
constexpr uint32_t kMapWriteNoOverwrite = 5;

struct MappedSubresource {
  void* data;
  uint32_t rowPitch;
  uint32_t depthPitch;
};

/// A region of a subresource in bytes (buffers) or pixels (textures), end exclusive.
struct Box {
  uint32_t left, top, front, right, bottom, back;
};

/// The most calls a context's log keeps: a long run drops the older half when it is full, so
/// the log never outgrows the heap; the counts go on counting every call.
constexpr size_t kLoggedContextCalls = size_t{1} << 20;

class DeviceContext {
 public:
  explicit DeviceContext(Device* device) : device_(device) {}
  /// References of the context are references of its device.
  uint32_t AddRef();
  uint32_t Release();

  void SetInputLayout(InputLayout* layout) { Log(ContextOp::SetInputLayout, {}, layout); }
  void SetVertexBuffer(uint32_t slot, Resource* buffer, uint32_t stride, uint32_t offset) {
    Log(ContextOp::SetVertexBuffer, {slot, stride, offset, 0}, buffer);
  }
  void SetIndexBuffer(Resource* buffer, uint32_t format, uint32_t offset) {
    Log(ContextOp::SetIndexBuffer, {format, offset, 0, 0}, buffer);
  }
  /// Binds a shader to its stage (null unbinds the stage given).
  void SetShader(ShaderStage stage, Shader* shader) {
    Log(ContextOp::SetShader, {static_cast<uint32_t>(stage), 0, 0, 0}, shader);
  }
  void SetConstantBuffer(ShaderStage stage, uint32_t slot, Resource* buffer) {
    Log(ContextOp::SetConstantBuffer, {static_cast<uint32_t>(stage), slot, 0, 0}, buffer);
  }
  void SetShaderResource(ShaderStage stage, uint32_t slot, View* view) {
    Log(ContextOp::SetShaderResource, {static_cast<uint32_t>(stage), slot, 0, 0}, view);
  }
  void SetSampler(ShaderStage stage, uint32_t slot, StateObject* sampler) {
    Log(ContextOp::SetSampler, {static_cast<uint32_t>(stage), slot, 0, 0}, sampler);
  }
  /// Binds an unordered-access view; an initial count other than kKeepHiddenCounter sets the
  /// view's hidden counter (views without one ignore it). Logged as {slot, initial count}.
  void SetUnorderedAccess(uint32_t slot, View* view, uint32_t initialCount = kKeepHiddenCounter);
  void SetRenderTargets(uint32_t count, View* const* targets, View* depth);
  void SetViewport(float x, float y, float width, float height);
  void SetBlendState(StateObject* state, uint32_t sampleMask) {
    Log(ContextOp::SetBlendState, {sampleMask, 0, 0, 0}, state);
  }
  void SetDepthStencilState(StateObject* state, uint32_t stencilRef) {
    Log(ContextOp::SetDepthStencilState, {stencilRef, 0, 0, 0}, state);
  }
  void SetRasterizerState(StateObject* state) { Log(ContextOp::SetRasterizerState, {}, state); }
  void SetPrimitiveTopology(uint32_t topology) { Log(ContextOp::SetPrimitiveTopology, {topology, 0, 0, 0}); }

  /// Fills the target's level with the colour (8-bit UNORM and 32-bit float formats keep it).
  void ClearRenderTargetView(View* target, const float colour[4]);
  void ClearDepthStencilView(View* depth, uint32_t flags, float value, uint8_t stencil);
  /// Fills an unordered-access view's buffer with the first value, word by word.
  void ClearUnorderedAccessViewUint(View* view, const uint32_t values[4]);
  /// Maps a subresource: write maps need CPU write access (or dynamic usage), read maps need
  /// read access; a subresource maps once at a time.
  Result Map(Resource* resource, uint32_t subresource, uint32_t mapKind, uint32_t flags, MappedSubresource* mapped);
  void Unmap(Resource* resource, uint32_t subresource);
  /// Copies rows into a subresource (box null: the whole); a box outside it does nothing.
  void UpdateSubresource(Resource* resource, uint32_t subresource, const Box* box, const void* data,
                         uint32_t rowPitch, uint32_t depthPitch);
  /// Copies every subresource; nothing when the two differ in kind or size.
  void CopyResource(Resource* destination, Resource* source);
  /// Copies the box of a source texture subresource (null: the whole) to (x, y) of the
  /// destination's; nothing for buffers, block-compressed or differing formats, or a box
  /// that leaves either texture.
  void CopySubresourceRegion(Resource* destination, uint32_t destinationSubresource, uint32_t x, uint32_t y,
                             Resource* source, uint32_t sourceSubresource, const Box* box);
  void Begin(Query* query) { Log(ContextOp::Begin, {}, query); }
  void End(Query* query);
  /// kFalse while the answer is late, then kOk with the value (as many bytes as fit).
  Result GetData(Query* query, void* data, uint32_t bytes, uint32_t flags);
  void Draw(uint32_t vertexCount, uint32_t firstVertex) { Log(ContextOp::Draw, {vertexCount, firstVertex, 0, 0}); }
  void DrawIndexed(uint32_t indexCount, uint32_t firstIndex, int32_t baseVertex) {
    Log(ContextOp::DrawIndexed, {indexCount, firstIndex, static_cast<uint32_t>(baseVertex), 0});
  }
  void DrawIndexedInstanced(uint32_t indexCount, uint32_t instanceCount, uint32_t firstIndex, int32_t baseVertex) {
    Log(ContextOp::DrawIndexedInstanced, {indexCount, instanceCount, firstIndex, static_cast<uint32_t>(baseVertex)});
  }
  void DrawInstanced(uint32_t vertexCount, uint32_t instanceCount, uint32_t firstVertex, uint32_t firstInstance) {
    Log(ContextOp::DrawInstanced, {vertexCount, instanceCount, firstVertex, firstInstance});
  }
  void Dispatch(uint32_t x, uint32_t y, uint32_t z) { Log(ContextOp::Dispatch, {x, y, z, 0}); }
  void ClearState() { Log(ContextOp::ClearState, {}); }
  void Flush() { Log(ContextOp::Flush, {}); }

  /// Calls of an operation so far.
  uint32_t GetCallCount(ContextOp op) const;
  /// The latest calls, oldest first (a copy; at most kLoggedContextCalls).
  std::vector<ContextCall> GetLog() const;
  void ClearLog();
  /// Times a call began while another thread was inside a call.
  uint32_t GetConcurrentUseCount() const { return concurrentUses_.load(std::memory_order_relaxed); }
  /// Runs `hook` inside every later call of the thread that sets it, after the call is
  /// counted as begun and before it is logged, so that a test can hold one thread inside a call
  /// while another makes one. Null removes it; set it while no other thread uses the context.
  void SetCallHook(void (*hook)(void* user), void* user) {
    hookThread_ = hook != nullptr ? CurrentThread() : 0;
    hook_ = hook;
    hookUser_ = user;
  }

 private:
  struct Args {
    uint32_t a = 0, b = 0, c = 0, d = 0;
  };
  void Log(ContextOp op, Args args, const void* object = nullptr);
  static uint32_t CurrentThread();

  Device* device_;
  mutable std::mutex logMutex_;  // the log itself, so that a misuse is reported, not a crash
  std::vector<ContextCall> log_;
  uint32_t counts_[kContextOpCount] = {};
  std::atomic<uint32_t> user_{0};  // thread inside a call, 0 none
  std::atomic<uint32_t> concurrentUses_{0};
  uint32_t hookThread_ = 0;  // written before other threads use the context
  void (*hook_)(void*) = nullptr;
  void* hookUser_ = nullptr;
};

}  // namespace platform::d3d
