// Scripts' render views: a view index outside 0-8 changes nothing anywhere, the override
// natives write the layer of the view's own block, and the shake natives drive the shakes of
// the view's camera.

#include "game/shell/scripts/movies/NtViewport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/camera/CameraBlends.h"
#include "engine/camera/components/CameraComponent.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/core/Ptr32.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/script/gc/ScriptHeap.h"
#include "game/render/ColorCorrectionPresets.h"
#include "game/render/GameRenderFront.h"
#include "game/render/GameRenderView.h"
#include "game/render/GraphicsOverride.h"
#include "game/render/RenderOverrides.h"
#include "tests/engine/resource/RecordingSection.h"
#include "tests/game/shell/scripts/NativeWords.h"
#include "tools/packer/CameraShakeWriter.h"

namespace test {
namespace {

// Two design-data resources exist in these tests: a shake record and an override set. The tests
// use each id plus one for a resource that is not loaded, so 0x5B0002 and 0x5B0102 have to stay
// unallocated.
constexpr uint32_t kViewShakeId = 0x5B0001;
constexpr uint32_t kViewDesignDataType = 7;
constexpr uint8_t kViewDesignSubtype = 41;
constexpr int32_t kLayer = 2;
constexpr uint32_t kViewSetId = 0x5B0101;
constexpr uint32_t kViewSetBytes = 16;

// Override-set calls as text: what, view, set id, amount, curve.
class NoteOverrideSets final : public zyn::RenderOverrides {
 public:
  // The instance and the unnamed word are not written down, so a test that compares notes says
  // nothing about either.
  void ApplyOverrideSet(int32_t view, const zyn::OverrideSetData& set, zyn::Instance*, uint32_t, float fadeTime,
                        int32_t curve) override {
    Note("apply", view, set, fadeTime, curve);
  }
  // This call has no curve, so the note ends in a fixed 0, and the weight takes the place of the
  // fade time.
  void ApplyOverrideSetAt(int32_t view, const zyn::OverrideSetData& set, zyn::Instance*, uint32_t,
                          float weight) override {
    Note("at", view, set, weight, 0);
  }
  // The last flag changes the first word of the note, so a test that expects "release" also checks
  // that the native did not ask for "release own".
  void ReleaseOverrideSet(int32_t view, const zyn::OverrideSetData& set, float fadeTime, int32_t curve,
                          bool onlyOwn) override {
    Note(onlyOwn ? "release own" : "release", view, set, fadeTime, curve);
  }
  // The base class needs bodies for these. They leave no note, so a call to one of them would not
  // show in the tests.
  void OverrideShadowSplits(int32_t, bool, float, const float (&)[4]) override {}
  void FadeOutShadowSplits(float) override {}
  void SwitchOffShadowSplits() override {}
  uint32_t CurrentSkydomeId() override { return 0; }

  void Note(const char* what, int32_t view, const zyn::OverrideSetData& set, float amount, int32_t curve) {
    // std::to_string prints a float with six decimals, so an amount of 1.5 becomes "1.500000", and
    // expected notes must be spelled that way.
    notes.push_back(std::string(what) + " " + std::to_string(view) + " " + std::to_string(set.id) + " " +
                    std::to_string(amount) + " " + std::to_string(curve));
  }
  std::vector<std::string> notes;
};

// Gives the natives a full render front to work on. Each view has a camera of its own, one shake
// and one override set are loaded, and the front and the note-taking sets are installed as
// services. Tests build a viewport value, call natives by table position through On, then read the
// result back from the view's block, its camera's shakes or the notes.
class NtViewportTest : public ::testing::Test {
 protected:
  NtViewportTest() {
    packer::CameraShakeSource source;
    source.rotationZ = {2.0f, false};
    source.rotationSpring = {25.0f, 0.5f, 1.0f, 0.01f, 0.0f};
    // The fade-out must not be zero: the shake test ends by stopping a slot and expects it to
    // remain active while it fades.
    source.fadeOut = 0.5f;
    const std::vector<uint8_t> bytes = packer::WriteCameraShakeRecord(source);
    bool existed = false;
    // The order matters: allocation provides the memory that GetData returns, the copy fills it,
    // and Construct comes last so that it meets a finished record. The handle passed is the id
    // itself, cast.
    designData_.AllocateTyped(kViewShakeId, kViewDesignSubtype, 0, static_cast<uint32_t>(bytes.size()), &existed);
    memcpy(designData_.GetData(static_cast<zyn::ResolveHandle>(kViewShakeId)), bytes.data(), bytes.size());
    designData_.Construct(static_cast<zyn::ResolveHandle>(kViewShakeId), zyn::ResolveSectionRecord{});
    designData_.AllocateTyped(kViewSetId, 0, 0, kViewSetBytes, &existed);
    // The set holds only zeros. No id is written here, yet the notes are expected to show
    // kViewSetId as the id of the set.
    memset(designData_.GetData(static_cast<zyn::ResolveHandle>(kViewSetId)), 0, kViewSetBytes);
    designData_.Construct(static_cast<zyn::ResolveHandle>(kViewSetId), zyn::ResolveSectionRecord{});
    // One camera per view lets a test tell a shake on its own view from one that landed elsewhere.
    for (int32_t view = 0; view < zyn::GameRender::kViewCount; ++view)
      render_.FindViewRecord(view)->camera = &cameras_[view];
  }
  ~NtViewportTest() override {
    // Viewport and VectorWord put their blocks in this list, so the words made from them stay
    // valid until the test body is over.
    for (void* block : blocks_) zyn::ScriptFree(block);
  }

  // A viewport value is nothing but a 32-bit index. Each call makes a new block, so a native that
  // rewrites the index changes that one value and no other. The index is not checked here, because
  // the tests need bad ones too.
  uint8_t* Viewport(int32_t index) {
    auto* value = static_cast<uint8_t*>(zyn::ScriptAlloc(sizeof index));
    memcpy(value, &index, sizeof index);
    blocks_.push_back(value);
    return value;
  }
  // Natives 31 to 33 take a set as the address of a word holding its id. A viewport block has the
  // same form, so it is reused. Passing 0 in place of this word means that there is no value.
  uint32_t IdWord(uint32_t id) { return zyn::Ptr32<uint8_t>(Viewport(static_cast<int32_t>(id))).Word(); }
  uint32_t VectorWord(float x, float y, float z) {
    const float words[4] = {x, y, z, 0.0f};
    void* row = zyn::ScriptAlloc(sizeof words);
    memcpy(row, words, sizeof words);
    blocks_.push_back(row);
    return zyn::Ptr32<void>(row).Word();
  }
  // Finds the native by its position and returns the first result word. That word starts as
  // 0xAAAAAAAA, so a native that writes one byte leaves the rest of the pattern: a true answer
  // reads 0xAAAAAA01, and callers mask it with 0xFF. A native that writes nothing returns the
  // pattern unchanged.
  static uint32_t On(uint8_t* value, uint16_t position, std::vector<uint32_t> args = {}) {
    uint32_t result[4] = {0xAAAAAAAAu, 0, 0, 0};
    for (const zyn::BuiltNative& native : zyn::ViewportNatives())
      if (native.position == position) {
        native.thunk(value, static_cast<uint32_t>(args.size()), args.data(), result);
        return result[0];
      }
    // An unknown position fails the test but does not stop it, so the 0 below can reach further
    // checks.
    ADD_FAILURE() << "no native " << position;
    return 0;
  }
  zyn::GraphicsOverrideBlock& Block(int32_t view) { return render_.FindViewRecord(view)->overrides; }
  zyn::CameraShakePlayer& Shakes(int32_t view) { return *cameras_[view].shakePlayer; }
  // Every native of the table with words that would change a real view.
  void CallEveryNative(uint8_t* value) {
    const uint32_t colour = VectorWord(255.0f, 128.0f, 0.0f);
    const uint32_t one = FloatWord(1.0f), layer = static_cast<uint32_t>(kLayer);
    for (const zyn::BuiltNative& native : zyn::ViewportNatives()) {
      if (native.position <= 2) continue;  // the index itself
      // One list serves positions 3 to 24 although their parameters differ. The words need only be
      // different from a no-op, since the calls are meant to be refused for the view index.
      std::vector<uint32_t> args = {one, one, colour, one, colour, one, colour, one, 0, layer};
      if (native.position >= 25) args = {kViewShakeId, one};
      // Positions from 31 up also pass the test above, so this assignment has to come second to
      // replace the shake arguments: 27 gets the shake id, 32 gets the set.
      if (native.position >= 31) args = {IdWord(kViewSetId), one, 0};
      On(value, native.position, args);
    }
  }

  // Declaration order counts here. Members are destroyed in reverse, so the handler and each
  // scoped service go before the object they refer to.
  zyn::DTPDataSection designData_;
  zyn::test::ScopedSectionHandler designHandler_{kViewDesignDataType, &designData_};
  zyn::GameRenderFront render_;
  zyn::ScopedService<zyn::GameRender> useRender_{zyn::GameRenderSlot(), render_};
  NoteOverrideSets sets_;
  zyn::ScopedService<zyn::RenderOverrides> useSets_{zyn::RenderOverridesSlot(), sets_};
  zyn::CameraComponent cameras_[zyn::GameRender::kViewCount];
  std::vector<void*> blocks_;
};

TEST_F(NtViewportTest, AnIndexOutsideTheNineViewsChangesNothing) {
  // One past the last view, one below the first, and one far outside.
  for (const int32_t index : {9, -1, 1000}) {
    SCOPED_TRACE(index);
    uint8_t* value = Viewport(index);
    // The value keeps the index it was given, so bad indices are not clamped. They are refused
    // when a native looks for the view.
    EXPECT_EQ(static_cast<int32_t>(On(value, 1)), index);
    EXPECT_EQ(static_cast<int32_t>(On(value, 25, {kViewShakeId})), zyn::kNoShakeSlot);
    CallEveryNative(value);
    for (int32_t view = 0; view < zyn::GameRender::kViewCount; ++view) {
      EXPECT_EQ(Block(view).CountActive(), 0u) << "view " << view;
      EXPECT_FLOAT_EQ(Block(view).lensValueA.target, 0.0f);
      EXPECT_FLOAT_EQ(Block(view).depthOfField.target.enable, 0.0f);
      EXPECT_FALSE(Shakes(view).HasActiveSlots());
    }
  }
  EXPECT_TRUE(sets_.notes.empty());
  uint8_t* value = Viewport(9);
  // Native 2 writes the index and native 1 reads it, so the value made with 9 now holds 4. Native
  // 0 compares it with another viewport passed by address: equal to 4, not equal to 5.
  On(value, 2, {4u});
  EXPECT_EQ(On(value, 1), 4u);
  EXPECT_EQ(On(value, 0, {zyn::Ptr32<uint8_t>(Viewport(4)).Word()}) & 0xFF, 1u);
  EXPECT_EQ(On(value, 0, {zyn::Ptr32<uint8_t>(Viewport(5)).Word()}) & 0xFF, 0u);
}

TEST_F(NtViewportTest, OverridesGoToTheLayerOfTheViewsOwnBlock) {
  // The native that sets a layer, the kind under which its entry is found, and the native that
  // releases that kind.
  struct Case {
    uint16_t native;
    int32_t kind;
    uint16_t release;
  };
  // Natives 9 and 10 share a kind, as do 21 and 22. The second of each pair meets a layer the
  // first one has released, so it must bring the weight back to 1.
  const Case cases[] = {
      {8, zyn::kOverrideBlurVignette, 17}, {9, zyn::kOverrideColorVignette, 18}, {10, zyn::kOverrideColorVignette, 18},
      {11, zyn::kOverrideMotionBlur, 19},  {13, zyn::kOverrideDepthBlur, 20},    {21, zyn::kOverrideAmbient, 23},
      {22, zyn::kOverrideAmbient, 23},
  };
  const uint32_t colour = VectorWord(10.0f, 20.0f, 30.0f);
  uint8_t* value = Viewport(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.native);
    // Floats and vectors in the places each native reads them; duration 0 sets at once.
    std::vector<uint32_t> args;
    switch (c.native) {
      // Each list ends with two zeros, the duration among them, and then the layer.
      case 9: args = {FloatWord(1), FloatWord(2), FloatWord(50), colour, 0, 0, kLayer}; break;
      case 10: args = {FloatWord(1), FloatWord(2), colour, FloatWord(0), colour, FloatWord(50), colour, 0, 0, kLayer}; break;
      case 11: args = {FloatWord(1), FloatWord(2), FloatWord(3), FloatWord(4), 0, 0, kLayer}; break;
      // Natives 21 and 22 take the colour as three integers, not as the address of a vector.
      // Native 21 has one more word after the float.
      case 21: args = {10, 20, 30, FloatWord(2), 1, 0, 0, kLayer}; break;
      case 22: args = {10, 20, 30, FloatWord(2), 0, 0, kLayer}; break;
      default: args = {FloatWord(1), FloatWord(2), FloatWord(3), 0, 0, kLayer}; break;
    }
    On(value, c.native, args);
    zyn::GraphicsOverride* entry = Block(3).Find(c.kind, kLayer);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->active);
    EXPECT_FLOAT_EQ(entry->weight.GetValue(), 1.0f);
    EXPECT_EQ(Block(4).CountActive(), 0u) << "another view's block stays as it was";
    // No time passes after the release, so the checks look at the blend's target and duration and
    // not at its current value.
    On(value, c.release, {FloatWord(2.0f), 0, kLayer});
    EXPECT_FLOAT_EQ(entry->weight.target, 0.0f) << "released layers fade out";
    EXPECT_FLOAT_EQ(entry->weight.duration, 2.0f);
  }
}

// One preset, key 7: a colour-correction record with its first word marked.
class OnePreset final : public zyn::ColorCorrectionPresets {
 public:
  static constexpr uint32_t kKey = 7;
  OnePreset() { record[0] = 0x5A; }
  // Native 12 is also called with key 8, which gets nullptr here and must leave the view's block
  // empty.
  const void* Find(uint32_t key) override { return key == kKey ? record : nullptr; }
  uint8_t record[4096] = {};
};

TEST_F(NtViewportTest, AColourCorrectionPresetSetsTheLayerAndTheScriptFlagIsKept) {
  OnePreset presets;
  // Declared after the presets, so the service is withdrawn before they are destroyed.
  zyn::ScopedService<zyn::ColorCorrectionPresets> usePresets(zyn::ColorCorrectionPresetsSlot(), presets);
  uint8_t* value = Viewport(2);
  On(value, 12, {OnePreset::kKey + 1, 0, 0, kLayer});
  EXPECT_EQ(Block(2).CountActive(), 0u) << "a key no preset has does nothing";
  On(value, 12, {OnePreset::kKey, 0, 0, kLayer});
  zyn::GraphicsOverride* entry = Block(2).Find(zyn::kOverrideColorCorrect, kLayer);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->active);
  EXPECT_FLOAT_EQ(entry->weight.GetValue(), 1.0f);
  EXPECT_EQ(Block(3).CountActive(), 0u);

  On(value, 24, {1});
  EXPECT_TRUE(render_.FindViewRecord(2)->scriptFlag);
  On(value, 24, {0});
  EXPECT_FALSE(render_.FindViewRecord(2)->scriptFlag);
  // The flag of view 2 was cleared just before, so a flag found set in the loop could only come
  // from this call on index 9.
  On(Viewport(9), 24, {1});
  for (int32_t view = 0; view < zyn::GameRender::kViewCount; ++view)
    EXPECT_FALSE(render_.FindViewRecord(view)->scriptFlag) << view;
}

TEST_F(NtViewportTest, HalfOpacityGivesTheOuterColourHalfAlphaAndTheInnerNone) {
  On(Viewport(0), 9, {FloatWord(1), FloatWord(2), FloatWord(50), VectorWord(1.0f, 0.5f, 0.25f), 0, 0, kLayer});
  const auto* data = reinterpret_cast<const zyn::ColorVignetteOverrideData*>(
      Block(0).Find(zyn::kOverrideColorVignette, kLayer)->GetData());
  // Both expected colours come from the same packing function, so the comparison checks the alpha
  // the native chose: opacity 50 is a percentage and gives 0.5 outside and 0 inside.
  const uint32_t outer = zyn::PackOverrideColour(1.0f, 0.5f, 0.25f, 0.5f);
  const uint32_t inner = zyn::PackOverrideColour(1.0f, 0.5f, 0.25f, 0.0f);
  EXPECT_EQ(data->firstColour, outer);
  EXPECT_EQ(data->secondColour, inner);
  EXPECT_FLOAT_EQ(data->c, 50.0f);
  // The top byte is alpha. Half of 255 is 127.5, and the fraction is dropped, giving 127.
  EXPECT_EQ(outer >> 24, 127u);
  EXPECT_FLOAT_EQ(data->e, 0.5f);
  EXPECT_FLOAT_EQ(data->f, 0.5f);
}

TEST_F(NtViewportTest, ChannelsBlendToTheirValues) {
  uint8_t* value = Viewport(6);
  On(value, 3, {FloatWord(0.75f), FloatWord(1.5f), 2});
  // A zero word is also the bit pattern of 0.0f, so the duration is zero and the value is there at
  // once. Native 3 above has a duration of 1.5, so its target is checked instead.
  On(value, 4, {FloatWord(0.25f), 0, 0});
  EXPECT_FLOAT_EQ(Block(6).lensValueA.target, 0.75f);
  EXPECT_FLOAT_EQ(Block(6).lensValueA.duration, 1.5f);
  EXPECT_FLOAT_EQ(Block(6).lensValueB.GetValue(), 0.25f);
}

// The steps build on one another: each call checks what it changed and what the calls before it
// left behind.
TEST_F(NtViewportTest, FocusBlendsKeepTheBlurOrTheDistanceTheyDoNotSet) {
  uint8_t* value = Viewport(1);
  const zyn::BlendedDepthOfField& focus = Block(1).depthOfField;
  On(value, 5, {0u, 3, FloatWord(1.0f), 0});
  EXPECT_FLOAT_EQ(focus.target.enable, 0.0f) << "no object focuses on nothing";

  // The first strength, 150, is cut to 100, while 30 is within range and passes unchanged.
  On(value, 7, {FloatWord(150.0f), FloatWord(1), FloatWord(2), FloatWord(30), FloatWord(4), FloatWord(5),
                FloatWord(0.5f), 1});
  EXPECT_FLOAT_EQ(focus.target.nearBlurStrength, 100.0f) << "percentages are clamped";
  EXPECT_FLOAT_EQ(focus.target.farBlurStrength, 30.0f);
  EXPECT_FLOAT_EQ(focus.target.enable, 1.0f);
  EXPECT_FLOAT_EQ(focus.duration, 0.5f);

  // Sets a distance and drops any followed instance, so the unique id reads 0, but leaves the far
  // strength of 30 from the call above.
  On(value, 6, {FloatWord(250.0f), FloatWord(1.0f), 2});
  EXPECT_FLOAT_EQ(focus.target.targetDistance, 250.0f);
  EXPECT_FLOAT_EQ(focus.target.farBlurStrength, 30.0f) << "the blur values stay";
  EXPECT_EQ(focus.target.instance.uniqueId, 0u);

  On(value, 7, {FloatWord(10), FloatWord(1), FloatWord(2), FloatWord(20), FloatWord(4), FloatWord(5), 0, 0});
  EXPECT_FLOAT_EQ(focus.target.targetDistance, 250.0f) << "without a live target the distance stays";
  EXPECT_FLOAT_EQ(focus.target.nearBlurStrength, 10.0f);

  // Switching off blends only the enable value to 0. The near strength of 10 stays in the target.
  On(value, 15, {FloatWord(2.0f), 0});
  EXPECT_FLOAT_EQ(focus.target.enable, 0.0f);
  EXPECT_FLOAT_EQ(focus.target.nearBlurStrength, 10.0f);
  EXPECT_FLOAT_EQ(focus.duration, 2.0f);
}

TEST_F(NtViewportTest, ShakesRunOnTheViewsCamera) {
  uint8_t* value = Viewport(2);
  const int32_t slot = static_cast<int32_t>(On(value, 25, {kViewShakeId}));
  ASSERT_GE(slot, 0);
  EXPECT_FALSE(Shakes(0).HasActiveSlots()) << "only the view's own camera shakes";
  EXPECT_EQ(static_cast<int32_t>(On(value, 25, {kViewShakeId + 1})), zyn::kNoShakeSlot) << "not loaded";
  // Native 29 finds the shake by its id, and the scale turns up in the slot that native 25
  // returned.
  On(value, 29, {kViewShakeId, FloatWord(0.25f)});
  EXPECT_FLOAT_EQ(Shakes(2).GetSlot(slot).scale, 0.25f);
  On(value, 30, {FloatWord(0.5f)});
  EXPECT_FLOAT_EQ(Shakes(2).globalScale, 0.5f);
  On(value, 26, {kViewShakeId});
  EXPECT_FALSE(Shakes(2).IsSlotActive(slot));
  // Started again so that native 28, which takes no arguments, has a running shake to stop.
  On(value, 25, {kViewShakeId});
  On(value, 28);
  EXPECT_FALSE(Shakes(2).HasActiveSlots());
  const int32_t again = static_cast<int32_t>(On(value, 25, {kViewShakeId}));
  // The shake runs for a moment before native 27 stops it. That native takes the slot, not the
  // shake id.
  Shakes(2).Step(0.2f, 0.2f);
  On(value, 27, {static_cast<uint32_t>(again)});
  EXPECT_TRUE(Shakes(2).IsSlotActive(again)) << "a shake with a fade-out fades";
}

TEST_F(NtViewportTest, GraphicsOverridesApplyToTheViewWhileTheirSetIsLoaded) {
  uint8_t* value = Viewport(5);
  On(value, 31, {IdWord(kViewSetId), FloatWord(1.5f), 3});
  // The weight is given as a percentage: 50 reaches the override sets as 0.5.
  On(value, 32, {IdWord(kViewSetId), FloatWord(50.0f)});
  On(value, 33, {IdWord(kViewSetId), FloatWord(2.0f), 1});
  // This id has no resource, and the next call passes no value at all. The whole list is compared
  // below, so a note from either would fail the test.
  On(value, 31, {IdWord(kViewSetId + 1), FloatWord(1.5f), 3});
  On(value, 31, {0u, FloatWord(1.5f), 3});
  const std::vector<std::string> expected = {
      "apply 5 " + std::to_string(kViewSetId) + " 1.500000 3",
      "at 5 " + std::to_string(kViewSetId) + " 0.500000 0",
      "release 5 " + std::to_string(kViewSetId) + " 2.000000 1",
  };
  EXPECT_EQ(sets_.notes, expected) << "a set that is not loaded or a missing value applies nothing";
}

}  // namespace
}  // namespace test
