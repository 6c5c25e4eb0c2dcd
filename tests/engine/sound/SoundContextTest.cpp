// Sound contexts: parameters multiply and add down the tree, properties take the nearest
// defined value, solo and silencing act from the next pass, and a full array refuses.
// Sound references are empty without a target and with a zero float.
#include <memory>
#include <vector>

#include "engine/sound/SoundContext.h"
#include "engine/sound/SoundReference.h"
#include "tests/engine/sound/SoundFixtures.h"

namespace zyn::test {
namespace {

// Contexts are created with pointers to their parent's combined values, and UpdateSoundContexts
// then works out every context's own result in one pass, so the tests run a pass before they read
// anything. Destroying a context also takes full effect only at a pass, which is why each test
// ends with one. The mix group test sets up the global sound system by hand around the fixture's
// kit, because effects need real kit groups to sit on. The reference test is a plain table of
// cases.
TEST(SoundContextTest, ParametersAndPropertiesCombineDownTheTree) {
  SoundParams owner{0.8f, 2.0f, 1.0f, 1.0f, 0};
  SoundParams assignment{0.5f, 3.0f, 0.5f, 1.0f, kSoundParamMuted};
  SoundProperties ownerProps = UnsetSoundProperties();
  ownerProps.maxDistance = 50.0f;
  ownerProps.entry = 4;
  SoundProperties near = UnsetSoundProperties();
  near.maxDistance = 20.0f;
  near.entry = 0;  // inherits
  SoundProperties unset = UnsetSoundProperties();
  SoundContext* top = SoundContext::Create(&kDefaultSoundParams, &unset, &owner, &ownerProps, nullptr, nullptr, -1, 0);
  SoundContext* child = SoundContext::CreateAssignment(&top->Combined(), &top->CombinedProperties(), &assignment,
                                                       &near, &top->Group());
  SoundContext* other = SoundContext::CreateAssignment(&top->Combined(), &top->CombinedProperties(), &assignment,
                                                       &unset, &top->Group());
  UpdateSoundContexts();
  EXPECT_FLOAT_EQ(child->Combined().volume, 0.4f);
  EXPECT_FLOAT_EQ(child->Combined().pitch, 5.0f);
  EXPECT_FLOAT_EQ(child->Combined().levelTwo, 0.5f);
  EXPECT_EQ(child->Combined().flags, kSoundParamMuted);
  EXPECT_EQ(child->CombinedProperties().maxDistance, 20.0f);
  EXPECT_EQ(other->CombinedProperties().maxDistance, 50.0f);
  EXPECT_EQ(child->CombinedProperties().entry, 4);
  EXPECT_EQ(top->Group().ChildCount(), 2u);
  SoundContext::Destroy(other);
  SoundContext::Destroy(child);
  SoundContext::Destroy(top);
  UpdateSoundContexts();
  EXPECT_EQ(SoundContextCount(), 0u);
}

TEST(SoundContextTest, SoloSilencesOtherWavesFromTheNextPass) {
  // The last member holds the flags, and the first three are volume, pitch and level two.
  SoundParams solo{1.0f, 0.0f, 1.0f, 1.0f, kSoundParamSolo};
  SoundParams plain = kDefaultSoundParams;
  SoundParams silenced{1.0f, 0.0f, 1.0f, 1.0f, kSoundParamSilenced};
  SoundContext* loud = SoundContext::CreateOther(&kDefaultSoundParams, &plain, nullptr);
  SoundContext* quiet = SoundContext::CreateOther(&kDefaultSoundParams, &silenced, nullptr);
  // Only contexts marked as wave contexts are used here, since it is waves that a solo silences.
  loud->SetWaveContext(true);
  quiet->SetWaveContext(true);
  UpdateSoundContexts();
  EXPECT_EQ(loud->Combined().volume, 1.0f);
  // The silenced flag acts in the same pass and needs no solo.
  EXPECT_EQ(quiet->Combined().volume, 0.0f);
  SoundContext* soloist = SoundContext::CreateOther(&kDefaultSoundParams, &solo, nullptr);
  soloist->SetWaveContext(true);
  UpdateSoundContexts();
  EXPECT_EQ(loud->Combined().volume, 1.0f);  // the solo counts from the next pass
  // Each pass counts the solos it meets and silences by the count of the pass before. The first
  // pass with the soloist therefore only raises the count to 1, and the second one mutes the
  // others.
  EXPECT_EQ(SoundSoloCount(), 1u);
  UpdateSoundContexts();
  EXPECT_EQ(loud->Combined().volume, 0.0f);
  EXPECT_EQ(soloist->Combined().volume, 1.0f);
  SoundContext::Destroy(soloist);
  UpdateSoundContexts();
  // The same delay applies on the way out: this pass still goes by the old count of 1, and only
  // the next one lets the wave be heard again.
  EXPECT_EQ(loud->Combined().volume, 0.0f);
  UpdateSoundContexts();
  EXPECT_EQ(loud->Combined().volume, 1.0f);
  SoundContext::Destroy(loud);
  SoundContext::Destroy(quiet);
  UpdateSoundContexts();
}

// A destroyed context keeps its slot until the next pass, so a full array goes on refusing until
// UpdateSoundContexts has run.
TEST(SoundContextTest, AFullArrayRefusesAndClosesUpGaps) {
  std::vector<SoundContext*> made;
  for (uint32_t i = 0; i < kSoundContextSlots; ++i) {
    SoundContext* context = SoundContext::CreateOther(nullptr, nullptr, nullptr);
    ASSERT_NE(context, nullptr) << i;
    made.push_back(context);
  }
  EXPECT_EQ(SoundContext::CreateOther(nullptr, nullptr, nullptr), nullptr);
  // A slot in the middle is freed, so the pass has a real gap to close rather than just a shorter
  // end.
  SoundContext::Destroy(made[10]);
  // Dropped from the list so that the loop at the end does not destroy it a second time.
  made.erase(made.begin() + 10);
  EXPECT_EQ(SoundContext::CreateOther(nullptr, nullptr, nullptr), nullptr);  // the gap closes at the pass
  UpdateSoundContexts();
  EXPECT_EQ(SoundContextCount(), kSoundContextSlots - 1);
  SoundContext* last = SoundContext::CreateOther(nullptr, nullptr, nullptr);
  ASSERT_NE(last, nullptr);
  made.push_back(last);
  for (SoundContext* context : made) SoundContext::Destroy(context);
  UpdateSoundContexts();
  EXPECT_EQ(SoundContextCount(), 0u);
}

using SoundMixGroupTest = BankKitTest;

TEST_F(SoundMixGroupTest, EffectsGetIdsAndTheirUnitsAndTheGroupStays) {
  // The groups reach the kit through this global state, so it is filled in before the first one is
  // initialised.
  SoundSystemState& state = GetSoundSystem();
  state.kit = &kit;
  state.initialised = true;
  kit.GetMasterChannelGroup(&state.masterGroup);
  {
    // The groups live in their own block so that they are released and destroyed before the state
    // they depend on is cleared.
    SoundMixGroup parent;
    parent.Init(nullptr, "table", 1, 0);
    SoundMixGroup group;
    group.Init(&parent, "node", -1, 0);
    // The parent has a kit group from its Init, but this one gets its own only when the first
    // effect is added.
    EXPECT_EQ(group.KitGroup(), nullptr);
    std::vector<float> parameters = {800.0f, 2.0f, 0, 0, 0, 0, 0, 0};  // a heap block: its address fits a data word
    SoundEffectBlock lowpass{8, 0, reinterpret_cast<uint8_t*>(parameters.data())};
    SoundEffectBlock none{40, 0, nullptr};
    // A block without parameters adds nothing and returns 0. Real ids start at 1, so 0 can stand
    // for no effect.
    EXPECT_EQ(group.AddEffect(&none), 0);
    const int32_t first = group.AddEffect(&lowpass);
    const int32_t second = group.AddEffect(&lowpass);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    ASSERT_NE(group.KitGroup(), nullptr);
    KitChannelGroup* above = nullptr;
    group.KitGroup()->GetParentGroup(&above);
    // The kit group made on demand is hung under the parent's, so the kit's tree follows the mix
    // tree.
    EXPECT_EQ(above, parent.KitGroup());
    float cutoff = 0.0f;
    group.EffectUnit(first)->GetParameter(0, &cutoff);
    EXPECT_EQ(cutoff, 800.0f);
    // Ids stay valid while others are removed: the second is still found after the first has gone.
    group.RemoveEffect(first);
    group.RemoveEffect(second);
    EXPECT_EQ(group.EffectCount(), 0u);
    EXPECT_NE(group.KitGroup(), nullptr);  // the kit group stays
    // The table's effect chain: inserted once, found, set and removed by type.
    const float values[2] = {1000.0f, 1.0f};
    KitDsp* inserted = parent.InsertEffect(kKitDspHighpass, 0, values);
    ASSERT_NE(inserted, nullptr);
    // Inserting a type that is already there returns the existing unit instead of adding a second
    // one.
    EXPECT_EQ(parent.InsertEffect(kKitDspHighpass, 0, values), inserted);
    EXPECT_TRUE(parent.SetEffectParameter(kKitDspHighpass, 0, 2000.0f));
    inserted->GetParameter(0, &cutoff);
    EXPECT_EQ(cutoff, 2000.0f);
    EXPECT_TRUE(parent.RemoveEffectUnit(kKitDspHighpass));
    // The unit has already gone, so a second removal reports false.
    EXPECT_FALSE(parent.RemoveEffectUnit(kKitDspHighpass));
    parent.AddToMeter(0, 8.0f, 2);
    EXPECT_FLOAT_EQ(parent.GetLevel(), 2.0f);
    // The child goes first, because its kit group hangs under the parent's.
    group.Release();
    parent.Release();
  }
  // The state holds pointers to the fixture's kit and its master group, which must not remain once
  // the fixture releases the kit.
  state = SoundSystemState{};
}

// Static data sits low, where a data word can point.
float g_referenceZero = 0.0f;
float g_referenceHalf = 0.5f;
uint32_t g_referenceTarget = 1;

// A reference is empty only when it has no target and its float is absent or zero. A target alone
// is enough to fill it, whatever the float, and so is 0.5 without a target. A null reference
// counts as empty too.
TEST(SoundReferenceTest, EmptyWithoutATargetAndWithAZeroFloat) {
  struct Case {
    const char* name;
    void* target;
    float* value;
    bool empty;
  };
  EXPECT_TRUE(IsSoundReferenceEmpty(nullptr));
  for (const Case& c : {Case{"no target, zero float", nullptr, &g_referenceZero, true},
                        Case{"no target, no float", nullptr, nullptr, true},
                        Case{"no target, a float", nullptr, &g_referenceHalf, false},
                        Case{"a target, zero float", &g_referenceTarget, &g_referenceZero, false},
                        Case{"a target, no float", &g_referenceTarget, nullptr, false}}) {
    SoundReference reference{c.target, c.value};
    EXPECT_EQ(IsSoundReferenceEmpty(&reference), c.empty) << c.name;
  }
}

}  // namespace
}  // namespace zyn::test
