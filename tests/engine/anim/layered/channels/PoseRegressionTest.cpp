/*
 * Places regression descriptors in game-heap memory, builds pose models from them and checks that
 * evaluating a model turns a bone position back into the blend parameters (x, y) that produced it.
 * The first tests feed the fit through a synthetic sampling callback or with stored coefficients.
 * The later ones play a real four-clip blend space on a layered player and let the builder sample
 * it. A descriptor's fields have to be final before the model is built, because the grid, the
 * columns and the sampled bones are all taken from them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/channels/PoseRegression.h"
#include "engine/anim/layered/channels/PoseRegressionSampling.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/core/memory/MemorySystem.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"

namespace {

using namespace zyn;

// Bone indices 0 to 3 are valid with this count, so the load check's last case uses 4, the first
// index that has to be refused.
constexpr uint32_t kRegressionBones = 4;

// A descriptor, its features and precomputed coefficients in game-heap memory, as object data.
struct PlacedDescriptor {
  // The list may hold at most kRegressionMaxFeatures entries: the coefficients start right after
  // that many slots, and the copy loop doesn't stop by itself.
  explicit PlacedDescriptor(std::initializer_list<RegressionFeature> features, uint8_t degree = kRegressionLinear) {
    memory = static_cast<uint8_t*>(GameHeap().Alloc(kBytes, kMemMisc));
    // Fields that a test doesn't set, such as precomputed, instanceSelector and the range kinds,
    // rely on being 0 here.
    memset(memory, 0, kBytes);
    RegressionDescriptor& d = Descriptor();
    d.degree = degree;
    d.featureCount = static_cast<uint32_t>(features.size());
    auto* f = reinterpret_cast<RegressionFeature*>(memory + sizeof(RegressionDescriptor));
    for (const RegressionFeature& feature : features) *f++ = feature;
    d.features = reinterpret_cast<const RegressionFeature*>(memory + sizeof(RegressionDescriptor));
    d.coefficients = Coefficients();
    // A grid of 5 by 5 gives 25 samples, enough for the 3 columns of two linear features and the 6
    // used columns of two quadratic ones.
    d.xSamples = 5;
    d.ySamples = 5;
    d.probeSteps = 1;
    d.boneA = 1;
    d.boneB = 2;
  }
  ~PlacedDescriptor() { GameHeap().Free(memory); }
  RegressionDescriptor& Descriptor() { return *reinterpret_cast<RegressionDescriptor*>(memory); }
  // The offset is counted from the maximum number of features, not from featureCount, so a test
  // can change the count without moving the coefficients.
  float* Coefficients() {
    return reinterpret_cast<float*>(memory + sizeof(RegressionDescriptor) + kRegressionMaxFeatures * sizeof(RegressionFeature));
  }
  // The second address is one past the block's last byte. The load check measures the descriptor's
  // pointers against this range.
  AnimDataExtent Extent() const {
    const auto begin = reinterpret_cast<uintptr_t>(memory);
    return {begin, begin + kBytes};
  }
  // Room for 32 columns of an {x, y} pair, deliberately less than the largest model needs; one
  // case of the load check depends on that.
  static constexpr size_t kCoefficientFloats = 2 * 32;
  static constexpr size_t kBytes = sizeof(RegressionDescriptor) + kRegressionMaxFeatures * sizeof(RegressionFeature) +
                                   kCoefficientFloats * sizeof(float);
  uint8_t* memory;
};

constexpr RegressionFeature Feature(uint8_t type, float scale = 1.0f) { return {type, {}, scale}; }

// The synthetic blend space: the bone sits at (x, y - 0.5 x^2, 0), so y = p.y + 0.5 p.x^2.
bool CurvedSpace(void*, const RegressionDescriptor&, float x, float y, Vector3* start, Vector3* direction) {
  *start = {x, y - 0.5f * x * x, 0.0f, 0.0f};
  *direction = {0.0f, 0.0f, 0.0f, 0.0f};
  // Every grid point counts as a usable sample. The zero direction means a probe along it never
  // leaves the start point.
  return true;
}

// With two features h and e, the linear model has 1, h and e. The quadratic one adds hh, he and
// ee, and also reserves hhh, hhe, hee and eee, which gives 10.
TEST(PoseRegression, ModelsHaveTheirColumnsAndSamplesSpanTheirRange) {
  PlacedDescriptor linear({Feature(kFeatureHeading), Feature(kFeatureElevation)});
  EXPECT_EQ(ShapeRegressionModel(linear.Descriptor()).columns, 3u);
  PlacedDescriptor quadratic({Feature(kFeatureHeading), Feature(kFeatureElevation)}, kRegressionQuadratic);
  const PoseRegressionModel q = ShapeRegressionModel(quadratic.Descriptor());
  EXPECT_EQ(q.quadratic, 3u);
  EXPECT_EQ(q.cubic, 4u);
  EXPECT_EQ(q.columns, 10u) << "6 used, 4 cubic columns left at 0";

  // Range kind 0 runs from -1 to 1 and kind 1 from 0 to 1, both ends included. Sample 1 of 5 is
  // therefore -1 + 2 * 1/4 = -0.5 in the first and 1/4 in the second.
  const float fromMinusOne[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(RegressionSampleParameter(i, 5, 0), fromMinusOne[i]);
    EXPECT_FLOAT_EQ(RegressionSampleParameter(i, 5, 1), 0.25f * static_cast<float>(i));
  }
  // Spacing by count - 1 would divide by zero with a single sample, so this case needs its own
  // answer.
  EXPECT_FLOAT_EQ(RegressionSampleParameter(0, 1, 0), 0.0f) << "one sample: the middle";
  EXPECT_FLOAT_EQ(RegressionSampleParameter(0, 1, 1), 0.5f);
}

TEST(PoseRegression, FeaturesOfAPoint) {
  PlacedDescriptor d({Feature(kFeatureX), Feature(kFeatureZ, 2.0f), Feature(kFeatureHeading), Feature(kFeatureElevation),
                      Feature(kFeatureDistance), Feature(kFeatureHeadingSampled), Feature(9)});
  // Below the point's length of 4, so that the clamp shows in the distance feature.
  d.Descriptor().maximumDistance = 3.0f;
  float f[kRegressionMaxFeatures] = {};
  // Results are written in the order of the descriptor's features: f[2] is the heading, f[4] the
  // distance and f[6] the unknown type 9. The forward direction is -y.
  RegressionFeatures(d.Descriptor(), {0.0f, -4.0f, 0.0f, 0.0f}, false, 0.0f, f);   // straight ahead: heading 0
  EXPECT_FLOAT_EQ(f[0], 0.0f);
  EXPECT_NEAR(f[2], 0.0f, 1e-3f);
  EXPECT_NEAR(f[3], 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(f[4], 3.0f) << "clamped to the maximum distance when evaluating";
  EXPECT_FLOAT_EQ(f[6], 0.0f) << "an unknown type";
  // The flag marks a call made while sampling. The same point now keeps its full length of 4,
  // where evaluation cut it to 3.
  RegressionFeatures(d.Descriptor(), {0.0f, -4.0f, 0.0f, 0.0f}, true, 0.0f, f);
  EXPECT_FLOAT_EQ(f[4], 4.0f) << "not while sampling";
  RegressionFeatures(d.Descriptor(), {0.0f, 0.0f, 0.0f, 0.0f}, false, 0.0f, f);
  EXPECT_FLOAT_EQ(f[4], 0.0f) << "the origin is not normalised";
  EXPECT_FLOAT_EQ(f[3], 0.0f);
  // The point lies about 0.01 radians off straight behind, yet the sampled heading is expected to
  // be -pi itself. The 0.5 passed in is the sample's x, which decides the sign.
  RegressionFeatures(d.Descriptor(), {0.01f, 1.0f, 0.0f, 0.0f}, true, 0.5f, f);   // behind: heading past pi / 2
  EXPECT_FLOAT_EQ(f[5], -3.14159265f) << "the sampled heading stays on the side of x";
}

TEST(PoseRegression, AFitRecoversAKnownPolynomial) {
  PlacedDescriptor d({Feature(kFeatureX), Feature(kFeatureY)}, kRegressionQuadratic);
  const std::unique_ptr<PoseRegressionModel> model = BuildRegressionModel(d.Descriptor(), CurvedSpace, nullptr);
  ASSERT_NE(model, nullptr);
  // Columns: 1, px, py, px^2, px py, py^2, then four cubic ones.
  EXPECT_NEAR(model->coefficients[1 * 2 + 0], 1.0f, 1e-3f) << "x = px";
  // Coefficients are stored as pairs, so column c has its x output at c * 2 and its y output at c
  // * 2 + 1.
  EXPECT_NEAR(model->coefficients[2 * 2 + 1], 1.0f, 1e-3f) << "y = py + ...";
  EXPECT_NEAR(model->coefficients[3 * 2 + 1], 0.5f, 1e-3f) << "... + 0.5 px^2";
  // Compared exactly, since a quadratic fit leaves these columns at 0 instead of solving them to
  // something small.
  for (uint32_t c = 6; c < model->columns; ++c) EXPECT_EQ(model->coefficients[c * 2 + 1], 0.0f) << "cubic column " << c;
  float x = 0.0f, y = 0.0f;
  // The bone's place for the blend (0.6, 0.1): 0.5 * 0.6^2 is 0.18, so p.y is -0.08. Evaluating
  // gives -0.08 + 0.5 * 0.36 = 0.1 again.
  EvaluateRegression(*model, {0.6f, 0.1f - 0.18f, 0.0f, 0.0f}, &x, &y);
  EXPECT_NEAR(x, 0.6f, 1e-3f);
  EXPECT_NEAR(y, 0.1f, 1e-3f);
}

TEST(PoseRegression, NoModelForSelectorOneTooFewSamplesOrASingularFit) {
  PlacedDescriptor none({Feature(kFeatureX)});
  none.Descriptor().instanceSelector = 1;
  EXPECT_EQ(BuildRegressionModel(none.Descriptor(), CurvedSpace, nullptr), nullptr);

  // Two features at cubic degree need 1 + 2 + 3 + 4 = 10 columns, and a grid of 1 by 2 offers only
  // 2 samples.
  PlacedDescriptor few({Feature(kFeatureX), Feature(kFeatureY)}, kRegressionCubic);
  few.Descriptor().xSamples = 1;
  few.Descriptor().ySamples = 2;
  EXPECT_EQ(BuildRegressionModel(few.Descriptor(), CurvedSpace, nullptr), nullptr);

  // The same feature twice makes the columns linearly dependent, so no unique solution exists and
  // the builder returns null.
  PlacedDescriptor twice({Feature(kFeatureX), Feature(kFeatureX)});
  EXPECT_EQ(BuildRegressionModel(twice.Descriptor(), CurvedSpace, nullptr), nullptr) << "two equal columns";

  PlacedDescriptor stored({Feature(kFeatureX)});
  stored.Descriptor().precomputed = 1;
  stored.Descriptor().zeroFirstConstant = 1;
  // One linear feature has two columns, hence four floats. zeroFirstConstant clears the x output
  // of the constant column, which turns 5 into 0 and leaves 6 alone.
  const float pairs[] = {5.0f, 6.0f, 7.0f, 8.0f};
  memcpy(stored.Coefficients(), pairs, sizeof pairs);
  // Found below as row 3: the upper half of the value takes no part in the lookup.
  stored.Descriptor().requestRow = 0x10003;
  stored.Descriptor().modelType = 9;
  std::vector<std::unique_ptr<PoseRegressionModel>> list;
  // A descriptor without a model leaves a null in the list, so both lookups have to step over it.
  list.push_back(nullptr);
  // Precomputed coefficients are copied from the descriptor, so no sampling callback is needed.
  list.push_back(BuildRegressionModel(stored.Descriptor(), nullptr, nullptr));
  ASSERT_NE(list[1], nullptr);
  EXPECT_EQ(list[1]->coefficients, (std::vector<float>{0.0f, 6.0f, 7.0f, 8.0f}));
  EXPECT_EQ(FindModelByRow(list, 3), list[1].get());
  EXPECT_EQ(FindModelByType(list, 9), list[1].get());
  EXPECT_EQ(FindModelByType(list, 8), nullptr);
}

TEST(PoseRegression, DescriptorsAreCheckedAtLoad) {
  struct Case {
    const char* name;
    std::function<void(PlacedDescriptor&)> breakIt;
    RegressionCheck expected;
  };
  const Case cases[] = {
      {"as written", [](PlacedDescriptor&) {}, RegressionCheck::kGood},
      {"nine features", [](PlacedDescriptor& p) { p.Descriptor().featureCount = 9; }, RegressionCheck::kTooManyFeatures},
      {"degree 3", [](PlacedDescriptor& p) { p.Descriptor().degree = 3; }, RegressionCheck::kBadDegree},
      {"features outside",
       [](PlacedDescriptor& p) {
         // Only 8 bytes remain before the end of the block, too few for the two features that
         // featureCount still announces.
         p.Descriptor().features = reinterpret_cast<const RegressionFeature*>(p.memory + PlacedDescriptor::kBytes - 8);
       },
       RegressionCheck::kOutside},
      {"coefficients past the data",
       [](PlacedDescriptor& p) {
         // Coefficients are read from the data only when precomputed is set. Eight cubic features
         // make 1 + 8 + 36 + 120 = 165 columns, or 330 floats, against the 64 that the block
         // holds.
         p.Descriptor().precomputed = 1;
         p.Descriptor().degree = kRegressionCubic;
         p.Descriptor().featureCount = 8;
       },
       RegressionCheck::kOutside},
      {"a scale of no number",
       [](PlacedDescriptor& p) { const_cast<RegressionFeature*>(p.Descriptor().features.Get())->scale = NAN; },
       RegressionCheck::kBadNumber},
      {"255 x 255 samples",
       [](PlacedDescriptor& p) {
         p.Descriptor().xSamples = 255;
         p.Descriptor().ySamples = 255;
       },
       RegressionCheck::kTooManySamples},
      {"bone b past the skeleton", [](PlacedDescriptor& p) { p.Descriptor().boneB = 4; }, RegressionCheck::kBadBone},
  };
  for (const Case& c : cases) {
    // A fresh descriptor for each case keeps one broken field from deciding the result of the
    // next.
    PlacedDescriptor placed({Feature(kFeatureX), Feature(kFeatureY)});
    c.breakIt(placed);
    EXPECT_EQ(CheckRegressionDescriptor(&placed.Descriptor(), placed.Extent(), kRegressionBones), c.expected) << c.name;
  }
}


// A 2-D blend space of four one-pose clips: bone 1 sits (cx, cy) off its bind place in the
// corner clip (cx, cy), so blend mode 4 moves it bilinearly, here linearly, with (x, y).
packer::AnimClipWriter CornerClip(uint16_t id, float cx, float cy) {
  packer::AnimClipWriter clip;
  clip.animationId = id;
  // Both frames hold the same values, so the pose doesn't depend on the time at which it is
  // sampled.
  clip.frameCount = 2;
  clip.frameDuration = 100;
  clip.channels.push_back({1, 0x0030, {packer::ClipCurve::Full({cx, cx}), packer::ClipCurve::Full({cy, cy})}});
  return clip;
}

packer::AnimSetSource BlendSpaceSet() {
  packer::AnimSetSource source;
  // The order of the ids sets the corners: (0,0), (1,0), (0,1), (1,1). Swapping the middle two
  // would exchange x and y in the fitted model.
  source.requests = {packer::AnimRequestSource::Row({80, 81, 82, 83}, kAnimPlayLoop)};
  source.animations = {{80, -1}, {81, -1}, {82, -1}, {83, -1}};
  return source;
}

TEST(PoseRegressionSampling, ASampledBlendSpaceIsFittedOnTheLayeredPlayer) {
  InitAnimationPools();
  test::LoadedClip c00(CornerClip(80, 0.0f, 0.0f)), c10(CornerClip(81, 1.0f, 0.0f)), c01(CornerClip(82, 0.0f, 1.0f)),
      c11(CornerClip(83, 1.0f, 1.0f));
  test::PlacedSet placed(BlendSpaceSet());
  test::FakeAnimHooks hooks;
  hooks.set = placed.Set();
  test::LayeredRig rig(3, 1, &hooks);
  PlacedDescriptor d({Feature(kFeatureX), Feature(kFeatureY)});
  d.Descriptor().samplingBlendMode = 4;
  // Kind 1 samples from 0 to 1, the range that the corner clips span.
  d.Descriptor().xRangeKind = 1;
  d.Descriptor().yRangeKind = 1;
  d.Descriptor().boneA = 1;
  std::vector<std::unique_ptr<PoseRegressionModel>> models =
      BuildRegressionModels(rig.component, placed.Set(), &d.Descriptor(), 1);
  ASSERT_EQ(models.size(), 1u);
  ASSERT_NE(models[0], nullptr);
  EXPECT_NEAR(models[0]->coefficients[1 * 2 + 0], 1.0f, 1e-3f) << "x follows the bone's x one for one";
  EXPECT_NEAR(models[0]->coefficients[2 * 2 + 1], 1.0f, 1e-3f);

  // The model finds the blend that puts the bone where a blend of (0.3, 0.7) put it.
  test::LayeredRig probe(3, 1, &hooks);
  // A copy, so that the blend mode can be changed without altering the set's own row.
  AnimRequest row = *RequestAt(placed.Set(), 0);
  row.blendMode = 4;
  PlayRequest(probe.Layer(), &row, placed.Set(), true);
  for (uint32_t c = 0; c < probe.Layer().channelCount; ++c) probe.Layer().channels[c].SetTime(100.0f);
  Vector3 start, direction;
  RegressionSampleTarget target{&probe.component};
  // The corner weights for (0.3, 0.7) are 0.21, 0.09, 0.49 and 0.21, which put the bone at x =
  // 0.09 + 0.21 = 0.3 and y = 0.49 + 0.21 = 0.7. The point isn't on the 5 by 5 grid, so the model
  // has to interpolate.
  ASSERT_TRUE(SampleRegressionOnComponent(&target, d.Descriptor(), 0.3f, 0.7f, &start, &direction));
  float x = 0.0f, y = 0.0f;
  EvaluateRegression(*models[0], start, &x, &y);
  EXPECT_NEAR(x, 0.3f, 1e-3f);
  EXPECT_NEAR(y, 0.7f, 1e-3f);
  // The layer is stopped while the row, the set and the clips it plays still exist.
  probe.Layer().StopAll();
}

TEST(PoseRegressionSampling, ModesThreeAndFourReadTheTransformsBonesWhichAreRestoredAfterwards) {
  InitAnimationPools();
  test::LoadedClip c00(CornerClip(80, 0.0f, 0.0f)), c10(CornerClip(81, 1.0f, 0.0f)), c01(CornerClip(82, 0.0f, 1.0f)),
      c11(CornerClip(83, 1.0f, 1.0f));
  test::PlacedSet placed(BlendSpaceSet());
  test::FakeAnimHooks hooks;
  hooks.set = placed.Set();
  test::LayeredRig rig(3, 1, &hooks);
  PlacedDescriptor d({Feature(kFeatureX), Feature(kFeatureY)});
  RegressionDescriptor& desc = d.Descriptor();
  desc.samplingBlendMode = 4;
  desc.xRangeKind = 1;
  desc.yRangeKind = 1;
  desc.boneA = 0;
  desc.boneB = 1;
  desc.probeMode = 4;   // bone b's place, along a -> b

  TransformComponent transform;
  transform.AllocateMatrices(3, true);
  // The 5s and 7s lie far from the clips' values. Had the probe read these fixed matrices instead
  // of the player's pose, all samples would be equal and the fit would fail.
  transform.RootMatrix()->BuildTranslation({5.0f, 5.0f, 5.0f, 0.0f});
  transform.current[1].BuildTranslation({7.0f, 7.0f, 7.0f, 0.0f});
  std::vector<std::unique_ptr<PoseRegressionModel>> models =
      BuildRegressionModels(rig.component, placed.Set(), &desc, 1, &transform);
  ASSERT_NE(models[0], nullptr) << "the player's bones reached the transform";
  EXPECT_NEAR(models[0]->coefficients[1 * 2 + 0], 1.0f, 1e-3f);
  EXPECT_NEAR(models[0]->coefficients[2 * 2 + 1], 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(transform.current[1].GetTranslation().x, 7.0f) << "the transform's bones are restored";
  EXPECT_FLOAT_EQ(transform.RootMatrix()->GetTranslation().y, 5.0f) << "and its root";

  // A transform with one bone: mode 4 reads bone 1 there and has no sample; mode 0 reads the player.
  TransformComponent oneBone;
  oneBone.AllocateMatrices(1, true);
  EXPECT_EQ(BuildRegressionModels(rig.component, placed.Set(), &desc, 1, &oneBone)[0], nullptr);
  desc.probeMode = 3;
  EXPECT_EQ(BuildRegressionModels(rig.component, placed.Set(), &desc, 1, &oneBone)[0], nullptr);
  // Mode 0 takes bone 1 from the player, so the short transform no longer prevents a model.
  desc.probeMode = 0;
  desc.boneA = 1;
  EXPECT_NE(BuildRegressionModels(rig.component, placed.Set(), &desc, 1, &oneBone)[0], nullptr);
}

}  // namespace
