// Quads the Direct3D 9 device draws at once over pixels of the bound target, and a scene's
// colour captured as scene texture 10, on the recording device.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/device/ScreenEffectDraws.h"
#include "engine/render/dx9/PCDeviceBaseTexture.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCRenderContext.h"
#include "engine/render/dx9/PCShaderLib.h"
#include "engine/render/dx9/PCShaderTable.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/PCShader.h"
#include "engine/render/dx9/device/PCBuiltInTextures.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/device/PCScreenQuad.h"
#include "engine/render/dx9/materials/MaterialStateCache.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/materials/PCMaterialDeviceStates.h"
#include "engine/render/dx9/scene/PCScene.h"
#include "engine/render/dx9/targets/PCRenderTargets.h"
#include "engine/render/dx9/targets/PCTargetFlags.h"
#include "engine/render/dx9/targets/PCWrapperTexture.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/States9.h"
#include "tests/engine/render/dx9/PCFrameFixture.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

class PCScreenQuadsTest : public PCFrameFixture {
 protected:
  // Mirrors the bytes of a screen quad's vertex: position at 0, colour at 16, two coordinate pairs
  // from 20, 36 bytes in all. DrawnVertex steps through the drawn bytes by this size, so a change
  // to the quad's vertex format must be made here too.
  struct Vertex {
    float x, y, z, rhw;
    uint32_t colour;
    float uv[2][2];
  };
  // The index follows the strip's order: 0 is the top left corner, 1 the top right, 3 the bottom
  // right.
  Vertex DrawnVertex(uint32_t index) const {
    Vertex vertex{};
    const std::vector<uint8_t>& bytes = d3d_->GetLastUserVertices();
    // ASSERT_GE cannot stand in a function that returns a value, so the size is tested a second
    // time before the copy. On a short buffer the test fails and a zeroed vertex comes back, and
    // nothing is read past the end.
    EXPECT_GE(bytes.size(), (index + 1) * sizeof(Vertex));
    if (bytes.size() >= (index + 1) * sizeof(Vertex)) std::memcpy(&vertex, bytes.data() + index * sizeof(Vertex), sizeof(Vertex));
    return vertex;
  }
};

TEST_F(PCScreenQuadsTest, AScreenQuadIsAStripOfTwoTrianglesHalfATexelAndHalfAPixelIn) {
  d3d::Texture9* texture = nullptr;
  ASSERT_EQ(d3d_->CreateTexture(64, 32, 1, 0, d3d::kFormat9A8R8G8B8, d3d::kPool9Managed, &texture), d3d::kOk);
  const PCBoundTexture binding{texture, 0, false, 0.0f};
  target_.width = 640;
  target_.height = 360;
  states_->SetViewportRect(0.0f, 0.0f, 1.0f, 1.0f);
  states_->ApplyViewport(false);
  PCScreenQuad quad;
  quad.textures[0] = &binding;
  quad.x0 = 10.0f;
  quad.y0 = 20.0f;
  quad.x1 = 110.0f;
  quad.y1 = 70.0f;
  quad.colour = 0x0FFFFFFFu;
  quad.blendWord = 0x07010010u;
  // Drops the calls made by the set-up, so that the record holds only what the draw itself does.
  d3d_->ClearCalls();
  ASSERT_TRUE(device_->DrawScreenQuad(quad));

  // Taking the last record also demands that the draw is the final recorded call: DrawScreenQuad
  // may set states before it but must not record a call after it. For this call a, b and c hold
  // the primitive type, the primitive count and the vertex stride.
  const d3d::CallRecord9 last = d3d_->GetCalls().back();
  EXPECT_EQ(last.call, d3d::Call9::DrawPrimitiveUP);
  EXPECT_EQ(last.a, 5u) << "a triangle strip";
  EXPECT_EQ(last.b, 2u);
  EXPECT_EQ(last.c, PCScreenQuad::kVertexBytes);
  EXPECT_EQ(d3d_->GetFVF(), PCScreenQuad::kFvf);
  EXPECT_EQ(d3d_->GetTexture(0), texture);
  // Only textures[0] was given, so stage 1 must be empty and not keep a texture of an earlier
  // draw.
  EXPECT_EQ(d3d_->GetTexture(1), nullptr);
  // The quad passes whatever depth is in the target and leaves that depth as it was, since the
  // test always succeeds and writing is off.
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ZFunction), d3d::kCompare9Always);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ZWriteEnable), 0u);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9DepthBias), 0u);
  // Direct3D 9 unsets stream 0 after a draw from user memory, so a later draw from a vertex buffer
  // has to set its stream again.
  EXPECT_EQ(d3d_->GetStreamSource(0).buffer, nullptr);

  const Vertex topLeft = DrawnVertex(0);
  // The shift is 0.5 divided by the target's size: 0.5 / 640 = 0.00078 moves x from 10 to 9.99922,
  // and 0.5 / 360 = 0.00139 moves y from 20 to 19.99861.
  EXPECT_FLOAT_EQ(topLeft.x, 10.0f - 0.5f / 640.0f);
  EXPECT_FLOAT_EQ(topLeft.y, 20.0f - 0.5f / 360.0f);
  EXPECT_FLOAT_EQ(topLeft.z, 0.0001f);
  EXPECT_FLOAT_EQ(topLeft.rhw, 1.0f);
  EXPECT_EQ(topLeft.colour, 0x0FFFFFFFu);
  // The texture shift depends on the texture's size and not on the target's: 0.5 / 64 = 0.0078
  // across and 0.5 / 32 = 0.0156 down.
  EXPECT_FLOAT_EQ(topLeft.uv[0][0], 0.5f / 64.0f);
  EXPECT_FLOAT_EQ(topLeft.uv[0][1], 0.5f / 32.0f);
  EXPECT_FLOAT_EQ(topLeft.uv[1][0], 0.0f) << "no second texture, no shift";
  const Vertex bottomRight = DrawnVertex(3);
  EXPECT_FLOAT_EQ(bottomRight.x, 110.0f - 0.5f / 640.0f);
  EXPECT_FLOAT_EQ(bottomRight.y, 70.0f - 0.5f / 360.0f);
  // The far corner moves the same way as the near one, so the coordinates still span exactly 1.0
  // and the texture is not scaled.
  EXPECT_FLOAT_EQ(bottomRight.uv[0][0], 1.0f + 0.5f / 64.0f);
  EXPECT_FLOAT_EQ(DrawnVertex(1).x, bottomRight.x) << "top right second";
  EXPECT_FLOAT_EQ(DrawnVertex(1).y, topLeft.y);

  // Without a sized target the offset is half a pixel of 256; a lost device draws nothing.
  target_.width = 0;
  // A width of 0 cannot be the divisor, so 256 takes its place: 0.5 / 256 = 1 / 512 = 0.00195,
  // which puts x at 9.99805.
  ASSERT_TRUE(device_->DrawScreenQuad(quad));
  EXPECT_FLOAT_EQ(DrawnVertex(0).x, 10.0f - 1.0f / 512.0f);
  GetPCDeviceManager()->MarkLost();
  d3d_->ClearCalls();
  // The false result alone would not show that the device was left alone, so the draws recorded
  // since the loss are counted as well.
  EXPECT_FALSE(device_->DrawScreenQuad(quad));
  EXPECT_EQ(d3d_->CountCalls(d3d::Call9::DrawPrimitiveUP), 0u);
  // CreateTexture handed its reference to the test, which has to give it back itself.
  d3d::SafeRelease(texture);
}

TEST_F(PCScreenQuadsTest, AClipQuadTurnsPixelCornersIntoClipSpaceWithTheClipQuadShaderAndKeepsThePixelShader) {
  // Round sizes with a different width and height keep the expected corners exact and would show
  // the two axes being mixed up.
  target_.width = 200;
  target_.height = 100;
  const PCShaderLib* library = device_->GetMaterials().GetLibrary(PCBuiltInLibraryRole::ClipQuadVertex);
  ASSERT_NE(library, nullptr);
  ASSERT_NE(library->GetTable(), nullptr);
  // The clip quad replaces the vertex shader only. Its caller binds the pixel shader beforehand,
  // so that one has to be the same after the draw.
  d3d::Shader9* pixelBefore = d3d_->GetPixelShader();
  // The order is left, top, right, bottom: corner 0 takes u = 0.25 from the first value, corner 3
  // takes v = 1.0 from the last.
  const float texture[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  d3d_->ClearCalls();
  ASSERT_TRUE(device_->DrawClipQuad(50.0f, 25.0f, 150.0f, 100.0f, texture, 0xFF00FF00u));
  const d3d::CallRecord9 last = d3d_->GetCalls().back();
  EXPECT_EQ(last.call, d3d::Call9::DrawPrimitiveUP);
  EXPECT_EQ(last.a, 5u);
  // The stride is three position floats, a colour and two coordinate pairs: 12 + 4 + 16 = 32
  // bytes, the same layout as ClipVertex below.
  EXPECT_EQ(last.c, 32u) << "the first built-in declaration's stride";
  EXPECT_NE(d3d_->GetVertexDeclaration(), nullptr);
  auto* shader = static_cast<PCVertexShader*>(library->GetTable()->GetShader(0));
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(d3d_->GetVertexShader(), shader->GetDeviceShader());
  EXPECT_EQ(d3d_->GetPixelShader(), pixelBefore);
  struct ClipVertex {
    float x, y, z;
    uint32_t colour;
    float u, v, u2, v2;
  };
  const std::vector<uint8_t>& bytes = d3d_->GetLastUserVertices();
  // Has to stop the test on failure, because the copy below reads all 128 bytes of the four
  // corners.
  ASSERT_EQ(bytes.size(), 4 * sizeof(ClipVertex));
  ClipVertex corners[4];
  std::memcpy(corners, bytes.data(), sizeof(corners));
  // x runs from -1 to 1 over the width: 50 / 200 * 2 - 1 = -0.5, and 150 gives 0.5. y is turned
  // over, since pixels count downwards: 1 - 25 / 100 * 2 = 0.5, and the bottom edge at 100 gives
  // -1. No half-pixel shift is applied here.
  EXPECT_FLOAT_EQ(corners[0].x, -0.5f);
  EXPECT_FLOAT_EQ(corners[0].y, 0.5f);
  EXPECT_FLOAT_EQ(corners[3].x, 0.5f);
  EXPECT_FLOAT_EQ(corners[3].y, -1.0f);
  EXPECT_FLOAT_EQ(corners[0].u, 0.25f);
  EXPECT_FLOAT_EQ(corners[3].v, 1.0f);
  EXPECT_EQ(corners[2].colour, 0xFF00FF00u);
}

TEST_F(PCScreenQuadsTest, DepthIsRestoredOverTheWholeTargetWritingDepthWithoutColour) {
  d3d::Texture9* depth = nullptr;
  ASSERT_EQ(d3d_->CreateTexture(320, 180, 1, 0, d3d::kFormat9A8R8G8B8, d3d::kPool9Managed, &depth), d3d::kOk);
  const PCBoundTexture binding{depth, 0, false, 0.0f};
  target_.width = 320;
  target_.height = 180;
  // Without a depth texture the call reports failure, so a caller can tell that the target's depth
  // was not restored.
  EXPECT_FALSE(device_->RestoreDepthFromTexture(nullptr));
  ASSERT_TRUE(device_->RestoreDepthFromTexture(&binding));
  // Direct3D 9 writes depth only while the depth test is on, so the test has to pass for every
  // pixel for the old depth to be replaced. The zero colour mask keeps the picture in the target.
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ZFunction), d3d::kCompare9Always);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ZWriteEnable), 1u);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ColourWriteEnable), 0u);
  EXPECT_EQ(d3d_->GetTexture(0), depth);
  EXPECT_NE(d3d_->GetPixelShader(), nullptr) << "the depth-copy shader";
  // No rectangle is passed in: the quad takes its far corner from the target's size, 320 by 180,
  // less the same shift as other screen quads.
  const Vertex bottomRight = DrawnVertex(3);
  EXPECT_FLOAT_EQ(bottomRight.x, 320.0f - 0.5f / 320.0f);
  EXPECT_FLOAT_EQ(bottomRight.y, 180.0f - 0.5f / 180.0f);
  d3d::SafeRelease(depth);
}

TEST_F(PCScreenQuadsTest, ASceneCapturesItsColourFromItsOwnTextureOrThroughTheDevicesKeptCopy) {
  struct Case {
    uint32_t targetFlags;
    bool copied;
  };
  // A target made without a texture cannot be sampled, so its colour is first stretched into a
  // copy that the device keeps. One made with kTargetHasTexture is read directly and must cost no
  // copy.
  const Case cases[] = {{0, true}, {kTargetHasTexture, false}};
  for (const Case& c : cases) {
    auto* colour = static_cast<PCHeapRenderTarget*>(device_->CreateRenderTarget(64, 32, c.targetFlags, 0));
    ASSERT_NE(colour, nullptr);
    SceneViewDesc view{};
    view.nearDistance = 1.0f;
    view.farDistance = 100.0f;
    view.fieldOfView = 1.0f;
    view.aspect = 2.0f;
    view.camera.SetIdentity();
    view.passMask = 0xFFFF;
    auto* scene = dynamic_cast<PCScene*>(device_->BeginScene(&view, colour, nullptr, 0, 0, 0));
    ASSERT_NE(scene, nullptr);
    // The capture below comes after EndScene: the scene object stays in use until its Draw call.
    ASSERT_TRUE(device_->EndScene());
    d3d_->ClearCalls();
    scene->CaptureSceneColour();
    EXPECT_EQ(Calls(d3d::Call9::StretchRect).size(), c.copied ? 1u : 0u) << c.targetFlags;
    // Asking the device for a copy of the same size returns the one the capture filled, so its
    // texture can be compared with the captured one.
    PCDefaultRenderTarget* read = c.copied ? device_->GetSceneColourCopy(64, 32) : colour;
    const auto* wrapper = dynamic_cast<const PCWrapperTexture*>(read->GetRenderTexture());
    ASSERT_NE(wrapper, nullptr);
    const PCBoundTexture* captured = device_->GetMaterials().GetStageStates().GetSceneTarget(10);
    ASSERT_NE(captured, nullptr) << c.targetFlags;
    EXPECT_EQ(captured->texture, wrapper->GetDeviceTexture()->GetD3DTexture());
    // A material's scene binding of category 10 reads it; other categories do not.
    PCMaterialDeviceStates& stages = device_->GetMaterials().GetStageStates();
    // Sampler 3 is arbitrary; the second argument is the category. Category 9 has no capture, so
    // binding it reports false.
    EXPECT_TRUE(stages.BindSceneTarget(3, 10, 0, 0.0f));
    EXPECT_EQ(d3d_->GetTexture(3), captured->texture);
    EXPECT_FALSE(stages.BindSceneTarget(3, 9, 0, 0.0f));
    if (c.copied) {
      // A second capture of the same size has to reuse the copy and not create another target.
      scene->CaptureSceneColour();
      EXPECT_EQ(device_->GetSceneColourCopy(64, 32), read) << "the copy is kept";
    }
    // Drawing the scene drops entry 10, so that a later scene cannot sample this one's colour by
    // mistake.
    scene->Draw(0, nullptr);
    EXPECT_EQ(device_->GetMaterials().GetStageStates().GetSceneTarget(10), nullptr) << "the capture ends with the scene";
    // The frame is closed before the target is released, and a new one is opened so that the next
    // case again starts inside a frame.
    device_->EndFrame();
    colour->Release();
    ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
  }
}

TEST_F(PCScreenQuadsTest, AMaterialsSceneReferenceOfAGlobalSlotBindsTheSlotsTextureElseTheDevicesOwn) {
  auto* first = static_cast<PCHeapRenderTarget*>(device_->CreateRenderTarget(64, 32, kTargetHasTexture, 0));
  auto* second = static_cast<PCHeapRenderTarget*>(device_->CreateRenderTarget(32, 16, kTargetHasTexture, 0));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Acquired: the targets hold their textures.
  ASSERT_NE(first->GetSurface(), nullptr);
  ASSERT_NE(second->GetSurface(), nullptr);
  // Follows a target to its raw Direct3D texture without null checks, so it may only be used on
  // targets that have already acquired their textures, as the two calls above make sure.
  const auto textureOf = [](PCHeapRenderTarget* target) {
    return dynamic_cast<const PCWrapperTexture*>(target->GetRenderTexture())->GetDeviceTexture()->GetD3DTexture();
  };
  // Global slots follow the scene's own entries in one numbering: slot 2 is asked for as kFirst +
  // 2.
  constexpr uint32_t kFirst = DeviceRenderStates::kFirstGlobalSceneEntry;
  DeviceRenderStates& kept = device_->GetRenderStates();
  PCMaterialDeviceStates& stages = device_->GetMaterials().GetStageStates();
  kept.SetGlobalTexture(2, first->GetRenderTexture());
  EXPECT_TRUE(stages.BindSceneTarget(3, kFirst + 2, 0, 0.0f));
  EXPECT_EQ(d3d_->GetTexture(3), textureOf(first));
  // The slot's texture changes between draws: the sampler takes the new one.
  kept.SetGlobalTexture(2, second->GetRenderTexture());
  // The slot is looked up at the time of binding, so the new texture arrives without any call
  // between SetGlobalTexture and this one.
  EXPECT_TRUE(stages.BindSceneTarget(3, kFirst + 2, 0, 0.0f));
  EXPECT_EQ(d3d_->GetTexture(3), textureOf(second));
  // An empty slot the device fills itself (grey in 6), and one it does not (1).
  EXPECT_TRUE(stages.BindSceneTarget(4, kFirst + 6, 0, 0.0f));
  EXPECT_EQ(d3d_->GetTexture(4), device_->GetBuiltInTexture(PCBuiltInTexture::Grey)->GetBinding()->texture);
  EXPECT_FALSE(stages.BindSceneTarget(4, kFirst + 1, 0, 0.0f));
  // kGlobalTextureSlots is one past the last slot, so this is the first index that has to be
  // refused.
  EXPECT_FALSE(stages.BindSceneTarget(4, kFirst + DeviceRenderStates::kGlobalTextureSlots, 0, 0.0f)) << "past slot 7";

  // A slot changed by a drawable makes the next material draw bind its stages again.
  device_->GetMaterials().GetCache().kind = 3;
  device_->ApplyRenderStates(RenderStateChange::kGlobalTextures);
  EXPECT_EQ(device_->GetMaterials().GetCache().kind, kMaterialNoPassKind);
  // Slot 2 still names the second target's texture, so it is emptied before that target is
  // released.
  kept.SetGlobalTexture(2, nullptr);
  first->Release();
  second->Release();
}

TEST_F(PCScreenQuadsTest, AScreenEffectQuadDrawsItsLibraryProgramOverTheTargetAndPutsBackWhatItChanged) {
  auto* colour = static_cast<PCHeapRenderTarget*>(device_->CreateRenderTarget(64, 32, kTargetHasTexture, 0));
  ASSERT_NE(colour, nullptr);
  ASSERT_NE(colour->GetSurface(), nullptr) << "acquired: the target holds its texture";
  ASSERT_NE(device_->GetScreenEffectShaderLib(), nullptr);
  const PCShaderTable* table = static_cast<PCShaderLib*>(device_->GetScreenEffectShaderLib())->GetTable();
  ASSERT_NE(table, nullptr);
  // The program number is the shader's index in the library's table.
  auto* program = static_cast<PCPixelShader*>(table->GetShader(kScreenProgramDepthDownsample));
  ASSERT_NE(program, nullptr);
  target_.width = 320;
  target_.height = 160;
  states_->SetViewportRect(0.0f, 0.0f, 1.0f, 1.0f);
  // A range other than 0..1, so that the check after the draw can tell a restored range from one
  // the quad left behind.
  states_->SetDepthRange(0.25f, 0.5f);
  states_->ApplyViewport(false);
  states_->SetCullMode(2, false);
  DeviceRenderStates& kept = device_->GetRenderStates();
  kept.blendWord = 0x07010010u;
  // The quad must leave this value on the device; 128 is read back after each draw.
  kept.alphaReference = 128;
  kept.colourWriteMask = 15;
  const Vector4 constants = {0.5f / 320.0f, 0.5f / 160.0f, 1.0f, 0.0f};

  struct Case {
    bool pixelCorners;
    float corners[4];
  };
  // The same quad over the whole target, in pixels and in clip space.
  const Case cases[] = {{true, {0.0f, 0.0f, 320.0f, 160.0f}}, {false, {-1.0f, -1.0f, 1.0f, 1.0f}}};
  uint64_t drawn = device_->GetCounts().screenEffectQuads;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixelCorners ? "pixel corners" : "clip-space corners");
    ScreenEffectQuad quad;
    quad.program = kScreenProgramDepthDownsample;
    quad.constants = &constants;
    quad.constantVectors = 1;
    quad.constantRegister = 0;
    quad.textures[0] = colour->GetRenderTexture();
    quad.depthWrite = true;
    quad.pixelCorners = c.pixelCorners;
    std::memcpy(quad.corners, c.corners, sizeof(c.corners));
    // Taken anew for each case, because the quad samples the target's texture through sampler 0
    // and has to put the earlier one back.
    d3d::Texture9* before = d3d_->GetTexture(0);
    d3d_->ClearCalls();
    device_->DrawScreenEffectQuad(quad);

    ASSERT_EQ(Calls(d3d::Call9::DrawPrimitiveUP).size(), 1u);
    // The count goes up by one for each quad drawn. drawn is raised along with it and is compared
    // again below, after a quad that must not count.
    EXPECT_EQ(device_->GetCounts().screenEffectQuads, ++drawn);
    EXPECT_EQ(d3d_->GetPixelShader(), program->GetDeviceShader()) << "library slot 0";
    // One constant vector is four floats, so the comparison covers register c0 alone.
    EXPECT_EQ(std::memcmp(d3d_->GetPixelShaderConstantF(0), &constants.x, sizeof(constants)), 0) << "c0";
    EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9CullMode), d3d::kCull9None);
    EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ZWriteEnable), 1u);
    EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9AlphaReference), 128u);
    const auto viewports = Calls(d3d::Call9::SetViewport);
    ASSERT_EQ(viewports.size(), 2u) << "depth 0..1 for the quad, then the scene's range again";
    EXPECT_FLOAT_EQ(d3d_->GetViewport().minZ, 0.25f);
    EXPECT_FLOAT_EQ(d3d_->GetViewport().maxZ, 0.5f);
    EXPECT_EQ(d3d_->GetTexture(0), before) << "the sampler holds what it held";
    const Vertex bottomRight = DrawnVertex(3);
    // Both kinds of corner have to end in the same pixels: a clip-space x of 1 becomes (1 + 1) / 2
    // * 320 = 320. The tolerance of 0.01 takes in the shift of 0.5 / 320 = 0.0016.
    EXPECT_NEAR(bottomRight.x, 320.0f, 0.01f);
    EXPECT_NEAR(bottomRight.y, 160.0f, 0.01f);
    // Half a texel of the 64 wide source is 0.0078, within the tolerance of 0.02.
    EXPECT_NEAR(bottomRight.uv[0][0], 1.0f, 0.02f) << "texture coordinates 0..1 (half a texel in)";
  }

  // A program the library does not hold, or the composite Direct3D 9 has not, draws nothing.
  ScreenEffectQuad composite;
  composite.program = kScreenProgramBokehComposite;
  d3d_->ClearCalls();
  device_->DrawScreenEffectQuad(composite);
  EXPECT_TRUE(Calls(d3d::Call9::DrawPrimitiveUP).empty());
  EXPECT_EQ(device_->GetCounts().screenEffectQuads, drawn);
  colour->Release();
}

// In borderless full screen the frame is drawn into the screen target's texture at the
// full-screen size and copied over the back buffer; in a window the screen is the back buffer.
TEST(PCFrameCopyTest, BorderlessFullScreenCopiesTheFrameOverTheBackBufferBeforeTheSceneEnds) {
  for (const bool borderless : {false, true}) {
    SCOPED_TRACE(borderless ? "borderless full screen" : "windowed");
    // The simulated Direct3D system is shared by the whole process, so each case starts it afresh.
    d3d::ResetD3DSystem();
    RenderDeviceSettings settings;
    settings.fullscreen = borderless;
    settings.fullscreenWidth = 1280;
    settings.fullscreenHeight = 720;
    PCDeviceManager* manager = AcquirePCDeviceManager(settings);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->ApplySettings(kFrameWindow, settings));
    // The window is 640 by 360 while full screen is 1280 by 720, so the two sizes cannot be
    // confused.
    ASSERT_NE(CreateD3D9CommonRenderDevice(kFrameWindow, 640, 360), nullptr);
    PCRenderDevice* device = GetPCRenderDevice();
    std::string reason;
    ASSERT_TRUE(device->CreateBuiltInShaderTables(BuiltInShaderSectionBytes(), &reason)) << reason;
    d3d::Device9* d3d = manager->GetDevice();
    const PCContextTargets& targets = device->GetMainContext()->GetDefaultTargets();
    ASSERT_TRUE(device->BeginFrame(1.0f / 30.0f));
    // Cleared after BeginFrame, so that only the calls of EndFrame are looked at.
    d3d->ClearCalls();
    ASSERT_TRUE(device->EndFrame());

    std::vector<d3d::CallRecord9> quads;
    bool backBufferBound = false;
    for (const d3d::CallRecord9& record : d3d->GetCalls()) {
      if (record.call == d3d::Call9::SetRenderTarget && record.a == 0 && record.b == 1) backBufferBound = true;
      // The vertex stride tells screen quads from other draws out of user memory.
      if (record.call == d3d::Call9::DrawPrimitiveUP && record.c == PCScreenQuad::kVertexBytes) quads.push_back(record);
      // Direct3D 9 accepts draws only between BeginScene and EndScene, so a copy recorded after
      // this point would not count.
      if (record.call == d3d::Call9::EndScene) break;
    }
    if (!borderless) {
      EXPECT_TRUE(quads.empty()) << "the window's screen target is its back buffer";
    } else {
      ASSERT_EQ(quads.size(), 1u);
      EXPECT_TRUE(backBufferBound);
      EXPECT_EQ(d3d->GetFVF(), PCScreenQuad::kFvf);
      float corner[4] = {};
      uint32_t colour = 0;
      const std::vector<uint8_t>& vertices = d3d->GetLastUserVertices();
      ASSERT_EQ(vertices.size(), 4 * PCScreenQuad::kVertexBytes);
      // The last corner: the back buffer's far edge, less the half-pixel offset.
      std::memcpy(corner, vertices.data() + 3 * PCScreenQuad::kVertexBytes, sizeof(corner));
      // The colour follows the four position floats, 16 bytes into the vertex.
      std::memcpy(&colour, vertices.data() + 3 * PCScreenQuad::kVertexBytes + 16, sizeof(colour));
      const float width = static_cast<float>(targets.backBuffer->GetWidth());
      EXPECT_NEAR(corner[0], width - 0.5f / width, 1e-3f);
      EXPECT_EQ(colour, 0x0FFFFFFFu);
      const auto* library = static_cast<PCShaderLib*>(device->GetScreenEffectShaderLib());
      ASSERT_NE(library, nullptr);
      const PCShader* copy = library->GetTable()->GetShader(kScreenProgramColourCopy);
      ASSERT_NE(copy, nullptr);
      EXPECT_EQ(d3d->GetPixelShader(), copy->GetDeviceShader()) << "the screen-effect library's colour copy";
      EXPECT_EQ(d3d->GetDepthStencilSurface(), nullptr) << "the screen's depth buffer is not the back buffer's size";
    }
    EXPECT_EQ(d3d->GetTexture(0), nullptr) << "every sampler is unbound at the frame's end";
    // The render device goes before the manager that owns the Direct3D device it draws with.
    DestroyD3D9CommonRenderDevice();
    ReleasePCDeviceManager();
  }
  d3d::ResetD3DSystem();
}

}  // namespace
}  // namespace zyn
