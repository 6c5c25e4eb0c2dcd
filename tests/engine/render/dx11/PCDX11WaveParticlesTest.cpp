// The wave particles of tessellated water on the recording device: the particles, buffers and
// states made on the first update, the height and derived passes once a frame, the domain
// bindings on every call, the particle count the block asks for clamped to the constant
// buffer, a changed block made afresh, the time that wraps at 60 s, and the water surface
// that runs them only for wave-particle materials with tessellation on; the draw functions'
// step runs a material's own particles from the block at the start of its domain constants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/render/dx11/draws/WaveParticles.h"
#include "engine/render/dx11/materials/PCDX11BuiltInMaterials.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/dx11/materials/PCDX11MaterialData.h"
#include "engine/render/dx11/state/PCDX11StateDescriptions.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "engine/render/dx11/water/PCDX11WaterSurface.h"
#include "engine/render/dx11/water/PCDX11WaveParticles.h"
#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingContext.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"
#include "tests/support/PlacedMaterialSection.h"
#include "tools/packer/materials/MaterialWriter.h"

namespace zyn {
namespace {

using platform::d3d::ContextOp;
using platform::d3d::ShaderStage;

// Fields not set here, `reserved` among them, are zero, so a test that changes one field knows it
// is the only difference. Size and sharpness are given as low and high ends, and the two texture
// sizes differ so that swapped sides would show.
WaveParticleSettings BlockOf(float particles) {
  WaveParticleSettings settings{};
  settings.textureSize[0] = 128.0f;
  settings.textureSize[1] = 64.0f;
  settings.direction[0] = 0.0f;
  settings.direction[1] = 2.0f;
  settings.maxOffset[0] = 0.5f;
  settings.maxOffset[1] = 0.25f;
  settings.size[0] = 1.0f;
  settings.size[1] = 3.0f;
  settings.width[0] = 0.1f;
  settings.width[1] = 0.2f;
  settings.sharpness[0] = 4.0f;
  settings.sharpness[1] = 8.0f;
  settings.numParticles = particles;
  settings.height = 0.75f;
  return settings;
}

// Reads the bytes the recording device keeps for the buffer. They are copied, not cast, since a
// byte vector holds no WaveParticle objects. The count comes from the buffer's size: 1280 bytes at
// 32 each are 40 particles.
std::vector<WaveParticle> ParticlesOf(const platform::d3d::Resource* buffer) {
  const platform::d3d::Subresource* bytes = buffer->GetSubresource(0);
  std::vector<WaveParticle> particles(bytes->bytes.size() / sizeof(WaveParticle));
  std::memcpy(particles.data(), bytes->bytes.data(), particles.size() * sizeof(WaveParticle));
  return particles;
}

// Runs the particles inside real device frames and keeps the calls of the last Frame in `log_`,
// which the search helpers read. The device must exist before the built-in shaders are made from
// its manager, and the particles and libraries are released before the base class takes the device
// down, since they hold objects made on it.
class PCDX11WaveParticlesTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(640, 480);
    ASSERT_TRUE(CreateBuiltInResources(&libraries_, BuiltInShaderSectionBytes(), manager_->GetShaderManager(),
                                       platform::d3d::kFeatureLevel11_0, 0));
  }
  void TearDown() override {
    particles_.Release();
    libraries_.Release();
    RenderDeviceOnFullHdTest::TearDown();
  }
  /// The shader the calls bound last to a stage.
  const void* ShaderOn(ShaderStage stage) const {
    const void* bound = nullptr;
    for (const platform::d3d::ContextCall& call : log_) {
      if (call.op == ContextOp::SetShader && call.args[0] == static_cast<uint32_t>(stage)) bound = call.object;
      // Stopping at the first instanced draw gives the shaders of the splat; otherwise a binding
      // made later for the derived pass would be returned. Without such a draw the last binding in
      // the log counts, and the result is null if there is none.
      if (call.op == ContextOp::DrawInstanced) return bound;
    }
    return bound;
  }
  /// One device frame of `seconds` in which the particles update `updates` times; the log
  /// keeps the calls the updates made.
  void Frame(const WaveParticleSettings& settings, int updates = 1, float seconds = 1.0f / 30.0f) {
    ASSERT_TRUE(device_->BeginFrame(seconds));
    // Cleared after BeginFrame and copied before EndFrame, so the calls the device makes for the
    // frame itself stay out of the counts. If the assertion above fails it leaves only this
    // helper, and `log_` still holds the previous frame.
    Context()->ClearLog();
    for (int i = 0; i < updates; ++i) particles_.Update(device_.get(), settings);
    log_ = Context()->GetLog();
    device_->EndFrame();
    device_->WaitForIdle();
  }
  uint32_t Count(ContextOp op) const {
    uint32_t found = 0;
    for (const platform::d3d::ContextCall& call : log_) found += call.op == op ? 1 : 0;
    return found;
  }
  /// The calls of an operation on a stage and slot that bound something.
  uint32_t Bindings(ContextOp op, ShaderStage stage, uint32_t slot) const {
    uint32_t found = 0;
    for (const platform::d3d::ContextCall& call : log_) {
      // For these calls args[0] is the stage and args[1] the slot. A null object is an unbind and
      // is not counted, so clearing a slot after a pass does not change the expected numbers.
      if (call.op == op && call.args[0] == static_cast<uint32_t>(stage) && call.args[1] == slot &&
          call.object != nullptr) {
        ++found;
      }
    }
    return found;
  }
  // The pointer leads into `log_` and must not be used after the next Frame, which replaces the
  // vector's content. It is null when the log has no such call.
  const platform::d3d::ContextCall* First(ContextOp op) const {
    for (const platform::d3d::ContextCall& call : log_) {
      if (call.op == op) return &call;
    }
    return nullptr;
  }

  PCDX11BuiltInShaderLibs libraries_;
  PCDX11WaveParticles particles_;
  std::vector<platform::d3d::ContextCall> log_;
};

TEST_F(PCDX11WaveParticlesTest, TheFirstUpdateMakesTheParticlesAndRunsBothPasses) {
  const WaveParticleSettings settings = BlockOf(40.0f);
  Frame(settings);

  platform::d3d::Resource* particles = particles_.GetParticleBuffer();
  ASSERT_NE(particles, nullptr);
  EXPECT_EQ(particles->Buffer().byteWidth, 40u * sizeof(WaveParticle));
  EXPECT_EQ(particles->Buffer().bindFlags, platform::d3d::kBindConstantBuffer);
  for (const WaveParticle& p : ParticlesOf(particles)) {
    EXPECT_GE(p.position[0], 0.0f);
    EXPECT_LE(p.position[1], 1.0f);
    // Direction (0, 2): the axis is (0, 1), so x = b and y = 2 - a.
    EXPECT_LE(std::fabs(p.velocity[0]), 0.25f);
    // Here a is at most maxOffset[0] = 0.5 and b at most maxOffset[1] = 0.25 in size, so y stays
    // within 1.5 to 2.5 and x within -0.25 to 0.25.
    EXPECT_LE(std::fabs(p.velocity[1] - 2.0f), 0.5f);
    EXPECT_GE(p.size, 1.0f);
    EXPECT_LE(p.size, 3.0f);
    EXPECT_GE(p.sharpness, 4.0f);
    EXPECT_GE(p.timeOffset, 0.0f);
    EXPECT_LT(p.timeOffset, 60.0f);
  }
  // The settings buffer holds the block and four bytes of padding.
  const platform::d3d::Subresource* block = particles_.GetSettingsBuffer()->GetSubresource(0);
  // Direct3D 11 wants constant buffer sizes in multiples of 16, so the 92 bytes of the block are
  // rounded up to 96, and the spare bytes are zeroed.
  ASSERT_EQ(block->bytes.size(), 96u);
  EXPECT_EQ(std::memcmp(block->bytes.data(), &settings, sizeof(settings)), 0);
  EXPECT_EQ(block->bytes[95], 0u);
  EXPECT_EQ(particles_.GetTimeBuffer()->Usage(), platform::d3d::kUsageDynamic);
  EXPECT_EQ(particles_.GetTimeBuffer()->Buffer().byteWidth, 16u);

  // Height target asked for with the second size first, in R16G16B16A16_FLOAT.
  ASSERT_NE(particles_.GetHeightTarget(), nullptr);
  EXPECT_EQ(particles_.GetHeightTarget()->GetWidth(), 64);
  EXPECT_EQ(particles_.GetHeightTarget()->GetHeight(), 128);
  EXPECT_EQ(particles_.GetHeightTarget()->GetFormat(), PCDX11WaveParticles::kTargetFormat);
  ASSERT_NE(particles_.GetDerivedTarget(), nullptr);

  // The splat draws with the particle programs, the geometry program expanding each point.
  EXPECT_EQ(ShaderOn(ShaderStage::Geometry), BuiltInD3DShader(PCDX11WaveParticles::kParticleGeometryLibrary, 0));
  EXPECT_NE(ShaderOn(ShaderStage::Geometry), nullptr);
  EXPECT_EQ(ShaderOn(ShaderStage::Vertex), BuiltInD3DShader(PCDX11WaveParticles::kParticleVertexLibrary, 0));
  EXPECT_EQ(ShaderOn(ShaderStage::Pixel), BuiltInD3DShader(PCDX11WaveParticles::kParticlePixelLibrary, 0));
  const platform::d3d::ContextCall* splat = First(ContextOp::DrawInstanced);
  ASSERT_NE(splat, nullptr);
  // One vertex is drawn 40 times, so an instance is a particle. The derived pass uses a plain Draw
  // of four vertices, which lets the log tell the two passes apart.
  EXPECT_EQ(splat->args[0], 1u);
  EXPECT_EQ(splat->args[1], 40u);
  EXPECT_EQ(Count(ContextOp::ClearRenderTarget), 2u);
  const platform::d3d::ContextCall* derived = First(ContextOp::Draw);
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(derived->args[0], 4u);
  EXPECT_EQ(Bindings(ContextOp::SetConstantBuffer, ShaderStage::Geometry, 8), 1u);
  EXPECT_EQ(Bindings(ContextOp::SetConstantBuffer, ShaderStage::Pixel, 10), 2u);
  EXPECT_EQ(Bindings(ContextOp::SetShaderResource, ShaderStage::Pixel, 16), 1u);
  // Domain slots 16 and 17 and sampler slot 15 serve the tessellated draw that follows, not the
  // two passes.
  EXPECT_EQ(Bindings(ContextOp::SetShaderResource, ShaderStage::Domain, 16), 1u);
  EXPECT_EQ(Bindings(ContextOp::SetShaderResource, ShaderStage::Domain, 17), 1u);
  EXPECT_EQ(Bindings(ContextOp::SetSampler, ShaderStage::Domain, 15), 1u);
  const platform::d3d::ContextCall* blend = First(ContextOp::SetBlendState);
  ASSERT_NE(blend, nullptr);
  auto* additive = static_cast<const platform::d3d::StateObject*>(blend->object);
  PCDX11BlendDesc description;
  // Description() gives raw bytes, so they are copied into a struct before they are read. Blend
  // factor 2 on both sides is Direct3D 11's factor of one: a particle's output is added in full to
  // what is already there, so overlapping waves sum up.
  std::memcpy(&description, additive->Description().data(), sizeof(description));
  EXPECT_EQ(description.targets[0].blendEnable, 1);
  EXPECT_EQ(description.targets[0].sourceBlend, 2);
  EXPECT_EQ(description.targets[0].destinationBlend, 2);
}

TEST_F(PCDX11WaveParticlesTest, LaterCallsInTheFrameOnlyBindAndTheNextFrameDrawsAgain) {
  const WaveParticleSettings settings = BlockOf(8.0f);
  // The counter is static and not tied to `particles_`, so only the difference over the frame says
  // anything.
  const uint32_t passFrames = PCDX11WaveParticles::GetPassFrameCount();
  Frame(settings, 3);
  EXPECT_EQ(PCDX11WaveParticles::GetPassFrameCount(), passFrames + 1);
  EXPECT_EQ(Count(ContextOp::DrawInstanced), 1u);
  // Draws between two updates may change the domain stage, so each of the three calls binds again
  // although the splat ran once.
  EXPECT_EQ(Bindings(ContextOp::SetShaderResource, ShaderStage::Domain, 17), 3u);
  platform::d3d::Resource* first = particles_.GetParticleBuffer();
  Frame(settings);
  EXPECT_EQ(Count(ContextOp::DrawInstanced), 1u);
  EXPECT_EQ(particles_.GetParticleBuffer(), first);  // the same particles go on
}

TEST_F(PCDX11WaveParticlesTest, TheParticleCountIsClampedToWhatAConstantBufferHolds) {
  struct Case {
    float asked;
    uint32_t made;
  };
  // The fraction is cut off, so 12.7 makes 12. Zero, negative values and NaN make none, and from
  // 2048 up, infinity included, the count stays 2048. The limits have to apply before the
  // conversion to an integer, because converting NaN or an out-of-range float is undefined in C++.
  const Case cases[] = {{0.0f, 0},       {12.7f, 12}, {2048.0f, 2048}, {5000.0f, 2048},
                        {-3.0f, 0},      {std::numeric_limits<float>::quiet_NaN(), 0},
                        {std::numeric_limits<float>::infinity(), 2048}};
  for (const Case& c : cases) {
    EXPECT_EQ(PCDX11WaveParticles::ParticleCountOf(BlockOf(c.asked)), c.made) << c.asked;
  }
  Frame(BlockOf(5000.0f));
  ASSERT_NE(particles_.GetParticleBuffer(), nullptr);
  // 2048 particles of 32 bytes fill 65536 bytes, the 4096 registers a Direct3D 11 shader can see
  // of one constant buffer.
  EXPECT_EQ(particles_.GetParticleBuffer()->Buffer().byteWidth, 65536u);
}

TEST_F(PCDX11WaveParticlesTest, NoParticlesDrawNothingInTheHeightPass) {
  Frame(BlockOf(0.0f));
  EXPECT_EQ(particles_.GetParticleBuffer(), nullptr);
  EXPECT_EQ(Count(ContextOp::DrawInstanced), 0u);
  EXPECT_EQ(Count(ContextOp::Draw), 1u);  // the derived texture is still cleared and drawn
  // The height texture is bound even without particles, so the domain program still has something
  // to read.
  EXPECT_EQ(Bindings(ContextOp::SetShaderResource, ShaderStage::Domain, 16), 1u);
}

TEST_F(PCDX11WaveParticlesTest, ChangingAnyByteOfTheBlockMakesNewParticles) {
  WaveParticleSettings settings = BlockOf(16.0f);
  Frame(settings);
  const std::vector<WaveParticle> before = ParticlesOf(particles_.GetParticleBuffer());
  Frame(settings, 1, 30.0f);
  EXPECT_GT(particles_.GetTime(), 29.0f);
  // The block is compared as a whole, not just by the fields in use, so this one float brings new
  // particles and a time of zero. The frame's own 1/30 s is then added, which is why the check
  // below allows for more than 0.
  settings.reserved = 1.0f;  // a float the program never reads
  Frame(settings);
  EXPECT_LT(particles_.GetTime(), 1.0f);  // the time starts again
  const std::vector<WaveParticle> after = ParticlesOf(particles_.GetParticleBuffer());
  ASSERT_EQ(after.size(), before.size());
  // The changed field sets no limit for a particle, so the difference comes from fresh random
  // numbers.
  EXPECT_NE(std::memcmp(after.data(), before.data(), after.size() * sizeof(WaveParticle)), 0);
}

TEST_F(PCDX11WaveParticlesTest, TheTimeWrapsAtSixtySecondsAndReachesTheTimeBuffer) {
  const WaveParticleSettings settings = BlockOf(4.0f);
  Frame(settings, 1, 59.99f);
  EXPECT_FLOAT_EQ(particles_.GetTime(), 59.99f);
  // 59.99 + 0.02 = 60.01 wraps to 0.01. Near 60 a float keeps only about five decimals, so the
  // remainder carries a rounding error and is checked with a tolerance.
  Frame(settings, 1, 0.02f);
  EXPECT_NEAR(particles_.GetTime(), 0.01f, 1e-3f);
  float written = -1.0f;
  std::memcpy(&written, particles_.GetTimeBuffer()->GetSubresource(0)->bytes.data(), sizeof(written));
  EXPECT_EQ(written, particles_.GetTime());
  // A NaN added once would stay in the time for good, since no later sum turns it back into a
  // number.
  Frame(settings, 1, std::numeric_limits<float>::quiet_NaN());
  EXPECT_NEAR(particles_.GetTime(), 0.01f, 1e-3f);  // a frame time that is no number adds nothing
}

TEST_F(PCDX11WaveParticlesTest, ABlockWithoutAUsableSizeMakesNoTargetsAndDrawsNothing) {
  WaveParticleSettings settings = BlockOf(4.0f);
  // One zero side is enough to leave both passes without a target. The sampler does not depend on
  // the targets and is still bound.
  settings.textureSize[0] = 0.0f;
  Frame(settings);
  EXPECT_EQ(particles_.GetHeightTarget(), nullptr);
  EXPECT_EQ(Count(ContextOp::DrawInstanced) + Count(ContextOp::Draw), 0u);
  EXPECT_EQ(Bindings(ContextOp::SetShaderResource, ShaderStage::Domain, 16), 0u);  // nothing to bind
  EXPECT_EQ(Bindings(ContextOp::SetSampler, ShaderStage::Domain, 15), 1u);
}

TEST_F(PCDX11WaveParticlesTest, AFailedBufferIsNotUsedAndTheNextBlockTriesAgain) {
  WaveParticleSettings settings = BlockOf(4.0f);
  // Injected after SetUp, so the failure meets a buffer of the particles and not one the device
  // makes for itself at the start.
  platform::d3d::InjectFailure(platform::d3d::CallKind::CreateBuffer, platform::d3d::kErrorOutOfMemory);
  Frame(settings);
  EXPECT_EQ(particles_.GetParticleBuffer(), nullptr);
  EXPECT_EQ(Count(ContextOp::DrawInstanced), 0u);
  // A new height makes this a different block, which is what causes the buffers to be made again.
  settings.height = 2.0f;
  Frame(settings);
  EXPECT_NE(particles_.GetParticleBuffer(), nullptr);
  EXPECT_EQ(Count(ContextOp::DrawInstanced), 1u);
}

TEST(WaveParticleMaking, WithoutADirectionTheAxisIsXAndWithoutOffsetsTheVelocityIsTheDirection) {
  WaveParticleSettings settings = BlockOf(3.0f);
  settings.direction[0] = settings.direction[1] = 0.0f;
  settings.maxOffset[0] = 1.0f;
  settings.maxOffset[1] = 0.0f;
  Random random;
  WaveParticle made[3];
  // MakeParticles needs no device: it fills plain memory from the block and the random source.
  // With b = 0 the y part may come out as -0.0, which still compares equal to 0.
  PCDX11WaveParticles::MakeParticles(settings, &random, made, 3);
  for (const WaveParticle& p : made) EXPECT_EQ(p.velocity[1], 0.0f);  // (a, -b) with b = 0
  settings = BlockOf(3.0f);
  settings.direction[0] = 3.0f;
  settings.direction[1] = -4.0f;
  // With both offsets zero nothing random reaches the velocity, so it must equal the direction
  // exactly, at its full length of 5 and not normalised.
  settings.maxOffset[0] = settings.maxOffset[1] = 0.0f;
  PCDX11WaveParticles::MakeParticles(settings, &random, made, 3);
  for (const WaveParticle& p : made) {
    EXPECT_EQ(p.velocity[0], 3.0f);
    EXPECT_EQ(p.velocity[1], -4.0f);
  }
}

class PCDX11WaterWaveParticlesTest : public PCDX11WaveParticlesTest {};

TEST_F(PCDX11WaterWaveParticlesTest, TheSurfaceRunsThemOnlyForWaveParticleMaterialsWithTessellation) {
  static float sizes[2] = {32.0f, 32.0f};
  const float values[4] = {10.0f, 2.0f, 2.0f, 1.0f};
  auto* surface = new PCDX11WaterSurface(sizes[0], sizes[1], values, device_.get());
  const WaveParticleSettings settings = BlockOf(4.0f);
  struct Case {
    bool tessellation;
    uint32_t mode;
    bool runs;
  };
  // The row that runs has to come last: one surface serves all rows and keeps its particle buffer
  // once made, so a later row would find a buffer although nothing ran. The added 0x5 shows that
  // other bits of the mode do not hide kTessellationModeSize.
  const Case cases[] = {{false, kTessellationModeSize, false},
                        {true, kTessellationModeDistance, false},
                        {true, kTessellationModeAlways, false},
                        {true, kTessellationModeSize | 0x5, true}};
  for (const Case& c : cases) {
    manager_->GetSettings()->tessellation = c.tessellation;
    ASSERT_TRUE(device_->BeginFrame(0.1f));
    surface->UpdateWaveParticles(c.mode, settings);
    device_->EndFrame();
    device_->WaitForIdle();
    EXPECT_EQ(surface->GetWaveParticles().GetParticleBuffer() != nullptr, c.runs) << c.mode;
  }
  surface->Release();  // the particles go with the surface's textures
  RunFrames(3);
}

class PCDX11MaterialWaveParticlesTest : public PCDX11WaveParticlesTest {
 protected:
  static constexpr uint32_t kVertexLibrary = 1;
  static constexpr uint32_t kPixelLibrary = 2;

  /// A material by size whose second pass carries `registers` domain registers of `block`.
  std::unique_ptr<PCDX11Material> MaterialWith(const WaveParticleSettings& block, uint32_t registers) {
    // The host starts as a copy of the one the built-in materials use, then gets this manager and
    // has tessellation switched on. It is a member so that the pointer given to the material stays
    // valid after the return.
    host_ = libraries_.GetMaterials()->GetHost();
    host_.manager = manager_.get();
    host_.tessellation = true;
    packer::MaterialSource source;
    source.id = 5;
    source.name = "sea";
    source.flagsA = kMaterialTessellated;
    for (uint32_t kind : {0u, 1u}) {
      packer::MaterialPassSource pass;
      pass.kind = kind;
      pass.vertex = kVertexLibrary;
      pass.pixel = kPixelLibrary;
      source.passes.push_back(pass);
    }
    source.passes[1].mode = kTessellationModeSize;
    packer::MaterialTessellationSource tessellation;
    tessellation.startDistance = 100.0f;
    tessellation.fadeLength = 50.0f;
    std::vector<float> words(kWaveParticleBlockRegisters * 4, 0.0f);
    // The block is copied while `words` has its full 24 floats and is cut to the asked size
    // afterwards. In the other order, five registers would leave 20 floats, 80 bytes, and the copy
    // of 92 would run past their end.
    std::memcpy(words.data(), &block, sizeof(block));
    words.resize(registers * 4);
    tessellation.domainConstants = words;
    source.passes[1].tessellation = tessellation;
    const test::PlacedResources resources = {
        {{packer::kShaderLibSectionType, kVertexLibrary}, static_cast<const ShaderLibrary*>(libraries_.GetLibrary(1))},
        {{packer::kShaderLibSectionType, kPixelLibrary}, static_cast<const ShaderLibrary*>(libraries_.GetLibrary(0))}};
    const packer::SectionFileSection section = packer::WriteMaterialSection(source);
    auto material = std::make_unique<PCDX11Material>(&host_);
    material->SetData(test::PlaceMaterialSection(section, resources), static_cast<uint32_t>(section.data.size()));
    return material;
  }

  PCDX11MaterialHost host_;
};

TEST_F(PCDX11MaterialWaveParticlesTest, TheDrawStepRunsTheMaterialsOwnParticlesFromItsDomainConstants) {
  EXPECT_FALSE(WaveParticleSystemSlot().OnLeastDefault()) << "the real particles are the default";
  const WaveParticleSettings block = BlockOf(12.0f);
  std::unique_ptr<PCDX11Material> sea = MaterialWith(block, kWaveParticleBlockRegisters);
  // The checks below rest on this: a material that fell back to default data would not carry the
  // block packed above.
  ASSERT_FALSE(sea->UsesDefaultData());
  const WaveParticleSettings* stored = WaveParticleSettingsOf(*sea);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::memcmp(stored, &block, sizeof(block)), 0);

  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
  EXPECT_TRUE(UpdateWaveParticles(device_.get(), *sea));
  EXPECT_TRUE(UpdateWaveParticles(device_.get(), *sea)) << "a second draw of the frame";
  device_->EndFrame();
  device_->WaitForIdle();
  const PCDX11WaveParticles& particles = sea->GetWaveParticles();
  ASSERT_NE(particles.GetParticleBuffer(), nullptr);
  EXPECT_EQ(particles.GetParticleBuffer()->Buffer().byteWidth, 12u * sizeof(WaveParticle));
  EXPECT_EQ(particles.GetSettings().height, block.height);
  EXPECT_NE(particles.GetLastFrame(), PCDX11WaveParticles::kNoFrame) << "its passes ran in the frame";

  // Five registers cannot hold the block: the material has no particles, though it tessellates.
  std::unique_ptr<PCDX11Material> tooShort = MaterialWith(block, kWaveParticleBlockRegisters - 1);
  EXPECT_EQ(WaveParticleSettingsOf(*tooShort), nullptr);
  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
  // The step reports true even with no block to run, so its result does not tell whether the
  // material has particles; the null buffer does.
  EXPECT_TRUE(UpdateWaveParticles(device_.get(), *tooShort));
  device_->EndFrame();
  device_->WaitForIdle();
  EXPECT_EQ(tooShort->GetWaveParticles().GetParticleBuffer(), nullptr);
  sea.reset();  // the particles' buffers go with their material
  tooShort.reset();
}

}  // namespace
}  // namespace zyn
