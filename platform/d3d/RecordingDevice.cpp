/*
 * Makes a Direct3D 11 style device and its child objects in memory, validating the arguments much
 * as a driver would and drawing nothing. A creation call checks its arguments, asks Refuse whether
 * the device is removed or a failure was injected, builds the object, counts it and only then
 * writes the output pointer, so a failed call leaves that pointer untouched. State objects are the
 * exception to one object per call, since equal descriptions share one through a cache. One mutex
 * guards that cache, its counts and the query scripts, while the other counters are atomics.
 * CreateDevice picks the adapter and feature level that later limit the shader models.
 */
#include "platform/d3d/RecordingDevice.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingContext.h"
#include "platform/d3d/RecordingFactory.h"

namespace platform::d3d {
namespace {

// Indexed by the numeric value of ViewKind, so the order here has to follow that enum.
constexpr uint32_t kViewBindFlags[] = {kBindShaderResource, kBindRenderTarget, kBindDepthStencil,
                                       kBindUnorderedAccess};

// Matches by semantic index and by name without regard to case: "texcoord" 1 finds "TEXCOORD" 1
// but not "TEXCOORD" 0. Formats are not compared.
bool HasElementFor(const ShaderSignatureElement& input, const InputElement* elements, uint32_t count) {
  const std::string_view semantic(input.semantic);
  for (uint32_t i = 0; i < count; ++i) {
    if (elements[i].semanticIndex != input.semanticIndex || elements[i].semantic.size() != semantic.size()) continue;
    bool same = true;
    for (size_t c = 0; c < semantic.size() && same; ++c) {
      // The casts matter because tolower is undefined for negative values, which a plain char can
      // hold.
      same = std::tolower(static_cast<unsigned char>(semantic[c])) ==
             std::tolower(static_cast<unsigned char>(elements[i].semantic[c]));
    }
    if (same) return true;
  }
  return false;
}

}  // namespace

Device::Device(int32_t adapterIndex, uint32_t featureLevel)
    : adapterIndex_(adapterIndex), featureLevel_(featureLevel), context_(new DeviceContext(this)) {
  const auto& adapters = GetD3DSystem().adapters;
  // An index outside the machine's adapters keeps the defaults: both threading answers true and no
  // format exceptions.
  if (adapterIndex >= 0 && static_cast<size_t>(adapterIndex) < adapters.size()) {
    const Adapter& adapter = adapters[adapterIndex];
    threading_ = ThreadingSupport{adapter.concurrentCreates, adapter.commandLists};
    formatSupport_ = adapter.formatSupport;
  }
}

// The context has no lifetime of its own: GetImmediateContext counts on the device, so the context
// goes when the device does.
Device::~Device() { delete context_; }

// Removal is tested first, so a removed device reports its reason without asking for an injected
// failure.
Result Device::Refuse(CallKind kind) const {
  if (const Result removed = GetDeviceRemovedReason(); removed != kOk) return removed;
  return TakeInjectedFailure(kind);
}

Result Device::CheckFormatSupport(uint32_t format, uint32_t* support) const {
  if (format == 0 || support == nullptr) return kErrorInvalidArg;
  *support = kFormatSupportAll;
  // The list holds exceptions only, so an unlisted format keeps every bit. The loop does not stop
  // at a match, so the last entry for a format wins.
  for (const auto& [listed, bits] : formatSupport_) {
    if (listed == format) *support = bits;
  }
  // An entry of zero bits means unsupported: the call fails, yet the zero has been written to the
  // output.
  return *support == 0 ? kErrorFail : kOk;
}

// Compared directly with a container's model: at level 10_1 the limit is 41, so a model 50 shader
// is refused. Levels below 10_0 give 20.
uint32_t Device::MaximumShaderModel() const {
  if (featureLevel_ >= kFeatureLevel11_0) return 50;
  if (featureLevel_ >= kFeatureLevel10_1) return 41;
  if (featureLevel_ >= kFeatureLevel10_0) return 40;
  return 20;
}

Result Device::CreateBuffer(const BufferDescription& description, const void* initialBytes, Resource** buffer) {
  if (buffer == nullptr || description.byteWidth == 0) return kErrorInvalidArg;
  if (description.usage == kUsageImmutable && initialBytes == nullptr) return kErrorInvalidArg;
  if (const Result refused = Refuse(CallKind::CreateBuffer); refused != kOk) return refused;
  auto* made = new Resource(this, description);
  if (initialBytes != nullptr) std::memcpy(made->GetSubresource(0)->bytes.data(), initialBytes, description.byteWidth);
  CountCreation(CallKind::CreateBuffer);
  *buffer = made;
  return kOk;
}

Result Device::CreateTexture2D(const TextureDescription& description, const void* initialBytes, Resource** texture) {
  return MakeTexture(description, 0, initialBytes, texture);
}

Result Device::CreateTexture3D(const TextureDescription& description, uint32_t depth, const void* initialBytes,
                               Resource** texture) {
  // MakeTexture takes depth 0 to mean a 2D texture, so a volume without slices has to be stopped
  // here.
  if (depth == 0) return kErrorInvalidArg;
  return MakeTexture(description, depth, initialBytes, texture);
}

Result Device::MakeTexture(const TextureDescription& description, uint32_t depth, const void* initialBytes,
                           Resource** texture) {
  if (texture == nullptr || description.width == 0 || description.height == 0 || description.format == 0) {
    return kErrorInvalidArg;
  }
  if (description.usage == kUsageImmutable && initialBytes == nullptr) return kErrorInvalidArg;
  if (const Result refused = Refuse(CallKind::CreateTexture); refused != kOk) return refused;
  auto* made = depth == 0 ? new Resource(this, description) : new Resource(this, description, depth);
  if (initialBytes != nullptr) {
    const auto* source = static_cast<const uint8_t*>(initialBytes);
    // The source advances by each subresource's own size: if the first two hold 64 and 16 bytes,
    // they are read from offsets 0 and 64, and the third from 80. The caller's block must cover
    // the sum.
    for (uint32_t i = 0; i < made->SubresourceCount(); ++i) {
      Subresource* subresource = made->GetSubresource(i);
      std::memcpy(subresource->bytes.data(), source, subresource->bytes.size());
      source += subresource->bytes.size();
    }
  }
  CountCreation(CallKind::CreateTexture);
  *texture = made;
  return kOk;
}

Result Device::CreateView(ViewKind kind, Resource* resource, uint32_t format, View** view, uint32_t viewFlags) {
  if (resource == nullptr || view == nullptr || (resource->BindFlags() & kViewBindFlags[static_cast<int>(kind)]) == 0) {
    return kErrorInvalidArg;
  }
  const bool counter = (viewFlags & kViewFlagCounter) != 0;
  // Any flag bit other than the counter is refused rather than ignored.
  if ((viewFlags & ~kViewFlagCounter) != 0) return kErrorInvalidArg;
  if (counter && (kind != ViewKind::UnorderedAccess || resource->Kind() != ResourceKind::Buffer ||
                  (resource->Buffer().miscFlags & kMiscBufferStructured) == 0)) {
    return kErrorInvalidArg;
  }
  if (const Result refused = Refuse(CallKind::CreateView); refused != kOk) return refused;
  // Buffers have no format of their own, so a buffer view asked for with format 0 keeps 0.
  const uint32_t own = resource->Kind() != ResourceKind::Buffer ? resource->Texture().format : 0;
  *view = new View(this, kind, resource, format != 0 ? format : own, counter);
  CountCreation(CallKind::CreateView);
  return kOk;
}

Result Device::CreateState(StateKind kind, const void* description, size_t bytes, StateObject** state) {
  if (description == nullptr || bytes == 0 || state == nullptr) return kErrorInvalidArg;
  if (const Result refused = Refuse(CallKind::CreateState); refused != kOk) return refused;
  const auto* first = static_cast<const uint8_t*>(description);
  // The key is the raw description, so any differing byte, padding included, makes a distinct
  // object.
  std::vector<uint8_t> key(first, first + bytes);
  // Held from lookup to insertion, so two threads with equal descriptions cannot both add an
  // object.
  std::lock_guard<std::mutex> lock(mutex_);
  auto& cache = states_[static_cast<int>(kind)];
  if (auto found = cache.find(key); found != cache.end()) {
    // The cached object may be on its way out (its count reached zero on another thread): take it
    // only while it still has references, else make a new one in its place.
    StateObject* cached = found->second;
    uint32_t count = cached->GetReferenceCount();
    while (count != 0) {
      if (cached->TryAddRef(count)) {
        *state = cached;
        return kOk;
      }
      count = cached->GetReferenceCount();
    }
  }
  auto* made = new StateObject(this, kind, description, bytes);
  // The cache stores a bare pointer and takes no reference, so it does not keep the object alive.
  // Assigning also replaces an entry whose count had reached zero.
  cache[std::move(key)] = made;
  ++stateCreations_[static_cast<int>(kind)];
  CountCreation(CallKind::CreateState);
  *state = made;
  return kOk;
}

// Must run before the object's memory is freed, because CreateState reads cached pointers under
// this mutex. The pointer comparison spares a newer object that has already taken over the same
// description.
void Device::ForgetState(StateObject* state) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto& cache = states_[static_cast<int>(state->Kind())];
  if (auto found = cache.find(state->Description()); found != cache.end() && found->second == state) {
    cache.erase(found);
  }
}

Result Device::CreateQuery(QueryKind kind, Query** query) {
  if (query == nullptr) return kErrorInvalidArg;
  if (const Result refused = Refuse(CallKind::CreateQuery); refused != kOk) return refused;
  *query = new Query(this, kind);
  CountCreation(CallKind::CreateQuery);
  return kOk;
}

void Device::ScriptQueryResult(QueryKind kind, ScriptedQueryResult result) {
  std::lock_guard<std::mutex> lock(mutex_);
  queryScripts_[static_cast<int>(kind)].push_back(result);
}

ScriptedQueryResult Device::TakeQueryResult(QueryKind kind) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto& script = queryScripts_[static_cast<int>(kind)];
  // With two answers scripted, the third query of that kind gets the default.
  if (script.empty()) return ScriptedQueryResult{0, 0};
  const ScriptedQueryResult result = script.front();
  script.pop_front();
  return result;
}

Result Device::CreateShader(ShaderStage stage, const uint8_t* bytes, size_t size, Shader** shader) {
  if (bytes == nullptr || shader == nullptr) return kErrorInvalidArg;
  if (const Result refused = Refuse(CallKind::CreateShader); refused != kOk) return refused;
  auto* made = new Shader(this, stage, bytes, size);
  // The blob is judged only after the Shader is built. Validity is tested first because the model
  // is read from the parsed container, and a rejected shader is released without being counted.
  if (!made->IsValid() || made->Container().Model() > MaximumShaderModel()) {
    made->Release();
    return kErrorInvalidArg;
  }
  CountCreation(CallKind::CreateShader);
  *shader = made;
  return kOk;
}

Result Device::CreateInputLayout(const InputElement* elements, uint32_t count, const uint8_t* vertexShader,
                                 size_t size, InputLayout** layout) {
  if (layout == nullptr || (count != 0 && elements == nullptr) || vertexShader == nullptr) return kErrorInvalidArg;
  // Copied into whole words so that the container is read from aligned memory; 10 bytes take 3
  // words. The view is read further down, so this copy has to outlive it.
  std::vector<uint32_t> words((size + 3) / 4);
  if (size != 0) std::memcpy(words.data(), vertexShader, size);
  ShaderContainerView view;
  if (!ReadShaderContainer(reinterpret_cast<const uint8_t*>(words.data()), size, &view) ||
      view.header->stage != static_cast<uint32_t>(ShaderStage::Vertex)) {
    return kErrorInvalidArg;
  }
  // Only the shader's inputs need a match; surplus elements are accepted, and a shader without
  // inputs passes with count 0.
  for (uint32_t i = 0; i < view.header->inputs.count; ++i) {
    if (!HasElementFor(view.inputs[i], elements, count)) return kErrorInvalidArg;
  }
  if (const Result refused = Refuse(CallKind::CreateInputLayout); refused != kOk) return refused;
  *layout = new InputLayout(this, std::vector<InputElement>(elements, elements + count));
  CountCreation(CallKind::CreateInputLayout);
  return kOk;
}

DeviceContext* Device::GetImmediateContext() {
  AddRef();
  return context_;
}

uint32_t Device::GetCreationCount(CallKind kind) const {
  return creations_[static_cast<int>(kind)].load(std::memory_order_relaxed);
}

// Takes the lock because these counts are plain integers, unlike the atomic ones behind
// GetCreationCount.
uint32_t Device::GetStateCreationCount(StateKind kind) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stateCreations_[static_cast<int>(kind)];
}

Result CreateDevice(const AdapterObject* adapter, const uint32_t* levels, uint32_t levelCount, Device** device,
                    uint32_t* level, DeviceContext** context) {
  if (device == nullptr || levels == nullptr || levelCount == 0) return kErrorInvalidArg;
  D3DSystem& system = GetD3DSystem();
  const int32_t index = adapter != nullptr ? adapter->Index() : 0;
  // A machine without adapters ends here too, since index 0 is then already out of range.
  if (!system.d3d11Available || index < 0 || static_cast<size_t>(index) >= system.adapters.size()) {
    return kErrorUnsupported;
  }
  if (const Result injected = TakeInjectedFailure(CallKind::CreateDevice); injected != kOk) return injected;
  // Each failure uses up one of the count, so a value of 2 fails two calls that get this far and
  // lets the next through.
  if (system.failedDeviceCreations > 0) {
    --system.failedDeviceCreations;
    return kErrorFail;
  }
  const uint32_t reached = system.adapters[index].featureLevel;
  // The caller's order decides, not the highest level: asking for 10_0 before 11_0 on an 11_0
  // adapter gives a 10_0 device.
  for (uint32_t i = 0; i < levelCount; ++i) {
    if (levels[i] > reached) continue;
    *device = new Device(index, levels[i]);
    if (level != nullptr) *level = levels[i];
    // This adds a device reference, so a caller that takes the context has to release both.
    if (context != nullptr) *context = (*device)->GetImmediateContext();
    return kOk;
  }
  return kErrorUnsupported;
}

}  // namespace platform::d3d
