#pragma once
// The GPU objects every hair object shares: the constant group (the per-object and simulation
// constant buffers, the blend, depth-stencil, rasterizer and sampler states, the quad's input
// layout and vertex buffer), made on the first hair draw and kept; and the screen group (the
// fragment buffer, the per-pixel head buffer and the hair depth texture), which follows the
// render-target size. A creation failure turns "HairQuality" off and releases its group.
// Both groups belong to the device, not to any model: releasing a model's hair leaves them;
// they go with the device, or at the first frame take-over that finds "HairQuality" off. The
// game's profiles are handed over at a take-over too, so no draw sees them change.
//
//   zyn::PCDX11HairData* shared = device->GetHairData();
//   if (shared->InitConstantData() && shared->EnsureHairScreenData(width, height)) ...
//   shared->ReleaseHairScreenData();

#include <cstdint>
#include <memory>

#include "engine/render/dx11/PCDX11InternalResource.h"
#include "platform/threads/CriticalSection.h"
#include "engine/render/dx11/hair/HairSimulationConstants.h"

namespace platform::d3d {
class InputLayout;
class Resource;
class StateObject;
class View;
}  // namespace platform::d3d

namespace zyn {

class PCDX11BaseTexture;
class PCDX11DefaultRenderTarget;
class PCDX11DeviceManager;
class PCDX11RenderDevice;
struct SurroundViewport;

/// The built-in libraries of the hair programs (entry 0 of each).
constexpr int32_t kHairSimulationLibraries[5] = {23, 24, 25, 26, 27};
constexpr int32_t kHairGatherVertexLibrary = 28;
constexpr int32_t kHairGatherPixelLibrary = 29;
constexpr int32_t kHairResolvePixelLibrary = 30;
constexpr int32_t kHairDepthPixelLibrary = 31;
constexpr int32_t kHairQuadVertexLibrary = 32;
constexpr int32_t kHairShadowVertexLibrary = 33;
constexpr int32_t kHairDepthCopyPixelLibrary = 34;

/// The only "HairQuality" with which hair runs.
constexpr int32_t kHairQualityOn = 1;

/// What the hair drawables did since the device was made (drawing side; read while idle).
struct HairDrawCounts {
  uint32_t simulations = 0;  ///< objects simulated (not those already simulated that millisecond)
  uint32_t gathers = 0;      ///< objects whose fragments were gathered
  uint32_t resolves = 0;     ///< fragment lists resolved into a scene
};

class PCDX11HairData final : public PCDX11InternalResource {
 public:
  static constexpr uint8_t kScreenObjects = 0x1;
  static constexpr uint8_t kConstantObjects = 0x2;
  static constexpr uint32_t kPerSceneBytes = 480;
  static constexpr uint32_t kSimulationBytes = 464;
  static constexpr uint32_t kQuadBytes = 96;
  static constexpr uint32_t kQuadStride = 24;
  static constexpr uint32_t kCopyOffsetsBytes = 16;
  static constexpr uint32_t kFragmentBytes = 12;
  static constexpr uint32_t kFragmentsPerPixel = 8;
  /// A surround mode keeps fragments for its centre display only, but more of them.
  static constexpr uint32_t kSurroundFragmentsPerPixel = 12;
  static constexpr uint32_t kBlendStateCount = 3;
  static constexpr uint32_t kDepthStateCount = 6;
  static constexpr uint32_t kHeadClear = 0xFFFFFFFFu;

  explicit PCDX11HairData(PCDX11DeviceManager* manager);
  ~PCDX11HairData() override;

  /// The four profiles in force: the start-up defaults until the level's replace them all.
  const HairProfileRecord& GetProfile(uint32_t index) const { return profiles_[index]; }
  const float* GetShading(uint32_t index) const { return shading_[index]; }
  /// The game's profiles in force (any thread): they replace the four at the next frame
  /// take-over; the last one handed over before it wins.
  void SetProfiles(const HairProfile& profiles);
  /// The drawing side's frame boundary (the device's take-over, no draw running): takes the
  /// profiles handed over, and releases both groups while "HairQuality" is not 1.
  void OnFrameTaken();
  HairDrawCounts& Counts() { return counts_; }
  const HairDrawCounts& GetCounts() const { return counts_; }
  /// The compute drawables' reset detection, shared by every hair object (drawing side).
  HairResetDetector& GetResetDetector() { return resetDetector_; }

  /// Both groups go with the device; the next hair draw makes them again.
  void OnDestroyDevice() override;

  /// The constant group, made once; false (logged, hair turned off) when it cannot be made.
  bool InitConstantData();
  /// The screen group for a target of `width` x `height`; false as above.
  bool InitVolatileData(uint32_t width, uint32_t height);
  /// The screen group again when the size changed or it is missing.
  bool EnsureHairScreenData(uint32_t width, uint32_t height);
  void ReleaseHairConstantData();
  void ReleaseHairScreenData();
  /// True while "HairQuality" is on; otherwise both groups are released and the hair draws nothing.
  bool KeepForQuality(int32_t hairQuality);
  /// Fragment records for a target of `width` x `height`: eight a pixel, or twelve a pixel of
  /// the centre display of a surround mode; 0 when the buffer would not fit 32-bit bytes.
  static uint32_t FragmentCountOf(uint32_t width, uint32_t height, const SurroundViewport* surround);
  /// Either group exists.
  bool HairDataReady() const { return flags_ != 0; }
  uint8_t GetFlags() const { return flags_; }

  platform::d3d::Resource* GetPerSceneBuffer() const { return perScene_; }
  platform::d3d::Resource* GetSimulationBuffer() const { return simulation_; }
  platform::d3d::StateObject* GetBlendState(uint32_t number) const { return blend_[number - 1]; }
  platform::d3d::StateObject* GetDepthState(uint32_t number) const { return depth_[number - 1]; }
  platform::d3d::StateObject* GetRasterizerState() const { return rasterizer_; }
  platform::d3d::StateObject* GetLinearSampler() const { return linearSampler_; }
  platform::d3d::StateObject* GetPointSampler() const { return pointSampler_; }
  platform::d3d::InputLayout* GetQuadLayout() const { return quadLayout_; }
  platform::d3d::Resource* GetQuadBuffer() const { return quad_; }
  /// The depth copy's texel offsets (16 bytes), rewritten for each copy.
  platform::d3d::Resource* GetCopyOffsetsBuffer() const { return copyOffsets_; }
  platform::d3d::Resource* GetFragmentBuffer() const { return fragments_; }
  platform::d3d::View* GetFragmentAccessView() const { return fragmentAccess_; }
  platform::d3d::View* GetFragmentShaderView() const { return fragmentShader_; }
  platform::d3d::Resource* GetHeadBuffer() const { return head_; }
  platform::d3d::View* GetHeadAccessView() const { return headAccess_; }
  platform::d3d::View* GetHeadShaderView() const { return headShader_; }
  platform::d3d::Resource* GetDepthTexture() const { return depthTexture_; }
  platform::d3d::View* GetDepthTargetView() const { return depthTarget_; }
  platform::d3d::View* GetDepthShaderView() const { return depthShader_; }
  uint32_t GetScreenWidth() const { return width_; }
  uint32_t GetScreenHeight() const { return height_; }
  uint32_t GetFragmentCount() const { return fragmentCount_; }
  /// The application target of the view being drawn, for its scene of `width` x `height`:
  /// one R32_FLOAT target that takes the scene depth with the hair, kept while the size holds
  /// and made again when it changes (the views drawn one after another share it); null for a
  /// zero size. Drawing side; it goes with the screen group.
  PCDX11DefaultRenderTarget* ApplicationTarget(PCDX11RenderDevice* device, uint32_t width, uint32_t height);
  /// The scene's depth with the hair written in, as the last application drawable left it.
  void PublishDepthWithHair(PCDX11BaseTexture* texture) { depthWithHair_ = texture; }
  PCDX11BaseTexture* GetDepthWithHair() const { return depthWithHair_; }

 private:
  bool MakeConstantData();
  bool MakeScreenData(uint32_t width, uint32_t height);
  /// Hair is off from here on: the stored "HairQuality" becomes 0.
  void TurnHairOff();

  HairProfileRecord profiles_[kHairProfileCount];
  platform::CriticalSection pendingLock_;
  HairProfile pendingProfiles_ = {};  // under pendingLock_
  bool profilesPending_ = false;      // under pendingLock_
  float shading_[kHairProfileCount][kHairShadingFloats];
  HairResetDetector resetDetector_;
  HairDrawCounts counts_;
  uint8_t flags_ = 0;
  platform::d3d::Resource* perScene_ = nullptr;
  platform::d3d::Resource* simulation_ = nullptr;
  platform::d3d::StateObject* blend_[kBlendStateCount] = {};
  platform::d3d::StateObject* depth_[kDepthStateCount] = {};
  platform::d3d::StateObject* rasterizer_ = nullptr;
  platform::d3d::StateObject* linearSampler_ = nullptr;
  platform::d3d::StateObject* pointSampler_ = nullptr;
  platform::d3d::InputLayout* quadLayout_ = nullptr;
  platform::d3d::Resource* quad_ = nullptr;
  platform::d3d::Resource* copyOffsets_ = nullptr;
  PCDX11BaseTexture* depthWithHair_ = nullptr;
  std::unique_ptr<PCDX11DefaultRenderTarget> applicationTarget_;
  platform::d3d::Resource* fragments_ = nullptr;
  platform::d3d::View* fragmentAccess_ = nullptr;
  platform::d3d::View* fragmentShader_ = nullptr;
  platform::d3d::Resource* head_ = nullptr;
  platform::d3d::View* headAccess_ = nullptr;
  platform::d3d::View* headShader_ = nullptr;
  platform::d3d::Resource* depthTexture_ = nullptr;
  platform::d3d::View* depthTarget_ = nullptr;
  platform::d3d::View* depthShader_ = nullptr;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t fragmentCount_ = 0;
};

}  // namespace zyn
