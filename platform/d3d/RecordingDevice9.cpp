/*
 * Keeps the books of a Direct3D 9 device without rendering: calls are checked, logged and turned
 * into stored state or plain byte copies. Setters, draws and frame calls pass through Touch and
 * Log before they answer, so a refused call still shows in the log. Creators log nothing; they go
 * through the Make helpers, which put default-pool objects in the tally that Reset consults.
 * Render, sampler and stage states are diverted into an open state block, and Replay later feeds
 * them back through the same setters. Loss and scripted failures live in the shared D3DSystem,
 * which a test sets and this device reads and counts down.
 */
#include "platform/d3d/RecordingDevice9.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/LatestCalls.h"
#include "platform/d3d/States9.h"

namespace platform::d3d {
namespace {
// The constant vectors are flat, so register r starts at float r * 4: register 10 at float 40.
constexpr uint32_t kFloatsPerRegister = 4;
}  // namespace

Device9::Device9(uint32_t ordinal, uint32_t deviceType, uint64_t focusWindow, uint32_t behaviourFlags,
                 const PresentParameters9& parameters)
    : ordinal_(ordinal),
      deviceType_(deviceType),
      focusWindow_(focusWindow),
      behaviourFlags_(behaviourFlags),
      parameters_(parameters),
      creator_(std::this_thread::get_id()),
      vertexConstants_(kVertexConstants9 * kFloatsPerRegister, 0.0f),
      pixelConstants_(kPixelConstants9 * kFloatsPerRegister, 0.0f) {
  ownChain_ = new SwapChain9(parameters_, ownChainTally_);
}

// The chain is released in the destructor body, while the tally it was given still exists. Bound
// textures, shaders and buffers are not released here, as binding took no reference.
Device9::~Device9() { SafeRelease(ownChain_); }

// Only counts; the call goes on either way. The public creators leave this to their Make helper so
// that one call counts once, while applying a state block of three states from another thread adds
// three, one for each replayed setter.
void Device9::Touch() const {
  if ((behaviourFlags_ & kCreate9Multithreaded) == 0 && std::this_thread::get_id() != creator_) {
    // Relaxed: a tally read by the test after the threads joined.
    crossThreadCalls_.fetch_add(1, std::memory_order_relaxed);
  }
}

void Device9::Log(const CallRecord9& record) {
  // The counts go on counting every call.
  AppendKeepingLatest(calls_, record, kLoggedCalls9);
  // The enum value is the array index, so a new call has to go before Count in Call9 or it would
  // fall outside callCounts_.
  ++callCounts_[static_cast<int>(record.call)];
}

// The set counts kept with each render state, the reset count and the cross-thread count are
// separate and run on.
void Device9::ClearCalls() {
  calls_.clear();
  std::fill(std::begin(callCounts_), std::end(callCounts_), 0u);
}

// Setters that use this ask before they log or store, and return at once on true. A state set
// while a block is open therefore changes neither the log, nor the counts, nor the stored value.
// Bindings such as SetTexture do not ask, so they take effect at once even then.
bool Device9::Recorded(const CallRecord9& record) {
  if (recording_ == nullptr) return false;
  recording_->Add(record);
  return true;
}

// Not logged, so a caller may poll it without filling the log.
Result Device9::TestCooperativeLevel() const {
  Touch();
  const D3DSystem& system = GetD3DSystem();
  if (!system.deviceLost) return kOk;
  return system.deviceLostHeld ? kError9DeviceLost : kError9DeviceNotReset;
}

// The checks run before anything is changed, so a refused reset leaves states, bindings and the
// swap chain as they were. The call is logged first: CountCalls(Reset) includes refused attempts,
// GetResetCount only those that went through.
Result Device9::Reset(const PresentParameters9* parameters) {
  Touch();
  Log({Call9::Reset, 0, 0, 0, 0.0f});
  // Tested before the scripted failures, so a reset refused for a live resource does not use one
  // up.
  if (parameters == nullptr || defaultPool_.GetLive() > 0) return kError9InvalidCall;
  D3DSystem& system = GetD3DSystem();
  if (system.deviceLost && system.deviceLostHeld) return kError9DeviceLost;
  // With failedDeviceResets at 2, the first two resets that get here answer lost and the third
  // goes through. A device that is not lost leaves the counter alone.
  if (system.deviceLost && system.failedDeviceResets > 0) {
    --system.failedDeviceResets;
    return kError9DeviceLost;
  }
  // Counts just the resets that ended a loss, whereas resets_ below also counts a reset of a
  // device that was never lost, such as a change of size.
  if (system.deviceLost) ++system.deviceResets;
  system.deviceLost = false;
  // Has to come before the new chain is made, which is built from parameters_.
  parameters_ = *parameters;
  ++resets_;
  // This drops the device's own reference only. A caller that got the old chain from GetSwapChain
  // has its own to release and must ask again to get the new one.
  SafeRelease(ownChain_);
  ownChain_ = new SwapChain9(parameters_, ownChainTally_);
  // A reset device starts from its defaults: nothing is known or bound.
  renderStates_.clear();
  samplerStates_.clear();
  stageStates_.clear();
  // The bindings are plain pointers without references, so forgetting them releases nothing.
  textures_.clear();
  vertexShader_ = nullptr;
  pixelShader_ = nullptr;
  targets_ = {};
  depthStencil_ = nullptr;
  fvf_ = 0;
  declaration_ = nullptr;
  streams_ = {};
  indices_ = nullptr;
  clipPlanes_ = {};
  return kOk;
}

Result Device9::Present() {
  Touch();
  Log({Call9::Present, 0, 0, 0, 0.0f});
  // Taken before the loss is looked at: an injected failure is used up, and its code returned,
  // even while the device is lost.
  if (const Result injected = TakeInjectedFailure(CallKind::Present); injected != kOk) return injected;
  return GetD3DSystem().deviceLost ? kError9DeviceLost : kOk;
}

// The loss is tested before the pairing, so a BeginScene on a lost device opens no scene and needs
// no EndScene.
Result Device9::BeginScene() {
  Touch();
  Log({Call9::BeginScene, 0, 0, 0, 0.0f});
  if (GetD3DSystem().deviceLost) return kError9DeviceLost;
  if (inScene_) return kError9InvalidCall;
  inScene_ = true;
  return kOk;
}

// Does not ask about loss, so a scene that was open when the device got lost can still be closed.
Result Device9::EndScene() {
  Touch();
  Log({Call9::EndScene, 0, 0, 0, 0.0f});
  if (!inScene_) return kError9InvalidCall;
  inScene_ = false;
  return kOk;
}

// One ramp is kept whatever the swap chain, so the last call wins; the chain index and flags are
// found only in the log.
Result Device9::SetGammaRamp(uint32_t swapChain, uint32_t flags, const GammaRamp9& ramp) {
  Touch();
  Log({Call9::SetGammaRamp, swapChain, flags, 0, 0.0f});
  gamma_ = ramp;
  return kOk;
}

Result Device9::Clear(uint32_t rectCount, const void* rects, uint32_t flags, uint32_t colour, float depth,
                      uint32_t stencil) {
  Touch();
  Log({Call9::Clear, flags, colour, stencil, depth});
  if (rectCount != 0 && rects == nullptr) return kError9InvalidCall;
  const auto* first = static_cast<const Rect9*>(rects);
  // The rectangles are copied, so the caller's array may go afterwards. A count of 0 gives an
  // empty range, which empties the list of the clear before; a refused clear leaves that list
  // alone.
  lastClearRects_.assign(first, first + rectCount);
  return kOk;
}

Result Device9::SetViewport(const Viewport9& viewport) {
  Touch();
  viewport_ = viewport;
  // Width takes the low 16 bits and height the high ones: 640 by 480 is logged as 480 * 65536 +
  // 640 = 31457920. Sizes above 65535 do not fit this packing, and the maximum depth is not
  // logged; GetViewport has both in full.
  Log({Call9::SetViewport, viewport.x, viewport.y, viewport.width | viewport.height << 16, viewport.minZ});
  return kOk;
}

Result Device9::SetRenderState(uint32_t state, uint32_t value) {
  Touch();
  const CallRecord9 record{Call9::SetRenderState, state, value, 0, 0.0f};
  if (Recorded(record)) return kOk;
  Log(record);
  // A new state enters with a set count of 0, so the first set and later ones share the two lines
  // below and the first ends at 1. Equal values are not filtered: setting the same value twice
  // counts 2, which lets a test find redundant calls.
  StateValue& stored = renderStates_.try_emplace(state, StateValue{kUnknownState9, 0}).first->second;
  stored.value = value;
  ++stored.sets;
  return kOk;
}

// Looks up with find, as reading through operator[] would add an entry for a state that was never
// set.
uint32_t Device9::GetRenderState(uint32_t state) const {
  const auto found = renderStates_.find(state);
  return found != renderStates_.end() ? found->second.value : kUnknownState9;
}

// A state that was really set to the value of kUnknownState9 reads like an unset one; a count
// above 0 here tells them apart.
uint32_t Device9::GetRenderStateSets(uint32_t state) const {
  const auto found = renderStates_.find(state);
  return found != renderStates_.end() ? found->second.sets : 0;
}

Result Device9::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) {
  Touch();
  const CallRecord9 record{Call9::SetSamplerState, sampler, type, value, 0.0f};
  if (Recorded(record)) return kOk;
  Log(record);
  // The key holds the sampler in its high word and the type in its low word, so (1, 2) and (2, 1)
  // stay apart. A map also takes the vertex samplers from 257 on without a table that spans the
  // gap.
  samplerStates_[Key(sampler, type)] = value;
  return kOk;
}

uint32_t Device9::GetSamplerState(uint32_t sampler, uint32_t type) const {
  const auto found = samplerStates_.find(Key(sampler, type));
  return found != samplerStates_.end() ? found->second : kUnknownState9;
}

Result Device9::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
  Touch();
  const CallRecord9 record{Call9::SetTextureStageState, stage, type, value, 0.0f};
  if (Recorded(record)) return kOk;
  Log(record);
  stageStates_[Key(stage, type)] = value;
  return kOk;
}

uint32_t Device9::GetTextureStageState(uint32_t stage, uint32_t type) const {
  const auto found = stageStates_.find(Key(stage, type));
  return found != stageStates_.end() ? found->second : kUnknownState9;
}

// The log tells only whether a texture was bound or removed, not which one. A null texture is
// stored as such and reads back like a sampler that was never set.
Result Device9::SetTexture(uint32_t sampler, Texture9* texture) {
  Touch();
  Log({Call9::SetTexture, sampler, texture != nullptr ? 1u : 0u, 0, 0.0f});
  textures_[sampler] = texture;
  return kOk;
}

Texture9* Device9::GetTexture(uint32_t sampler) const {
  const auto found = textures_.find(sampler);
  return found != textures_.end() ? found->second : nullptr;
}

// A nonzero FVF stands in for a vertex declaration in the two UP draws; DrawPrimitive and
// DrawIndexedPrimitive look at the declaration alone.
Result Device9::SetFVF(uint32_t fvf) {
  Touch();
  Log({Call9::SetFVF, fvf, 0, 0, 0.0f});
  fvf_ = fvf;
  return kOk;
}

// The output is nulled first, so each failure leaves the caller with null. The injected failure
// comes before the code check, so a shader with bad code uses one up too. The device keeps no
// pointer to the new shader: it belongs to the caller.
Result Device9::MakeShader(bool pixel, const uint8_t* code, size_t bytes, Shader9** shader) {
  Touch();
  *shader = nullptr;
  if (const Result injected = TakeInjectedFailure(CallKind::CreateShader); injected != kOk) return injected;
  if (!IsValidShaderCode9(pixel, code, bytes)) return kError9InvalidCall;
  *shader = new Shader9(pixel, code, bytes);
  return kOk;
}

Result Device9::CreateVertexShader(const uint8_t* code, size_t bytes, Shader9** shader) {
  return MakeShader(false, code, bytes, shader);
}

Result Device9::CreatePixelShader(const uint8_t* code, size_t bytes, Shader9** shader) {
  return MakeShader(true, code, bytes, shader);
}

// Null unbinds. A pixel shader is refused after being logged, and the shader bound before stays.
Result Device9::SetVertexShader(Shader9* shader) {
  Touch();
  Log({Call9::SetVertexShader, shader != nullptr ? 1u : 0u, 0, 0, 0.0f});
  if (shader != nullptr && shader->IsPixel()) return kError9InvalidCall;
  vertexShader_ = shader;
  return kOk;
}

Result Device9::SetPixelShader(Shader9* shader) {
  Touch();
  Log({Call9::SetPixelShader, shader != nullptr ? 1u : 0u, 0, 0, 0.0f});
  if (shader != nullptr && !shader->IsPixel()) return kError9InvalidCall;
  pixelShader_ = shader;
  return kOk;
}

namespace {
// Writes all the registers or none. Testing `first` before subtracting keeps `capacity - first`
// from wrapping, and avoids `first + count`, which could overflow. With 256 registers and first
// 254, a count of 2 fits and 3 is refused.
Result StoreRegisters(std::vector<float>* registers, uint32_t first, const float* data, uint32_t count) {
  const size_t capacity = registers->size() / kFloatsPerRegister;
  if (data == nullptr || first > capacity || count > capacity - first) return kError9InvalidCall;
  // First 10 and count 2 copy eight floats, to floats 40 to 47.
  std::copy(data, data + static_cast<size_t>(count) * kFloatsPerRegister,
            registers->begin() + static_cast<std::ptrdiff_t>(first) * kFloatsPerRegister);
  return kOk;
}
}  // namespace

Result Device9::SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t count) {
  Touch();
  Log({Call9::SetVertexShaderConstantF, first, count, 0, 0.0f});
  return StoreRegisters(&vertexConstants_, first, data, count);
}

Result Device9::SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t count) {
  Touch();
  Log({Call9::SetPixelShaderConstantF, first, count, 0, 0.0f});
  return StoreRegisters(&pixelConstants_, first, data, count);
}

Result Device9::SetPixelShaderConstantB(uint32_t first, const int32_t* data, uint32_t count) {
  Touch();
  const bool valid = data != nullptr && first <= kBoolConstants9 && count <= kBoolConstants9 - first;
  // The values ride in the record, one bit a register from `first`.
  uint32_t bits = 0;
  // `valid` also guards the loop: null data is never read, and i stays below 16, so the shift is
  // in range. First 4 with the values 1, 0, 5 gives bits 1 | 4 = 5, for registers 4 and 6.
  for (uint32_t i = 0; valid && i < count; ++i) bits |= data[i] != 0 ? 1u << i : 0u;
  Log({Call9::SetPixelShaderConstantB, first, count, bits, 0.0f});
  if (!valid) return kError9InvalidCall;
  // The integers are kept as given, so a 5 reads back as 5 and not as 1.
  std::copy(data, data + count, boolConstants_.begin() + first);
  return kOk;
}

// Points at four floats inside the device. The vectors are never resized, so the pointer holds as
// long as the device does and shows later sets; copy the floats to compare before and after.
const float* Device9::GetVertexShaderConstantF(uint32_t reg) const {
  return reg < kVertexConstants9 ? &vertexConstants_[static_cast<size_t>(reg) * kFloatsPerRegister] : nullptr;
}

const float* Device9::GetPixelShaderConstantF(uint32_t reg) const {
  return reg < kPixelConstants9 ? &pixelConstants_[static_cast<size_t>(reg) * kFloatsPerRegister] : nullptr;
}

int32_t Device9::GetPixelShaderConstantB(uint32_t reg) const { return reg < kBoolConstants9 ? boolConstants_[reg] : 0; }

Result Device9::MakeTexture(const TextureDescription9& description, Texture9** texture) {
  Touch();
  const Result result = CreateTexture9(description, texture);
  // Guarded by the result, as there is no texture to count after a failure. Textures of other
  // pools stay out of the tally and so do not hold back a reset.
  if (Succeeded(result) && description.pool == kPool9Default) (*texture)->CountIn(defaultPool_);
  return result;
}

Result Device9::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                              uint32_t pool, Texture9** texture) {
  return MakeTexture({kResourceType9Texture, width, height, 1, levels, format, usage, pool}, texture);
}

Result Device9::CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                                    uint32_t format, uint32_t pool, Texture9** texture) {
  return MakeTexture({kResourceType9VolumeTexture, width, height, depth, levels, format, usage, pool}, texture);
}

// The one edge length serves as both width and height.
Result Device9::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                                  Texture9** texture) {
  return MakeTexture({kResourceType9CubeTexture, edge, edge, 1, levels, format, usage, pool}, texture);
}

// Surfaces share the CreateTexture failure kind, so a failure injected for a texture hits
// whichever texture or surface is created next. It is taken before the size check, so a zero-sized
// request uses it up as well.
Result Device9::MakeSurface(const SurfaceDescription9& description, Surface9** surface) {
  Touch();
  *surface = nullptr;
  if (const Result injected = TakeInjectedFailure(CallKind::CreateTexture); injected != kOk) return injected;
  if (description.width == 0 || description.height == 0) return kError9InvalidCall;
  *surface = new Surface9(description);
  if (description.pool == kPool9Default) (*surface)->CountIn(defaultPool_);
  return kOk;
}

// The quality and the lockable flag are accepted but not kept. The pool is fixed to the default
// one, so a live render target makes Reset fail.
Result Device9::CreateRenderTarget(uint32_t width, uint32_t height, uint32_t format, uint32_t samples, uint32_t,
                                   bool, Surface9** surface) {
  return MakeSurface({width, height, format, kUsage9RenderTarget, kPool9Default, samples}, surface);
}

Result Device9::CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t samples,
                                          uint32_t, bool, Surface9** surface) {
  return MakeSurface({width, height, format, kUsage9DepthStencil, kPool9Default, samples}, surface);
}

// The pool is the caller's choice here, which makes this the way to a system-memory surface, as
// UpdateSurface needs for its source and the two read-back calls for their destination.
Result Device9::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
                                            Surface9** surface) {
  return MakeSurface({width, height, format, 0, pool}, surface);
}

Result Device9::GetSwapChain(uint32_t index, SwapChain9** swapChain) {
  Touch();
  *swapChain = nullptr;
  if (index != 0) return kError9InvalidCall;
  // This reference is the caller's to release; without it, that release would take away the
  // device's own.
  ownChain_->AddRef();
  *swapChain = ownChain_;
  return kOk;
}

// The new chain is given defaultPool_, unlike the device's own, so it must be released before a
// Reset can succeed.
Result Device9::CreateAdditionalSwapChain(const PresentParameters9* parameters, SwapChain9** swapChain) {
  Touch();
  *swapChain = nullptr;
  if (const Result injected = TakeInjectedFailure(CallKind::CreateSwapChain); injected != kOk) return injected;
  if (parameters == nullptr || parameters->backBufferWidth == 0 || parameters->backBufferHeight == 0) {
    return kError9InvalidCall;
  }
  *swapChain = new SwapChain9(*parameters, defaultPool_);
  return kOk;
}

Result Device9::SetRenderTarget(uint32_t slot, Surface9* surface) {
  Touch();
  Log({Call9::SetRenderTarget, slot, surface != nullptr ? 1u : 0u, 0, 0.0f});
  // Slots 1 to 3 take null to unbind. The slot is checked before it indexes targets_.
  if (slot >= kRenderTargets9 || (slot == 0 && surface == nullptr)) return kError9InvalidCall;
  targets_[slot] = surface;
  return kOk;
}

Surface9* Device9::GetRenderTarget(uint32_t slot) const { return slot < kRenderTargets9 ? targets_[slot] : nullptr; }

Result Device9::SetDepthStencilSurface(Surface9* surface) {
  Touch();
  Log({Call9::SetDepthStencilSurface, surface != nullptr ? 1u : 0u, 0, 0, 0.0f});
  depthStencil_ = surface;
  return kOk;
}

// The leading flag that the two creators set is what SetStreamSource and SetIndices check later to
// keep vertex and index buffers apart.
Result Device9::MakeBuffer(const BufferDescription9& description, Buffer9** buffer) {
  Touch();
  *buffer = nullptr;
  if (const Result injected = TakeInjectedFailure(CallKind::CreateBuffer); injected != kOk) return injected;
  if (description.length == 0) return kError9InvalidCall;
  *buffer = new Buffer9(description);
  if (description.pool == kPool9Default) (*buffer)->CountIn(defaultPool_);
  return kOk;
}

Result Device9::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t, uint32_t pool, Buffer9** buffer) {
  return MakeBuffer({false, length, usage, 0, pool}, buffer);
}

Result Device9::CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool, Buffer9** buffer) {
  // Refused before MakeBuffer, so a wrong format uses up no injected failure; the output has to be
  // nulled here for the same reason.
  if (format != kFormat9Index16 && format != kFormat9Index32) {
    *buffer = nullptr;
    return kError9InvalidCall;
  }
  return MakeBuffer({true, length, usage, format, pool}, buffer);
}

Result Device9::CreateQuery(uint32_t type, Query9** query) {
  Touch();
  *query = nullptr;
  if (const Result injected = TakeInjectedFailure(CallKind::CreateQuery); injected != kOk) return injected;
  if (type != kQueryType9Occlusion) return kError9NotAvailable;
  *query = new Query9(this, type);
  return kOk;
}

void Device9::ScriptQueryResult(uint32_t type, ScriptedQuery9Result result) { queryScripts_[type].push_back(result); }

ScriptedQuery9Result Device9::TakeQueryResult(uint32_t type) {
  auto found = queryScripts_.find(type);
  // A type that was never scripted and one whose queue has run empty answer alike. Otherwise
  // answers leave in the order they were scripted.
  if (found == queryScripts_.end() || found->second.empty()) return ScriptedQuery9Result{0, 0};
  const ScriptedQuery9Result result = found->second.front();
  found->second.pop_front();
  return result;
}

Result Device9::CreateVertexDeclaration(const VertexElement9* elements, Declaration9** declaration) {
  Touch();
  *declaration = nullptr;
  if (const Result injected = TakeInjectedFailure(CallKind::CreateInputLayout); injected != kOk) return injected;
  if (elements == nullptr) return kError9InvalidCall;
  std::vector<VertexElement9> kept;
  // The bound is inclusive, to leave room for kMaxDeclElements9 real elements and the end element
  // after them. Reading stops there, so an array without an end is refused and not followed
  // further.
  for (uint32_t index = 0; index <= kMaxDeclElements9; ++index) {
    const VertexElement9& element = elements[index];
    // Tested before the range checks, which are for real elements. An end element in first place
    // gives an empty declaration, which is accepted.
    if (element.stream == kDeclEndStream9) {
      *declaration = new Declaration9(std::move(kept));
      return kOk;
    }
    if (element.type >= kDeclType9Unused || element.stream >= kStreams9) return kError9InvalidCall;
    kept.push_back(element);
  }
  return kError9InvalidCall;
}

Result Device9::SetVertexDeclaration(Declaration9* declaration) {
  Touch();
  Log({Call9::SetVertexDeclaration, declaration != nullptr ? 1u : 0u, 0, 0, 0.0f});
  declaration_ = declaration;
  return kOk;
}

Result Device9::SetStreamSource(uint32_t stream, Buffer9* buffer, uint32_t offset, uint32_t stride) {
  Touch();
  Log({Call9::SetStreamSource, stream, offset, stride, 0.0f});
  // A null buffer passes and unbinds the stream, though its offset and stride are still stored. A
  // refused call leaves the stream as it was.
  if (stream >= kStreams9 || (buffer != nullptr && buffer->GetDescription().index)) return kError9InvalidCall;
  streams_[stream] = {buffer, offset, stride};
  return kOk;
}

Device9::StreamSource9 Device9::GetStreamSource(uint32_t stream) const {
  return stream < kStreams9 ? streams_[stream] : StreamSource9{};
}

Result Device9::SetIndices(Buffer9* buffer) {
  Touch();
  Log({Call9::SetIndices, buffer != nullptr ? 1u : 0u, 0, 0, 0.0f});
  if (buffer != nullptr && !buffer->GetDescription().index) return kError9InvalidCall;
  indices_ = buffer;
  return kOk;
}

Result Device9::DrawIndexedPrimitive(uint32_t type, int32_t, uint32_t, uint32_t, uint32_t startIndex,
                                     uint32_t primitives) {
  Touch();
  Log({Call9::DrawIndexedPrimitive, type, primitives, startIndex, 0.0f});
  D3DSystem& system = GetD3DSystem();
  // Each scripted failure refuses one draw, and is used up even if the draw would have failed for
  // want of a declaration. DrawPrimitive does not look at this counter.
  if (system.failedIndexedDraws9 > 0) {
    --system.failedIndexedDraws9;
    return kError9InvalidCall;
  }
  return declaration_ != nullptr ? kOk : kError9InvalidCall;
}

Result Device9::DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitives) {
  Touch();
  Log({Call9::DrawPrimitive, type, primitives, startVertex, 0.0f});
  return declaration_ != nullptr ? kOk : kError9InvalidCall;
}

namespace {
/// Vertices a draw of `primitives` primitives of the type reads; 0 for an unknown type.
uint32_t VerticesOfPrimitives(uint32_t type, uint32_t primitives) {
  // Four primitives read 12 vertices as a triangle list, 6 as a triangle strip or fan and 5 as a
  // line strip. Strips and fans give 1 or 2 even for no primitives, so callers must test for zero
  // primitives themselves.
  switch (type) {
    case kPrimitive9PointList: return primitives;
    case kPrimitive9LineList: return primitives * 2;
    case kPrimitive9LineStrip: return primitives + 1;
    case kPrimitive9TriangleList: return primitives * 3;
    case kPrimitive9TriangleStrip:
    case kPrimitive9TriangleFan: return primitives + 2;
    default: return 0;
  }
}
}  // namespace

Result Device9::DrawPrimitiveUP(uint32_t type, uint32_t primitives, const void* vertices, uint32_t stride) {
  Touch();
  Log({Call9::DrawPrimitiveUP, type, primitives, stride, 0.0f});
  const uint32_t vertexCount = VerticesOfPrimitives(type, primitives);
  if ((declaration_ == nullptr && fvf_ == 0) || vertices == nullptr || primitives == 0 || stride == 0 ||
      vertexCount == 0) {
    return kError9InvalidCall;
  }
  const auto* bytes = static_cast<const uint8_t*>(vertices);
  // Two triangles of a list with a stride of 20 keep 6 * 20 = 120 bytes. The copy lets the caller
  // reuse its memory after the draw; a refused draw returns earlier and leaves the last kept bytes
  // and the bindings alone.
  lastUserVertices_.assign(bytes, bytes + static_cast<size_t>(vertexCount) * stride);
  // The user pointer draw leaves no stream behind it.
  streams_[0] = StreamSource9{};
  indices_ = nullptr;
  return kOk;
}

Result Device9::DrawIndexedPrimitiveUP(uint32_t type, uint32_t minVertex, uint32_t vertexCount, uint32_t primitives,
                                       const void* indices, uint32_t indexFormat, const void* vertices,
                                       uint32_t stride) {
  Touch();
  Log({Call9::DrawIndexedPrimitiveUP, type, primitives, vertexCount, 0.0f});
  // The same arithmetic as for vertices, but here the result is how many indices the draw reads;
  // the vertex count is given by the caller.
  const uint32_t indexCount = VerticesOfPrimitives(type, primitives);
  const bool knownFormat = indexFormat == kFormat9Index16 || indexFormat == kFormat9Index32;
  if ((declaration_ == nullptr && fvf_ == 0) || vertices == nullptr || indices == nullptr || primitives == 0 ||
      vertexCount == 0 || stride == 0 || indexCount == 0 || !knownFormat) {
    return kError9InvalidCall;
  }
  // The device reads the vertices from the lowest one the indices name.
  const auto* bytes = static_cast<const uint8_t*>(vertices) + static_cast<size_t>(minVertex) * stride;
  // With minVertex 4 and a stride of 12 the copy skips 48 bytes. The indices below are kept
  // unshifted, so index 4 then names the first kept vertex: subtract minVertex to look one up.
  lastUserVertices_.assign(bytes, bytes + static_cast<size_t>(vertexCount) * stride);
  // Both index formats are widened to 32 bits, so a reader need not know which one was drawn.
  lastUserIndices_.resize(indexCount);
  for (uint32_t i = 0; i < indexCount; ++i) {
    lastUserIndices_[i] = indexFormat == kFormat9Index16 ? static_cast<const uint16_t*>(indices)[i]
                                                         : static_cast<const uint32_t*>(indices)[i];
  }
  // The user pointer draw leaves no stream behind it.
  streams_[0] = StreamSource9{};
  indices_ = nullptr;
  return kOk;
}

Result Device9::SetClipPlane(uint32_t index, const float* plane) {
  Touch();
  Log({Call9::SetClipPlane, index, 0, 0, 0.0f});
  if (index >= kClipPlanes9 || plane == nullptr) return kError9InvalidCall;
  for (size_t i = 0; i < 4; ++i) clipPlanes_[index][i] = plane[i];
  return kOk;
}

Result Device9::StretchRect(Surface9* source, const Rect9* sourceRect, Surface9* destination,
                            const Rect9* destinationRect, uint32_t filter) {
  Touch();
  Log({Call9::StretchRect, filter, sourceRect != nullptr ? 1u : 0u, destinationRect != nullptr ? 1u : 0u, 0.0f});
  return source != nullptr && destination != nullptr ? kOk : kError9InvalidCall;
}

Result Device9::UpdateSurface(Surface9* source, const Rect9* sourceRect, Surface9* destination,
                              const Point9* destinationPoint) {
  Touch();
  Log({Call9::UpdateSurface, sourceRect != nullptr ? 1u : 0u, destinationPoint != nullptr ? 1u : 0u, 0, 0.0f});
  if (source == nullptr || destination == nullptr) return kError9InvalidCall;
  const SurfaceDescription9& from = source->GetDescription();
  const SurfaceDescription9& to = destination->GetDescription();
  // Uploads go one way, from system memory to another pool, and the formats must match because
  // bytes are copied without conversion.
  if (from.pool != kPool9SystemMemory || to.pool == kPool9SystemMemory || from.format != to.format) {
    return kError9InvalidCall;
  }
  const Rect9 rect = sourceRect != nullptr ? *sourceRect
                                           : Rect9{0, 0, static_cast<int32_t>(from.width), static_cast<int32_t>(from.height)};
  const Point9 point = destinationPoint != nullptr ? *destinationPoint : Point9{0, 0};
  // Right and bottom are exclusive: left 8 and right 24 make a width of 16. The subtraction is
  // done in 64 bits because extreme 32-bit edges could overflow.
  const int64_t width = int64_t{rect.right} - rect.left;
  const int64_t height = int64_t{rect.bottom} - rect.top;
  // Must pass before the copy, which computes raw addresses. An empty or reversed rectangle is
  // refused, and nothing is clipped to fit.
  if (rect.left < 0 || rect.top < 0 || width <= 0 || height <= 0 || rect.right > static_cast<int64_t>(from.width) ||
      rect.bottom > static_cast<int64_t>(from.height) || point.x < 0 || point.y < 0 ||
      point.x + width > static_cast<int64_t>(to.width) || point.y + height > static_cast<int64_t>(to.height)) {
    return kError9InvalidCall;
  }
  const FormatBlock9 block = GetFormatBlock9(from.format);
  if (block.blockWidth != 1) return kError9InvalidCall;  // block formats are copied whole or not at all
  for (int64_t row = 0; row < height; ++row) {
    // Each surface is stepped by its own pitch, as their widths may differ. For point (2, 1), a
    // destination pitch of 256 and 4 bytes a pixel, the first row lands at byte 256 + 8 = 264.
    std::memcpy(destination->GetBytes().data() + (point.y + row) * destination->GetPitch() + point.x * block.bytesPerBlock,
                source->GetBytes().data() + (rect.top + row) * source->GetPitch() + rect.left * block.bytesPerBlock,
                static_cast<size_t>(width) * block.bytesPerBlock);
  }
  return kOk;
}

Result Device9::GetRenderTargetData(Surface9* renderTarget, Surface9* destination) {
  Touch();
  Log({Call9::GetRenderTargetData, 0, 0, 0, 0.0f});
  if (renderTarget == nullptr || destination == nullptr) return kError9InvalidCall;
  const SurfaceDescription9& from = renderTarget->GetDescription();
  const SurfaceDescription9& to = destination->GetDescription();
  // Equal size and format let the bytes be taken over as a whole below. A multisampled target is
  // refused.
  if (to.pool != kPool9SystemMemory || from.width != to.width || from.height != to.height ||
      from.format != to.format || from.samples != 0) {
    return kError9InvalidCall;
  }
  destination->GetBytes() = renderTarget->GetBytes();
  return kOk;
}

Result Device9::GetFrontBufferData(uint32_t swapChain, Surface9* destination) {
  Touch();
  Log({Call9::GetFrontBufferData, swapChain, 0, 0, 0.0f});
  if (swapChain != 0 || ownChain_ == nullptr || destination == nullptr) return kError9InvalidCall;
  const SurfaceDescription9& to = destination->GetDescription();
  if (to.pool != kPool9SystemMemory || to.format != kFormat9A8R8G8B8) return kError9InvalidCall;
  Surface9* shown = nullptr;
  if (!Succeeded(ownChain_->GetBackBuffer(0, &shown))) return kError9InvalidCall;
  // The smaller pitch and height keep the copy inside both surfaces. With pitches of 3200 and
  // 4096, 3200 bytes of each row are copied and the last 896 in the destination keep what they
  // held.
  const uint32_t rowBytes = std::min(shown->GetPitch(), destination->GetPitch());
  const uint32_t rows = std::min(shown->GetDescription().height, to.height);
  for (uint32_t row = 0; row < rows; ++row) {
    std::memcpy(destination->GetBytes().data() + size_t{row} * destination->GetPitch(),
                shown->GetBytes().data() + size_t{row} * shown->GetPitch(), rowBytes);
  }
  // Gives back the reference that GetBackBuffer handed out; an early return added above would have
  // to do the same.
  shown->Release();
  return kOk;
}

Result Device9::EvictManagedResources() {
  Touch();
  Log({Call9::EvictManagedResources, 0, 0, 0, 0.0f});
  return kOk;
}

// One block records at a time: a second begin is refused and leaves the open one recording.
Result Device9::BeginStateBlock() {
  Touch();
  if (recording_ != nullptr) return kError9InvalidCall;
  recording_ = new StateBlock9(this);
  return kOk;
}

// Hands the block over to the caller, and clearing recording_ makes the state setters act on the
// device again. Without an open block the caller gets null and an invalid call.
Result Device9::EndStateBlock(StateBlock9** block) {
  Touch();
  *block = recording_;
  recording_ = nullptr;
  return *block != nullptr ? kOk : kError9InvalidCall;
}

// The states go through the public setters, so each is logged and counted as if called directly. A
// further setter that starts to use Recorded needs a case here, or its records would be dropped on
// replay.
void Device9::Replay(const CallRecord9& record) {
  switch (record.call) {
    case Call9::SetRenderState: SetRenderState(record.a, record.b); break;
    case Call9::SetSamplerState: SetSamplerState(record.a, record.b, record.c); break;
    case Call9::SetTextureStageState: SetTextureStageState(record.a, record.b, record.c); break;
    case Call9::ApplyStateBlock: Log(record); break;
    default: break;  // only state calls are recorded
  }
}

// The marker goes in first, so a block of three states adds four entries to the log:
// ApplyStateBlock and then the three sets. The device is held by a plain pointer and must outlive
// the block.
Result StateBlock9::Apply() {
  device_->Replay({Call9::ApplyStateBlock, 0, 0, 0, 0.0f});
  for (const CallRecord9& record : records_) device_->Replay(record);
  return kOk;
}

}  // namespace platform::d3d
