#pragma once
// The recording Direct3D 9 device: it keeps every state, constant, binding and gamma ramp it
// is given with how often each call came, logs the calls that change the picture (clears,
// presents, resets), makes textures and surfaces that keep their bytes and shaders from
// checked stand-in code, records state blocks, and follows the machine's lost-device script
// (D3DSystem): while the machine says lost, the cooperative level answers "lost" or, unless
// held, "not reset", and presents fail; a reset fails while any default-pool resource lives,
// when the machine's failed resets say so, and otherwise restores the device. It renders
// nothing: images, multisampling and gamma are bookkeeping.
//
//   device->SetRenderState(kRenderState9ZEnable, 1);
//   device->CountCalls(platform::d3d::Call9::SetRenderState);   // 1
//   if (device->TestCooperativeLevel() == kError9DeviceNotReset) device->Reset(&parameters);
//
// The device keeps no reference to what is bound to it: callers keep bound objects alive.
// It is the main thread's, as without the multithreaded flag; calls from another thread are
// counted so tests can show that a caller forgot the flag.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <thread>
#include <vector>

#include "platform/d3d/DefaultPoolTally9.h"
#include "platform/d3d/RecordingBuffer9.h"
#include "platform/d3d/RecordingDeclaration9.h"
#include "platform/d3d/RecordingQuery9.h"
#include "platform/d3d/Direct3D9.h"
#include "platform/d3d/RecordedObject.h"
#include "platform/d3d/RecordingShader9.h"
#include "platform/d3d/RecordingSurface9.h"
#include "platform/d3d/RecordingSwapChain9.h"
#include "platform/d3d/RecordingTexture9.h"
#include "platform/d3d/ResultCodes.h"

namespace platform::d3d {

/// A point of a surface.
struct Point9 {
  int32_t x;
  int32_t y;
};

/// The calls the device logs.
enum class Call9 : uint8_t {
  SetRenderState,
  SetSamplerState,
  SetTextureStageState,
  SetTexture,
  SetFVF,
  SetVertexShader,
  SetPixelShader,
  SetVertexShaderConstantF,
  SetPixelShaderConstantF,
  SetPixelShaderConstantB,
  SetRenderTarget,
  SetDepthStencilSurface,
  Clear,
  SetGammaRamp,
  ApplyStateBlock,
  Reset,
  Present,
  SetVertexDeclaration,
  SetStreamSource,
  SetIndices,
  EvictManagedResources,
  StretchRect,
  GetRenderTargetData,
  GetFrontBufferData,
  UpdateSurface,
  DrawIndexedPrimitive,
  DrawPrimitive,
  SetViewport,
  BeginScene,
  EndScene,
  SetClipPlane,
  DrawPrimitiveUP,
  DrawIndexedPrimitiveUP,
  Count
};
constexpr int kCall9Count = static_cast<int>(Call9::Count);

/// One logged call: its arguments as the call takes them (a: state, slot or register; b: value
/// or count; c: a third word; depth for clears).
struct CallRecord9 {
  Call9 call;
  uint32_t a;
  uint32_t b;
  uint32_t c;
  float depth;
};

/// Constant registers and samplers the device keeps.
constexpr uint32_t kVertexConstants9 = 256;
constexpr uint32_t kPixelConstants9 = 224;
constexpr uint32_t kBoolConstants9 = 16;
constexpr uint32_t kRenderTargets9 = 4;
/// User clip planes the device keeps.
constexpr uint32_t kClipPlanes9 = 6;
constexpr uint32_t kStreams9 = 16;
/// Device sampler numbers: pixel samplers 0-15, vertex samplers from 257.
constexpr uint32_t kVertexSampler9First = 257;
constexpr uint32_t kGammaEntries9 = 256;
/// Calls the log holds at most: past that the older half goes.
constexpr size_t kLoggedCalls9 = 1u << 16;

struct GammaRamp9 {
  std::array<uint16_t, kGammaEntries9> red;
  std::array<uint16_t, kGammaEntries9> green;
  std::array<uint16_t, kGammaEntries9> blue;
};

/// A viewport in pixels of the bound target, with its depth range (D3DVIEWPORT9).
struct Viewport9 {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  float minZ = 0.0f;
  float maxZ = 1.0f;
};

class StateBlock9;

class Device9 final : public RecordedObject {
 public:
  Device9(uint32_t ordinal, uint32_t deviceType, uint64_t focusWindow, uint32_t behaviourFlags,
          const PresentParameters9& parameters);
  ~Device9() override;

  uint32_t GetAdapterOrdinal() const { return ordinal_; }
  uint32_t GetDeviceType() const { return deviceType_; }
  uint64_t GetFocusWindow() const { return focusWindow_; }
  uint32_t GetBehaviourFlags() const { return behaviourFlags_; }
  const PresentParameters9& GetPresentParameters() const { return parameters_; }

  // Loss and reset.
  /// kOk; kError9DeviceLost while lost and held; kError9DeviceNotReset while lost.
  Result TestCooperativeLevel() const;
  /// kError9InvalidCall while default-pool resources live; kError9DeviceLost for a scripted
  /// failure; else the device takes the parameters, forgets its states and is no longer lost.
  Result Reset(const PresentParameters9* parameters);
  /// kError9DeviceLost while lost.
  Result Present();
  /// kError9DeviceLost while lost; a second BeginScene before EndScene is an invalid call.
  Result BeginScene();
  /// An invalid call outside a scene.
  Result EndScene();
  bool IsInScene() const { return inScene_; }

  Result SetGammaRamp(uint32_t swapChain, uint32_t flags, const GammaRamp9& ramp);
  const GammaRamp9& GetGammaRamp() const { return gamma_; }
  /// `rects` holds `rectCount` Rect9s (none: the whole viewport); a count without rects is
  /// refused. The rectangles of the last clear are kept.
  Result Clear(uint32_t rectCount, const void* rects, uint32_t flags, uint32_t colour, float depth, uint32_t stencil);
  const std::vector<Rect9>& GetLastClearRects() const { return lastClearRects_; }
  /// Logged as (x, y, width | height << 16, minimum depth); the last one is kept whole.
  Result SetViewport(const Viewport9& viewport);
  const Viewport9& GetViewport() const { return viewport_; }

  // States: a value never set reads as kUnknownState9.
  Result SetRenderState(uint32_t state, uint32_t value);
  uint32_t GetRenderState(uint32_t state) const;
  /// How often the state was set since the device was made or reset.
  uint32_t GetRenderStateSets(uint32_t state) const;
  Result SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value);
  uint32_t GetSamplerState(uint32_t sampler, uint32_t type) const;
  Result SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value);
  uint32_t GetTextureStageState(uint32_t stage, uint32_t type) const;
  Result SetTexture(uint32_t sampler, Texture9* texture);
  Texture9* GetTexture(uint32_t sampler) const;
  Result SetFVF(uint32_t fvf);
  uint32_t GetFVF() const { return fvf_; }

  // Shaders and constants.
  /// kError9InvalidCall for code that is not a shader of the stage; injected CreateShader
  /// failures apply.
  Result CreateVertexShader(const uint8_t* code, size_t bytes, Shader9** shader);
  Result CreatePixelShader(const uint8_t* code, size_t bytes, Shader9** shader);
  Result SetVertexShader(Shader9* shader);
  Result SetPixelShader(Shader9* shader);
  Shader9* GetVertexShader() const { return vertexShader_; }
  Shader9* GetPixelShader() const { return pixelShader_; }
  /// `count` registers of four floats; kError9InvalidCall past the last register.
  Result SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t count);
  Result SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t count);
  /// Logged with the values as bits (bit i: register first + i) in the record's third word.
  Result SetPixelShaderConstantB(uint32_t first, const int32_t* data, uint32_t count);
  const float* GetVertexShaderConstantF(uint32_t reg) const;
  const float* GetPixelShaderConstantF(uint32_t reg) const;
  int32_t GetPixelShaderConstantB(uint32_t reg) const;

  // Resources (injected CreateTexture failures apply to each).
  Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                       uint32_t pool, Texture9** texture);
  Result CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                             uint32_t format, uint32_t pool, Texture9** texture);
  Result CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                           Texture9** texture);
  Result CreateRenderTarget(uint32_t width, uint32_t height, uint32_t format, uint32_t samples, uint32_t quality,
                            bool lockable, Surface9** surface);
  Result CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t samples,
                                   uint32_t quality, bool discard, Surface9** surface);
  Result CreateOffscreenPlainSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
                                     Surface9** surface);
  /// Index 0 only: the device's own swap chain, with a reference added. It is made with the
  /// device and again by each reset, at the present parameters' size; it does not hold a
  /// reset back.
  Result GetSwapChain(uint32_t index, SwapChain9** swapChain);
  /// A swap chain for another window (injected CreateSwapChain failures apply);
  /// kError9InvalidCall without parameters or for a zero back-buffer size.
  Result CreateAdditionalSwapChain(const PresentParameters9* parameters, SwapChain9** swapChain);
  /// Slot 0 takes no null target.
  Result SetRenderTarget(uint32_t slot, Surface9* surface);
  Surface9* GetRenderTarget(uint32_t slot) const;
  Result SetDepthStencilSurface(Surface9* surface);
  Surface9* GetDepthStencilSurface() const { return depthStencil_; }

  // Buffers and declarations (injected CreateBuffer failures apply to buffers, CreateInputLayout
  // failures to declarations).
  /// kError9InvalidCall for a zero length.
  Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool, Buffer9** buffer);
  /// kError9InvalidCall for a zero length or a format that is not an index format.
  Result CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool, Buffer9** buffer);
  /// Reads elements up to the end element; kError9InvalidCall without one within
  /// kMaxDeclElements9 elements, or for an element of an unknown type.
  Result CreateVertexDeclaration(const VertexElement9* elements, Declaration9** declaration);
  Result SetVertexDeclaration(Declaration9* declaration);
  Declaration9* GetVertexDeclaration() const { return declaration_; }
  /// kError9InvalidCall for a stream past the last or an index buffer.
  Result SetStreamSource(uint32_t stream, Buffer9* buffer, uint32_t offset, uint32_t stride);
  struct StreamSource9 {
    Buffer9* buffer;
    uint32_t offset;
    uint32_t stride;
  };
  StreamSource9 GetStreamSource(uint32_t stream) const;
  /// kError9InvalidCall for a vertex buffer.
  Result SetIndices(Buffer9* buffer);
  Buffer9* GetIndices() const { return indices_; }
  /// Logs the draw (a: primitive type, b: primitive count, c: start index); nothing is drawn.
  /// kError9InvalidCall without a vertex declaration.
  Result DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertices,
                              uint32_t startIndex, uint32_t primitives);
  /// Logs the draw (a: primitive type, b: primitive count, c: start vertex); nothing is drawn.
  /// kError9InvalidCall without a vertex declaration.
  Result DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitives);
  /// Logs the draw (a: primitive type, b: primitive count, c: stride) and keeps the vertices'
  /// bytes; stream 0 and the indices are unbound afterwards. kError9InvalidCall without a
  /// vertex declaration or FVF, without vertices, for no primitives or a zero stride, or for an
  /// unknown primitive type.
  Result DrawPrimitiveUP(uint32_t type, uint32_t primitives, const void* vertices, uint32_t stride);
  /// Logs the draw (a: primitive type, b: primitive count, c: vertex count) and keeps the
  /// vertices' bytes (`vertexCount` from `minVertex`) and the indices; stream 0 and the indices
  /// are unbound afterwards. kError9InvalidCall without a vertex declaration or FVF, without
  /// vertices or indices, for no primitives or vertices, a zero stride, an unknown primitive
  /// type or an index format other than kFormat9Index16 and kFormat9Index32.
  Result DrawIndexedPrimitiveUP(uint32_t type, uint32_t minVertex, uint32_t vertexCount, uint32_t primitives,
                                const void* indices, uint32_t indexFormat, const void* vertices, uint32_t stride);
  /// The vertex bytes of the last accepted DrawPrimitiveUP or DrawIndexedPrimitiveUP.
  const std::vector<uint8_t>& GetLastUserVertices() const { return lastUserVertices_; }
  /// The indices of the last accepted DrawIndexedPrimitiveUP.
  const std::vector<uint32_t>& GetLastUserIndices() const { return lastUserIndices_; }
  /// Logged (a: index); kError9InvalidCall past the last plane or without a plane.
  Result SetClipPlane(uint32_t index, const float* plane);
  /// The plane's four coefficients (all 0 until set).
  const std::array<float, 4>& GetClipPlane(uint32_t index) const { return clipPlanes_[index % kClipPlanes9]; }
  Result EvictManagedResources();
  /// Copies a rectangle of a system-memory surface (null: all of it) to a point of a surface of
  /// another pool with the same format (null: its corner); kError9InvalidCall for anything
  /// else, or a rectangle that either surface does not hold.
  Result UpdateSurface(Surface9* source, const Rect9* sourceRect, Surface9* destination, const Point9* destinationPoint);
  /// Copies a render target's bytes into a system-memory surface of its size and format.
  Result GetRenderTargetData(Surface9* renderTarget, Surface9* destination);
  /// Copies what swap chain 0 shows (its back buffer, as the recording device never flips)
  /// into a system-memory A8R8G8B8 surface, row by row where the two overlap.
  Result GetFrontBufferData(uint32_t swapChain, Surface9* destination);
  /// Logged with the filter (a) and whether each rectangle was given (b, c); the bytes are
  /// not copied. kError9InvalidCall without both surfaces.
  Result StretchRect(Surface9* source, const Rect9* sourceRect, Surface9* destination, const Rect9* destinationRect,
                     uint32_t filter);

  // Queries (injected CreateQuery failures apply).
  /// kError9NotAvailable for a type other than occlusion.
  Result CreateQuery(uint32_t type, Query9** query);
  /// Queues what the next query of the type to end answers (none queued: 0 at once).
  void ScriptQueryResult(uint32_t type, ScriptedQuery9Result result);
  /// The next queued answer of the type, taken off the queue.
  ScriptedQuery9Result TakeQueryResult(uint32_t type);

  // State blocks: between the two calls the state setters record into the block instead of
  // changing the device.
  Result BeginStateBlock();
  Result EndStateBlock(StateBlock9** block);

  // For tests.
  /// The latest calls, oldest first (at most kLoggedCalls9).
  const std::vector<CallRecord9>& GetCalls() const { return calls_; }
  uint32_t CountCalls(Call9 call) const { return callCounts_[static_cast<int>(call)]; }
  void ClearCalls();
  uint32_t GetResetCount() const { return resets_; }
  int32_t GetLiveDefaultPoolResources() const { return defaultPool_.GetLive(); }
  uint32_t GetCrossThreadCalls() const { return crossThreadCalls_.load(std::memory_order_relaxed); }

  // For the state blocks.
  /// Runs a recorded state call on the device.
  void Replay(const CallRecord9& record);

 private:
  static uint64_t Key(uint32_t first, uint32_t second) { return static_cast<uint64_t>(first) << 32 | second; }
  /// Counts a call from a thread other than the creator's when the device is not multithreaded.
  void Touch() const;
  void Log(const CallRecord9& record);
  /// True when the state call went into a recording block.
  bool Recorded(const CallRecord9& record);
  Result MakeTexture(const TextureDescription9& description, Texture9** texture);
  Result MakeSurface(const SurfaceDescription9& description, Surface9** surface);
  Result MakeBuffer(const BufferDescription9& description, Buffer9** buffer);
  Result MakeShader(bool pixel, const uint8_t* code, size_t bytes, Shader9** shader);

  uint32_t ordinal_;
  uint32_t deviceType_;
  uint64_t focusWindow_;
  uint32_t behaviourFlags_;
  PresentParameters9 parameters_;
  std::thread::id creator_;
  mutable std::atomic<uint32_t> crossThreadCalls_{0};
  DefaultPoolTally9 defaultPool_;
  uint32_t resets_ = 0;
  // The device's own chain counts apart from the resources that hold a reset back.
  DefaultPoolTally9 ownChainTally_;
  SwapChain9* ownChain_ = nullptr;

  std::vector<CallRecord9> calls_;
  uint32_t callCounts_[kCall9Count] = {};
  struct StateValue {
    uint32_t value;
    uint32_t sets;
  };
  std::map<uint32_t, StateValue> renderStates_;
  std::map<uint64_t, uint32_t> samplerStates_;
  std::map<uint64_t, uint32_t> stageStates_;
  std::map<uint32_t, Texture9*> textures_;
  uint32_t fvf_ = 0;
  Shader9* vertexShader_ = nullptr;
  Shader9* pixelShader_ = nullptr;
  std::vector<float> vertexConstants_;
  std::vector<float> pixelConstants_;
  std::array<int32_t, kBoolConstants9> boolConstants_ = {};
  std::array<Surface9*, kRenderTargets9> targets_ = {};
  Surface9* depthStencil_ = nullptr;
  Declaration9* declaration_ = nullptr;
  std::array<StreamSource9, kStreams9> streams_ = {};
  Buffer9* indices_ = nullptr;
  GammaRamp9 gamma_ = {};
  Viewport9 viewport_;
  std::vector<Rect9> lastClearRects_;
  std::vector<uint8_t> lastUserVertices_;
  std::vector<uint32_t> lastUserIndices_;
  std::array<std::array<float, 4>, kClipPlanes9> clipPlanes_ = {};
  bool inScene_ = false;
  StateBlock9* recording_ = nullptr;
  std::map<uint32_t, std::deque<ScriptedQuery9Result>> queryScripts_;
};

/// The value of a state the device was never given.
constexpr uint32_t kUnknownState9 = 0xFFFFFFFFu;

/// A recorded set of state calls, applied again as a whole.
class StateBlock9 final : public RecordedObject {
 public:
  explicit StateBlock9(Device9* device) : device_(device) {}
  /// Replays the recorded calls in order (logged as one ApplyStateBlock).
  Result Apply();
  void Add(const CallRecord9& record) { records_.push_back(record); }
  const std::vector<CallRecord9>& GetRecords() const { return records_; }

 private:
  Device9* device_;
  std::vector<CallRecord9> records_;
};

}  // namespace platform::d3d
