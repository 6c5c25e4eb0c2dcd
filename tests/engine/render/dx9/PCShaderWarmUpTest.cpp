// The Direct3D 9 device's shader warm-up: requests merge per shader and are served newest
// first, and the frame draws one request before each scene out of sight, one triangle per
// light-mask value, on the recording device.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCShader.h"
#include "engine/render/dx9/PCShaderLib.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/device/PCShaderWarmUp.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/States9.h"
#include "tests/engine/render/dx9/PCFrameFixture.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

// Makes a pointer to no object at all: 1 gives address 16, 2 gives 32. Any n above 0 gives a
// distinct, non-null value, which is enough while the queue uses shaders as keys. Such a pointer
// must not reach code that reads through it, such as a draw.
PCPixelShader* FakeShader(uintptr_t n) { return reinterpret_cast<PCPixelShader*>(n * 16); }

// Request answers true when it puts a shader in the queue and false when it has nothing new to
// queue, so each return value below also tells whether the queue grew.
TEST(PCShaderWarmUpQueueTest, RequestsMergePerShaderAndAreServedNewestFirstOnce) {
  PCShaderWarmUp warmUp;
  // A null shader is turned away even with all light masks set, so a null from PopNewest can stand
  // for an empty queue.
  EXPECT_FALSE(warmUp.Request(nullptr, 0, PCShaderWarmUp::AllLightMasks()));
  PCWarmUpLightMasks low;
  low.set(0).set(1);
  ASSERT_TRUE(warmUp.Request(FakeShader(1), 0x1, low));
  ASSERT_TRUE(warmUp.Request(FakeShader(2), 0, PCShaderWarmUp::NoLightsMask()));
  // Another mask for a waiting shader joins its bucket, and its place in the queue stays.
  PCWarmUpLightMasks more;
  more.set(1).set(5);
  // The request overlaps the first in mask 1 and adds mask 5 and cube sampler bit 2. It answers
  // false because the shader already waits, yet its data is kept: the samplers become 0x1 | 0x4 =
  // 0x5.
  EXPECT_FALSE(warmUp.Request(FakeShader(1), 0x4, more));
  EXPECT_EQ(warmUp.CountPending(), 2u);

  // Shader 2 comes out first although shader 1 was the last to be named in a request. Had the
  // merge moved shader 1 to the front, these two pops would be swapped.
  const PCWarmUpRequest newest = warmUp.PopNewest();
  EXPECT_EQ(newest.shader, FakeShader(2));
  EXPECT_EQ(newest.lightMasks, PCShaderWarmUp::NoLightsMask());
  const PCWarmUpRequest first = warmUp.PopNewest();
  EXPECT_EQ(first.shader, FakeShader(1));
  EXPECT_EQ(first.cubeSamplers, 0x5u);
  // Masks {0, 1} and {1, 5} merge to {0, 1, 5}; the shared mask 1 is held once.
  EXPECT_EQ(first.lightMasks, low | more);
  EXPECT_FALSE(warmUp.HasPending());
  EXPECT_EQ(warmUp.PopNewest().shader, nullptr) << "an empty queue serves nothing";

  // What was drawn is not asked for again; only a new mask queues the shader once more.
  EXPECT_FALSE(warmUp.Request(FakeShader(1), 0, low));
  PCWarmUpLightMasks fresh;
  // Mask 0 was served with the earlier pop and 127 was not, so the request is accepted but comes
  // back with 127 alone.
  fresh.set(0).set(127);
  ASSERT_TRUE(warmUp.Request(FakeShader(1), 0, fresh));
  EXPECT_EQ(warmUp.PopNewest().lightMasks, PCWarmUpLightMasks().set(127));
}

// Runs the warm-up on the fixture's device. The fixture supplies the device (device_), its state
// manager (states_) and the recorder beneath them (d3d_).
class PCShaderWarmUpTest : public PCFrameFixture {
 protected:
  // The view is zeroed before its fields are set, so what isn't named here stays zero. The
  // identity camera keeps the scene setup free of other transforms.
  static SceneViewDesc View() {
    SceneViewDesc view{};
    view.nearDistance = 1.0f;
    view.farDistance = 100.0f;
    view.fieldOfView = 1.0f;
    view.aspect = 16.0f / 9.0f;
    view.camera.SetIdentity();
    view.passMask = 0x2;
    return view;
  }
  /// The warm-up triangles drawn since the calls were cleared (16-byte vertices).
  std::vector<d3d::CallRecord9> WarmUpTriangles() const {
    // Tells warm-up triangles from other DrawPrimitiveUP calls by the recorded vertex stride
    // alone: four floats make 16 bytes. Another draw with 16-byte vertices would be counted too.
    std::vector<d3d::CallRecord9> found;
    for (const d3d::CallRecord9& record : Calls(d3d::Call9::DrawPrimitiveUP)) {
      if (record.c == 16u) found.push_back(record);
    }
    return found;
  }
  // Goes through one scene and ends the frame, so a caller has to call BeginFrame before using
  // this again. The ASSERTs leave just this helper when they fail; the calling test carries on.
  void DrawOneSceneFrame() {
    const SceneViewDesc view = View();
    ASSERT_NE(device_->BeginScene(&view, nullptr, nullptr, 0, 0, 0), nullptr);
    ASSERT_TRUE(device_->EndScene());
    ASSERT_TRUE(device_->EndFrame());
  }
};

TEST_F(PCShaderWarmUpTest, ARequestDrawsOneHiddenTrianglePerLightMaskWithTheWarmUpTexturesAndStates) {
  PCShaderWarmUp& warmUp = device_->GetShaderWarmUp();
  ASSERT_TRUE(device_->IsShaderWarmUpOn()) << "PrecreateShaders is on by default";
  ASSERT_GT(warmUp.CountPending(), 0u) << "the built-in tables asked for their pixel shaders";
  // Takes the first pixel table with a shader in slot 0. The test needs a real shader here, since
  // serving the request binds it and the device shader is compared afterwards.
  PCPixelShader* shader = nullptr;
  for (const auto& table : device_->GetBuiltInShaderTables()) {
    if (table->IsPixel() && table->GetShader(0) != nullptr) {
      shader = static_cast<PCPixelShader*>(table->GetShader(0));
      break;
    }
  }
  ASSERT_NE(shader, nullptr);
  while (warmUp.HasPending()) warmUp.PopNewest();
  // The queue was drained first so that the next serve can't pick another shader's request.
  // Popping counts masks as served, so these three must be masks the drained requests did not
  // hold, or fewer triangles would follow.
  PCWarmUpLightMasks masks;
  masks.set(3).set(70).set(127);
  ASSERT_TRUE(warmUp.Request(shader, 0x2, masks));
  d3d_->ClearCalls();
  ASSERT_TRUE(device_->ServeShaderWarmUp());

  // The pixel boolean registers as each triangle is drawn: the light-mask value.
  uint32_t booleans = 0;
  std::vector<uint32_t> drawnMasks;
  // Replays the recorded calls in order. The boolean registers are carried from one triangle to
  // the next, because a call may write just the part that changed.
  for (const d3d::CallRecord9& record : d3d_->GetCalls()) {
    if (record.call == d3d::Call9::SetPixelShaderConstantB) {
      for (uint32_t i = 0; i < record.b; ++i) {
        // Field a is the first register, b the count and c the packed values. With a = 1, b = 2
        // and c = 0b10, register 1 is cleared and register 2 set, while the others keep their
        // value.
        const uint32_t bit = 1u << (record.a + i);
        booleans = ((record.c >> i) & 1u) != 0 ? booleans | bit : booleans & ~bit;
      }
    }
    if (record.call == d3d::Call9::DrawPrimitiveUP) {
      EXPECT_EQ(record.a, d3d::kPrimitive9TriangleList);
      EXPECT_EQ(record.b, 1u);
      EXPECT_EQ(record.c, 16u) << "four-float positions";
      drawnMasks.push_back(booleans);
    }
  }
  // The masks are drawn in ascending order. A mask's number is itself the register pattern: 70 is
  // 0b1000110, so registers 1, 2 and 6 are on for that triangle.
  EXPECT_EQ(drawnMasks, (std::vector<uint32_t>{3, 70, 127}));
  EXPECT_EQ(booleans, 0u) << "the scene's light sets start from no lights";
  EXPECT_EQ(d3d_->GetPixelShader(), shader->GetDeviceShader());
  EXPECT_EQ(d3d_->GetVertexDeclaration(), device_->GetWarmUpDeclaration()->GetD3DDeclaration());
  // With an EQUAL comparison a pixel passes only where its depth matches the stored one exactly,
  // and with writes off the triangle leaves the depth buffer as it was.
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ZFunction), d3d::kCompare9Equal);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ZWriteEnable), 0u);
  const PCBoundTexture* flat = device_->GetBuiltInTexture(PCBuiltInTexture::White)->GetBinding();
  const PCBoundTexture* cube = device_->GetBuiltInTexture(PCBuiltInTexture::WhiteCube)->GetBinding();
  ASSERT_NE(flat, nullptr);
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(states_->GetTexture(0), flat);
  // The request's cube samplers are 0x2, which is bit 1, so sampler 1 gets the cube and samplers 0
  // and 13 the flat texture.
  EXPECT_EQ(states_->GetTexture(1), cube) << "sampler 1 is a cube in this request";
  EXPECT_EQ(states_->GetTexture(13), flat);
  EXPECT_EQ(states_->GetTexture(14), nullptr) << "the shadow and light-table samplers are left alone";

  EXPECT_FALSE(device_->ServeShaderWarmUp()) << "nothing waits";
  EXPECT_FALSE(warmUp.Request(shader, 0, masks)) << "drawn masks are not asked for again";
}

TEST_F(PCShaderWarmUpTest, TheDeviceStreamsShaderLibrariesOfItsOwn) {
  ShaderLibrary* library = device_->CreateShaderLib(64);
  ASSERT_NE(library, nullptr) << "loaded libraries need a library to fill";
  EXPECT_NE(dynamic_cast<PCShaderLib*>(library), nullptr);
  // The library from CreateShaderLib carries a reference for the caller, which has to be given
  // back here.
  library->Release();
}

TEST_F(PCShaderWarmUpTest, EachSceneOfAFrameServesOneRequestUntilNoneWaits) {
  PCShaderWarmUp& warmUp = device_->GetShaderWarmUp();
  const size_t pending = warmUp.CountPending();
  ASSERT_GT(pending, 1u);
  d3d_->ClearCalls();
  DrawOneSceneFrame();
  EXPECT_EQ(warmUp.CountPending(), pending - 1);
  EXPECT_FALSE(WarmUpTriangles().empty());
  EXPECT_EQ(d3d_->GetTexture(0), nullptr) << "the frame unbinds every sampler at its end";

  // Counting starts at 1 because the frame above has already served one request. With 5 pending at
  // the start, four more frames empty the queue.
  for (size_t frame = 1; frame < pending; ++frame) {
    ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
    DrawOneSceneFrame();
  }
  EXPECT_FALSE(warmUp.HasPending());
  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
  d3d_->ClearCalls();
  DrawOneSceneFrame();
  EXPECT_TRUE(WarmUpTriangles().empty()) << "scenes draw no warm-up once none waits";

  // Tables made again bring their shaders anew: they wait once more, and nothing of the old
  // tables is left in the queue.
  std::string reason;
  // The count returns to exactly the first value. A leftover from the replaced tables would raise
  // it, and masks still remembered as served would lower it.
  ASSERT_TRUE(device_->CreateBuiltInShaderTables(BuiltInShaderSectionBytes(), &reason)) << reason;
  EXPECT_EQ(warmUp.CountPending(), pending);
  // DrawOneSceneFrame ended the last frame, so another is opened and the test finishes with a
  // frame begun, as it started.
  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
}

}  // namespace
}  // namespace zyn
