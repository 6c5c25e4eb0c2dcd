/*
 * Checks the shader-constant setters and the full-screen quad through a device that installs
 * itself as the global render device for its lifetime. The fixture opens a frame and a scene
 * first, so the free functions under test have a current device and view to work on. The setter
 * test reads the results back from the vector registers; the quad test reads them from the corners
 * and flags the device kept of its last immediate draw.
 */
#include "game/render/ScreenQuads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/render/device/RenderStateBlock.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/resources/RenderResourceStandIns.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "game/render/ShaderConstants.h"
#include "tests/support/TestRenderDevice.h"

namespace screen_quads_test {

// Keeps a copy of the corners of its last immediate draw, which the caller's stack held.
class QuadDevice final : public zyn::NullRenderDevice {
 public:
  // Remembers the device it displaces and puts it back on destruction, so such devices have to be
  // destroyed in reverse order of construction.
  QuadDevice() : previous_(zyn::g_renderDevice) { zyn::g_renderDevice = this; }
  ~QuadDevice() override { zyn::g_renderDevice = previous_; }
  void DrawWithMatrixA(const zyn::Matrix* matrix, zyn::Material* material, const void* vertices, uint32_t count,
                       uint32_t flags, float sortValue, const zyn::MaterialParamBlock* params,
                       uint32_t passMask) override {
    // The copy takes four whole vertices, so the count has to be checked first: a shorter array
    // would be read past its end. A draw of any other count leaves the earlier corners in place.
    if (count == 4) memcpy(corners, vertices, sizeof(corners));
    lastFlags = flags;
    // Passed on so the base device still handles the draw; the quad test relies on its call count.
    NullRenderDevice::DrawWithMatrixA(matrix, material, vertices, count, flags, sortValue, params, passMask);
  }
  zyn::ScreenQuadVertex corners[4] = {};
  uint32_t lastFlags = 0;

 private:
  zyn::CommonRenderDevice* previous_;
};

// A device in a frame with one scene of a 90-degree, square view from 2 to 1000.
class ScreenQuadsTest : public testing::Test {
 protected:
  static constexpr float kNear = 2.0f;
  ScreenQuadsTest() {
    device.BeginFrame(zyn::test::TestRenderDevice::kFrameSeconds);
    const zyn::SceneViewDesc view = zyn::test::PerspectiveView(kNear, 1000.0f);
    device.BeginScene(&view, nullptr, nullptr, 0, 0, 0);
  }
  ~ScreenQuadsTest() override {
    // The scene is closed before the frame that contains it, the reverse of how they were opened.
    device.EndScene();
    device.EndFrame();
  }
  const zyn::Vector4& Register(uint32_t reg) { return device.GetRenderState()->vectorRegisters[reg]; }

  QuadDevice device;
};

TEST_F(ScreenQuadsTest, TheConstantSettersWriteTheirRegisters) {
  // The fourth components are decoys where a later call owns that slot: the first vector's 9 must
  // give way to the 0.5 from the depth parameters. The third vector goes to register 4 and the
  // fourth to register 3, as the 7 and the 8 read back below show.
  zyn::SetBasisVectors({1, 2, 3, 9}, {4, 5, 6, 9}, {7, 7, 7, 7}, {8, 8, 8, 9});
  zyn::SetDepthParams(0.5f, 2.0f, 10.0f);
  zyn::SetVectorXYZW({1, 1, 1, 0}, 4.0f);
  zyn::SetVectorXYZ({3, 2, 1, 0});
  zyn::SetRegister5W(5.0f);
  zyn::SetRegister7W(7.0f);
  zyn::SetScreenSize(200, 100);
  zyn::SetScreenSize(0, 100);  // no size: nothing
  EXPECT_FLOAT_EQ(Register(1).y, 2.0f);
  EXPECT_FLOAT_EQ(Register(1).w, 0.5f);
  EXPECT_FLOAT_EQ(Register(2).w, -20.0f);
  EXPECT_FLOAT_EQ(Register(3).x, 8.0f);
  EXPECT_FLOAT_EQ(Register(3).w, 10.0f);
  EXPECT_FLOAT_EQ(Register(4).w, 7.0f);
  EXPECT_FLOAT_EQ(Register(5).w, 5.0f);
  EXPECT_FLOAT_EQ(Register(7).w, 7.0f);
  EXPECT_FLOAT_EQ(Register(9).w, 4.0f);
  EXPECT_FLOAT_EQ(Register(10).x, 3.0f);
  // From the 200 by 100 call: 1/200 = 0.005 and 1/100 = 0.01, with the height's reciprocal negated
  // in w. The later call with zero width has to leave these values as they are.
  EXPECT_FLOAT_EQ(Register(14).x, 0.005f);
  EXPECT_FLOAT_EQ(Register(14).y, 0.01f);
  EXPECT_FLOAT_EQ(Register(14).w, -0.01f);
}

TEST_F(ScreenQuadsTest, AScreenQuadLiesJustBeyondTheNearPlaneWithTheViewRaysOfItsCorners) {
  zyn::Material* material = zyn::NewStandInMaterial();
  zyn::DrawScreenQuad(nullptr, nullptr, 0.0f, false, 1, 0.0f);  // no material: nothing
  EXPECT_EQ(device.CountCalls("DrawWithMatrixA"), 0u);
  zyn::DrawScreenQuad(material, nullptr, 0.0f, false, 1, 0.0f);
  // The count stays at one after this call, so the flags and corners read below belong to the draw
  // before it.
  zyn::DrawScreenQuad(material, nullptr, 0.0f, true, 1, 0.0f);  // no current camera: nothing
  ASSERT_EQ(device.CountCalls("DrawWithMatrixA"), 1u);
  EXPECT_EQ(device.lastFlags, zyn::kScreenQuadFlags | zyn::kScreenSpaceQuadFlag);
  const zyn::ScreenQuadVertex* corners = device.corners;
  const float diagonal = 1.0f / std::sqrt(3.0f);  // tan 45 = 1: the rays run along the cube's diagonals
  // With the near plane at 2, the quad lies at a depth of 2.01, so the near plane doesn't clip it.
  EXPECT_NEAR(corners[0].z, kNear + 0.01f, 1e-5f);
  EXPECT_FLOAT_EQ(corners[3].x, 1.0f);
  EXPECT_FLOAT_EQ(corners[1].v, 1.0f);
  // Each ray component is 1/sqrt(3), about 0.577, in size; corners 0 and 3 lie diagonally
  // opposite, so their x components have opposite signs.
  EXPECT_NEAR(corners[0].dx, diagonal, 2e-3f);
  EXPECT_NEAR(corners[0].dy, -diagonal, 2e-3f);
  EXPECT_NEAR(corners[3].dx, -diagonal, 2e-3f);
  EXPECT_NEAR(corners[3].dz, -diagonal, 2e-3f);
}

}  // namespace screen_quads_test
