/*
 * Runs the screen flash pass against recorders and reads back what it queued. Most tests build
 * flashes on instances in front of the camera, let FinishScreenFlashes work out a strength for
 * each, and then check the alpha, flags and texture of the recorded quads or the strengths of the
 * recorded overlays. The envelope, the alpha cap and the overlay list are also called directly.
 * The recorders add up across calls, so a test that runs the pass repeatedly clears them in
 * between.
 */
#include "engine/fx/flash/ScreenFlash.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/core/statics/Service.h"
#include "engine/fx/flash/ColourQuad.h"
#include "engine/fx/flash/ScreenOverlays.h"
#include "engine/fx/spawn/EffectKinds.h"
#include "engine/fx/spawn/FlashEffect.h"
#include "engine/world/drawing/ScreenQuads.h"
#include "tests/engine/fx/spawn/SpawnFixture.h"
#include "tests/support/StaticItemFixture.h"

namespace zyn::test {
namespace {

struct QueuedQuad {
  uint32_t flags = 0;
  uint32_t texture = 0;
  uint32_t colour = 0;
};

class RecordingQuads final : public ScreenQuads {
 public:
  void Queue(uint32_t drawFlags, uint32_t textureId, const ScreenVertex* vertices, uint32_t quadCount) override {
    // Four vertices make a quad, so quad 1 starts at vertices[4]. The first corner's colour stands
    // for the whole quad.
    for (uint32_t q = 0; q < quadCount; ++q) quads.push_back({drawFlags, textureId, vertices[q * 4].colour});
  }
  std::vector<QueuedQuad> quads;
};

class RecordingOverlays final : public ScreenOverlayDevice {
 public:
  void ApplyOverlay(const void* overlay, float strength) override { applied.push_back({overlay, strength}); }
  std::vector<std::pair<const void*, float>> applied;
};

/// A camera at the origin looking along +Y, and flashes on instances in front of it.
class ScreenFlashTest : public SpawnTest {
 protected:
  ScreenFlashTest() : useQuads_(ScreenQuadsSlot(), quads_), useOverlays_(ScreenOverlayDeviceSlot(), overlays_) {
    camera_.Finalize(nullptr);
    // Overlay requests live outside the fixture, so they are dropped here and again in the
    // destructor to keep one test's requests out of the next.
    ClearScreenOverlays();
  }
  ~ScreenFlashTest() override { ClearScreenOverlays(); }

  /// A flash at full strength for ever on an instance at `at`.
  FlashEffect& Flash(const Vector3& at, uint32_t colour = 0xC8102030) {
    // A fresh id for each call gives each flash an owner of its own, so spoiling one anchor leaves
    // the others alone.
    Instance& owner = Born(next_++);
    owner.position = at;
    FlashEffect* flash = NewEffect<FlashEffect>();
    flash->state = EffectInstance::kFlashEffect;
    AttachEffectInstance(*flash, &owner);
    flash->holdEnd = FlashEffect::kHeldForEver;
    // The top byte of the default colour is 0xC8 = 200. Later alphas are this number times the
    // strength, so a strength of 0.75 shows as 150.
    flash->colour = colour;
    flash->quadTexture = 9;
    LinkEffectInstance(*flash);
    // The flash is already linked, but its fields are read when the pass runs, so a test may still
    // change them through this reference.
    return *flash;
  }
  uint32_t AlphaOfOnlyQuad() const {
    EXPECT_EQ(quads_.quads.size(), 1u);
    // EXPECT_EQ does not leave the function when it fails, so the empty case needs its own answer
    // before quads[0] is read.
    return quads_.quads.empty() ? 0u : quads_.quads[0].colour >> 24;
  }

  CameraState camera_;
  RecordingQuads quads_;
  RecordingOverlays overlays_;
  // Declared after the recorders they refer to, so they are constructed later and destroyed
  // earlier than those recorders.
  ScopedService<ScreenQuads> useQuads_;
  ScopedService<ScreenOverlayDevice> useOverlays_;
  uint32_t next_ = 10;
};

TEST_F(ScreenFlashTest, TheEnvelopeRisesHoldsAndFalls) {
  FlashEffect flash{};
  flash.attackEnd = 256;
  flash.holdEnd = 512;
  flash.releaseEnd = 768;
  struct Case {
    int32_t time;  // envelope units; the running time counts 16 ticks each
    float strength;
  };
  // Both ramps are linear. At 128 the attack is 128 / 256 = 0.5; at 640 the release has (768 -
  // 640) / (768 - 512) = 0.5 left. At 255 the ticks give 255 * 16 = 4080 of 4096, just short of
  // full.
  for (const Case& c : {Case{0, 0.0f}, Case{128, 0.5f}, Case{255, 4080.0f / 4096.0f}, Case{256, 1.0f},
                        Case{400, 1.0f}, Case{640, 0.5f}, Case{768, 0.0f}, Case{5000, 0.0f}}) {
    flash.runningTime = c.time * FlashEffect::kTicksPerUnit;
    EXPECT_FLOAT_EQ(ScreenFlash::Envelope(flash), c.strength) << c.time;
  }
  flash.holdEnd = FlashEffect::kHeldForEver;
  flash.runningTime = 1 << 30;  // no overflow of the 32-bit time
  EXPECT_FLOAT_EQ(ScreenFlash::Envelope(flash), 1.0f) << "held for ever after the attack";
  // With hold and release ending together the falling ramp has length zero, and dividing by that
  // length would not give a usable strength. At 600, past both ends, the answer has to be exactly
  // 0.
  flash.holdEnd = flash.releaseEnd = 512;
  flash.runningTime = 600 * FlashEffect::kTicksPerUnit;
  EXPECT_FLOAT_EQ(ScreenFlash::Envelope(flash), 0.0f) << "a release of no length";
}

TEST_F(ScreenFlashTest, ThePassDrawsOnlyLiveFlashesWithALiveAnchor) {
  Flash({0.0f, 500.0f, 0.0f, 0.0f}).additive = 1;
  FlashEffect& stopped = Flash({0.0f, 500.0f, 0.0f, 0.0f});
  RequestEffect(stopped, EffectInstance::kStopRequested);
  FlashEffect& orphan = Flash({0.0f, 500.0f, 0.0f, 0.0f});
  orphan.ownerSerial += 1;  // its anchor's slot went to another instance
  FlashEffect& bare = Flash({0.0f, 500.0f, 0.0f, 0.0f});
  bare.quadTexture = 0;  // neither quad nor overlay: nothing to draw
  FinishScreenFlashes(camera_);
  // Four flashes were linked and one quad is expected. This is an ASSERT because the lines below
  // index quads[0].
  ASSERT_EQ(quads_.quads.size(), 1u);
  // Both radii are left alone here and the flash is in plain view, so the strength is 1 and the
  // colour arrives with its alpha of 0xC8 unchanged.
  EXPECT_EQ(quads_.quads[0].colour, 0xC8102030u);
  EXPECT_EQ(quads_.quads[0].texture, 9u);
  EXPECT_EQ(quads_.quads[0].flags, kColourQuadFlags | kAdditiveBlend);
}

TEST_F(ScreenFlashTest, StrengthFallsWithDistanceAndScreenPlaceAndScalesTheAlpha) {
  struct Case {
    const char* what;
    Vector3 at;
    float distanceRadius;
    float screenRadius;
    uint32_t alpha;
  };
  // 200 x the strength: the camera 50 from the flash in a radius of 100 gives 0.75; a flash
  // on the axis keeps all of its screen strength, one at 0.65 x 0.5 off it half of a radius
  // of 1 ... (x / depth = 0.325, so r = 0.5).
  for (const Case& c : {Case{"near", {0.0f, 50.0f, 0.0f, 0.0f}, 100.0f, 0.0f, 150},
                        Case{"out of range", {0.0f, 150.0f, 0.0f, 0.0f}, 100.0f, 0.0f, 0},
                        Case{"centred", {0.0f, 500.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 200},
                        Case{"off centre", {162.5f, 500.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 100},
                        Case{"behind the camera", {0.0f, -500.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 0}}) {
    quads_.quads.clear();
    FlashEffect& flash = Flash(c.at);
    flash.distanceRadius = c.distanceRadius;
    flash.screenRadius = c.screenRadius;
    FinishScreenFlashes(camera_);
    // A flash with no strength left queues no quad at all, rather than one with alpha 0.
    if (c.alpha == 0) {
      EXPECT_TRUE(quads_.quads.empty()) << c.what;
    } else {
      EXPECT_EQ(AlphaOfOnlyQuad(), c.alpha) << c.what;
    }
    // Without this the flash would stay linked and add its own quad to the next case, which
    // expects at most one.
    FreeEffectInstance(&flash);
  }
}

TEST_F(ScreenFlashTest, AlphaIsCappedAtFull) {
  FlashEffect flash{};
  flash.colour = 0xF0000000;
  // The alpha is 0xF0 = 240, and 240 * 2 = 480 would not fit the colour's top byte. The blend flag
  // is passed in, but the flash's own additive field is 0 and decides.
  ScreenFlash::DrawQuad(flash, kAdditiveBlend, 2.0f);
  EXPECT_EQ(AlphaOfOnlyQuad(), 255u);
  EXPECT_EQ(quads_.quads[0].flags, kColourQuadFlags) << "a flash that is not additive clears the bit";
}

TEST_F(ScreenFlashTest, AHiddenFlashFadesAQuarterAFrameAndComesBackWhenSeen) {
  // Ground across the line from a flash above it to the camera below it.
  CollisionWorld world({64, 8, 16});
  packer::StaticMeshSource mesh;
  mesh.vertices = {{-1000, -1000, 0}, {1000, -1000, 0}, {1000, 1000, 0}, {-1000, 1000, 0}};
  mesh.triangles = {{{0, 1, 2}, 0, 0xff}, {{0, 2, 3}, 0, 0xff}};
  auto ground = std::make_unique<::test::StaticItemFixture>(mesh);
  ASSERT_TRUE(world.AddStaticItem(ground->item));
  UseGameCollisionWorld(&world);
  camera_.position = {0.0f, 0.0f, -100.0f, 0.0f};
  // The constructor finalized the camera at the origin, so it is done again for the new position.
  // The line from z = -100 to the flash at z = 10 meets z = 0 near y = 455, well inside the ground
  // mesh.
  camera_.Finalize(nullptr);
  FlashEffect& flash = Flash({0.0f, 500.0f, 10.0f, 0.0f});
  std::vector<uint32_t> alphas;
  for (int frame = 0; frame < 5; ++frame) {
    quads_.quads.clear();
    FinishScreenFlashes(camera_);
    alphas.push_back(quads_.quads.empty() ? 0u : quads_.quads[0].colour >> 24);
  }
  // The fade grows by 0.25 on each hidden frame and the alpha is 200 * (1 - fade), giving 150,
  // 100, 50 and 0. The fifth frame shows that the fade stops at 1.
  EXPECT_EQ(alphas, (std::vector<uint32_t>{150, 100, 50, 0, 0}));
  EXPECT_FLOAT_EQ(flash.occlusionFade, 1.0f);
  // Takes the ground out of the line of sight, and also detaches the world, which is local to this
  // test, before it is destroyed.
  UseGameCollisionWorld(nullptr);
  // In the open again it comes back a quarter a frame.
  quads_.quads.clear();
  FinishScreenFlashes(camera_);
  // One open frame brings the fade from 1 down to 0.75, so the alpha is 200 * 0.25 = 50.
  EXPECT_EQ(AlphaOfOnlyQuad(), 50u);
}

TEST_F(ScreenFlashTest, OverlayRequestsKeepTheFirstFiveAndANegativeOneScalesTheRest) {
  const int overlays[6] = {};
  for (int i = 0; i < 6; ++i) AddScreenOverlay(&overlays[i], 0.1f * static_cast<float>(i + 1));
  AddScreenOverlay(&overlays[0], 0.0f);
  EXPECT_EQ(CountScreenOverlays(), 5u);
  EXPECT_EQ(ApplyScreenOverlays(), 5u);
  ASSERT_EQ(overlays_.applied.size(), 5u);
  EXPECT_EQ(overlays_.applied[4].first, &overlays[4]);
  // Applying the requests also empties the list, so the second half starts from nothing.
  EXPECT_EQ(CountScreenOverlays(), 0u);

  overlays_.applied.clear();
  AddScreenOverlay(&overlays[0], 0.5f);
  AddScreenOverlay(&overlays[1], -0.25f);
  AddScreenOverlay(&overlays[2], -0.5f);  // only the first negative one scales
  AddScreenOverlay(&overlays[3], 0.4f);
  ApplyScreenOverlays();
  ASSERT_EQ(overlays_.applied.size(), 4u);
  // The first negative request, -0.25, scales the positive ones by 1 - 0.25 = 0.75: 0.5 becomes
  // 0.375 and 0.4 becomes 0.3. It does so even for a request added before it. Negative requests
  // are applied at their size without scaling, as 0.25 and 0.5.
  EXPECT_FLOAT_EQ(overlays_.applied[0].second, 0.375f);
  EXPECT_FLOAT_EQ(overlays_.applied[1].second, 0.25f);
  EXPECT_FLOAT_EQ(overlays_.applied[2].second, 0.5f);
  EXPECT_FLOAT_EQ(overlays_.applied[3].second, 0.3f);
}

TEST_F(ScreenFlashTest, AFlashAsksForItsOverlayOnlyWhenTheOverlayIsLoaded) {
  PlaceEffect(7300, {});
  FlashEffect& loaded = Flash({0.0f, 500.0f, 0.0f, 0.0f});
  loaded.quadTexture = 0;
  loaded.overlayId = 7300;
  loaded.overlayStrength = 0.5f;
  FlashEffect& missing = Flash({0.0f, 500.0f, 0.0f, 0.0f});
  // Id 7301 is never placed, so no overlay is applied for this flash. It keeps the default quad
  // texture, which is why one quad is still queued, while the other flash has its texture set to
  // 0.
  missing.overlayId = 7301;
  FinishScreenFlashes(camera_);
  ASSERT_EQ(overlays_.applied.size(), 1u);
  EXPECT_FLOAT_EQ(overlays_.applied[0].second, 0.5f);
  EXPECT_EQ(quads_.quads.size(), 1u) << "the flash without its overlay still draws its quad";
}

}  // namespace
}  // namespace zyn::test
