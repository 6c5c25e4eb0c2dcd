/*
 * Checks the recording Direct3D 9 device and the objects it makes: textures, surfaces, swap
 * chains, state blocks, shaders and queries. A test first scripts the machine, through the shared
 * system or an injected failure, then calls the device and reads back results, kept state and the
 * call log. The log records refused calls too, so its counts are often higher than the number of
 * successes. Several tests turn on references: a default-pool object that is still held makes
 * Reset fail, so the order of releases is part of what they check.
 */
#include "platform/d3d/RecordingDevice9.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingDeclaration9.h"
#include "platform/d3d/ShaderContainer.h"
#include "platform/d3d/States9.h"

namespace platform::d3d {
namespace {

// A vertex and a pixel shader's stand-in code: version token, one word, end token.
constexpr uint32_t kVertexCode[] = {0xFFFE0300u, 0x12345678u, kShaderEndToken9};
// The version token differs from the vertex shader's in its upper half, 0xFFFF against 0xFFFE,
// which lets code handed to the wrong stage be told apart.
constexpr uint32_t kPixelCode[] = {0xFFFF0300u, kShaderEndToken9};

// Unlike the Direct3D object, the device is not made in SetUp, so a test can script the adapter, a
// failure or other creation flags first.
class RecordingDevice9Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetD3DSystem();
    ASSERT_EQ(CreateDirect3D9(&d3d_), kOk);
  }
  // device_ is still null in a test that made no device, and SafeRelease is called on it all the
  // same. Injected failures and the system are reset last, so nothing scripted reaches the next
  // test.
  void TearDown() override {
    SafeRelease(device_);
    SafeRelease(d3d_);
    ClearInjectedFailures();
    ResetD3DSystem();
  }
  // The fixture owns the result through device_ and releases it in TearDown; the returned pointer
  // is there for convenience. A test that makes a second device has to release device_ first, or
  // the pointer to the first is overwritten.
  Device9* MakeDevice(uint32_t flags = kCreate9Multithreaded) {
    const PresentParameters9 parameters{2, 2, kFormat9A8R8G8B8, 1, 0, 0, kSwapEffect9Discard, 0, true, false, 0, 0, 0,
                                        kPresentInterval9One};
    EXPECT_EQ(d3d_->CreateDevice(0, kDeviceType9Hal, 5, flags, &parameters, &device_), kOk);
    return device_;
  }
  static const uint8_t* Bytes(const uint32_t* words) { return reinterpret_cast<const uint8_t*>(words); }

  Direct3D9* d3d_ = nullptr;
  Device9* device_ = nullptr;
};

TEST_F(RecordingDevice9Test, TheAdapterAnswersFromTheMachineAndRefusesWhatTheTestScripted) {
  // The adapter is changed after SetUp created d3d_, and the answers still follow it, so the
  // Direct3D object reads the machine when asked and not when created.
  Adapter& adapter = GetD3DSystem().adapters[0];
  adapter.modes9 = {{1024, 768, 75}, {640, 480, 60}};
  adapter.multisample9 = {{4, 3}};
  adapter.unmatchedDepthFormats9 = {kFormat9D16};
  AdapterIdentifier9 identifier{};
  ASSERT_EQ(d3d_->GetAdapterIdentifier(0, 0, &identifier), kOk);
  EXPECT_EQ(identifier.description, adapter.description);
  EXPECT_EQ(identifier.vendorId, adapter.vendorId);
  EXPECT_EQ(d3d_->GetAdapterModeCount(0, kFormat9X8R8G8B8), 2u);
  Mode9 mode{};
  // Index 1 is the second scripted mode, 640 wide, and index 2 is the first one past the end.
  ASSERT_EQ(d3d_->EnumAdapterModes(0, kFormat9X8R8G8B8, 1, &mode), kOk);
  EXPECT_EQ(mode.width, 640);
  EXPECT_EQ(d3d_->EnumAdapterModes(0, kFormat9X8R8G8B8, 2, &mode), kError9InvalidCall);
  uint32_t quality = 0;
  // The scripted pair {4, 3} means four samples with three quality levels. Eight samples are not
  // in the list and are refused.
  EXPECT_EQ(d3d_->CheckDeviceMultiSampleType(0, kDeviceType9Hal, kFormat9X8R8G8B8, false, 4, &quality), kOk);
  EXPECT_EQ(quality, 3u);
  EXPECT_EQ(d3d_->CheckDeviceMultiSampleType(0, kDeviceType9Hal, kFormat9X8R8G8B8, false, 8, &quality),
            kError9NotAvailable);
  EXPECT_EQ(d3d_->CheckDepthStencilMatch(0, kDeviceType9Hal, 0, 0, kFormat9D16), kError9NotAvailable);
  EXPECT_EQ(d3d_->CheckDepthStencilMatch(0, kDeviceType9Hal, 0, 0, kFormat9D24S8), kOk);
  EXPECT_EQ(d3d_->CheckDeviceFormat(0, kDeviceType9Hal, 0, 0, kResourceType9Surface, kFormat9Nvdb), kError9NotAvailable)
      << "no depth-bounds test without the vendor";
  // With these two flags off, adapter 0 exists but does not answer, which gives the same error as
  // an adapter that does not exist.
  adapter.identifierReadable9 = false;
  adapter.capsReadable9 = false;
  Caps9 caps{};
  EXPECT_EQ(d3d_->GetAdapterIdentifier(0, 0, &identifier), kError9InvalidCall);
  EXPECT_EQ(d3d_->GetDeviceCaps(0, kDeviceType9Hal, &caps), kError9InvalidCall);
  EXPECT_EQ(d3d_->GetAdapterIdentifier(1, 0, &identifier), kError9InvalidCall) << "an ordinal past the last";
}

TEST_F(RecordingDevice9Test, CreationFailsAsScriptedAndWithoutDirect3D9) {
  // Fails one creation and is then used up. The injected failure further down does the same for
  // the second attempt, so the third, with the same arguments, succeeds.
  GetD3DSystem().failedDeviceCreations = 1;
  const PresentParameters9 parameters{};
  EXPECT_EQ(d3d_->CreateDevice(0, kDeviceType9Hal, 0, 0, &parameters, &device_), kError9NotAvailable);
  EXPECT_EQ(device_, nullptr);
  InjectFailure(CallKind::CreateDevice, kErrorOutOfMemory);
  EXPECT_EQ(d3d_->CreateDevice(0, kDeviceType9Hal, 0, 0, &parameters, &device_), kErrorOutOfMemory);
  EXPECT_EQ(d3d_->CreateDevice(0, kDeviceType9Hal, 0, 0, &parameters, &device_), kOk);
  // Affects new Direct3D objects. d3d_ was made earlier and is still released normally in
  // TearDown.
  GetD3DSystem().d3d9Available = false;
  Direct3D9* none = nullptr;
  EXPECT_EQ(CreateDirect3D9(&none), kError9NotAvailable);
  EXPECT_EQ(none, nullptr);
}

TEST_F(RecordingDevice9Test, ALostDeviceResetsOnlyOnceDefaultPoolResourcesAreGone) {
  Device9* device = MakeDevice();
  D3DSystem& system = GetD3DSystem();
  Texture9* managed = nullptr;
  Texture9* target = nullptr;
  Surface9* depth = nullptr;
  ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, kFormat9A8R8G8B8, kPool9Managed, &managed), kOk);
  ASSERT_EQ(device->CreateTexture(4, 4, 1, kUsage9RenderTarget, kFormat9A8R8G8B8, kPool9Default, &target), kOk);
  ASSERT_EQ(device->CreateDepthStencilSurface(4, 4, kFormat9D24S8, 0, 0, false, &depth), kOk);
  // The render target and the depth surface. The managed texture is not counted and is still there
  // after the reset.
  EXPECT_EQ(device->GetLiveDefaultPoolResources(), 2);
  device->SetRenderState(7, 1);

  // Loss has two stages. While deviceLostHeld is set the device answers "lost" and a reset would
  // be premature; once it is cleared, TestCooperativeLevel answers "not reset", the sign that
  // Reset may be tried.
  system.deviceLost = true;
  system.deviceLostHeld = true;
  EXPECT_EQ(device->TestCooperativeLevel(), kError9DeviceLost);
  EXPECT_EQ(device->Present(), kError9DeviceLost);
  system.deviceLostHeld = false;
  EXPECT_EQ(device->TestCooperativeLevel(), kError9DeviceNotReset);

  // A copy, so the back buffer count can be changed to show that the successful Reset takes over
  // the new parameters.
  PresentParameters9 parameters = device->GetPresentParameters();
  parameters.backBufferCount = 2;
  EXPECT_EQ(device->Reset(&parameters), kError9InvalidCall) << "default-pool resources live";
  SafeRelease(target);
  // Goes to two references and back to one. The surface must still block the reset, so what
  // matters is its last reference and not the mere fact of a Release.
  depth->AddRef();
  depth->Release();
  EXPECT_EQ(device->Reset(&parameters), kError9InvalidCall) << "one reference still holds the surface";
  SafeRelease(depth);
  system.failedDeviceResets = 1;
  EXPECT_EQ(device->Reset(&parameters), kError9DeviceLost) << "a scripted failure";
  EXPECT_EQ(device->Reset(&parameters), kOk);
  EXPECT_EQ(device->TestCooperativeLevel(), kOk);
  // One reset took effect, although Reset was called four times: two calls were refused for live
  // resources, one failed as scripted and one succeeded. The log counts all four.
  EXPECT_EQ(system.deviceResets, 1);
  EXPECT_EQ(device->GetPresentParameters().backBufferCount, 2u);
  EXPECT_EQ(device->GetRenderState(7), kUnknownState9) << "a reset forgets the states";
  // 4 x 4 texels of 4 bytes are 64 bytes.
  EXPECT_EQ(managed->GetLevelBytes(0, 0).size(), 64u) << "managed textures survive";
  EXPECT_EQ(device->CountCalls(Call9::Reset), 4u);
  SafeRelease(managed);
}

TEST_F(RecordingDevice9Test, TextureLevelsAreSurfacesOfTheirSizeAndStretchRectsAreLogged) {
  Device9* device = MakeDevice();
  Texture9* texture = nullptr;
  // A level count of 0 asks for the full mip chain. Level 2 of 64 x 32 is then 64 / 4 = 16 by 32 /
  // 4 = 8.
  ASSERT_EQ(device->CreateTexture(64, 32, 0, kUsage9RenderTarget, kFormat9A8R8G8B8, kPool9Default, &texture), kOk);
  Surface9* level0 = nullptr;
  Surface9* again = nullptr;
  Surface9* level2 = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level0), kOk);
  ASSERT_EQ(texture->GetSurfaceLevel(0, &again), kOk);
  EXPECT_EQ(level0, again) << "one surface per level";
  ASSERT_EQ(texture->GetSurfaceLevel(2, &level2), kOk);
  EXPECT_EQ(level2->GetDescription().width, 16u);
  EXPECT_EQ(level2->GetDescription().height, 8u);
  EXPECT_EQ(level0->GetDescription().usage, kUsage9RenderTarget);
  Surface9* none = nullptr;
  EXPECT_EQ(texture->GetSurfaceLevel(texture->GetLevelCount(), &none), kError9InvalidCall);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(device->GetLiveDefaultPoolResources(), 1) << "levels count with their texture";

  Surface9* multisampled = nullptr;
  ASSERT_EQ(device->CreateRenderTarget(64, 32, kFormat9A8R8G8B8, 4, 0, false, &multisampled), kOk);
  EXPECT_EQ(multisampled->GetDescription().samples, 4u);
  EXPECT_EQ(device->StretchRect(multisampled, nullptr, level0, nullptr, 2), kOk);
  // The refused call is logged as well, which makes the count 2 and this call the last record. Its
  // field a holds the filter, the final argument.
  EXPECT_EQ(device->StretchRect(nullptr, nullptr, level0, nullptr, 2), kError9InvalidCall);
  EXPECT_EQ(device->CountCalls(Call9::StretchRect), 2u);
  const CallRecord9& logged = device->GetCalls().back();
  EXPECT_EQ(logged.call, Call9::StretchRect);
  EXPECT_EQ(logged.a, 2u);
  // level0 and again are the same surface, but each GetSurfaceLevel call added a reference, so it
  // is released twice here.
  for (Surface9* surface : {level0, again, level2, multisampled}) surface->Release();
  SafeRelease(texture);
  EXPECT_EQ(device->GetLiveDefaultPoolResources(), 0);
}

TEST_F(RecordingDevice9Test, AViewportIsKeptAndLoggedWithItsSizePacked) {
  Device9* device = MakeDevice();
  EXPECT_EQ(device->SetViewport({1024, 512, 256, 128, 0.98f, 1.0f}), kOk);
  EXPECT_EQ(device->GetViewport().height, 128u);
  EXPECT_EQ(device->GetViewport().minZ, 0.98f);
  const CallRecord9& logged = device->GetCalls().back();
  EXPECT_EQ(logged.call, Call9::SetViewport);
  EXPECT_EQ(logged.a, 1024u);
  EXPECT_EQ(logged.b, 512u);
  // Width and height share one field, the width in the low 16 bits and the height above it: 256 +
  // 128 * 65536 = 8388864.
  EXPECT_EQ(logged.c, 256u | 128u << 16);
  EXPECT_EQ(logged.depth, 0.98f);
}

TEST_F(RecordingDevice9Test, ReadBacksCopyIntoSystemMemorySurfacesOfTheirShape) {
  Device9* device = MakeDevice();
  Surface9* target = nullptr;
  Surface9* copy = nullptr;
  Surface9* small = nullptr;
  ASSERT_EQ(device->CreateRenderTarget(4, 2, kFormat9A8R8G8B8, 0, 0, false, &target), kOk);
  ASSERT_EQ(device->CreateOffscreenPlainSurface(4, 2, kFormat9A8R8G8B8, kPool9SystemMemory, &copy), kOk);
  ASSERT_EQ(device->CreateOffscreenPlainSurface(2, 2, kFormat9A8R8G8B8, kPool9SystemMemory, &small), kOk);
  // Four texels of 4 bytes make a row of 16 bytes, so byte 5 lies in the second texel of the first
  // row.
  EXPECT_EQ(target->GetPitch(), 16u);
  target->GetBytes()[5] = 0x5A;
  EXPECT_EQ(device->GetRenderTargetData(target, copy), kOk);
  // The destination is in system memory and has the right format. Its width of 2 against the
  // target's 4 is the only reason for the refusal.
  EXPECT_EQ(device->GetRenderTargetData(target, small), kError9InvalidCall) << "another size";
  int32_t pitch = 0;
  void* bits = nullptr;
  ASSERT_EQ(copy->LockRect(&pitch, &bits, nullptr, 0), kOk);
  EXPECT_EQ(pitch, 16);
  EXPECT_EQ(static_cast<uint8_t*>(bits)[5], 0x5A);
  EXPECT_EQ(copy->LockRect(&pitch, &bits, nullptr, 0), kError9InvalidCall) << "locked already";
  EXPECT_EQ(copy->UnlockRect(), kOk);
  EXPECT_EQ(copy->UnlockRect(), kError9InvalidCall);

  SwapChain9* own = nullptr;
  ASSERT_EQ(device->GetSwapChain(0, &own), kOk);
  Surface9* shown = nullptr;
  ASSERT_EQ(own->GetBackBuffer(0, &shown), kOk);
  // Marks the second byte of the second row. A copy that ignored the pitch or stopped after the
  // first row would miss it.
  shown->GetBytes()[shown->GetPitch() + 1] = 0x77;
  // The front buffer data comes from the back buffer of the device's own chain, which is why a
  // byte written there shows up in the copy.
  EXPECT_EQ(device->GetFrontBufferData(0, small), kOk);
  EXPECT_EQ(small->GetBytes()[small->GetPitch() + 1], 0x77) << "row by row where they overlap";
  EXPECT_EQ(device->GetFrontBufferData(0, target), kError9InvalidCall) << "not system memory";
  // The device has just its own chain, number 0, so 1 is out of range. This and the refusal above
  // are logged too, which makes three calls.
  EXPECT_EQ(device->GetFrontBufferData(1, small), kError9InvalidCall);
  EXPECT_EQ(device->CountCalls(Call9::GetFrontBufferData), 3u);
  for (Surface9* surface : {target, copy, small, shown}) surface->Release();
  own->Release();
}

TEST_F(RecordingDevice9Test, UpdateSurfaceCopiesASystemMemoryRectangleToAPointInsideTheDestination) {
  Device9* device = MakeDevice();
  Texture9* staging = nullptr;
  Texture9* target = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, kFormat9A8L8, kPool9SystemMemory, &staging), kOk);
  ASSERT_EQ(device->CreateTexture(16, 16, 1, kUsage9Dynamic, kFormat9A8L8, kPool9Default, &target), kOk);
  Surface9* from = nullptr;
  Surface9* to = nullptr;
  ASSERT_EQ(staging->GetSurfaceLevel(0, &from), kOk);
  ASSERT_EQ(target->GetSurfaceLevel(0, &to), kOk);
  // The format has 2 bytes per texel, so texel (2, 1) starts one row down and 2 * 2 bytes in.
  from->GetBytes()[from->GetPitch() * 1 + 2 * 2] = 0x42;  // texel (2, 1)
  // Left, top, right, bottom, with the right and bottom edges outside: 2 x 2 texels from (2, 1).
  // The marked texel is the rectangle's corner and so lands exactly on the destination point (10,
  // 12).
  const Rect9 rect{2, 1, 4, 3};
  const Point9 point{10, 12};
  EXPECT_EQ(device->UpdateSurface(from, &rect, to, &point), kOk);
  EXPECT_EQ(to->GetBytes()[to->GetPitch() * 12 + 10 * 2], 0x42);
  // The 2 x 2 rectangle would end at 17 in a 16 x 16 destination. The copy is refused outright and
  // not clipped.
  const Point9 outside{15, 15};
  EXPECT_EQ(device->UpdateSurface(from, &rect, to, &outside), kError9InvalidCall) << "past the destination";
  // The right edge, 9, is one past the 8 texels of the source's width.
  const Rect9 tooWide{0, 0, 9, 1};
  EXPECT_EQ(device->UpdateSurface(from, &tooWide, to, nullptr), kError9InvalidCall) << "past the source";
  EXPECT_EQ(device->UpdateSurface(to, nullptr, from, nullptr), kError9InvalidCall) << "the source must be system memory";
  EXPECT_EQ(device->CountCalls(Call9::UpdateSurface), 4u);
  from->Release();
  to->Release();
  SafeRelease(staging);
  SafeRelease(target);
}

TEST_F(RecordingDevice9Test, AnAdditionalSwapChainHoldsResetsBackUntilItAndItsBackBufferGo) {
  Device9* device = MakeDevice();
  PresentParameters9 parameters = device->GetPresentParameters();
  // An additional chain needs its size spelled out: a width of 0 is refused.
  parameters.backBufferWidth = 0;
  SwapChain9* chain = nullptr;
  EXPECT_EQ(device->CreateAdditionalSwapChain(&parameters, &chain), kError9InvalidCall);
  EXPECT_EQ(device->CreateAdditionalSwapChain(nullptr, &chain), kError9InvalidCall);
  InjectFailure(CallKind::CreateSwapChain, kError9OutOfVideoMemory);
  parameters.backBufferWidth = 32;
  parameters.backBufferHeight = 16;
  // With a valid size the refusal comes from the injected failure alone, and the same call
  // succeeds directly after it.
  EXPECT_EQ(device->CreateAdditionalSwapChain(&parameters, &chain), kError9OutOfVideoMemory);
  EXPECT_EQ(chain, nullptr);
  ASSERT_EQ(device->CreateAdditionalSwapChain(&parameters, &chain), kOk);
  EXPECT_EQ(device->GetLiveDefaultPoolResources(), 2) << "the chain and its back buffer";
  Surface9* back = nullptr;
  // The chain has a single back buffer, so index 1 is already past the end.
  EXPECT_EQ(chain->GetBackBuffer(1, &back), kError9InvalidCall);
  ASSERT_EQ(chain->GetBackBuffer(0, &back), kOk);
  EXPECT_EQ(back->GetDescription().width, 32u);
  EXPECT_EQ(back->GetDescription().height, 16u);

  const Rect9 source{0, 0, 8, 8};
  EXPECT_EQ(chain->Present(&source, nullptr, 9), kOk);
  GetD3DSystem().deviceLost = true;
  EXPECT_EQ(chain->Present(nullptr, nullptr, 0), kError9DeviceLost);
  // The present that failed on the lost device is recorded next to the one that worked, and with
  // no source rectangle.
  ASSERT_EQ(chain->GetPresents().size(), 2u);
  EXPECT_TRUE(chain->GetPresents()[0].hasSource);
  EXPECT_EQ(chain->GetPresents()[0].source, source);
  EXPECT_EQ(chain->GetPresents()[0].window, 9u);
  EXPECT_FALSE(chain->GetPresents()[1].hasSource);

  PresentParameters9 same = device->GetPresentParameters();
  // The test's reference to the back buffer outlives the chain, and that alone is enough to refuse
  // the Reset.
  SafeRelease(chain);
  EXPECT_EQ(device->Reset(&same), kError9InvalidCall) << "the back buffer is still held";
  SafeRelease(back);
  EXPECT_EQ(device->GetLiveDefaultPoolResources(), 0);
  SwapChain9* own = nullptr;
  EXPECT_EQ(device->GetSwapChain(1, &own), kError9InvalidCall);
  ASSERT_EQ(device->GetSwapChain(0, &own), kOk);
  EXPECT_EQ(device->GetLiveDefaultPoolResources(), 0) << "the device's own chain holds no reset back";
  // The size change proves that the chain fetched after the reset was built from the new
  // parameters.
  same.backBufferWidth = 640;
  EXPECT_EQ(device->Reset(&same), kOk);
  SwapChain9* remade = nullptr;
  ASSERT_EQ(device->GetSwapChain(0, &remade), kOk);
  // own is still held here, so its memory cannot have been reused and the comparison of addresses
  // is meaningful.
  EXPECT_NE(remade, own) << "a reset makes the device's chain again";
  EXPECT_EQ(remade->GetPresentParameters().backBufferWidth, 640u);
  SafeRelease(remade);
  SafeRelease(own);
}

TEST_F(RecordingDevice9Test, StatesCountTheirSetsAndStateBlocksReplayThem) {
  Device9* device = MakeDevice();
  device->SetRenderState(27, 1);
  // The same value a second time still counts as a set, so redundant state changes can be found by
  // counting.
  device->SetRenderState(27, 1);
  EXPECT_EQ(device->GetRenderStateSets(27), 2u);
  ASSERT_EQ(device->BeginStateBlock(), kOk);
  // Between BeginStateBlock and EndStateBlock the calls go into the block and leave the device's
  // state alone. State 27 therefore stays 1 until Apply sets it to 0.
  device->SetTextureStageState(0, 1, 4);
  device->SetRenderState(27, 0);
  StateBlock9* block = nullptr;
  ASSERT_EQ(device->EndStateBlock(&block), kOk);
  EXPECT_EQ(device->GetRenderState(27), 1u) << "recorded, not applied";
  EXPECT_EQ(device->GetTextureStageState(0, 1), kUnknownState9);
  ASSERT_EQ(block->Apply(), kOk);
  EXPECT_EQ(device->GetRenderState(27), 0u);
  EXPECT_EQ(device->GetTextureStageState(0, 1), 4u);
  EXPECT_EQ(device->CountCalls(Call9::ApplyStateBlock), 1u);
  block->Release();

  const float registers[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Two registers of four floats, 254 and 255. The last component of register 255 is the eighth
  // value, 8.
  EXPECT_EQ(device->SetVertexShaderConstantF(254, registers, 2), kOk);
  EXPECT_EQ(device->GetVertexShaderConstantF(255)[3], 8.0f);
  EXPECT_EQ(device->SetVertexShaderConstantF(255, registers, 2), kError9InvalidCall) << "past the last register";
  const int32_t bools[2] = {1, 1};
  // Register 15 is the last one for bools, so two of them starting there run past the end.
  EXPECT_EQ(device->SetPixelShaderConstantB(15, bools, 2), kError9InvalidCall);
}

TEST_F(RecordingDevice9Test, ShadersNeedTheirStagesVersionTokenAndTheEndToken) {
  Device9* device = MakeDevice();
  Shader9* shader = nullptr;
  // Starts with a valid vertex version token, so the end token is the only thing it lacks.
  const uint32_t noEnd[] = {0xFFFE0300u, 0};
  struct Case {
    bool pixel;
    const uint32_t* code;
    size_t bytes;
    Result result;
  } cases[] = {{false, kVertexCode, sizeof(kVertexCode), kOk},
               {true, kPixelCode, sizeof(kPixelCode), kOk},
               {true, kVertexCode, sizeof(kVertexCode), kError9InvalidCall},
               {false, noEnd, sizeof(noEnd), kError9InvalidCall},
               {false, kVertexCode, sizeof(kVertexCode) - 1, kError9InvalidCall},
               {true, kPixelCode, 4, kError9InvalidCall}};
  for (const Case& c : cases) {
    const Result result = c.pixel ? device->CreatePixelShader(Bytes(c.code), c.bytes, &shader)
                                  : device->CreateVertexShader(Bytes(c.code), c.bytes, &shader);
    EXPECT_EQ(result, c.result) << c.bytes;
    EXPECT_EQ(shader != nullptr, c.result == kOk);
    // Also sets the pointer to null for the next row, whose check of shader against the expected
    // result would otherwise see the old one.
    SafeRelease(shader);
  }
  InjectFailure(CallKind::CreateShader, kErrorOutOfMemory);
  EXPECT_EQ(device->CreatePixelShader(Bytes(kPixelCode), sizeof(kPixelCode), &shader), kErrorOutOfMemory);
}

TEST_F(RecordingDevice9Test, ShaderContainersOfADirect3D9ModelAreShadersOfTheirStage) {
  Device9* device = MakeDevice();
  struct Case {
    ShaderStage stage;
    uint8_t modelMajor;
    bool pixel;
    Result result;
  } cases[] = {{ShaderStage::Pixel, 3, true, kOk},
               {ShaderStage::Vertex, 1, false, kOk},
               {ShaderStage::Vertex, 3, true, kError9InvalidCall},
               {ShaderStage::Pixel, 5, true, kError9InvalidCall}};
  for (const Case& c : cases) {
    ShaderContainerHeader header{};
    header.magic = kShaderContainerMagic;
    // The container is a bare header without any chunks, so the total size is the header's own.
    // That is enough for a decision on stage and model.
    header.totalBytes = sizeof(header);
    header.stage = static_cast<uint32_t>(c.stage);
    header.modelMajor = c.modelMajor;
    Shader9* shader = nullptr;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&header);
    const Result result = c.pixel ? device->CreatePixelShader(bytes, sizeof(header), &shader)
                                  : device->CreateVertexShader(bytes, sizeof(header), &shader);
    EXPECT_EQ(result, c.result) << int(c.modelMajor);
    SafeRelease(shader);
  }
}

TEST_F(RecordingDevice9Test, IndexedDrawsAreLoggedAndNeedADeclaration) {
  Device9* device = MakeDevice();
  // No declaration is bound yet, which is the reason for the refusal. The call is logged and makes
  // the count below 2.
  EXPECT_EQ(device->DrawIndexedPrimitive(kPrimitive9TriangleList, 0, 0, 3, 0, 1), kError9InvalidCall);
  const VertexElement9 elements[] = {{0, 0, 2, 0, 0, 0}, kDeclEnd9};
  Declaration9* declaration = nullptr;
  ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), kOk);
  device->SetVertexDeclaration(declaration);
  // 96 vertices for 32 triangles, starting at index 6. The log keeps the primitive count in b and
  // the start index in c.
  EXPECT_EQ(device->DrawIndexedPrimitive(kPrimitive9TriangleList, 0, 0, 96, 6, 32), kOk);
  EXPECT_EQ(device->CountCalls(Call9::DrawIndexedPrimitive), 2u);
  const CallRecord9& last = device->GetCalls().back();
  EXPECT_EQ(last.a, kPrimitive9TriangleList);
  EXPECT_EQ(last.b, 32u);
  EXPECT_EQ(last.c, 6u);
  // Unbinds the declaration before the test gives up its own reference to it.
  device->SetVertexDeclaration(nullptr);
  SafeRelease(declaration);
}

TEST_F(RecordingDevice9Test, UserPointerDrawsKeepTheirVerticesAndUnbindStreamZeroAndTheIndices) {
  Device9* device = MakeDevice();
  const float strip[4][4] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
  EXPECT_EQ(device->DrawPrimitiveUP(kPrimitive9TriangleStrip, 2, strip, 16), kError9InvalidCall)
      << "no declaration and no FVF";
  // From here on the vertex format alone describes the vertices. No declaration is bound in this
  // test, and the draws are accepted.
  ASSERT_EQ(device->SetFVF(kFvf9Xyz), kOk);
  Buffer9* vertices = nullptr;
  Buffer9* indices = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, kPool9Managed, &vertices), kOk);
  ASSERT_EQ(device->CreateIndexBuffer(64, 0, kFormat9Index16, kPool9Managed, &indices), kOk);
  // Bound only so that the draws below have something to unbind.
  device->SetStreamSource(0, vertices, 0, 16);
  device->SetIndices(indices);
  struct Case {
    uint32_t type;
    uint32_t primitives;
    Result result;
    size_t bytes;  // kept when accepted
  };
  // The vertex count follows from the type: a strip of 2 triangles has 2 + 2 = 4 vertices, a list
  // of 1 has 3, and a line strip of 3 has 3 + 1 = 4. Each vertex takes 16 bytes. The refused rows
  // come last, which shows that they leave the vertices of the last accepted draw in place.
  const Case cases[] = {{kPrimitive9TriangleStrip, 2, kOk, 4 * 16}, {kPrimitive9TriangleList, 1, kOk, 3 * 16},
                        {kPrimitive9LineStrip, 3, kOk, 4 * 16},     {kPrimitive9TriangleFan, 0, kError9InvalidCall, 0},
                        {99, 1, kError9InvalidCall, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(device->DrawPrimitiveUP(c.type, c.primitives, strip, 16), c.result) << c.type;
    if (c.result == kOk) {
      EXPECT_EQ(device->GetLastUserVertices().size(), c.bytes) << c.type;
    }
    const CallRecord9& last = device->GetCalls().back();
    EXPECT_EQ(last.call, Call9::DrawPrimitiveUP);
    EXPECT_EQ(last.a, c.type);
    EXPECT_EQ(last.b, c.primitives);
    EXPECT_EQ(last.c, 16u);
  }
  EXPECT_EQ(device->GetStreamSource(0).buffer, nullptr);
  EXPECT_EQ(device->GetIndices(), nullptr);
  float corner[4];
  // Byte 16 is the start of the second vertex, whose x is 1. The first vertex begins with 0, so a
  // wrong offset would show.
  std::memcpy(corner, device->GetLastUserVertices().data() + 16, sizeof(corner));
  EXPECT_EQ(corner[0], 1.0f) << "the bytes are the caller's";
  SafeRelease(vertices);
  SafeRelease(indices);
}

TEST_F(RecordingDevice9Test, IndexedUserPointerDrawsKeepTheirVerticesAndIndicesAndUnbindStreamZeroAndTheIndices) {
  Device9* device = MakeDevice();
  // Corner 0 is filled with 9 and no index names it. If it turns up in the kept vertices, the draw
  // copied from the start of the array and not from the lowest vertex used.
  const float corners[5][4] = {{9, 9, 9, 9}, {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
  const uint16_t shortIndices[6] = {1, 2, 3, 3, 2, 4};
  const uint32_t longIndices[3] = {1, 2, 3};
  // The 1 is the lowest vertex the indices name and the 4 is how many vertices follow from there.
  EXPECT_EQ(device->DrawIndexedPrimitiveUP(kPrimitive9TriangleList, 1, 4, 2, shortIndices, kFormat9Index16, corners,
                                           16),
            kError9InvalidCall)
      << "no declaration and no FVF";
  ASSERT_EQ(device->SetFVF(kFvf9Xyz), kOk);
  Buffer9* indices = nullptr;
  ASSERT_EQ(device->CreateIndexBuffer(64, 0, kFormat9Index16, kPool9Managed, &indices), kOk);
  device->SetIndices(indices);
  struct Case {
    const char* name;
    uint32_t type;
    uint32_t vertexCount;
    uint32_t primitives;
    const void* indices;
    uint32_t format;
    const void* vertices;
    uint32_t stride;
    Result result;
  };
  // Each refused row spoils one argument of the valid 16-bit draw. The accepted rows come last,
  // and the 16-bit one ends the list because the checks after the loop look at its indices and
  // vertices.
  const Case cases[] = {
      {"no vertices", kPrimitive9TriangleList, 4, 2, shortIndices, kFormat9Index16, nullptr, 16, kError9InvalidCall},
      {"no indices", kPrimitive9TriangleList, 4, 2, nullptr, kFormat9Index16, corners, 16, kError9InvalidCall},
      {"no primitives", kPrimitive9TriangleList, 4, 0, shortIndices, kFormat9Index16, corners, 16, kError9InvalidCall},
      {"no vertex count", kPrimitive9TriangleList, 0, 2, shortIndices, kFormat9Index16, corners, 16, kError9InvalidCall},
      {"no stride", kPrimitive9TriangleList, 4, 2, shortIndices, kFormat9Index16, corners, 0, kError9InvalidCall},
      {"an unknown type", 99, 4, 2, shortIndices, kFormat9Index16, corners, 16, kError9InvalidCall},
      {"an index format that is none", kPrimitive9TriangleList, 4, 2, shortIndices, 0, corners, 16, kError9InvalidCall},
      {"32-bit indices", kPrimitive9TriangleList, 3, 1, longIndices, kFormat9Index32, corners, 16, kOk},
      {"16-bit indices", kPrimitive9TriangleList, 4, 2, shortIndices, kFormat9Index16, corners, 16, kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(device->DrawIndexedPrimitiveUP(c.type, 1, c.vertexCount, c.primitives, c.indices, c.format, c.vertices,
                                             c.stride),
              c.result);
    // Holds for refused rows as well: the arguments are logged as given, even a type or a count
    // that is not valid.
    const CallRecord9& last = device->GetCalls().back();
    EXPECT_EQ(last.call, Call9::DrawIndexedPrimitiveUP);
    EXPECT_EQ(last.a, c.type);
    EXPECT_EQ(last.b, c.primitives);
    EXPECT_EQ(last.c, c.vertexCount);
  }
  EXPECT_EQ(device->GetIndices(), nullptr);
  EXPECT_EQ(device->GetStreamSource(0).buffer, nullptr);
  // The 16-bit indices are kept widened to 32 bits and unshifted: they still count from the
  // caller's vertex 0, although the kept vertices start at vertex 1.
  EXPECT_EQ(device->GetLastUserIndices(), (std::vector<uint32_t>{1, 2, 3, 3, 2, 4}));
  ASSERT_EQ(device->GetLastUserVertices().size(), 4u * 16u) << "the vertices from the lowest one named";
  float first[4];
  std::memcpy(first, device->GetLastUserVertices().data(), sizeof(first));
  EXPECT_EQ(first[0], 0.0f);
  EXPECT_EQ(first[3], 1.0f) << "the bytes are the caller's, from vertex 1";
  SafeRelease(indices);
}

TEST_F(RecordingDevice9Test, ClipPlanesAreKeptUntilAResetAndRefusedPastTheSixth) {
  Device9* device = MakeDevice();
  const float plane[4] = {0.0f, 1.0f, 0.0f, -2.0f};
  EXPECT_EQ(device->SetClipPlane(0, plane), kOk);
  EXPECT_EQ(device->GetClipPlane(0)[3], -2.0f);
  // kClipPlanes9 is the number of planes, so as an index it is the first one out of range.
  EXPECT_EQ(device->SetClipPlane(kClipPlanes9, plane), kError9InvalidCall);
  EXPECT_EQ(device->SetClipPlane(1, nullptr), kError9InvalidCall);
  EXPECT_EQ(device->CountCalls(Call9::SetClipPlane), 3u);
  PresentParameters9 parameters = device->GetPresentParameters();
  ASSERT_EQ(device->Reset(&parameters), kOk);
  // The plane's last component was -2 before, so 0 shows that the reset cleared it.
  EXPECT_EQ(device->GetClipPlane(0)[3], 0.0f);
}

TEST_F(RecordingDevice9Test, ALongRunKeepsItsLatestCallsAndCountsThemAll) {
  Device9* device = MakeDevice();
  // One call more than the log holds, just enough to make it drop its older half.
  const uint32_t calls = static_cast<uint32_t>(kLoggedCalls9) + 1;
  // The value i numbers the calls, so the records show which of them were kept. The remainder
  // keeps the state index below 200.
  for (uint32_t i = 0; i < calls; ++i) device->SetRenderState(i % 200, i);
  EXPECT_EQ(device->CountCalls(Call9::SetRenderState), calls);
  // With a limit of 8, for example, nine calls numbered 0 to 8 would drop 0 to 3 and keep 4 to 8:
  // five records, 8 / 2 + 1, the first numbered 8 / 2. CountCalls has its own tally and still
  // gives nine.
  ASSERT_EQ(device->GetCalls().size(), kLoggedCalls9 / 2 + 1);
  EXPECT_EQ(device->GetCalls().back().b, calls - 1);
  EXPECT_EQ(device->GetCalls().front().b, kLoggedCalls9 / 2);
}

TEST_F(RecordingDevice9Test, CallsFromASecondThreadAreReportedWithoutTheMultithreadedFlag) {
  for (const uint32_t flags : {0u, kCreate9Multithreaded}) {
    Device9* device = MakeDevice(flags);
    // The thread is joined before the next call, so the two never overlap. What gets reported is a
    // call from another thread than the device's own, and only for a device made without the flag.
    std::thread other([device] { device->TestCooperativeLevel(); });
    other.join();
    device->TestCooperativeLevel();
    EXPECT_EQ(device->GetCrossThreadCalls(), flags == 0 ? 1u : 0u) << flags;
    // Makes room for the next round's device. TearDown releases device_ again, which works because
    // SafeRelease leaves the pointer null.
    SafeRelease(device_);
  }
}

TEST_F(RecordingDevice9Test, AnOcclusionQueryAnswersItsScriptAfterItsEndAndRefusesMisuse) {
  Device9* device = MakeDevice();
  Query9* query = nullptr;
  EXPECT_EQ(device->CreateQuery(kQueryType9Occlusion + 1, &query), kError9NotAvailable);
  EXPECT_EQ(query, nullptr);
  InjectFailure(CallKind::CreateQuery, kError9OutOfVideoMemory);
  EXPECT_EQ(device->CreateQuery(kQueryType9Occlusion, &query), kError9OutOfVideoMemory);
  EXPECT_EQ(query, nullptr);
  ASSERT_EQ(device->CreateQuery(kQueryType9Occlusion, &query), kOk);

  // An arbitrary start value that is neither of the answers, 300 and 0, so a write that came too
  // early would be noticed.
  uint32_t pixels = 9;
  EXPECT_EQ(query->GetData(&pixels, sizeof pixels, 0), kError9InvalidCall) << "never ended";
  EXPECT_EQ(query->Issue(kIssue9End), kError9InvalidCall) << "never begun";
  // Begin and end are separate steps, and asking for both in one call is refused.
  EXPECT_EQ(query->Issue(kIssue9Begin | kIssue9End), kError9InvalidCall);
  // The answer is 300, given after two polls that report "not ready". The script applies to the
  // next end of a query of this type.
  device->ScriptQueryResult(kQueryType9Occlusion, {300, 2});
  ASSERT_EQ(query->Issue(kIssue9Begin), kOk);
  EXPECT_TRUE(query->IsBegun());
  ASSERT_EQ(query->Issue(kIssue9End), kOk);
  // kFalse is not an error but means "ask again", so a caller has to tell it from both kOk and a
  // failure.
  EXPECT_EQ(query->GetData(&pixels, sizeof pixels, 0), kFalse);
  EXPECT_EQ(query->GetData(&pixels, sizeof pixels, 0), kFalse);
  EXPECT_EQ(pixels, 9u) << "nothing written while not ready";
  ASSERT_EQ(query->GetData(&pixels, sizeof pixels, 0), kOk);
  EXPECT_EQ(pixels, 300u);
  // Without a scripted answer the next end answers 0 at once.
  ASSERT_EQ(query->Issue(kIssue9Begin), kOk);
  // The script was used up by the first round. pixels still holds 300 from it, so the 0 read below
  // must have been written by this GetData.
  ASSERT_EQ(query->Issue(kIssue9End), kOk);
  ASSERT_EQ(query->GetData(&pixels, sizeof pixels, 0), kOk);
  EXPECT_EQ(pixels, 0u);
  query->Release();
}

}  // namespace
}  // namespace platform::d3d
