/*
 * Follows graphics overrides from the bytes of a resource, or from a direct setter, to the values
 * read back per kind and layer. Applying a resource places its entries in one layer with an owner,
 * a name and a weight; Advance moves the weights by the frame time, and a release fades them back
 * to zero. GetLayers hands out data and weights and also retires a layer whose fade has ended, so
 * the order of reads matters. The blended float behind the weights is tested by itself first, and
 * the shadow splits, which fade separately, come last.
 */
#include "game/render/GraphicsOverrideBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/math/BlendedFloat.h"
#include "game/render/GraphicsOverrideKinds.h"

namespace graphics_override_block_test {

using zyn::GraphicsOverrideBlock;
using zyn::GraphicsOverrideEntry;
using zyn::GraphicsOverrideResource;

// Writes override resources as the data stores them: count and layer, then the entries.
class ResourceWriter {
 public:
  // The resize fills the header with zeros, so the count reads 0 until the first Add.
  explicit ResourceWriter(int32_t layer) {
    bytes_.resize(GraphicsOverrideResource::kHeaderBytes);
    memcpy(bytes_.data() + GraphicsOverrideResource::kLayerOffset, &layer, sizeof(layer));
  }
  // An entry takes kBytes whatever the size of its data, and the remainder stays zero. The data
  // has to fit behind kDataOffset within that stride. Returning the writer lets calls be chained.
  ResourceWriter& Add(int32_t kind, const void* data, uint32_t size) {
    const size_t at = bytes_.size();
    // The offset is taken before the resize and the pointers after it, since growing the vector
    // can move its storage.
    bytes_.resize(at + GraphicsOverrideEntry::kBytes);
    memcpy(bytes_.data() + at, &kind, sizeof(kind));
    memcpy(bytes_.data() + at + GraphicsOverrideEntry::kDataOffset, data, size);
    ++count_;
    memcpy(bytes_.data(), &count_, sizeof(count_));
    return *this;
  }
  ResourceWriter& AddLodScale(float scale) { return Add(zyn::kOverrideLODScale, &scale, sizeof(scale)); }
  /// Claims more entries than the bytes hold.
  ResourceWriter& ClaimCount(uint32_t count) {
    // Leaves count_ alone, so a later Add would write the real count over the claim. Make the
    // claim last.
    memcpy(bytes_.data(), &count, sizeof(count));
    return *this;
  }
  GraphicsOverrideResource Resource() const {
    // Built from a pointer into bytes_, so ask for it after the last Add, which may move the
    // storage.
    return {bytes_.data(), static_cast<uint32_t>(bytes_.size())};
  }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t count_ = 0;
};

float LodScaleOf(const uint8_t* data) {
  float scale = 0.0f;
  // Copied instead of cast, because a byte pointer promises neither the alignment nor the type of
  // a float.
  memcpy(&scale, data, sizeof(scale));
  return scale;
}

TEST(BlendedFloatTest, RetargetsFromWhereItIsAndAdvancesByTheFrameTime) {
  zyn::BlendedFloat value = zyn::BlendedFloat::At(1.0f);
  value.SetTarget(5.0f, 2.0f, zyn::kBlendLinear);
  value.Advance(1.0f);
  // One of two seconds has passed: 1 + (5 - 1) / 2 = 3.
  EXPECT_FLOAT_EQ(value.GetValue(), 3.0f);
  value.SetTarget(0.0f, 1.0f, zyn::kBlendLinear);  // starts from 3, not from 5
  EXPECT_FLOAT_EQ(value.GetValue(), 3.0f);
  value.Advance(0.5f);
  // Halfway from 3 to 0. Had the blend restarted from 5, this would be 2.5.
  EXPECT_FLOAT_EQ(value.GetValue(), 1.5f);
  value.SetTarget(5.0f, 2.0f, zyn::kBlendLinear);
  value.Advance(2.0f);
  // The second advance runs past the end of the blend and must leave the value on the target.
  value.Advance(2.0f);
  EXPECT_FLOAT_EQ(value.GetValue(), 5.0f);
  value.SetTarget(7.0f, -1.0f, zyn::kBlendLinear);  // no duration: jumps
  EXPECT_FLOAT_EQ(value.GetValue(), 7.0f);
  EXPECT_NEAR(zyn::ApplyBlendCurve(0.5f, zyn::kBlendCubic), 0.7625f, 1e-6f);
}

TEST(GraphicsOverrideBlockTest, AResourcePlacesEachEntryInTheLayerAndFadesItInFromZero) {
  GraphicsOverrideBlock block;
  block.Reset();
  ResourceWriter writer(2);
  writer.AddLodScale(0.5f);
  // Gives the layer a full weight and owner 7 first, so the next call has something to replace and
  // to restart.
  block.ApplyResourceAtWeight(writer.Resource(), 7, 0, 0, 1.0f, 2, "first");
  EXPECT_STREQ(block.LayerName(2), "first");
  block.ApplyResource(writer.Resource(), 9, 0, 0, 2.0f, zyn::kBlendLinear, 2, "harbour");
  const zyn::GraphicsOverride* placed = block.Find(zyn::kOverrideLODScale, 2);
  ASSERT_NE(placed, nullptr);
  EXPECT_TRUE(placed->active);
  EXPECT_EQ(placed->owner, 9);
  EXPECT_FLOAT_EQ(placed->weight.GetValue(), 0.0f) << "a weight at 1 restarts from 0";
  EXPECT_STREQ(block.LayerName(2), "harbour");
  // One second of the two-second fade brings the weight to 0.5.
  block.Advance(1.0f);
  zyn::OverrideLayers layers = block.GetLayers(zyn::kOverrideLODScale);
  EXPECT_FLOAT_EQ(layers.weights[2], 0.5f);
  ASSERT_NE(layers.data[2], nullptr);
  EXPECT_FLOAT_EQ(LodScaleOf(layers.data[2]), 0.5f);
  // Layers without an active entry come back as null pointers, so a reader must test the data
  // before using it.
  for (int layer : {0, 1, 3}) EXPECT_EQ(layers.data[layer], nullptr) << layer;
}

TEST(GraphicsOverrideBlockTest, AReleasedLayerStaysActiveUntilItsKindIsReadAfterTheFade) {
  GraphicsOverrideBlock block;
  block.Reset();
  ResourceWriter writer(1);
  writer.AddLodScale(0.25f);
  // A fade of zero seconds puts the weight at 1 at once, which gives the release something to fade
  // from.
  block.ApplyResource(writer.Resource(), 4, 0, 0, 0.0f, zyn::kBlendLinear, 1, "set");
  block.ReleaseResource(writer.Resource(), 4, 1.0f, zyn::kBlendLinear, 1, true);
  // The name goes at the moment of the release, while the weight still has a second to run.
  EXPECT_STREQ(block.LayerName(1), "");
  block.Advance(1.0f);
  const zyn::GraphicsOverride* layer = block.Find(zyn::kOverrideLODScale, 1);
  // The weight has reached 0, yet Advance doesn't clear the flag.
  EXPECT_TRUE(layer->active);
  EXPECT_EQ(layer->owner, 0);
  // This read has a side effect: GetLayers finds the weight at zero, returns null and marks the
  // layer inactive. The checks on either side depend on this order.
  EXPECT_EQ(block.GetLayers(zyn::kOverrideLODScale).data[1], nullptr);
  EXPECT_FALSE(layer->active);
  EXPECT_EQ(block.CountActive(), 0u);
}

TEST(GraphicsOverrideBlockTest, AReleaseOfOnlyItsOwnLayersSkipsThoseAnotherSetPlaced) {
  GraphicsOverrideBlock block;
  block.Reset();
  ResourceWriter writer(0);
  writer.AddLodScale(0.25f);
  block.ApplyResource(writer.Resource(), 4, 0, 0, 0.0f, zyn::kBlendLinear, 0, nullptr);
  // Owner 5 asks for its own layers only, and this one belongs to owner 4, so it is passed over.
  block.ReleaseResource(writer.Resource(), 5, 1.0f, zyn::kBlendLinear, 0, true);
  // The target is compared and not the value: without an Advance the value would still be 1 after
  // either release.
  EXPECT_FLOAT_EQ(block.Find(zyn::kOverrideLODScale, 0)->weight.target, 1.0f);
  // With the last argument false the owner no longer matters and the fade to 0 begins.
  block.ReleaseResource(writer.Resource(), 5, 1.0f, zyn::kBlendLinear, 0, false);
  EXPECT_FLOAT_EQ(block.Find(zyn::kOverrideLODScale, 0)->weight.target, 0.0f);
}

TEST(GraphicsOverrideBlockTest, AtWeightZeroTheLayerNameIsCleared) {
  GraphicsOverrideBlock block;
  block.Reset();
  ResourceWriter writer(3);
  writer.AddLodScale(0.5f);
  block.ApplyResourceAtWeight(writer.Resource(), 1, 0, 0, 0.75f, 3, "quay");
  EXPECT_STREQ(block.LayerName(3), "quay");
  // The weight is in force at once, with no Advance in between.
  EXPECT_FLOAT_EQ(block.Find(zyn::kOverrideLODScale, 3)->weight.GetValue(), 0.75f);
  // The name is passed again here, but the weight of 0 wins and the layer ends up without one.
  block.ApplyResourceAtWeight(writer.Resource(), 1, 0, 0, 0.0f, 3, "quay");
  EXPECT_STREQ(block.LayerName(3), "");
}

TEST(GraphicsOverrideBlockTest, AnAmbientEntryWithoutSkyTakesItsAmbientColourAtHalfIntensity) {
  GraphicsOverrideBlock block;
  block.Reset();
  // The sky fields stay zero, which is what makes the block fill them from the ambient ones.
  zyn::AmbientOverrideData ambient = {};
  ambient.ambientColour[0] = 10;
  ambient.ambientColour[1] = 20;
  ambient.ambientColour[2] = 30;
  ambient.ambientIntensity = 3.0f;
  ResourceWriter writer(0);
  writer.Add(zyn::kOverrideAmbient, &ambient, sizeof(ambient));
  // A single zero is stored, so the two words checked below can't have come from the resource.
  const float focus[] = {0.0f};
  writer.Add(zyn::kOverrideDepthOfField, focus, sizeof(focus));
  // The third and fourth arguments go into the first two words of the depth-of-field data, over
  // what the entry held.
  block.ApplyResource(writer.Resource(), 1, 0xABCD, 0x3F800000u, 0.0f, zyn::kBlendLinear, 0, nullptr);
  zyn::AmbientOverrideData placed;
  memcpy(&placed, block.Find(zyn::kOverrideAmbient, 0)->GetData(), sizeof(placed));
  EXPECT_EQ(placed.skyColour[0], 10);
  EXPECT_EQ(placed.skyColour[2], 30);
  // Half of the ambient intensity: 3 x 0.5 = 1.5.
  EXPECT_FLOAT_EQ(placed.skyIntensity, 1.5f);
  uint32_t words[2];
  memcpy(words, block.Find(zyn::kOverrideDepthOfField, 0)->GetData(), sizeof(words));
  EXPECT_EQ(words[0], 0xABCDu) << "the focus object";
  EXPECT_EQ(words[1], 0x3F800000u);
}

// Kinds, layers and counts come from data: what the block has not is skipped.
TEST(GraphicsOverrideBlockTest, UnknownKindsLayersAndCountsPastTheBytesAreSkipped) {
  GraphicsOverrideBlock block;
  block.Reset();
  const float scale = 0.5f;
  ResourceWriter writer(0);
  // The unknown kinds come first, so finding the LOD scale placed shows that the block steps over
  // them and goes on with the next entry.
  writer.Add(13, &scale, sizeof(scale)).Add(-1, &scale, sizeof(scale)).AddLodScale(scale);
  block.ApplyResource(writer.Resource(), 1, 0, 0, 0.0f, zyn::kBlendLinear, 0, nullptr);
  EXPECT_EQ(block.CountActive(), 1u) << "only the LOD scale entry";
  // The layers run from 0 to 3, so these values lie below, just past and far past them. Every call
  // in the loop must leave the entry in layer 0 as it was, including the release that ignores
  // owners.
  for (int32_t layer : {-1, 4, 100}) {
    block.ApplyResource(writer.Resource(), 1, 0, 0, 0.0f, zyn::kBlendLinear, layer, "x");
    block.ApplyResourceAtWeight(writer.Resource(), 1, 0, 0, 1.0f, layer, "x");
    block.ReleaseResource(writer.Resource(), 1, 0.0f, zyn::kBlendLinear, layer, false);
    block.SetDepthBlur(1, 2, 3, 0.0f, 0, layer);
    block.SetAmbient(1, 2, 3, 4, true, 0, 0, 0, 0, true, 0.0f, 0, layer);
  }
  EXPECT_EQ(block.CountActive(), 1u);
  GraphicsOverrideBlock other;
  // Reading has to stop at the end of the bytes, not at the claimed count. This block was never
  // Reset, so a newly constructed one must accept a resource too.
  other.ApplyResource(writer.ClaimCount(1000).Resource(), 1, 0, 0, 0.0f, zyn::kBlendLinear, 0, nullptr);
  EXPECT_EQ(other.CountActive(), 1u) << "three entries fit, one of a known kind";
  // Eight bytes that claim one entry; the layer reads as -1, which is no valid layer.
  const uint8_t shortHeader[8] = {1, 0, 0, 0};
  other.ApplyResource({shortHeader, sizeof(shortHeader)}, 1, 0, 0, 0.0f, 0, 1, nullptr);
  EXPECT_EQ(GraphicsOverrideResource({shortHeader, sizeof(shortHeader)}).Layer(), -1);
  // An unknown kind gives empty layers, so a caller needs no range check of its own.
  EXPECT_EQ(other.GetLayers(99).data[0], nullptr);
}

TEST(GraphicsOverrideBlockTest, TheSettersWriteTheirKindsData) {
  GraphicsOverrideBlock block;
  block.Reset();
  // The third argument decides whether the kind is enabled. The same 0.0005 goes to the depth blur
  // and to the blur vignette, which draw the line differently: the first ends up disabled, the
  // second enabled.
  block.SetDepthBlur(1.0f, 2.0f, 0.0005f, 0.0f, 0, 0);
  block.SetBlurVignette(1.0f, 2.0f, 0.0005f, 0.0f, 0, 1);
  // Distinct numbers show where arguments land: the fourth goes to values[3] and the fifth to
  // leading[0].
  block.SetMotionBlur(1, 2, 0.001f, 4, 5, 6, 7, 0.0f, 0, 2);
  // 10.9 shows that a colour is cut to a whole number, 10, and not rounded to 11. With the sky
  // arguments at zero, the sky takes the ambient colour and half the intensity, 2 x 0.5 = 1.
  block.SetAmbient(10.9f, 20.0f, 30.0f, 2.0f, true, 0, 0, 0, 0, true, 0.0f, 0, 3);
  const float pair[2] = {8.0f, 9.0f};
  block.SetColorVignette(1, 2, pair, 4, {1.0f, 0.5f, 0.0f, 2.0f}, 3, {0.0f, 0.0f, 1.0f, 1.0f}, 0.0f, 0, 0);
  zyn::ThresholdOverrideData blur;
  memcpy(&blur, block.Find(zyn::kOverrideDepthBlur, 0)->GetData(), sizeof(blur));
  EXPECT_EQ(blur.enabled, 0) << "0.0005 is not above 0.001";
  memcpy(&blur, block.Find(zyn::kOverrideBlurVignette, 1)->GetData(), sizeof(blur));
  EXPECT_EQ(blur.enabled, 1);
  zyn::MotionBlurOverrideData motion;
  memcpy(&motion, block.Find(zyn::kOverrideMotionBlur, 2)->GetData(), sizeof(motion));
  EXPECT_EQ(motion.off, 1);
  EXPECT_FLOAT_EQ(motion.leading[0], 5.0f);
  EXPECT_FLOAT_EQ(motion.values[3], 4.0f);
  zyn::AmbientOverrideData ambient;
  memcpy(&ambient, block.Find(zyn::kOverrideAmbient, 3)->GetData(), sizeof(ambient));
  EXPECT_EQ(ambient.ambientColour[0], 10);
  EXPECT_EQ(ambient.skyColour[1], 20);
  EXPECT_FLOAT_EQ(ambient.skyIntensity, 1.0f);
  EXPECT_EQ(ambient.skyEnabled, 1);
  zyn::ColorVignetteOverrideData vignette;
  memcpy(&vignette, block.Find(zyn::kOverrideColorVignette, 0)->GetData(), sizeof(vignette));
  // The two colours land crosswise: the first colour argument is stored in secondColour. {1, 0.5,
  // 0, 2} packs to r = FF, g = 127 = 7F, b = 00 and a clamped to FF, giving 0xFF007FFF.
  EXPECT_EQ(vignette.firstColour, 0xFFFF0000u);
  EXPECT_EQ(vignette.secondColour, 0xFF007FFFu) << "r in the low byte, g in the next";
  EXPECT_FLOAT_EQ(vignette.e, 8.0f);
  EXPECT_EQ(block.CountActive(), 5u);
}

TEST(GraphicsOverrideBlockTest, EveryKindAndLayerHoldsItsOwnClassAndUnknownKindsMakeNone) {
  GraphicsOverrideBlock block;
  for (int32_t kind = 0; kind < zyn::kGraphicsOverrideKindCount; ++kind)
    for (int32_t layer = 0; layer < zyn::kOverrideLayerCount; ++layer) {
      const zyn::GraphicsOverride* entry = block.Find(kind, layer);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->GetKind(), kind);
      // Code that copies a record in or out by its size relies on the class and the table
      // agreeing.
      EXPECT_EQ(entry->DataSize(), zyn::kGraphicsOverrideDataBytes[kind]);
    }
  // AsOverrideOf acts as a checked downcast: it gives the typed class when the kind matches, and
  // null for another kind or for a null pointer.
  EXPECT_NE(zyn::AsOverrideOf<zyn::ColorCorrectOverride>(block.Find(zyn::kOverrideColorCorrect, 0)), nullptr);
  EXPECT_NE(zyn::AsOverrideOf<zyn::NLHFogOverride>(block.Find(zyn::kOverrideNLHFog, 3)), nullptr);
  EXPECT_EQ(zyn::AsOverrideOf<zyn::SSAOOverride>(block.Find(zyn::kOverrideTonemap, 0)), nullptr);
  EXPECT_EQ(zyn::AsOverrideOf<zyn::RimRenderOverride>(nullptr), nullptr);
  // The kind count is the first value past the end, next to one below the range and one far above
  // it.
  for (int32_t kind : {-1, zyn::kGraphicsOverrideKindCount, 1000}) EXPECT_EQ(zyn::MakeGraphicsOverride(kind), nullptr);

  // The typed classes read back what the setters wrote.
  block.SetDepthBlur(1.0f, 2.0f, 3.0f, 0.0f, 0, 1);
  block.SetAmbient(10.0f, 20.0f, 30.0f, 2.0f, true, 0, 0, 0, 0, true, 0.0f, 0, 2);
  const auto* blur = zyn::AsOverrideOf<zyn::DepthBlurOverride>(block.Find(zyn::kOverrideDepthBlur, 1));
  ASSERT_NE(blur, nullptr);
  EXPECT_EQ(blur->Read().enabled, 1);
  EXPECT_FLOAT_EQ(blur->Read().values[2], 3.0f);
  const auto* ambient = zyn::AsOverrideOf<zyn::AmbientOverride>(block.Find(zyn::kOverrideAmbient, 2));
  ASSERT_NE(ambient, nullptr);
  EXPECT_EQ(ambient->Read().ambientColour[1], 20);
  // A typed override also works outside a block, with Set giving it data and owner.
  zyn::LODScaleOverride lod;
  const float half = 0.5f;
  lod.Set(&half, 7);
  EXPECT_FLOAT_EQ(lod.Read(), 0.5f);
  EXPECT_EQ(lod.owner, 7);
}

TEST(GraphicsOverrideBlockTest, TheShadowSplitOverrideFadesInAndGoesInactiveOnceFadedOut) {
  GraphicsOverrideBlock block;
  block.Reset();
  EXPECT_EQ(block.shadowSplits.count, 3);
  const float fractions[4] = {0.1f, 0.2f, 0.4f, 1.0f};
  // The four fractions replace the three splits that Reset had set up.
  block.OverrideShadowSplits(1, 4, fractions, 2.0f);
  block.Advance(1.0f);
  EXPECT_TRUE(block.shadowSplits.active);
  EXPECT_FLOAT_EQ(block.shadowSplits.fade.GetValue(), 0.5f);
  EXPECT_FLOAT_EQ(block.shadowSplits.fractions[2], 0.4f);
  block.ReleaseShadowSplits(0.5f);
  // The release runs for 0.5 s, so halfway through it the override must still count as active.
  block.Advance(0.25f);
  EXPECT_TRUE(block.shadowSplits.active);
  block.Advance(0.25f);
  // Advance itself clears this flag when the fade ends, unlike the layers, which wait for
  // GetLayers to read them.
  EXPECT_FALSE(block.shadowSplits.active);
  block.OverrideShadowSplits(0, 4, fractions, 0.0f);
  // With zero durations the override comes and goes without an Advance between the calls.
  block.ReleaseShadowSplits(0.0f);
  EXPECT_FALSE(block.shadowSplits.active);
  block.Reset();
  // The overrides had set this to 0.1, so Reset restores the fractions as well as the flag.
  EXPECT_FLOAT_EQ(block.shadowSplits.fractions[0], 0.015625f);
}

}  // namespace graphics_override_block_test
