/*
 * Owns the device objects that the hair passes share, in two sets with a flag each: constant
 * objects that do not depend on the screen, and screen objects sized to it. Each set is made whole
 * or not at all: a Make function stops at the first failure, and its Init caller releases the
 * partial set and switches hair off. Switching hair off, losing the device and destruction all go
 * through the same two release functions. Profiles come in under a lock and take effect when a
 * frame is taken. The class also keeps a non-owning pointer to the published depth texture.
 */
#include "engine/render/dx11/hair/PCDX11HairData.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <iterator>

#include "engine/core/log/Log.h"
#include "engine/render/IPCDeviceManager.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11Shader.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/state/PCDX11StateDescriptions.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "engine/render/dx11/textures/PCDX11RenderTexture.h"
#include "platform/d3d/RecordingDevice.h"

namespace zyn {

namespace {

using platform::d3d::StateKind;

constexpr uint8_t kNoWrites = 0;
constexpr uint32_t kMaxAnisotropy = 16;
constexpr uint32_t kMiscRawViews = 0x20;
constexpr uint32_t kFormatR32Typeless = 39;
constexpr uint32_t kHairDepthFormat = 41;
constexpr uint32_t kFormatR32Uint = 42;
constexpr uint32_t kFormatFloat4 = 2;
constexpr uint32_t kFormatFloat2 = 16;
// The texture coordinates follow four position floats: 4 * 4 = 16 bytes.
constexpr uint32_t kTexCoordOffset = 16;

// The full-screen quad as a strip: position (x, y, z, w) and texture coordinates.
constexpr float kQuad[4][6] = {{-1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f},
                               {-1.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f},
                               {1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f}};
// Four vertices of six floats, 4 * 6 * 4 = 96 bytes; the vertex buffer is made with kQuadBytes and
// filled from this array.
static_assert(sizeof(kQuad) == PCDX11HairData::kQuadBytes);

// The description type must be the one that belongs to `kind`, since only its address and size are
// passed on. Failure gives null and is not logged.
template <typename T>
platform::d3d::StateObject* MakeHairState(platform::d3d::Device* d3d, StateKind kind, const T& description) {
  platform::d3d::StateObject* state = nullptr;
  return platform::d3d::Succeeded(d3d->CreateState(kind, &description, sizeof(description), &state)) ? state
                                                                                                       : nullptr;
}

/// A buffer, or null with the failure and the memory statistics logged under `where`.
platform::d3d::Resource* MakeHairBuffer(platform::d3d::Device* d3d, const platform::d3d::BufferDescription& description,
                                    const void* bytes, const char* where) {
  platform::d3d::Resource* buffer = nullptr;
  const platform::d3d::Result result = d3d->CreateBuffer(description, bytes, &buffer);
  if (platform::d3d::Succeeded(result)) return buffer;
  Log("zyn::PCDX11HairData::%s: ID3D11Device::CreateBuffer failed with HRESULT 0x%08x (BindFlags=%d, ByteWidth=%d)",
      where, static_cast<uint32_t>(result), static_cast<int>(description.bindFlags),
      static_cast<int>(description.byteWidth));
  LogMemoryStatistics();
  return nullptr;
}

// A null resource gives a null view, so a caller can make several views and test them together
// afterwards. Failure is not logged.
platform::d3d::View* MakeHairView(platform::d3d::Device* d3d, platform::d3d::ViewKind kind,
                              platform::d3d::Resource* resource, uint32_t format, uint32_t viewFlags = 0) {
  platform::d3d::View* view = nullptr;
  if (resource == nullptr) return nullptr;
  return platform::d3d::Succeeded(d3d->CreateView(kind, resource, format, &view, viewFlags)) ? view : nullptr;
}

// Switches blending off and nothing more: the write mask keeps the description's default, so a
// target that must stay untouched needs kNoWrites as well.
PCDX11TargetBlendDesc AllChannelsOff() {
  PCDX11TargetBlendDesc target;
  target.blendEnable = 0;
  return target;
}

// Starts with the stencil test off; WithStencil adds it to the states that need one.
PCDX11DepthStencilDesc DepthState(int32_t depthEnable, int32_t write, int32_t function) {
  PCDX11DepthStencilDesc description;
  description.depthEnable = depthEnable;
  description.depthWriteMask = write;
  description.depthFunction = function;
  description.stencilEnable = 0;
  description.frontFace = description.backFace = PCDX11StencilOpDesc{};
  return description;
}

// Note the argument order, pass before fail. Both faces get the same operations, so the result
// does not depend on a triangle's winding.
void WithStencil(PCDX11DepthStencilDesc* description, uint8_t read, uint8_t write, int32_t function, int32_t pass,
                 int32_t fail) {
  description->stencilEnable = 1;
  description->stencilReadMask = read;
  description->stencilWriteMask = write;
  // The second operation is the one for a failed depth test: the stencil value is then kept in all
  // these states.
  const PCDX11StencilOpDesc face{fail, kStencilOpKeep, pass, function};
  description->frontFace = description->backFace = face;
}

}  // namespace

// No device object is made here. The built-in profiles and shading records serve until SetProfiles
// delivers others.
PCDX11HairData::PCDX11HairData(PCDX11DeviceManager* manager) : PCDX11InternalResource(manager) {
  DefaultHairProfiles(profiles_);
  DefaultHairShading(shading_);
}

// Only parks the profiles, so that a frame in progress does not see them change. A second call
// before the next frame is taken replaces the first.
void PCDX11HairData::SetProfiles(const HairProfile& profiles) {
  platform::ScopedLock hold(pendingLock_);
  pendingProfiles_ = profiles;
  profilesPending_ = true;
}

// Takes over parked profiles, then drops the device objects if hair has been switched off. The
// inner scope ends the lock before the release, which does not need it.
void PCDX11HairData::OnFrameTaken() {
  {
    platform::ScopedLock hold(pendingLock_);
    if (profilesPending_) {
      // Copies every section, so profiles_ must have room for as many as a HairProfile holds.
      std::copy(std::begin(pendingProfiles_.sections), std::end(pendingProfiles_.sections), profiles_);
      profilesPending_ = false;
    }
  }
  if (HairDataReady() && GetManager()->GetSettings()->hairQuality != kHairQualityOn) {
    ReleaseHairScreenData();
    ReleaseHairConstantData();
  }
}

PCDX11HairData::~PCDX11HairData() {
  ReleaseHairScreenData();
  ReleaseHairConstantData();
}

// Releasing also clears both flags, so the next InitConstantData or EnsureHairScreenData builds
// the objects anew.
void PCDX11HairData::OnDestroyDevice() {
  ReleaseHairScreenData();
  ReleaseHairConstantData();
}

// Changes the device manager's setting itself and not a private flag, so whatever reads
// hairQuality afterwards sees it.
void PCDX11HairData::TurnHairOff() { GetManager()->GetSettings()->hairQuality = 0; }

// Cheap to call on each draw: once the flag is set it returns at once. The flag is set only after
// the whole set exists, so it can stand for every object in it.
bool PCDX11HairData::InitConstantData() {
  if ((flags_ & kConstantObjects) != 0) return true;
  if (MakeConstantData()) {
    flags_ |= kConstantObjects;
    return true;
  }
  ReleaseHairConstantData();
  TurnHairOff();
  return false;
}

// May return with some members made and others not; the caller releases them, so there is no
// clean-up on the way out.
bool PCDX11HairData::MakeConstantData() {
  platform::d3d::Device* d3d = GetManager()->GetDevice();
  if (d3d == nullptr) return false;
  platform::d3d::BufferDescription constants = {};
  constants.bindFlags = platform::d3d::kBindConstantBuffer;
  constants.byteWidth = kPerSceneBytes;
  perScene_ = MakeHairBuffer(d3d, constants, nullptr, "InitConstantData(1)");
  if (perScene_ == nullptr) return false;
  // The description is reused with only the size changed.
  constants.byteWidth = kSimulationBytes;
  simulation_ = MakeHairBuffer(d3d, constants, nullptr, "InitConstantData(2)");
  if (simulation_ == nullptr) return false;

  // 1: colour writes off; 2: fragments over the scene (one, source alpha) and the depth
  // target unblended; 3: the depth copy into target 0 alone.
  PCDX11BlendDesc noColour;
  noColour.targets[0].blendEnable = 1;
  noColour.targets[0].sourceBlend = kBlendFactorOne;
  noColour.targets[0].destinationBlend = kBlendFactorZero;
  noColour.targets[0].sourceBlendAlpha = noColour.targets[0].destinationBlendAlpha = kBlendFactorZero;
  // Blending is on, but with no channel enabled in the mask nothing reaches the target.
  noColour.targets[0].writeMask = kNoWrites;
  PCDX11BlendDesc resolve;
  // Without independent blending Direct3D 11 applies target 0's settings to all targets, and the
  // depth in target 1 would be blended like a colour.
  resolve.independentBlend = 1;
  resolve.targets[0].blendEnable = 1;
  resolve.targets[0].sourceBlend = kBlendFactorOne;
  // Result = source + scene * source alpha, so the alpha is the share of the scene that still
  // shows through: colour 0.3 with alpha 0.6 over 0.5 gives 0.3 + 0.5 * 0.6 = 0.6.
  resolve.targets[0].destinationBlend = kBlendFactorSourceAlpha;
  resolve.targets[0].blendOp = resolve.targets[0].blendOpAlpha = kBlendOperationAdd;
  // Both alpha factors are zero, so the blended alpha is zero whatever the two inputs were.
  resolve.targets[0].sourceBlendAlpha = resolve.targets[0].destinationBlendAlpha = kBlendFactorZero;
  resolve.targets[1] = AllChannelsOff();
  PCDX11BlendDesc copy;
  copy.independentBlend = 1;
  copy.targets[0] = AllChannelsOff();
  copy.targets[1] = AllChannelsOff();
  // The copy writes target 0 alone; this mask guards target 1 should one be bound.
  copy.targets[1].writeMask = kNoWrites;
  const PCDX11BlendDesc* blends[kBlendStateCount] = {&noColour, &resolve, &copy};
  for (uint32_t i = 0; i < kBlendStateCount; ++i) {
    blend_[i] = MakeHairState(d3d, StateKind::Blend, *blends[i]);
    if (blend_[i] == nullptr) return false;
  }

  // The position in this table is the position in depth_, and the WithStencil calls below address
  // the same entries. Entries 2 and 4 stay without a stencil test.
  PCDX11DepthStencilDesc depths[kDepthStateCount] = {
      DepthState(1, kDepthWriteNone, kComparisonLessEqual), DepthState(0, kDepthWriteNone, kComparisonLess),
      DepthState(1, kDepthWriteAll, kComparisonLess),      DepthState(1, kDepthWriteAll, kComparisonLess),
      DepthState(1, kDepthWriteAll, kComparisonAlways),    DepthState(1, kDepthWriteAll, kComparisonLess)};
  // The stencil test always passes, so where the depth test passes as well the reference value is
  // written; elsewhere the old value is kept.
  WithStencil(&depths[0], 0xFF, 0xFF, kComparisonAlways, kStencilOpReplace, kStencilOpReplace);
  // Compares bit 1 alone and writes nothing: with a reference of 2, a stored 3 passes and a stored
  // 1 fails.
  WithStencil(&depths[1], 2, 0, kComparisonEqual, kStencilOpKeep, kStencilOpKeep);
  // Compares all eight bits with the reference and leaves them as they are.
  WithStencil(&depths[3], 0xFF, 0, kComparisonEqual, kStencilOpKeep, kStencilOpKeep);
  // Tests bit 1 and, where depth passes too, zeroes the two low bits: with a reference of 2 a
  // stored 7 passes and becomes 4. A pixel handled once therefore fails the same test the next
  // time.
  WithStencil(&depths[5], 2, 3, kComparisonEqual, kStencilOpZero, kStencilOpKeep);
  for (uint32_t i = 0; i < kDepthStateCount; ++i) {
    depth_[i] = MakeHairState(d3d, StateKind::DepthStencil, depths[i]);
    if (depth_[i] == nullptr) return false;
  }

  PCDX11RasterizerDesc rasterizer;
  rasterizer.fillMode = kFillSolid;
  rasterizer.cullMode = kCullNone;
  // With depth clipping off, Direct3D 11 clamps depth to the viewport's range instead of cutting
  // geometry at the near and far planes.
  rasterizer.depthClipEnable = 0;
  rasterizer_ = MakeHairState(d3d, StateKind::Rasterizer, rasterizer);
  PCDX11SamplerDesc sampler;
  sampler.addressU = sampler.addressV = sampler.addressW = kAddressClamp;
  sampler.maxAnisotropy = kMaxAnisotropy;
  sampler.comparison = kComparisonNever;
  sampler.minLod = 0.0f;
  sampler.maxLod = FLT_MAX;
  sampler.filter = kFilterLinearMipPoint;
  linearSampler_ = MakeHairState(d3d, StateKind::Sampler, sampler);
  // The point sampler shares all other settings with the linear one; the description was already
  // consumed by the call above.
  sampler.filter = kFilterPoint;
  pointSampler_ = MakeHairState(d3d, StateKind::Sampler, sampler);
  if (rasterizer_ == nullptr || linearSampler_ == nullptr || pointSampler_ == nullptr) return false;

  PCDX11Shader* quadProgram = BuiltInShader(kHairQuadVertexLibrary, 0);
  // Direct3D 11 checks an input layout against the vertex program's input signature, so the
  // bytecode must be at hand; without it the whole set fails.
  if (quadProgram == nullptr || quadProgram->Bytecode().code == nullptr) return false;
  const platform::d3d::InputElement elements[2] = {{"POSITION", 0, kFormatFloat4, 0, 0},
                                                   {"TEXCOORD", 0, kFormatFloat2, 0, kTexCoordOffset}};
  if (!platform::d3d::Succeeded(d3d->CreateInputLayout(elements, 2, quadProgram->Bytecode().code,
                                                       quadProgram->Bytecode().codeSize, &quadLayout_))) {
    quadLayout_ = nullptr;
    return false;
  }
  platform::d3d::BufferDescription quad = {};
  quad.byteWidth = kQuadBytes;
  quad.bindFlags = platform::d3d::kBindVertexBuffer;
  quad_ = MakeHairBuffer(d3d, quad, kQuad, "InitConstantData(3)");
  platform::d3d::BufferDescription offsets = {};
  offsets.byteWidth = kCopyOffsetsBytes;
  offsets.bindFlags = platform::d3d::kBindConstantBuffer;
  const platform::d3d::Result made = d3d->CreateBuffer(offsets, nullptr, &copyOffsets_);
  if (!platform::d3d::Succeeded(made)) copyOffsets_ = nullptr;
  // Tested together at the end: whichever of the two was made is released by the caller.
  return quad_ != nullptr && copyOffsets_ != nullptr;
}

// How many fragments the list buffer holds, or 0 when the size is refused; MakeScreenData treats 0
// as a failure.
uint32_t PCDX11HairData::FragmentCountOf(uint32_t width, uint32_t height, const SurroundViewport* surround) {
  // The first factor is 64-bit, so the whole product is computed in 64 bits and cannot wrap before
  // the size test below.
  uint64_t fragments = uint64_t{kFragmentsPerPixel} * width * height;
  if (surround != nullptr && surround->centreDisplay != 0) {
    // With a centre display, its area replaces that of the full surface, with its own number of
    // fragments per pixel.
    fragments = uint64_t{kSurroundFragmentsPerPixel} * surround->centreWidth * surround->centreHeight;
  }
  // A size whose buffer would not fit a 32-bit byte width is refused, not wrapped.
  if (fragments * kFragmentBytes > UINT32_MAX) return 0;
  return static_cast<uint32_t>(fragments);
}

// The old set goes first, so that its memory is free before the new one is requested and no old
// pointer is overwritten.
bool PCDX11HairData::InitVolatileData(uint32_t width, uint32_t height) {
  ReleaseHairScreenData();
  if (MakeScreenData(width, height)) {
    flags_ |= kScreenObjects;
    return true;
  }
  ReleaseHairScreenData();
  TurnHairOff();
  return false;
}

// Keeps the existing objects while the size is unchanged; another size rebuilds the whole set.
bool PCDX11HairData::EnsureHairScreenData(uint32_t width, uint32_t height) {
  if ((flags_ & kScreenObjects) != 0 && width == width_ && height == height_) return true;
  return InitVolatileData(width, height);
}

bool PCDX11HairData::MakeScreenData(uint32_t width, uint32_t height) {
  platform::d3d::Device* d3d = GetManager()->GetDevice();
  if (d3d == nullptr || width == 0 || height == 0) return false;
  // Recorded before anything is made; if a later step fails, the release in InitVolatileData sets
  // them back to zero.
  width_ = width;
  height_ = height;
  fragmentCount_ = FragmentCountOf(width, height, GetManager()->GetSurroundViewport());
  if (fragmentCount_ == 0) return false;

  platform::d3d::BufferDescription list = {};
  // Fits in 32 bits, because FragmentCountOf has already refused larger products.
  list.byteWidth = fragmentCount_ * kFragmentBytes;
  list.bindFlags = platform::d3d::kBindShaderResource | platform::d3d::kBindUnorderedAccess;
  list.miscFlags = platform::d3d::kMiscBufferStructured;
  list.structureByteStride = kFragmentBytes;
  fragments_ = MakeHairBuffer(d3d, list, nullptr, "InitVolatileData(1)");
  if (fragments_ == nullptr) return false;
  // The gathering pass appends through the view's hidden counter.
  fragmentAccess_ =
      MakeHairView(d3d, platform::d3d::ViewKind::UnorderedAccess, fragments_, 0, platform::d3d::kViewFlagCounter);
  fragmentShader_ = MakeHairView(d3d, platform::d3d::ViewKind::ShaderResource, fragments_, 0);

  platform::d3d::BufferDescription heads = {};
  // One 32-bit list head per pixel: 1920 * 1080 * 4 = 8294400 bytes.
  heads.byteWidth = width * height * sizeof(uint32_t);
  heads.bindFlags = platform::d3d::kBindShaderResource | platform::d3d::kBindUnorderedAccess;
  // Needed for the typeless access view below; the shader view reads the same words as unsigned
  // integers.
  heads.miscFlags = kMiscRawViews;
  head_ = MakeHairBuffer(d3d, heads, nullptr, "InitVolatileData(2)");
  if (head_ == nullptr) return false;
  headAccess_ = MakeHairView(d3d, platform::d3d::ViewKind::UnorderedAccess, head_, kFormatR32Typeless);
  headShader_ = MakeHairView(d3d, platform::d3d::ViewKind::ShaderResource, head_, kFormatR32Uint);

  platform::d3d::TextureDescription depth = {};
  depth.width = width;
  depth.height = height;
  depth.mipLevels = 1;
  depth.arraySize = 1;
  depth.format = kHairDepthFormat;
  depth.sampleCount = 1;
  // An ordinary colour texture that holds depth: it is written as a render target and read in
  // shaders, and is never bound as a depth buffer.
  depth.bindFlags = platform::d3d::kBindRenderTarget | platform::d3d::kBindShaderResource;
  if (!platform::d3d::Succeeded(d3d->CreateTexture2D(depth, nullptr, &depthTexture_))) {
    depthTexture_ = nullptr;
    return false;
  }
  depthTarget_ = MakeHairView(d3d, platform::d3d::ViewKind::RenderTarget, depthTexture_, 0);
  depthShader_ = MakeHairView(d3d, platform::d3d::ViewKind::ShaderResource, depthTexture_, 0);
  // MakeHairView does not report failures, so the six views are tested here before the set counts
  // as complete.
  return fragmentAccess_ != nullptr && fragmentShader_ != nullptr && headAccess_ != nullptr &&
         headShader_ != nullptr && depthTarget_ != nullptr && depthShader_ != nullptr;
}

void PCDX11HairData::ReleaseHairConstantData() {
  platform::d3d::SafeRelease(perScene_);
  platform::d3d::SafeRelease(simulation_);
  for (platform::d3d::StateObject*& state : blend_) platform::d3d::SafeRelease(state);
  for (platform::d3d::StateObject*& state : depth_) platform::d3d::SafeRelease(state);
  platform::d3d::SafeRelease(rasterizer_);
  platform::d3d::SafeRelease(linearSampler_);
  platform::d3d::SafeRelease(pointSampler_);
  platform::d3d::SafeRelease(quadLayout_);
  platform::d3d::SafeRelease(quad_);
  platform::d3d::SafeRelease(copyOffsets_);
  // The published texture belongs to a render target and not to this set, so the pointer is
  // dropped without a release.
  depthWithHair_ = nullptr;
  flags_ &= static_cast<uint8_t>(~kConstantObjects);
}

// The hair drawables call this before touching the shared objects. A false return means that both
// sets are gone, so the caller must stop.
bool PCDX11HairData::KeepForQuality(int32_t hairQuality) {
  if (hairQuality == kHairQualityOn) return true;
  ReleaseHairScreenData();
  ReleaseHairConstantData();
  return false;
}

void PCDX11HairData::ReleaseHairScreenData() {
  platform::d3d::SafeRelease(fragmentAccess_);
  platform::d3d::SafeRelease(fragmentShader_);
  platform::d3d::SafeRelease(fragments_);
  platform::d3d::SafeRelease(headAccess_);
  platform::d3d::SafeRelease(headShader_);
  platform::d3d::SafeRelease(head_);
  platform::d3d::SafeRelease(depthTarget_);
  platform::d3d::SafeRelease(depthShader_);
  platform::d3d::SafeRelease(depthTexture_);
  // Must precede the reset below: once the target is destroyed its texture's address can no longer
  // be compared, and the published pointer would dangle. A texture published from another target
  // is left alone.
  if (applicationTarget_ != nullptr && depthWithHair_ == &applicationTarget_->GetTexture()) depthWithHair_ = nullptr;
  applicationTarget_.reset();
  width_ = height_ = fragmentCount_ = 0;
  flags_ &= static_cast<uint8_t>(~kScreenObjects);
}

// The target stays owned by this class; the pointer holds until another size is asked for or the
// screen objects are released. A zero width or height gives null.
PCDX11DefaultRenderTarget* PCDX11HairData::ApplicationTarget(PCDX11RenderDevice* device, uint32_t width,
                                                             uint32_t height) {
  if (width == 0 || height == 0) return nullptr;
  const bool sameSize = applicationTarget_ != nullptr && static_cast<uint32_t>(applicationTarget_->GetWidth()) == width &&
                        static_cast<uint32_t>(applicationTarget_->GetHeight()) == height;
  if (sameSize) return applicationTarget_.get();
  // The old target is about to be replaced, so its texture is withdrawn first and readers find
  // null until the next copy publishes the new one.
  if (applicationTarget_ != nullptr && depthWithHair_ == &applicationTarget_->GetTexture()) depthWithHair_ = nullptr;
  // Kept from frame to frame: the published depth stays readable until the next copy.
  applicationTarget_ = std::make_unique<PCDX11DefaultRenderTarget>(
      width, height, kRenderTargetGivenFormat | kRenderTextureKeep, kHairDepthFormat, device, nullptr);
  return applicationTarget_.get();
}

}  // namespace zyn
