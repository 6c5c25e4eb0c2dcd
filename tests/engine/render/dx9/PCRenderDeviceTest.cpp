/*
 * Drives the Direct3D 9 render device on a simulated Direct3D system and checks what arrived
 * there: shader constants, texel bytes, buffers and recorded calls. The simulated system, the
 * device manager and the render device are shared by the whole process, so the fixture resets the
 * system around each test and destroys the device afterwards. Tests that need special settings
 * acquire the manager and apply them before the device is made, then destroy the device before
 * releasing the manager. Others lose the device on purpose and let the manager's check bring it
 * back, or open and end frames to see what changes at those borders.
 */
#include "engine/render/dx9/device/PCRenderDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/device/ScreenEffectDraws.h"
#include "engine/render/dx9/PCShaderLib.h"
#include "engine/render/dx9/PCShaderTable.h"
#include "engine/render/dx9/PCIndexPool.h"
#include "engine/render/dx9/PCRenderContext.h"
#include "engine/render/dx9/PCStaticIndexBuffer.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/PCVertexBufferMemPool.h"
#include "engine/render/dx9/device/PCMatrixState.h"
#include "engine/render/dx9/device/PCSurfaceReadBack.h"
#include "engine/render/dx9/lights/PCLightManager.h"
#include "engine/render/dx9/lights/PCRenderLight.h"
#include "engine/render/dx9/scene/PCScene.h"
#include "engine/render/dx9/targets/PCBufferTextureCache.h"
#include "engine/render/params/VertexDecl.h"
#include "engine/render/resources/IRenderLight.h"
#include "tests/engine/render/lights/RenderLightShadowChecks.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "engine/render/resources/RenderResources.h"
#include "engine/render/resources/RenderResources.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/RecordingTexture9.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

constexpr uint32_t kDeviceGameWindow = 1;
// The first three weights are 255/256, 255/256^2 and 255/256^3. A channel reads as byte/255, so
// the weighted sum rebuilds a fraction from three bytes: a first byte of 128 alone gives 128/255 *
// 255/256 = 0.5.
constexpr float kPackedDepthWeights[4] = {0.99609375f, 0.0038909912f, 1.5199184e-05f, 0.0f};
// Takes the value from the second channel alone, with no unpacking.
constexpr float kDepthTextureWeights[4] = {0.0f, 1.0f, 0.0f, 0.0f};

// Gives each test a fresh simulated system and ways to make, reset and recreate the device. The
// helpers go through the manager, so Device() and PixelConstant() need one to exist, which
// Create() sees to.
class PCRenderDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { d3d::ResetD3DSystem(); }
  void TearDown() override {
    // The device goes first, while the system it was made on still has its state. Some tests have
    // destroyed it already, so this call has to accept that none is left.
    DestroyD3D9CommonRenderDevice();
    d3d::ResetD3DSystem();
  }
  PCRenderDevice* Create(uint32_t width = 1280, uint32_t height = 720) {
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and this
    // helper returns a pointer. After a failed creation the test therefore runs on with whatever
    // GetPCRenderDevice gives.
    EXPECT_NE(CreateD3D9CommonRenderDevice(kDeviceGameWindow, width, height), nullptr);
    return GetPCRenderDevice();
  }
  static PCDeviceManager* Manager() { return GetPCDeviceManager(); }
  static d3d::Device9* Device() { return Manager()->GetDevice(); }
  static std::vector<float> PixelConstant(uint32_t reg) {
    // A shader constant register is four floats wide, hence the fixed length of the copy.
    const float* values = Device()->GetPixelShaderConstantF(reg);
    return std::vector<float>(values, values + 4);
  }
  // The device is lost and then recreated (the reset fails once).
  static void Recreate() {
    d3d::GetD3DSystem().deviceLost = true;
    // One failing reset is what separates this from Reset(): the manager cannot revive the old
    // device and has to make a new one.
    d3d::GetD3DSystem().failedDeviceResets = 1;
    Manager()->CheckDeviceLost();
    // A failing ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(Manager()->GetStatus(), kD3D9StatusCreated);
  }
  // Loses the device with no reset failure set up, so the manager's check brings the same device
  // back by a plain reset.
  static void Reset() {
    d3d::GetD3DSystem().deviceLost = true;
    Manager()->CheckDeviceLost();
    ASSERT_EQ(Manager()->GetStatus(), kD3D9StatusCreated);
  }
};

TEST_F(PCRenderDeviceTest, RenderLightsShadowsFollowTheirResource) {
  zyn_test::ExpectRenderLightShadowsFollowTheirResource(*Create());
}

// The light is made before the frame opens, so its record has to come from the frame and not from
// its own creation. Ending the frame must clear both sides: the light's pointer to its record and
// the manager's count, or the light would point into a frame that is over.
TEST_F(PCRenderDeviceTest, RenderLightsTakeTheirFrameRecordsFromTheFrameAndLoseThemWithIt) {
  PCRenderDevice* device = Create();
  IRenderLight* light = device->CreateRenderLight(nullptr);
  auto* d3d9Light = dynamic_cast<PCRenderLight*>(light);
  ASSERT_NE(d3d9Light, nullptr);
  EXPECT_EQ(d3d9Light->GetManager(), &device->GetLightManager());
  EXPECT_EQ(light->GetDrawRecordWord(), 0u) << "no frame open";
  device->BeginFrame(1.0f / 30.0f);
  EXPECT_NE(light->GetDrawRecordWord(), 0u);
  EXPECT_EQ(device->GetLightManager().GetFrame().GetRecordCount(), 1u);
  device->EndFrame();
  EXPECT_EQ(d3d9Light->GetFrameRecord(), nullptr);
  EXPECT_EQ(device->GetLightManager().GetFrame().GetRecordCount(), 0u);
  light->Release();
}

TEST_F(PCRenderDeviceTest, TheViewSubmissionsLightsJoinTheScenesLightViewWhichThenTakesASceneRow) {
  PCRenderDevice* device = Create();
  IRenderLight* light = device->CreateRenderLight(nullptr);
  ASSERT_NE(light, nullptr);
  device->BeginFrame(1.0f / 30.0f);
  SceneViewDesc view{};
  view.nearDistance = 1.0f;
  view.farDistance = 100.0f;
  view.fieldOfView = 1.0f;
  view.aspect = 1.0f;
  view.camera.SetIdentity();
  view.passMask = 0x2;
  // A scene of no lights takes the cleared row; one whose view lists a light takes row 225.
  ASSERT_NE(device->BeginScene(&view, nullptr, nullptr, 0, 0, 0), nullptr);
  // The empty scene is closed again before the lit one begins, so that its use of rows shows up in
  // the row number checked at the end.
  ASSERT_TRUE(device->EndScene());
  auto* scene = dynamic_cast<PCScene*>(device->BeginScene(&view, nullptr, nullptr, 0, 0, 0));
  ASSERT_NE(scene, nullptr);
  IRenderLight* submitted[1] = {light};
  // The same one-element array goes in twice, first as the light list and then, as an integer
  // address, as the shadow light list. The view has to merge the two, or the light would be
  // counted twice.
  device->SetViewSubmission(true, submitted, 1, reinterpret_cast<uintptr_t>(submitted), 1, ~0u, 0);
  ASSERT_NE(scene->GetLightView(), nullptr);
  EXPECT_EQ(scene->GetLightView()->lightCount, 1u) << "listed once though submitted as a light and a shadow light";
  ASSERT_TRUE(device->EndScene());
  const std::vector<uint8_t> row(PCLightManager::kLightRowBytes, 0);
  // AddSceneRow returns the index of the row it hands out, so the next free row tells how many
  // were taken before. Had the empty scene used one as well, this would be 227.
  EXPECT_EQ(device->GetLightManager().AddSceneRow(row.data()), 226) << "the lit scene took row 225";
  device->SetViewSubmission(true, submitted, 1, 0, 0, ~0u, 0);  // outside a scene: no view to join
  device->EndFrame();
  light->Release();
}

// A size of zero is raised to one in each direction, so the main context can still have a swap
// chain. With no active context, the current context is the main one.
TEST_F(PCRenderDeviceTest, AZeroSizedDeviceHasAOneByOneMainContextAndIsTheProcessDevice) {
  PCRenderDevice* device = Create(0, 0);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(g_renderDevice, device);
  uint32_t width = 0, height = 0;
  device->GetMainContext()->GetSize(&width, &height);
  EXPECT_EQ(width, 1u);
  EXPECT_EQ(height, 1u);
  EXPECT_EQ(device->GetWidth(), 1u);
  EXPECT_TRUE(device->GetMainContext()->IsPrimary());
  EXPECT_NE(device->GetMainContext()->GetSwapChain(), nullptr) << "made at once on the ready device";
  EXPECT_EQ(device->GetCurrentContext(), device->GetMainContext());
  EXPECT_EQ(device->GetActiveContext(), nullptr);
  // The second call asks for 5 by 5 but gets the existing device back.
  EXPECT_EQ(CreateD3D9CommonRenderDevice(kDeviceGameWindow, 5, 5), device) << "one device per process";
}

// Walks the manager's resource list in order. The contexts and pools are made by the device, so it
// has to come before them wherever the list is followed to create things again.
TEST_F(PCRenderDeviceTest, TheDeviceIsListedBeforeWhatItMakes) {
  PCRenderDevice* device = Create();
  bool deviceSeen = false;
  for (PCInternalResource* resource = Manager()->GetFirstResource(); resource != nullptr;
       resource = resource->next) {
    if (resource == device) deviceSeen = true;
    if (resource == device->GetMainContext() || resource == device->GetVertexPool(0)) {
      EXPECT_TRUE(deviceSeen) << "a creation reaches the device before its context and pools";
    }
  }
  // Without this check, a list lacking the device, its context and its pool would pass the loop
  // unnoticed.
  EXPECT_TRUE(deviceSeen);
}

// The weights depend on two things: whether the adapter takes INTZ as a depth-stencil texture, and
// whether hardware shadow maps are allowed. Only when both hold is depth read straight from the
// texture; with either missing, the packed weights are used.
TEST_F(PCRenderDeviceTest, PixelConstant14HoldsTheDepthDecodingWeightsOfTheAdapter) {
  struct Case {
    bool intz;
    bool disableHardwareShadows;
    const float* weights;
  };
  for (const Case& c : {Case{true, false, kDepthTextureWeights}, Case{true, true, kPackedDepthWeights},
                        Case{false, false, kPackedDepthWeights}}) {
    // Format refusals are stored in the simulated adapter, so each case starts from a reset system
    // and adds its own.
    d3d::ResetD3DSystem();
    if (!c.intz) {
      d3d::GetD3DSystem().adapters[0].refusedFormats9.push_back(
          {d3d::kFormat9Intz, d3d::kResourceType9Texture, d3d::kUsage9DepthStencil});
    }
    RenderDeviceSettings settings;
    settings.disableHardwareShadowMaps = c.disableHardwareShadows;
    // The manager is acquired and given its settings before Create(), so that the device is made
    // under them and not under defaults.
    ASSERT_NE(AcquirePCDeviceManager(settings), nullptr);
    ASSERT_TRUE(Manager()->ApplySettings(kDeviceGameWindow, settings));
    Create();
    EXPECT_EQ(PixelConstant(PCRenderDevice::kDepthDecodeRegister),
              std::vector<float>(c.weights, c.weights + 4))
        << "INTZ " << c.intz << ", hardware shadows disabled " << c.disableHardwareShadows;
    // The device goes before the manager it was made on. Releasing the manager balances the
    // acquire above and lets the next case start with its own settings.
    DestroyD3D9CommonRenderDevice();
    ReleasePCDeviceManager();
  }
}

TEST_F(PCRenderDeviceTest, BuiltInTexturesAndGlobalBindings) {
  PCRenderDevice* device = Create();
  struct Case {
    PCBuiltInTexture which;
    uint32_t type;
    uint32_t texel;
  };
  for (const Case& c : {Case{PCBuiltInTexture::White, d3d::kResourceType9Texture, 0xFFFFFFFFu},
                        Case{PCBuiltInTexture::Black, d3d::kResourceType9Texture, 0u},
                        Case{PCBuiltInTexture::Grey, d3d::kResourceType9Texture, 0xFF808080u},
                        Case{PCBuiltInTexture::ColouredCube, d3d::kResourceType9CubeTexture, 0x800000FFu},
                        Case{PCBuiltInTexture::WhiteCube, d3d::kResourceType9CubeTexture, 0xFFFFFFFFu}}) {
    PCTexture* texture = device->GetBuiltInTexture(c.which);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->GetDeviceTexture(), nullptr);
    EXPECT_EQ(texture->GetWidth(), 1u);
    d3d::Texture9* d3dTexture = texture->GetDeviceTexture()->GetD3DTexture();
    ASSERT_NE(d3dTexture, nullptr);
    EXPECT_EQ(d3dTexture->GetType(), c.type);
    EXPECT_EQ(d3dTexture->GetFormat(), d3d::kFormat9A8R8G8B8);
    uint32_t texel = 0;
    // Copied with memcpy because the level is a plain byte array, which need not be aligned for a
    // 32-bit read.
    std::memcpy(&texel, d3dTexture->GetLevelBytes(0, 0).data(), sizeof(texel));
    EXPECT_EQ(texel, c.texel) << static_cast<int>(c.which);
  }
  d3d::Texture9* cube = device->GetBuiltInTexture(PCBuiltInTexture::ColouredCube)->GetDeviceTexture()->GetD3DTexture();
  // The loop above looks at face 0 only, so the coloured cube gets its other faces checked here.
  // Three colours repeat, which gives face 4 the colour of face 1. In A8R8G8B8, 0x008000FF is
  // alpha 0, red 128, green 0 and blue 255.
  const uint32_t faces[d3d::kCubeFaces9] = {0x800000FFu, 0x008000FFu, 0x000080FFu,
                                            0x800000FFu, 0x008000FFu, 0x000080FFu};
  for (uint32_t face = 0; face < d3d::kCubeFaces9; ++face) {
    uint32_t texel = 0;
    std::memcpy(&texel, cube->GetLevelBytes(face, 0).data(), sizeof(texel));
    EXPECT_EQ(texel, faces[face]) << "face " << face;
  }
  // Slots 6 and 7 are bound from the start, while their neighbours 4, 5 and 8 stay empty until
  // something sets them.
  EXPECT_EQ(device->GetGlobalTexture(6), device->GetBuiltInTexture(PCBuiltInTexture::Grey));
  EXPECT_EQ(device->GetGlobalTexture(7), device->GetBuiltInTexture(PCBuiltInTexture::Black));
  EXPECT_EQ(device->GetGlobalTexture(4), nullptr);
  EXPECT_EQ(device->GetGlobalTexture(5), nullptr);
  EXPECT_EQ(device->GetGlobalTexture(8), nullptr);
}

TEST_F(PCRenderDeviceTest, BuiltInVertexFormatsDeclarationsAndTheQuadList) {
  PCRenderDevice* device = Create();
  // Each stride is written as the sum of its parts, which come to 32, 20, 32 and 48 bytes.
  const uint32_t strides[kBuiltInVertexFormats] = {12 + 4 + 8 + 8, 16 + 4, 12 + 8 + 12, 48};
  for (uint32_t i = 0; i < kBuiltInVertexFormats; ++i) {
    ASSERT_NE(device->GetBuiltInFormat(i), nullptr);
    EXPECT_EQ(device->GetBuiltInFormat(i)->stride0, strides[i]) << "format " << i;
  }
  for (uint32_t i = 0; i < kBuiltInDeclarations; ++i) {
    ASSERT_NE(device->GetBuiltInDeclaration(i), nullptr);
    EXPECT_NE(device->GetBuiltInDeclaration(i)->GetD3DDeclaration(), nullptr);
    // Declarations are checked against the strides of the formats, so declaration i has to
    // describe format i, and there may be no more declarations than formats.
    EXPECT_EQ(device->GetBuiltInDeclaration(i)->GetStride(), strides[i]);
  }
  ASSERT_NE(device->GetQuadIndexBuffer(), nullptr);
  // At six indices for a quad of two triangles, this covers 2000 quads.
  EXPECT_EQ(device->GetQuadIndexBuffer()->GetIndexCount(), 12000u);
  EXPECT_NE(device->GetQuadIndexBuffer()->GetD3DBuffer(), nullptr);
}

TEST_F(PCRenderDeviceTest, AmbientSHTakesAFrameBlockInsideAFrameAndTheFrameEndCopiesItBack) {
  PCRenderDevice* device = Create();
  const float* own = device->GetAmbientSHConstants();
  // The default ambient record: constant term of red = 0.38 * 0.886227 - (-0.09) * 0.247708.
  EXPECT_FLOAT_EQ(own[24], 0.38f * 0.886227f + 0.09f * 0.247708f);
  EXPECT_FLOAT_EQ(own[27], 0.0f);
  Vector4 coefficients[kSHCoefficients] = {};
  // Only the first coefficient is set, so the term that was subtracted for the default record
  // vanishes and each constant term is the colour times 0.886227: red 0.886227, green 1.772454.
  coefficients[0] = Vector4{1.0f, 2.0f, 3.0f, 0.0f};
  ASSERT_TRUE(device->BeginFrame(0.016f));
  device->SetAmbientSH(coefficients);
  const float* frame = device->GetAmbientSHConstants();
  // Inside a frame the new values go to a block of the frame, so the pointer changes and the
  // device's own block keeps its old contents until the frame ends.
  EXPECT_NE(frame, own);
  EXPECT_FLOAT_EQ(frame[24], 0.886227f);
  EXPECT_FLOAT_EQ(own[24], 0.38f * 0.886227f + 0.09f * 0.247708f) << "frames in flight keep their own";
  device->EndFrame();
  EXPECT_EQ(device->GetAmbientSHConstants(), own);
  EXPECT_FLOAT_EQ(own[24], 0.886227f);
  EXPECT_FLOAT_EQ(own[25], 2.0f * 0.886227f);
}

// The device switches to the other pool pair at EndFrame, so two frames lead back to the first
// one. A matrix state belongs to the frame it was allocated in and must be allocated again in a
// later one.
TEST_F(PCRenderDeviceTest, FramesAlternateThePoolPairsAndMatrixStatesAreOfTheirFrame) {
  PCRenderDevice* device = Create();
  ASSERT_TRUE(device->BeginFrame(0.016f));
  PCVertexBufferMemPool* first = device->GetCurrentVertexPool();
  d3d::Buffer9* buffer = nullptr;
  uint32_t offset = 0;
  EXPECT_NE(first->Alloc(64, 16, &buffer, &offset), nullptr);
  EXPECT_NE(device->GetCurrentIndexPool()->Alloc(6), nullptr) << "the index pool has this frame's memory";
  RenderResource* resource = device->CreateMatrixState();
  auto* state = static_cast<PCMatrixState*>(resource);
  // Allocate returns the index of the frame the memory belongs to, which is what IsCurrent can
  // then be judged by.
  EXPECT_EQ(state->Allocate(0), device->GetFrameIndex());
  EXPECT_EQ(state->GetCount(), 1u) << "a count of 0 counts as 1";
  EXPECT_TRUE(state->IsCurrent());
  device->EndFrame();
  // Checked with no frame open: the switch has happened by the end of the frame and does not wait
  // for the next BeginFrame.
  EXPECT_NE(device->GetCurrentVertexPool(), first);
  ASSERT_TRUE(device->BeginFrame(0.016f));
  // Nothing was allocated for this frame, so the state still carries the index of the previous
  // one.
  EXPECT_FALSE(state->IsCurrent());
  device->EndFrame();
  EXPECT_EQ(device->GetCurrentVertexPool(), first);
  resource->Release();
}

TEST_F(PCRenderDeviceTest, ResizeFollowsTheWindowAndTheBufferTextureCacheTheSize) {
  PCRenderDevice* device = Create(1280, 720);
  PCBufferTextureCache* cache = device->GetBufferTextureCache();
  EXPECT_EQ(cache->GetWidth(), 1280u);
  EXPECT_EQ(cache->CountTextures(), 1u) << "one render-target texture of the size, given back";
  device->Resize(800, 600);
  uint32_t width = 0, height = 0;
  device->GetMainContext()->GetSize(&width, &height);
  EXPECT_EQ(width, 800u);
  EXPECT_EQ(height, 600u);
  EXPECT_EQ(cache->GetWidth(), 800u);
  EXPECT_EQ(cache->CountTextures(), 1u) << "the old size's texture went";
  // No scene is open here, so the size reported is that of the main context.
  device->GetContextSize(&width, &height);
  EXPECT_EQ(width, 800u);
  // A resize to nothing is raised to one just as a creation is.
  device->Resize(0, 0);
  EXPECT_EQ(device->GetWidth(), 1u);
}

// Neither the 640 by 480 of the creation nor the 800 by 600 of the resize counts here. The size
// comes from the settings, and the buffer texture cache has to follow it too, or its textures
// would not match the back buffer.
TEST_F(PCRenderDeviceTest, BorderlessFullScreenKeepsTheFullScreenSize) {
  RenderDeviceSettings settings;
  settings.fullscreen = true;
  settings.exclusiveFullscreen = false;
  settings.fullscreenWidth = 1920;
  settings.fullscreenHeight = 1080;
  ASSERT_NE(AcquirePCDeviceManager(settings), nullptr);
  ASSERT_TRUE(Manager()->ApplySettings(kDeviceGameWindow, settings));
  PCRenderDevice* device = Create(640, 480);
  device->Resize(800, 600);
  EXPECT_EQ(device->GetWidth(), 1920u);
  EXPECT_EQ(device->GetHeight(), 1080u);
  EXPECT_EQ(device->GetBufferTextureCache()->GetWidth(), 1920u);
  DestroyD3D9CommonRenderDevice();
  ReleasePCDeviceManager();
}

TEST_F(PCRenderDeviceTest, MultisamplingFillsTheCacheWithBothSurfaceKinds) {
  RenderDeviceSettings settings;
  settings.multisampleMode = 1u << 3;
  ASSERT_NE(AcquirePCDeviceManager(settings), nullptr);
  ASSERT_TRUE(Manager()->ApplySettings(kDeviceGameWindow, settings));
  PCRenderDevice* device = Create(640, 480);
  EXPECT_TRUE(device->GetBufferTextureCache()->IsMultisampled());
  // Multisampling adds the two surfaces, while the texture count stays at the one that a device
  // without it has.
  EXPECT_EQ(device->GetBufferTextureCache()->CountSurfaces(), 2u);
  EXPECT_EQ(device->GetBufferTextureCache()->CountTextures(), 1u);
  DestroyD3D9CommonRenderDevice();
  ReleasePCDeviceManager();
}

// Runs a plain reset and then a full recreation on the same render device object: the pointer
// stays good, and only the Direct3D objects behind it are renewed.
TEST_F(PCRenderDeviceTest, ResetsAndRecreationsEmptyAndRefillTheCacheAndKeepTheBuiltIns) {
  PCRenderDevice* device = Create(640, 480);
  for (const bool recreate : {false, true}) {
    if (recreate) {
      Recreate();
    } else {
      Reset();
    }
    // The lost walk emptied the cache (its default-pool texture would hold the reset back); it
    // fills again on demand.
    PCBufferTextureCache* cache = device->GetBufferTextureCache();
    EXPECT_EQ(cache->CountTextures(), 0u) << "recreate " << recreate;
    // Acquiring a texture shows that the cache can make new ones on the revived device.
    PCBufferTexture* texture = cache->AcquireTexture(640, 480, d3d::kFormat9A8R8G8B8, kDeviceTextureRenderTarget, false);
    EXPECT_NE(texture->GetD3DTexture(), nullptr);
    texture->Delete();
    // The Direct3D texture is fetched anew in each pass, since a recreation may have replaced it,
    // and its texel shows that the contents were filled in again too.
    d3d::Texture9* white = device->GetBuiltInTexture(PCBuiltInTexture::White)->GetDeviceTexture()->GetD3DTexture();
    ASSERT_NE(white, nullptr);
    uint32_t texel = 0;
    std::memcpy(&texel, white->GetLevelBytes(0, 0).data(), sizeof(texel));
    EXPECT_EQ(texel, 0xFFFFFFFFu);
    EXPECT_NE(device->GetMainContext()->GetSwapChain(), nullptr);
    // A Direct3D 9 reset puts shader constants back to their defaults, so the device has to write
    // this register again each time.
    EXPECT_EQ(PixelConstant(PCRenderDevice::kDepthDecodeRegister),
              std::vector<float>(kDepthTextureWeights, kDepthTextureWeights + 4));
  }
}

TEST_F(PCRenderDeviceTest, LoadedTexturesBecomeTextureResourcesAndOtherKindsKeepTheirBytes) {
  PCRenderDevice* device = Create();
  RenderResource* texture = device->CreateRenderResource(kRenderResourceTexture, 64);
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(dynamic_cast<PCTexture*>(texture), nullptr);
  texture->Release();
  RenderResource* model = device->CreateRenderResource(kRenderResourceModel, 64);
  ASSERT_NE(model, nullptr);
  model->Release();
  EXPECT_EQ(device->CreateRenderResource(kRenderResourceNoObject, 64), nullptr);
  // A frame is opened and ended after the releases, and has to work with neither resource held by
  // the test any more.
  ASSERT_TRUE(device->BeginFrame(0.016f));
  device->EndFrame();
}

TEST_F(PCRenderDeviceTest, CaptureScreenCopiesTheShownBackBufferInExclusiveFullScreenAndNothingOffTheDesktop) {
  // The adapter has to list the very mode that the settings ask for below.
  d3d::GetD3DSystem().adapters[0].modes9 = {{1024, 768, 60}};
  RenderDeviceSettings settings;
  settings.fullscreen = true;
  settings.exclusiveFullscreen = true;
  settings.fullscreenWidth = 1024;
  settings.fullscreenHeight = 768;
  settings.fullscreenRefreshRate = 60;
  ASSERT_NE(AcquirePCDeviceManager(settings), nullptr);
  ASSERT_TRUE(Manager()->ApplySettings(kDeviceGameWindow, settings));
  PCRenderDevice* device = Create(300, 200);
  d3d::Surface9* shown = device->GetMainContext()->GetBackBufferSurface();
  ASSERT_NE(shown, nullptr);
  const uint32_t marker = 0xFF102030u;
  // Marks the pixel in column 7 of row 5. The surface is addressed through its pitch, which may be
  // wider than its visible row.
  std::memcpy(shown->GetBytes().data() + shown->GetPitch() * 5 + 7 * 4, &marker, sizeof(marker));
  uint32_t width = 0, height = 0;
  uint8_t* pixels = CaptureScreen(device, &width, &height);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 1024u);
  EXPECT_EQ(height, 768u);
  // The pixels come from the device's aligned allocator, which is why FreeAligned and not delete
  // gives them back.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pixels) % 16, 0u);
  uint32_t read = 0;
  // The captured rows are packed without padding, so the same pixel lies at (5 * 1024 + 7) * 4 =
  // 20508 bytes.
  std::memcpy(&read, pixels + (5 * 1024 + 7) * 4, sizeof(read));
  EXPECT_EQ(read, marker);
  device->FreeAligned(pixels);
  EXPECT_EQ(Device()->CountCalls(d3d::Call9::GetFrontBufferData), 1u);
  DestroyD3D9CommonRenderDevice();
  ReleasePCDeviceManager();

  // Windowed, a window that is no desktop window has no client area to copy.
  device = Create();
  EXPECT_EQ(CaptureScreen(device, &width, &height), nullptr);
  // The width still held 1024 from the first capture, so a failing capture has to write zero
  // itself.
  EXPECT_EQ(width, 0u);
}

TEST_F(PCRenderDeviceTest, ADeviceDestroyedInsideAFrameEndsItAndDestroysWhatWasReleased) {
  PCRenderDevice* device = Create();
  ASSERT_TRUE(device->BeginFrame(0.016f));
  IRenderSurface* target = device->CreateRenderTarget(64, 64, 1, 0);
  ASSERT_NE(target, nullptr);
  // Puts the surface on the list of those used in the open frame, so the frame still refers to it
  // when the test drops its own reference.
  target->MarkUsed();
  EXPECT_EQ(device->CountFrameSurfaces(), 1u);
  target->Release();
  RenderResource* texture = device->CreateTexture();
  texture->Release();
  // Called with the frame open and two released resources pending. The device pointer is dead
  // afterwards, and both ways of reaching the device have to give null.
  DestroyD3D9CommonRenderDevice();
  EXPECT_EQ(GetPCRenderDevice(), nullptr);
  EXPECT_EQ(g_renderDevice, nullptr);
}

TEST_F(PCRenderDeviceTest, TheDevicesShaderTablesComeFromTheBuiltInSectionAndADamagedOneGivesNone) {
  PCRenderDevice* device = Create();
  EXPECT_TRUE(device->HasNoVertexShaderTables());
  std::string reason;
  const std::span<const uint8_t> section = BuiltInShaderSectionBytes();
  ASSERT_TRUE(device->CreateBuiltInShaderTables(section, &reason)) << reason;
  const auto& tables = device->GetBuiltInShaderTables();
  ASSERT_EQ(tables.size(), 9u);
  uint32_t pixel = 0;
  for (const auto& table : tables) {
    if (table->IsPixel()) ++pixel;
    EXPECT_GT(table->GetCount(), 0u);
  }
  // Five of the nine tables are pixel tables, which leaves four for vertex shaders.
  EXPECT_EQ(pixel, 5u);
  EXPECT_FALSE(device->HasNoVertexShaderTables());
  // Half the section is enough to fail the reading. The tables from the good call have to survive,
  // so a failure may not clear them first.
  EXPECT_FALSE(device->CreateBuiltInShaderTables(section.first(section.size() / 2), &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(device->GetBuiltInShaderTables().size(), 9u) << "a damaged section leaves what was built";
}

TEST_F(PCRenderDeviceTest, TheScreenEffectLibraryIsTheSectionsDownsamplingTableMadeOnce) {
  PCRenderDevice* device = Create();
  EXPECT_EQ(device->GetScreenEffectShaderLib(), nullptr) << "nothing before the built-in tables";
  std::string reason;
  ASSERT_TRUE(device->CreateBuiltInShaderTables(BuiltInShaderSectionBytes(), &reason)) << reason;
  ShaderLibrary* library = device->GetScreenEffectShaderLib();
  ASSERT_NE(library, nullptr);
  // The library is kept after the first request, so later calls give the same object and not a new
  // one.
  EXPECT_EQ(device->GetScreenEffectShaderLib(), library);
  const PCShaderTable* table = dynamic_cast<PCShaderLib*>(library)->GetTable();
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->IsPixel());
  // The table's size has to equal the slot count that the screen effect draws are built on.
  EXPECT_EQ(table->GetCount(), kScreenEffectLibrarySlots);
}

TEST_F(PCRenderDeviceTest, TheInternalHeapServesBlocksAndItsExhaustionIsFatal) {
  PCRenderDevice* device = Create();
  void* block = device->AllocInternal(256);
  ASSERT_NE(block, nullptr);
  device->FreeInternal(block);
  // EXPECT_DEATH runs the statement in a child process, so the device here lives on for TearDown
  // to destroy.
  EXPECT_DEATH(device->AllocInternal(PCRenderDevice::kInternalHeapBytes), "Internal heap is out of memory!");
}

}  // namespace
}  // namespace zyn
