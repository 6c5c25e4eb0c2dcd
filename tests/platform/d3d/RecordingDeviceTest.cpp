/*
 * Drives the recording Direct3D device, context, swap chain and factory through their public calls
 * and checks the state they keep: bytes, logs, reference counts and creation counts. Each test
 * starts with a fresh device and immediate context from the fixture, creates children from the
 * device, acts on them through the context and reads the outcome back from the object, the call
 * log or a counter. The adapter description and injected failures are shared global state, so they
 * are reset around each test, and an adapter change must come before the CreateDevice call meant
 * to see it. Every child has to be released by the test that made it, because teardown counts the
 * survivors.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/FormatBlocks.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingContext.h"
#include "platform/d3d/RecordingDevice.h"
#include "platform/d3d/RecordingFactory.h"
#include "platform/d3d/RecordingSwapChain.h"
#include "tools/packer/shaders/ShaderContainerWriter.h"

namespace platform::d3d {
namespace {

// Holds one reference each to a device and its context. Tests release whatever else they create,
// since TearDown expects a live child count of zero and expects its own Release to be the last one
// on the device.
class RecordingDeviceTest : public ::testing::Test {
 protected:
  // The global system is reset first so that the device is created from default adapters, whatever
  // an earlier test changed. Level 11_0 is listed ahead of 10_0, and the level test relies on
  // getting 11_0 here.
  void SetUp() override {
    ResetD3DSystem();
    const uint32_t levels[] = {kFeatureLevel11_0, kFeatureLevel10_0};
    ASSERT_EQ(CreateDevice(nullptr, levels, 2, &device_, &level_, &context_), kOk);
  }
  // The child count has to be read before the device's Release, which is expected to drop the last
  // reference and so end the device's life. The second reset keeps adapter edits from reaching the
  // next test.
  void TearDown() override {
    context_->Release();
    EXPECT_EQ(device_->GetLiveChildCount(), 0) << "a test leaked a child of the device";
    EXPECT_EQ(device_->Release(), 0u);
    ResetD3DSystem();
  }

  Device* device_ = nullptr;
  DeviceContext* context_ = nullptr;
  uint32_t level_ = 0;
};

// Builds a container with two inputs, POSITION 0 and TEXCOORD 0. The layout test depends on
// exactly these semantics, and the shader test on the model: major 5 with minor 0 reads back as
// 50.
std::vector<uint8_t> VertexShaderBlob(uint8_t major, uint8_t minor = 0) {
  packer::ShaderContainerSource source;
  source.stage = ShaderStage::Vertex;
  source.modelMajor = major;
  source.modelMinor = minor;
  source.inputs = {{"POSITION", 0, 0}, {"TEXCOORD", 0, 1}};
  return packer::WriteShaderContainer(source);
}

// Request order decides, and the granted level is one of those asked for. With the adapter at
// 10_1, asking for 11_0 then 10_0 skips the first and grants 10_0, not the adapter's own 10_1.
TEST_F(RecordingDeviceTest, DeviceTakesTheFirstRequestedLevelTheAdapterReaches) {
  EXPECT_EQ(level_, kFeatureLevel11_0);
  GetD3DSystem().adapters[0].featureLevel = kFeatureLevel10_1;
  struct Case {
    std::vector<uint32_t> asked;
    Result result;
    uint32_t level;
  } cases[] = {
      {{kFeatureLevel11_0, kFeatureLevel10_0}, kOk, kFeatureLevel10_0},
      {{kFeatureLevel10_1}, kOk, kFeatureLevel10_1},
      {{kFeatureLevel11_0}, kErrorUnsupported, 0},
  };
  for (const Case& c : cases) {
    Device* device = nullptr;
    // Starts at 0 because the refused case expects to read 0 afterwards.
    uint32_t level = 0;
    EXPECT_EQ(CreateDevice(nullptr, c.asked.data(), static_cast<uint32_t>(c.asked.size()), &device, &level, nullptr),
              c.result);
    EXPECT_EQ(level, c.level);
    if (device != nullptr) {
      EXPECT_EQ(device->GetFeatureLevel(), c.level);
      device->Release();
    }
  }
}

// The log is bounded while the per-operation counters are not. One call past the limit drops the
// older half: with a limit of 8, calls 0 to 8 would leave calls 4 to 8, which is 8 / 2 + 1 = 5
// entries.
TEST_F(RecordingDeviceTest, ALongRunKeepsTheContextsLatestCallsAndCountsThemAll) {
  context_->ClearLog();
  const uint32_t calls = static_cast<uint32_t>(kLoggedContextCalls) + 1;
  // The width carries the call's index, so an entry found in the log tells which call it was.
  // Arguments are logged as raw 32-bit words, hence the bit_cast when they are read back.
  for (uint32_t i = 0; i < calls; ++i) context_->SetViewport(0.0f, 0.0f, static_cast<float>(i), 1.0f);
  EXPECT_EQ(context_->GetCallCount(ContextOp::SetViewport), calls);
  const std::vector<ContextCall> log = context_->GetLog();
  ASSERT_EQ(log.size(), kLoggedContextCalls / 2 + 1);
  EXPECT_EQ(std::bit_cast<float>(log.back().args[2]), static_cast<float>(calls - 1));
  EXPECT_EQ(std::bit_cast<float>(log.front().args[2]), static_cast<float>(kLoggedContextCalls / 2));
}

TEST_F(RecordingDeviceTest, BuffersKeepTheirBytesThroughMapUpdateAndCopy) {
  const uint8_t initial[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  Resource* dynamic = nullptr;
  ASSERT_EQ(device_->CreateBuffer({8, kUsageDynamic, kBindVertexBuffer, kCpuAccessWrite, 0, 0}, initial, &dynamic), kOk);
  MappedSubresource mapped{};
  ASSERT_EQ(context_->Map(dynamic, 0, kMapWriteDiscard, 0, &mapped), kOk);
  // The refused call is handed the same struct that the next write goes through, so a failed Map
  // must leave the earlier data pointer usable.
  EXPECT_EQ(context_->Map(dynamic, 0, kMapWriteDiscard, 0, &mapped), kErrorInvalidArg) << "mapped twice";
  // Only byte 0 is written after a discard map, yet the copy below expects bytes 1 to 7 to hold
  // their initial values. Real Direct3D leaves discarded contents undefined; this device keeps
  // them, which makes the result predictable.
  static_cast<uint8_t*>(mapped.data)[0] = 42;
  context_->Unmap(dynamic, 0);

  Resource* target = nullptr;
  ASSERT_EQ(device_->CreateBuffer({8, kUsageDefault, kBindVertexBuffer, 0, 0, 0}, nullptr, &target), kOk);
  EXPECT_EQ(context_->Map(target, 0, kMapWriteDiscard, 0, &mapped), kErrorInvalidArg) << "no CPU access";
  const uint8_t patch[2] = {9, 9};
  // The far edges are exclusive: for a buffer, left 2 and right 4 cover bytes 2 and 3. The other
  // six bytes stay zero, which is also what a buffer created without initial data starts with.
  const Box box{2, 0, 0, 4, 1, 1};
  context_->UpdateSubresource(target, 0, &box, patch, 0, 0);
  EXPECT_EQ(target->GetSubresource(0)->bytes, (std::vector<uint8_t>{0, 0, 9, 9, 0, 0, 0, 0}));
  context_->CopyResource(target, dynamic);
  EXPECT_EQ(target->GetSubresource(0)->bytes, (std::vector<uint8_t>{42, 2, 3, 4, 5, 6, 7, 8}));

  // Refused calls are counted too: one successful Map and two failures make 3.
  EXPECT_EQ(context_->GetCallCount(ContextOp::Map), 3u);
  EXPECT_EQ(context_->GetCallCount(ContextOp::CopyResource), 1u);
  EXPECT_EQ(device_->GetCreationCount(CallKind::CreateBuffer), 2u);
  dynamic->Release();
  target->Release();
}

// Sizes are counted in 4 x 4 blocks of 8 bytes. Level 0 is 2 x 2 blocks, so its row pitch is 2 * 8
// = 16 and its size 2 * 16 = 32. Level 3 is a single texel but still takes a whole block.
TEST_F(RecordingDeviceTest, TexturesKeepEveryLevelWithTheFormatsPitch) {
  Resource* texture = nullptr;
  // The third field is the level count, and 0 asks for the full chain down to 1 x 1.
  const TextureDescription description{8, 8, 0, 1, 71 /* BC1 */, 1, kUsageDefault, kBindShaderResource, 0, 0};
  ASSERT_EQ(device_->CreateTexture2D(description, nullptr, &texture), kOk);
  ASSERT_EQ(texture->SubresourceCount(), 4u);  // 8, 4, 2, 1
  EXPECT_EQ(texture->GetSubresource(0)->rowPitch, 16u);
  EXPECT_EQ(texture->GetSubresource(0)->bytes.size(), 32u);
  EXPECT_EQ(texture->GetSubresource(3)->bytes.size(), 8u);  // one block still
  // Level 1 (4 x 4: one 8-byte block): a whole-level update, then a box outside the level.
  std::vector<uint8_t> level(8, 7);
  context_->UpdateSubresource(texture, 1, nullptr, level.data(), 8, 0);
  EXPECT_EQ(texture->GetSubresource(1)->bytes, level);
  // Level 1 is 4 texels wide and this box ends at 8. The update is dropped as a whole rather than
  // clipped, so even the part that would fit stays unchanged.
  const Box offLevel{0, 0, 0, 8, 4, 1};
  std::vector<uint8_t> other(32, 9);
  context_->UpdateSubresource(texture, 1, &offLevel, other.data(), 16, 0);
  EXPECT_EQ(texture->GetSubresource(1)->bytes, level) << "a box outside the level changes nothing";
  View* view = nullptr;
  ASSERT_EQ(device_->CreateView(ViewKind::ShaderResource, texture, 0, &view), kOk);
  EXPECT_EQ(view->Format(), 71u);
  View* refused = nullptr;
  // The texture was created with the shader resource bind flag alone, and its format is block
  // compressed, so it cannot serve as a render target.
  EXPECT_EQ(device_->CreateView(ViewKind::RenderTarget, texture, 0, &refused), kErrorInvalidArg);
  texture->Release();  // the view keeps it
  // The view took its own reference, so the count is 1 after the caller's release, and releasing
  // the view then frees the texture as well.
  EXPECT_EQ(view->GetResource()->GetReferenceCount(), 1u);
  view->Release();
}

TEST_F(RecordingDeviceTest, RegionCopiesMoveABoxOfTexelsOfOneFormat) {
  // 4 x 4 and 2 x 2 RGBA8 textures; the source's texel i holds i in every byte.
  const TextureDescription large{4, 4, 1, 1, 28, 1, kUsageDefault, kBindShaderResource, 0, 0};
  const TextureDescription small{2, 2, 1, 1, 28, 1, kUsageDefault, kBindShaderResource, 0, 0};
  const TextureDescription other{2, 2, 1, 1, 87, 1, kUsageDefault, kBindShaderResource, 0, 0};
  Resource* destination = nullptr;
  Resource* source = nullptr;
  Resource* bgra = nullptr;
  ASSERT_EQ(device_->CreateTexture2D(large, nullptr, &destination), kOk);
  ASSERT_EQ(device_->CreateTexture2D(small, nullptr, &source), kOk);
  ASSERT_EQ(device_->CreateTexture2D(other, nullptr, &bgra), kOk);
  std::vector<uint8_t>& texels = source->GetSubresource(0)->bytes;
  // Values start at 1 so that a copied texel differs from the zero-filled destination: bytes 0 to
  // 3 hold 1 and bytes 12 to 15 hold 4.
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint8_t>(1 + i / 4);
  // Reads the first byte of a four-byte texel. Rows are stepped by the stored pitch instead of
  // width * 4, so the helper does not assume tightly packed rows.
  const auto texelAt = [&](uint32_t x, uint32_t y) {
    return destination->GetSubresource(0)->bytes[y * destination->GetSubresource(0)->rowPitch + x * 4];
  };
  const Box whole{0, 0, 0, 2, 2, 1};
  context_->CopySubresourceRegion(destination, 0, 2, 1, source, 0, &whole);
  EXPECT_EQ(texelAt(2, 1), 1);
  EXPECT_EQ(texelAt(3, 1), 2);
  EXPECT_EQ(texelAt(2, 2), 3);
  EXPECT_EQ(texelAt(3, 2), 4);
  EXPECT_EQ(texelAt(1, 1), 0) << "nothing outside the box";
  // Selects just the source texel at (1, 1), the last of the four, which holds 4.
  const Box one{1, 1, 0, 2, 2, 1};
  context_->CopySubresourceRegion(destination, 0, 0, 0, source, 0, &one);
  EXPECT_EQ(texelAt(0, 0), 4);
  // A 2 x 2 box placed at (3, 3) would reach 5 in a texture 4 texels wide. Texel (3, 3) itself
  // would fit, but nothing is copied because the box is refused as a whole.
  context_->CopySubresourceRegion(destination, 0, 3, 3, source, 0, &whole);
  EXPECT_EQ(texelAt(3, 3), 0) << "a box that leaves the destination copies nothing";
  context_->CopySubresourceRegion(destination, 0, 0, 3, bgra, 0, &whole);
  EXPECT_EQ(texelAt(0, 3), 0) << "another format copies nothing";
  destination->Release();
  source->Release();
  bgra->Release();
}

TEST_F(RecordingDeviceTest, VolumeTexturesHalveTheirSlicesFromLevelToLevel) {
  Resource* texture = nullptr;
  const TextureDescription description{4, 4, 3, 1, 87, 1, kUsageImmutable, kBindShaderResource, 0, 0};
  // Initial data holds the levels one after another without gaps: 4 x 4 x 5 texels (320 bytes), 2
  // x 2 x 2 (32 bytes) and 1 x 1 x 1 (4 bytes), at four bytes per texel.
  std::vector<uint8_t> initial(4 * 4 * 4 * 5 + 2 * 2 * 4 * 2 + 4);
  for (size_t i = 0; i < initial.size(); ++i) initial[i] = static_cast<uint8_t>(i);
  // A depth of 0 is refused; the same description with depth 5 is accepted next.
  EXPECT_EQ(device_->CreateTexture3D(description, 0, initial.data(), &texture), kErrorInvalidArg);
  ASSERT_EQ(device_->CreateTexture3D(description, 5, initial.data(), &texture), kOk);
  EXPECT_EQ(texture->Kind(), ResourceKind::Texture3D);
  EXPECT_EQ(texture->Depth(), 5u);
  ASSERT_EQ(texture->SubresourceCount(), 3u);
  EXPECT_EQ(texture->GetSubresource(0)->bytes.size(), 320u);
  EXPECT_EQ(texture->GetSubresource(0)->depthPitch, 64u);
  EXPECT_EQ(texture->GetSubresource(1)->bytes.size(), 32u) << "5 >> 1 slices";
  EXPECT_EQ(texture->GetSubresource(2)->bytes.size(), 4u);
  // Level 1 starts at offset 320 of the initial data, and the byte pattern wraps at 256, so its
  // first byte is 320 - 256 = 64.
  EXPECT_EQ(texture->GetSubresource(1)->bytes[0], 64u);
  View* view = nullptr;
  ASSERT_EQ(device_->CreateView(ViewKind::ShaderResource, texture, 0, &view), kOk);
  EXPECT_EQ(view->Format(), 87u) << "the texture's own format";
  view->Release();
  texture->Release();
}

// Equal descriptions of one kind give the same object with one more reference, and the creation
// counter moves only when a new object is made. Three Blend calls with two distinct descriptions
// therefore count as 2.
TEST_F(RecordingDeviceTest, StateObjectsAreSharedByDescriptionWhileAlive) {
  // Three uint32_t members leave no padding, so equal descriptions are equal byte for byte. That
  // matters because CreateState receives only an address and a size.
  struct Blend {
    uint32_t enable, source, destination;
  };
  const Blend additive{1, 2, 2};
  const Blend opaque{0, 1, 0};
  StateObject* a = nullptr;
  StateObject* b = nullptr;
  StateObject* c = nullptr;
  ASSERT_EQ(device_->CreateState(StateKind::Blend, &additive, sizeof(additive), &a), kOk);
  ASSERT_EQ(device_->CreateState(StateKind::Blend, &additive, sizeof(additive), &b), kOk);
  ASSERT_EQ(device_->CreateState(StateKind::Blend, &opaque, sizeof(opaque), &c), kOk);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a->GetReferenceCount(), 2u);
  EXPECT_EQ(device_->GetStateCreationCount(StateKind::Blend), 2u);
  StateObject* sampler = nullptr;
  ASSERT_EQ(device_->CreateState(StateKind::Sampler, &additive, sizeof(additive), &sampler), kOk);
  EXPECT_NE(sampler, a) << "kinds keep their own caches";
  // a and b are one object holding two references, so both releases are needed before the state is
  // freed and the next request has to create it again.
  a->Release();
  b->Release();
  StateObject* again = nullptr;
  // The counter is checked rather than the pointer, since an allocator may hand out the freed
  // address again and equal pointers would prove nothing.
  ASSERT_EQ(device_->CreateState(StateKind::Blend, &additive, sizeof(additive), &again), kOk);
  EXPECT_EQ(device_->GetStateCreationCount(StateKind::Blend), 3u) << "a freed state is made anew";
  again->Release();
  c->Release();
  sampler->Release();
}

TEST_F(RecordingDeviceTest, QueriesAnswerTheirScriptLateThenWithTheValue) {
  // The script pairs the final value with the number of polls that answer kFalse first: 1234
  // arrives on the third GetData after End.
  device_->ScriptQueryResult(QueryKind::Occlusion, {1234, 2});
  Query* query = nullptr;
  ASSERT_EQ(device_->CreateQuery(QueryKind::Occlusion, &query), kOk);
  uint64_t samples = 0;
  EXPECT_EQ(context_->GetData(query, &samples, sizeof(samples), 0), kErrorInvalidCall) << "not ended";
  context_->Begin(query);
  context_->End(query);
  EXPECT_EQ(context_->GetData(query, &samples, sizeof(samples), 0), kFalse);
  EXPECT_EQ(context_->GetData(query, &samples, sizeof(samples), 0), kFalse);
  EXPECT_EQ(context_->GetData(query, &samples, sizeof(samples), 0), kOk);
  EXPECT_EQ(samples, 1234u);
  context_->End(query);  // the script is used up: 0 at once
  EXPECT_EQ(context_->GetData(query, &samples, sizeof(samples), 0), kOk);
  EXPECT_EQ(samples, 0u);
  query->Release();
}

// A shader is accepted only if its container parses, its stage matches the one asked for and the
// device's level reaches its model. A 10_1 device refuses model 5.0 but takes 4.1.
TEST_F(RecordingDeviceTest, ShadersAreReadFromTheContainerAndRefusedAboveTheDevicesModel) {
  const std::vector<uint8_t> sm5 = VertexShaderBlob(5);
  Shader* shader = nullptr;
  ASSERT_EQ(device_->CreateShader(ShaderStage::Vertex, sm5.data(), sm5.size(), &shader), kOk);
  EXPECT_EQ(shader->Container().Model(), 50u);
  // This call and the one with unreadable bytes get the address of a pointer that still owns a
  // shader. The Release below depends on a failed creation leaving that pointer alone.
  EXPECT_EQ(device_->CreateShader(ShaderStage::Pixel, sm5.data(), sm5.size(), &shader), kErrorInvalidArg)
      << "a vertex container is no pixel shader";
  const uint8_t garbage[100] = {};
  EXPECT_EQ(device_->CreateShader(ShaderStage::Vertex, garbage, sizeof(garbage), &shader), kErrorInvalidArg);
  shader->Release();

  // Lowering the adapter has to precede CreateDevice. The fixture's device already exists, so a
  // second one is needed to see the older level.
  GetD3DSystem().adapters[0].featureLevel = kFeatureLevel10_1;
  const uint32_t level = kFeatureLevel10_1;
  Device* older = nullptr;
  ASSERT_EQ(CreateDevice(nullptr, &level, 1, &older, nullptr, nullptr), kOk);
  EXPECT_EQ(older->CreateShader(ShaderStage::Vertex, sm5.data(), sm5.size(), &shader), kErrorInvalidArg);
  const std::vector<uint8_t> sm41 = VertexShaderBlob(4, 1);
  ASSERT_EQ(older->CreateShader(ShaderStage::Vertex, sm41.data(), sm41.size(), &shader), kOk);
  shader->Release();
  older->Release();
}

// Elements are matched to the shader's inputs by semantic name and index. Names compare without
// regard to case, as "Position" feeding POSITION shows, while an index of 1 does not feed TEXCOORD
// 0.
TEST_F(RecordingDeviceTest, InputLayoutsMustFeedEveryInputOfTheVertexShader) {
  const std::vector<uint8_t> blob = VertexShaderBlob(4);
  const InputElement full[] = {{"Position", 0, 6, 0, 0}, {"TEXCOORD", 0, 16, 0, 12}};
  const InputElement wrongIndex[] = {{"POSITION", 0, 6, 0, 0}, {"TEXCOORD", 1, 16, 0, 12}};
  InputLayout* layout = nullptr;
  EXPECT_EQ(device_->CreateInputLayout(full, 2, blob.data(), blob.size(), &layout), kOk);
  layout->Release();
  // Passing a count of 1 hides the TEXCOORD element, leaving that shader input without a source.
  EXPECT_EQ(device_->CreateInputLayout(full, 1, blob.data(), blob.size(), &layout), kErrorInvalidArg);
  EXPECT_EQ(device_->CreateInputLayout(wrongIndex, 2, blob.data(), blob.size(), &layout), kErrorInvalidArg);
}

TEST_F(RecordingDeviceTest, InjectedResultsFailTheNextCallsOfTheirKindOnly) {
  // The failure is queued for two calls of this kind. The query created between them uses up
  // neither, and the third buffer succeeds.
  InjectFailure(CallKind::CreateBuffer, kErrorOutOfMemory, 2);
  Resource* buffer = nullptr;
  const BufferDescription description{16, kUsageDefault, kBindConstantBuffer, 0, 0, 0};
  EXPECT_EQ(device_->CreateBuffer(description, nullptr, &buffer), kErrorOutOfMemory);
  Query* query = nullptr;
  EXPECT_EQ(device_->CreateQuery(QueryKind::Event, &query), kOk) << "other kinds are not touched";
  EXPECT_EQ(device_->CreateBuffer(description, nullptr, &buffer), kErrorOutOfMemory);
  EXPECT_EQ(device_->CreateBuffer(description, nullptr, &buffer), kOk);
  // Failed attempts are not counted, so three calls leave a count of 1.
  EXPECT_EQ(device_->GetCreationCount(CallKind::CreateBuffer), 1u);
  buffer->Release();
  query->Release();

  // Unlike an injected failure, which is tied to a call kind, the removed reason is set on one
  // device, and creation then returns that reason.
  device_->SetRemovedReason(kErrorDeviceRemoved);
  EXPECT_EQ(device_->CreateQuery(QueryKind::Event, &query), kErrorDeviceRemoved);
  device_->SetRemovedReason(kOk);
}

TEST_F(RecordingDeviceTest, FormatSupportFollowsTheAdaptersExceptions) {
  // The entry replaces the support bits of one format and must be in place before the device is
  // created. Formats without an entry report full support.
  GetD3DSystem().adapters[0].formatSupport = {{kFormatR16G16B16A16Unorm, kFormatSupportRenderTarget}};
  const uint32_t level = kFeatureLevel10_0;
  Device* device = nullptr;
  ASSERT_EQ(CreateDevice(nullptr, &level, 1, &device, nullptr, nullptr), kOk);
  uint32_t bits = 0;
  ASSERT_EQ(device->CheckFormatSupport(kFormatR16G16B16A16Unorm, &bits), kOk);
  // Masking with both bits shows that rendering is present and blending absent, without depending
  // on the other bits.
  EXPECT_EQ(bits & (kFormatSupportRenderTarget | kFormatSupportBlendable), kFormatSupportRenderTarget);
  ASSERT_EQ(device->CheckFormatSupport(kFormatR8G8B8A8Unorm, &bits), kOk);
  EXPECT_EQ(bits, kFormatSupportAll);
  device->Release();
}

TEST_F(RecordingDeviceTest, SwapChainBackBufferReadsBackWhatWasClearedAndResizeNeedsItFree) {
  Factory* factory = nullptr;
  ASSERT_EQ(CreateFactory(&factory), kOk);
  SwapChain* chain = nullptr;
  ASSERT_EQ(factory->CreateSwapChain(device_, {7, 4, 2, kFormatR8G8B8A8Unorm, 2, true}, &chain), kOk);
  Resource* back = nullptr;
  ASSERT_EQ(chain->GetBackBuffer(&back), kOk);
  View* target = nullptr;
  ASSERT_EQ(device_->CreateView(ViewKind::RenderTarget, back, 0, &target), kOk);
  const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
  context_->ClearRenderTargetView(target, red);
  const std::vector<uint8_t> pixels = chain->ReadBackBuffer();
  // A 4 x 2 buffer at four bytes per pixel gives 32 bytes. Checking the first and last pixel shows
  // that the clear reached both ends.
  ASSERT_EQ(pixels.size(), 4u * 2u * 4u);
  EXPECT_EQ((std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4)), (std::vector<uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ((std::vector<uint8_t>(pixels.end() - 4, pixels.end())), (std::vector<uint8_t>{255, 0, 0, 255}));

  // Resizing needs every outside reference gone. The view holds the back buffer as well as the
  // caller, so both are released before the retry.
  EXPECT_EQ(chain->ResizeBuffers(8, 8, 0), kErrorInvalidCall) << "the view and the caller hold the back buffer";
  target->Release();
  back->Release();
  ASSERT_EQ(chain->ResizeBuffers(8, 8, 0), kOk);
  EXPECT_EQ(chain->ReadBackBuffer().size(), 8u * 8u * 4u);

  EXPECT_EQ(chain->Present(1, 0), kOk);
  // The injected failure hits only the next Present. Since failed presents are not counted, the
  // total stays at 1.
  InjectFailure(CallKind::Present, kErrorDeviceHung);
  EXPECT_EQ(chain->Present(1, 0), kErrorDeviceHung);
  EXPECT_EQ(chain->GetPresentCount(), 1u);
  EXPECT_EQ(chain->SetFullscreenState(true), kOk);
  EXPECT_TRUE(chain->IsFullscreen());
  chain->Release();
  factory->Release();
}

// Creation must be callable from several threads at once on one device. The threads leave the
// context alone and touch only the device and the objects it returns.
TEST_F(RecordingDeviceTest, CreationFromManyThreadsSharesStatesAndCountsEveryObject) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 200;
  const uint32_t description = 0x1234;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Capturing by reference is sound only because all threads are joined before the locals go out
    // of scope. A failing ASSERT inside the lambda ends that thread's work, not the test.
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        StateObject* state = nullptr;
        Resource* buffer = nullptr;
        ASSERT_EQ(device_->CreateState(StateKind::Rasterizer, &description, sizeof(description), &state), kOk);
        ASSERT_EQ(device_->CreateBuffer({64, kUsageDefault, kBindConstantBuffer, 0, 0, 0}, nullptr, &buffer), kOk);
        buffer->Release();
        state->Release();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(device_->GetCreationCount(CallKind::CreateBuffer), static_cast<uint32_t>(kThreads * kRounds));
  // The exact number depends on timing: the state is freed whenever no thread holds it and made
  // anew on the next request. At least one creation is all that can be promised, while the 4 * 200
  // = 800 buffers are exact.
  EXPECT_GE(device_->GetStateCreationCount(StateKind::Rasterizer), 1u);
  // Zero is expected while the context is still alive, so the context is not among the children
  // counted here.
  EXPECT_EQ(device_->GetLiveChildCount(), 0);
}

TEST_F(RecordingDeviceTest, ContextLogsCallsInOrderWithTheirArguments) {
  context_->Draw(3, 0);
  context_->DrawIndexed(36, 6, -2);
  context_->Dispatch(8, 4, 1);
  const std::vector<ContextCall> log = context_->GetLog();
  // No ClearLog is needed beforehand: a new context starts with an empty log, and creating the
  // device adds nothing to it.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].op, ContextOp::Draw);
  EXPECT_EQ(log[1].args[0], 36u);
  // Arguments are kept in parameter order as unsigned words, so the negative base vertex must be
  // cast back to a signed type.
  EXPECT_EQ(static_cast<int32_t>(log[1].args[2]), -2);
  EXPECT_EQ(log[2].args[1], 4u);
  EXPECT_EQ(context_->GetConcurrentUseCount(), 0u);
  context_->ClearLog();
  // ClearLog resets the per-operation counters together with the entries.
  EXPECT_EQ(context_->GetCallCount(ContextOp::Draw), 0u);
}

TEST_F(RecordingDeviceTest, HiddenCountersTakeTheInitialCountABindPassesAndKeepItForMinusOne) {
  const uint32_t access = kBindShaderResource | kBindUnorderedAccess;
  Resource* records = nullptr;
  // 48 bytes with a stride of 12 make four records. The second buffer has the same size and bind
  // flags but is not structured, which isolates that property in the refusals below.
  ASSERT_EQ(device_->CreateBuffer({48, kUsageDefault, access, 0, kMiscBufferStructured, 12}, nullptr, &records), kOk);
  Resource* words = nullptr;
  ASSERT_EQ(device_->CreateBuffer({48, kUsageDefault, access, 0, 0, 0}, nullptr, &words), kOk);

  // Only an unordered-access view of a structured buffer carries a counter; unknown flags refuse.
  View* refused = nullptr;
  EXPECT_EQ(device_->CreateView(ViewKind::UnorderedAccess, words, 0, &refused, kViewFlagCounter), kErrorInvalidArg);
  EXPECT_EQ(device_->CreateView(ViewKind::ShaderResource, records, 0, &refused, kViewFlagCounter), kErrorInvalidArg);
  EXPECT_EQ(device_->CreateView(ViewKind::UnorderedAccess, records, 0, &refused, 0x100), kErrorInvalidArg);
  EXPECT_EQ(refused, nullptr);

  View* counted = nullptr;
  ASSERT_EQ(device_->CreateView(ViewKind::UnorderedAccess, records, 0, &counted, kViewFlagCounter), kOk);
  View* plain = nullptr;
  ASSERT_EQ(device_->CreateView(ViewKind::UnorderedAccess, words, 0, &plain), kOk);
  EXPECT_TRUE(counted->HasHiddenCounter());
  EXPECT_FALSE(plain->HasHiddenCounter());

  struct Bind {
    uint32_t initialCount;
    uint32_t counterAfter;
  };
  // The order matters, as each row starts from the counter the previous one left: 7 sets it, keep
  // leaves 7, 0 really resets it, keep leaves 0, and 3 sets it again.
  const Bind binds[] = {{7, 7}, {kKeepHiddenCounter, 7}, {0, 0}, {kKeepHiddenCounter, 0}, {3, 3}};
  context_->ClearLog();
  for (const Bind& bind : binds) {
    context_->SetUnorderedAccess(2, counted, bind.initialCount);
    EXPECT_EQ(counted->GetHiddenCounter(), bind.counterAfter) << "initial count " << bind.initialCount;
  }
  context_->SetUnorderedAccess(1, plain, 9);  // a view without a counter ignores the count
  EXPECT_EQ(plain->GetHiddenCounter(), 0u);
  context_->SetUnorderedAccess(2, nullptr, 0);  // unbinding touches no counter
  context_->SetUnorderedAccess(2, counted);     // a bind that names no count keeps it
  EXPECT_EQ(counted->GetHiddenCounter(), 3u);

  const std::vector<ContextCall> log = context_->GetLog();
  // Five binds from the table, the plain view, the unbind and the bind without a count make 8
  // entries, so unbinding is logged too.
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[0].args[0], 2u);
  EXPECT_EQ(log[0].args[1], 7u);
  // The log holds the count as it was passed, not the value 7 that the counter kept. For the last
  // entry that is the default argument.
  EXPECT_EQ(log[1].args[1], kKeepHiddenCounter);
  EXPECT_EQ(log[7].args[1], kKeepHiddenCounter);
  counted->Release();
  plain->Release();
  records->Release();
  words->Release();
}

}  // namespace
}  // namespace platform::d3d
