// The Direct3D 9 water surface on the recording device, with its jobs inline and on two
// workers: the grid and its textures, the neutral texel, an update that steps and rewrites
// the ripple texture, a zero time step that only rewrites it, a device without G16R16, and
// the job chain two surfaces share.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCDeviceTexture.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/textures/PCProceduralTexture.h"
#include "engine/render/dx9/water/PCWaterSurface.h"
#include "engine/render/water/WaterSurfaceJobs.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/RecordingTexture9.h"
#include "tests/engine/core/jobs/JobTestSupport.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

constexpr uint32_t kWaterWindow = 1;
// Passed on as damping, speed, slope strength and ripple scale. The surface stores them scaled: 2
// becomes 0.002, 3 becomes 15, 4 becomes 2, and 5 stays as it is.
constexpr float kValues[4] = {2.0f, 3.0f, 4.0f, 5.0f};
constexpr uint32_t kFilledTexel = 0x12345678;
// Slots are reused after this many, so a test that makes more surfaces would overwrite the sizes
// of its first.
constexpr uint32_t kMostSurfaces = 4;

// The sizes a surface is made from travel as a 32-bit address: static data sits low in every
// build, the thread checker's heap does not.
float g_sizes[kMostSurfaces][2];

/// Steps that record what they were given; the fill writes kFilledTexel plus the row.
class RecordedWaterJobs final : public IWaterSurfaceJobs {
 public:
  // May run on a worker thread. The tests read the plain fields after EndFrame, not while the jobs
  // are in flight.
  void Simulate(const WaterSimulationRecord& record, int32_t, int32_t, float step) override {
    lastStep = step;
    lastDamping = record.damping;
    simulatedBeforeFill = fills.load() == 0 || simulatedBeforeFill;
    // Counted after the step and damping are stored, so a reader that sees the new count sees
    // those values as well.
    ++steps;
  }
  void FillTexture(const WaterSimulationRecord& record, int32_t firstRow, int32_t lastRow) override {
    // The last row is included.
    for (int32_t y = firstRow; y <= lastRow; ++y) {
      const uint32_t texel = kFilledTexel + static_cast<uint32_t>(y);
      for (int32_t x = 0; x < record.width; ++x) {
        // The pitch is in bytes and may exceed the row's width, so each row is found through it.
        // Widening before the multiplication keeps a large surface from overflowing 32 bits.
        std::memcpy(record.bits + static_cast<std::ptrdiff_t>(y) * record.pitch + x * 4, &texel, sizeof texel);
      }
    }
    // Tells whether the steps the test announced had finished when the fill ran, which is how the
    // order of the two jobs is observed.
    sawStepFirst = steps.load() == expectedSteps;
    ++fills;
  }
  std::atomic<uint32_t> steps{0};
  std::atomic<uint32_t> fills{0};
  std::atomic<uint32_t> expectedSteps{0};
  std::atomic<bool> sawStepFirst{false};
  bool simulatedBeforeFill = false;
  float lastStep = -1.0f;
  float lastDamping = -1.0f;
};

// The parameter is the number of workers; with 0 the jobs run inline. The same expectations must
// hold either way.
class PCWaterSurfaceTest : public ::testing::TestWithParam<uint32_t> {
 protected:
  void SetUp() override {
    // The job system is set up before any device and taken down after it, as surfaces put jobs on
    // it until they are gone.
    jobs_ = std::make_unique<jobtest::ScopedJobSystem>(jobtest::LogicalForWorkers(GetParam()));
    d3d::ResetD3DSystem();
  }
  void TearDown() override {
    // Surfaces are released first. Their destruction is put off for some frames, so three empty
    // ones are run before the device goes.
    for (PCWaterSurface* surface : surfaces_) surface->Release();
    if (device_ != nullptr) {
      for (int i = 0; i < 3; ++i) {
        device_->BeginFrame(1.0f / 30.0f);
        device_->EndFrame();
      }
      DestroyD3D9CommonRenderDevice();
    }
    d3d::ResetD3DSystem();
    jobs_.reset();
  }
  // Called by each test and not by SetUp, so that refused formats and recording jobs can be in
  // place beforehand.
  void MakeDevice() {
    ASSERT_NE(CreateD3D9CommonRenderDevice(kWaterWindow, 640, 360), nullptr);
    device_ = GetPCRenderDevice();
  }
  PCWaterSurface* Surface(float x, float y) {
    float* sizes = g_sizes[surfaces_.size() % kMostSurfaces];
    sizes[0] = x;
    sizes[1] = y;
    // The creation call takes raw 32-bit words, so the floats are copied bit for bit; a cast would
    // convert 2.0 to the integer 2.
    uint32_t words[4];
    std::memcpy(words, kValues, sizeof words);
    auto* surface = static_cast<PCWaterSurface*>(
        device_->CreateWaterSurface(Ptr32<float>(sizes).Word(), words[0], words[1], words[2], words[3]));
    EXPECT_NE(surface, nullptr);
    // TearDown releases whatever is listed here, so a test that releases a surface itself has to
    // take it off the list.
    surfaces_.push_back(surface);
    return surface;
  }
  /// The texels of the ripple texture's level most recently shown.
  static std::vector<uint32_t> RippleTexels(const PCWaterSurface& surface) {
    auto* texture =
        static_cast<d3d::Texture9*>(surface.GetRippleTexture()->GetDynamicTexture()->GetShown()->GetD3DTexture());
    const std::vector<uint8_t>& bytes = texture->GetLevelBytes(0, 0);
    // Takes the level's bytes as one run of texels, which matches the grid as long as rows have no
    // padding.
    std::vector<uint32_t> texels(bytes.size() / 4);
    std::memcpy(texels.data(), bytes.data(), texels.size() * 4);
    return texels;
  }

  std::unique_ptr<jobtest::ScopedJobSystem> jobs_;
  PCRenderDevice* device_ = nullptr;
  std::vector<PCWaterSurface*> surfaces_;
  // Owned by the fixture, so it outlives the scoped installation made in a test body.
  RecordedWaterJobs recorded_;
};

TEST_P(PCWaterSurfaceTest, TheGridSizesTheRippleTextureAndTheNeutralTextureHoldsHalfRange) {
  MakeDevice();
  // A cell is two units wide, so 400 gives 200 cells and 60 gives 30.
  PCWaterSurface* surface = Surface(400.0f, 60.0f);
  // 200 cells across; 30 rounded up to 32 down; a tiny surface takes the minimum of 16.
  EXPECT_EQ(surface->GetGridWidth(), 200);
  EXPECT_EQ(surface->GetGridHeight(), 32);
  const WaterSimulationRecord& simulation = surface->GetSimulation();
  EXPECT_FLOAT_EQ(simulation.damping, 0.002f);
  EXPECT_FLOAT_EQ(simulation.speed, 15.0f);
  EXPECT_FLOAT_EQ(simulation.slopeStrength, 2.0f);
  EXPECT_FLOAT_EQ(simulation.rippleScale, 5.0f);
  ASSERT_NE(surface->GetRippleTexture(), nullptr);
  EXPECT_EQ(surface->GetRippleTexture()->GetWidth(), 200);
  EXPECT_EQ(surface->GetRippleTexture()->GetHeight(), 32);
  EXPECT_EQ(surface->GetRippleTexture()->GetFormat(), d3d::kFormat9G16R16);
  ASSERT_NE(surface->GetNeutralTexture(), nullptr);
  auto* neutral =
      static_cast<d3d::Texture9*>(surface->GetNeutralTexture()->GetDynamicTexture()->GetShown()->GetD3DTexture());
  uint32_t texel = 0;
  std::memcpy(&texel, neutral->GetLevelBytes(0, 0).data(), sizeof texel);
  // The neutral texture can stand where ripples would be bound: its texel is the one a surface at
  // rest produces.
  EXPECT_EQ(texel, kWaterFlatTexel);
  // Both limits at once: 8 units would be 4 cells and is raised to 16, while 2000 would be 1000
  // and is held at 512.
  PCWaterSurface* small = Surface(8.0f, 2000.0f);
  EXPECT_EQ(small->GetGridWidth(), 16);
  EXPECT_EQ(small->GetGridHeight(), 512);
}

TEST_P(PCWaterSurfaceTest, AnUpdateStepsWithTheExtraDampingThenRewritesTheRippleTexture) {
  ScopedWaterSurfaceJobs install(&recorded_);
  MakeDevice();
  PCWaterSurface* surface = Surface(64.0f, 32.0f);
  device_->BeginFrame(1.0f / 30.0f);
  // Set before the update starts, because with workers the fill may run before Simulate returns.
  recorded_.expectedSteps = 1;
  EXPECT_TRUE(surface->Simulate(0.02f, 0.5f));
  device_->EndFrame();
  EXPECT_EQ(recorded_.steps.load(), 1u);
  EXPECT_EQ(recorded_.fills.load(), 1u);
  EXPECT_TRUE(recorded_.sawStepFirst.load());
  EXPECT_FLOAT_EQ(recorded_.lastStep, 0.02f);
  // The extra damping reaches the job through the record it is given, for this update alone.
  EXPECT_FLOAT_EQ(recorded_.lastDamping, 0.002f + 0.5f);
  EXPECT_FLOAT_EQ(surface->GetSimulation().damping, 0.002f);  // the surface's own stays
  const std::vector<uint32_t> texels = RippleTexels(*surface);
  // A surface of 64 by 32 units has 32 by 16 cells, with one texel for each.
  ASSERT_EQ(texels.size(), 32u * 16);
  EXPECT_EQ(texels.front(), kFilledTexel);
  // The last texel lies in row 15, so the fill covered the full height.
  EXPECT_EQ(texels.back(), kFilledTexel + 15);
}

TEST_P(PCWaterSurfaceTest, AZeroTimeStepDoesNotSimulateButStillRewritesTheTexture) {
  ScopedWaterSurfaceJobs install(&recorded_);
  MakeDevice();
  PCWaterSurface* surface = Surface(64.0f, 32.0f);
  device_->BeginFrame(1.0f / 30.0f);
  // The result tells whether a step was made, not whether the texture was written; the single fill
  // below shows that it was.
  EXPECT_FALSE(surface->Simulate(0.0f, 0.0f));
  device_->EndFrame();
  EXPECT_EQ(recorded_.steps.load(), 0u);
  EXPECT_EQ(recorded_.fills.load(), 1u);
  EXPECT_EQ(RippleTexels(*surface).front(), kFilledTexel);
}

TEST_P(PCWaterSurfaceTest, WithoutG16R16TexturesTheSurfaceHasNoRipplesAndUpdateIsFalse) {
  // Refused before the device exists, so the surface finds the format missing when it is created.
  d3d::GetD3DSystem().adapters[0].refusedFormats9.push_back({d3d::kFormat9G16R16, d3d::kResourceType9Texture, 0});
  ScopedWaterSurfaceJobs install(&recorded_);
  MakeDevice();
  PCWaterSurface* surface = Surface(64.0f, 32.0f);
  EXPECT_EQ(surface->GetRippleTexture(), nullptr);
  EXPECT_EQ(surface->GetNeutralTexture(), nullptr);
  device_->BeginFrame(1.0f / 30.0f);
  // Neither a real step nor a zero one does anything here, and the sum of both counters confirms
  // that no job ran.
  for (const float step : {0.02f, 0.0f}) EXPECT_FALSE(surface->Simulate(step, 0.0f));
  device_->EndFrame();
  EXPECT_EQ(recorded_.steps.load() + recorded_.fills.load(), 0u);
}

TEST_P(PCWaterSurfaceTest, TwoSurfacesShareOneChainThatGoesWithTheLastOfThem) {
  MakeDevice();
  // The chain comes with the first surface, not with the device.
  EXPECT_EQ(PCWaterSurface::GetSharedChain(), nullptr);
  PCWaterSurface* first = Surface(64.0f, 32.0f);
  JobChain* chain = PCWaterSurface::GetSharedChain();
  ASSERT_NE(chain, nullptr);
  PCWaterSurface* second = Surface(32.0f, 64.0f);
  EXPECT_EQ(PCWaterSurface::GetSharedChain(), chain);
  EXPECT_EQ(PCWaterSurface::GetLiveCount(), 2u);
  // Both update on the one chain; the row kernels fill a surface without ripples flat.
  device_->BeginFrame(1.0f / 30.0f);
  // No recording jobs are installed in this test, so the real kernels run and the two surfaces
  // share the chain within one frame.
  EXPECT_TRUE(first->Simulate(0.02f, 0.0f));
  EXPECT_TRUE(second->Simulate(0.02f, 0.0f));
  device_->EndFrame();
  EXPECT_EQ(RippleTexels(*second).front(), kWaterFlatTexel);
  // Both surfaces are released by hand from here on, so the list is emptied to keep TearDown from
  // releasing them a second time.
  surfaces_.clear();
  first->Release();
  // Release does not destroy the surface at once; the live count is checked after three frames
  // have passed.
  for (int i = 0; i < 3; ++i) {
    device_->BeginFrame(1.0f / 30.0f);
    device_->EndFrame();
  }
  EXPECT_EQ(PCWaterSurface::GetLiveCount(), 1u);
  // One surface still uses the chain, so it must be the same object as before.
  EXPECT_EQ(PCWaterSurface::GetSharedChain(), chain);
  second->Release();
  for (int i = 0; i < 3; ++i) {
    device_->BeginFrame(1.0f / 30.0f);
    device_->EndFrame();
  }
  EXPECT_EQ(PCWaterSurface::GetLiveCount(), 0u);
  EXPECT_EQ(PCWaterSurface::GetSharedChain(), nullptr);
}

TEST_P(PCWaterSurfaceTest, ASurfaceNeedsItsSizes) {
  MakeDevice();
  // An address of 0 means no sizes, and creation gives null. The surface is not made through the
  // helper, so TearDown has nothing to release.
  EXPECT_EQ(device_->CreateWaterSurface(0, 0, 0, 0, 0), nullptr);
}

// Every test above runs twice, once inline and once on two workers.
INSTANTIATE_TEST_SUITE_P(Workers, PCWaterSurfaceTest, ::testing::Values(0u, 2u));

}  // namespace
}  // namespace zyn
