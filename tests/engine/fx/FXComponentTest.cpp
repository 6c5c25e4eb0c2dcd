/*
 * Exercises the effects component of an instance: its table slot, its setup from object data, its
 * fades and its list of modifier blocks. Components sit in a shared table and are found by slot
 * index together with unique id. A fade is started on one component but moved by
 * `UpdateFadingComponents`, which steps the components on a shared fading list, so the tests start
 * a fade, run updates as frames and then look at the value and at the list's length. Destroying a
 * component also has to take it off that list.
 */
#include "engine/fx/FXComponent.h"

#include <gtest/gtest.h>

#include "engine/fx/EffectComponents.h"
#include "engine/fx/FXDrawableEffects.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/componentcore/PackedArray.h"
#include "engine/world/emitters/EffectSetRecord.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// Gives each test four instances with handles and object data but no components, on freshly
// constructed tables.
class FXComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FXComponentTable().Construct("FXComponentArray");
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    // At scale 1 one update counts as a thirtieth of a second, which the frame counts in the fade
    // tests rely on.
    GetFrameTimeScale().Set(1.0f);
    for (uint32_t i = 0; i < kCount; ++i) {
      // Slots start at 1 because slot 0 is refused. The unique ids are nonzero, as an id of 0
      // finds nothing.
      instances[i].handle = {static_cast<uint16_t>(i + 1), 100 + i};
      instances[i].uniqueId = 100 + i;
      instances[i].objectData = &objects[i];
    }
  }
  void TearDown() override {
    // Some tests have destroyed their components already or made none for an instance, so this
    // call has to cope with an instance that has none.
    for (Instance& instance : instances) DestroyFXComponent(instance);
    HierarchyComponentTable().Construct("HierarchyComponentArray");
  }

  // Links `child` as the next child of `parent` (first child first).
  void Adopt(Instance& parent, Instance& child) {
    HierarchyComponent* parentLinks = HierarchyComponent::Of(&parent);
    if (parentLinks == nullptr) parentLinks = HierarchyComponent::Create(parent);
    // The child's links are created without looking for existing ones, so a tree is built from the
    // top down: an instance is adopted before it adopts others.
    HierarchyComponent* childLinks = HierarchyComponent::Create(child);
    // The new child goes to the front. Adopting A and then B gives the list B, A.
    childLinks->nextSibling = parentLinks->firstChild;
    parentLinks->firstChild = &child;
  }

  static constexpr uint32_t kCount = 4;
  ObjectData objects[kCount];
  Instance instances[kCount];
};

TEST_F(FXComponentTest, TableFindsOnlyTheOwnerAndRefusesATakenOrZeroSlot) {
  Instance& crate = instances[0];
  FXComponent* fx = CreateFXComponent(crate, nullptr, nullptr);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->instance, &crate);
  EXPECT_EQ(fx->fadeValue, 1.0f);  // no object data: fully faded in
  // Three ways to miss: a zero id, a slot one past the last, and a used slot with another id. The
  // last keeps an old handle from reaching the slot's new owner.
  EXPECT_EQ(FXComponentTable().Find(crate.handle.slotIndex, 0), nullptr);
  EXPECT_EQ(FXComponentTable().Find(kInstanceSlotCount, crate.handle.uniqueId), nullptr);
  EXPECT_EQ(FXComponentTable().Find(crate.handle.slotIndex, crate.handle.uniqueId + 1), nullptr);

  // A value different from the starting 1.0, so a second creation that set the component up again
  // would show.
  fx->fadeValue = 0.5f;
  EXPECT_EQ(CreateFXComponent(crate, nullptr, nullptr), nullptr);
  EXPECT_EQ(FXComponent::Of(&crate), fx);
  EXPECT_EQ(fx->fadeValue, 0.5f);  // the first is left intact

  // A default instance has no slot of its own, so it can't be given a component.
  Instance nobody;
  EXPECT_EQ(CreateFXComponent(nobody, nullptr, nullptr), nullptr);

  DestroyFXComponent(crate);
  EXPECT_EQ(FXComponent::Of(&crate), nullptr);
  EXPECT_EQ(FXComponentTable().Count(), 0u);
}

TEST_F(FXComponentTest, SetupWithObjectDataClampsTheFadeValue) {
  FXComponent* fx = CreateFXComponent(instances[0], nullptr, &objects[0]);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->fadeValue, 0.0f);
  // Setting up again doesn't restart the fade at 0. It keeps the value it finds and clamps it,
  // here from 3.0 to 1.0, while `effectTable` is replaced.
  fx->fadeValue = 3.0f;
  fx->effectTable = &objects[1];
  fx->Setup(nullptr, &objects[0]);
  EXPECT_EQ(fx->fadeValue, 1.0f);
  EXPECT_EQ(fx->effectTable, nullptr);
}

TEST_F(FXComponentTest, SetupTakesTheObjectsEffectSetListAndValueUnlessASetIsThere) {
  const uint16_t effectList[] = {0xFFFF};
  // Two distinct addresses to stand for effect sets. The test compares the pointers and reads
  // nothing through them.
  alignas(4) uint8_t sets[2][sizeof(EffectSetRecord)] = {};
  const auto* defaultSet = reinterpret_cast<const EffectSetRecord*>(sets[0]);
  objects[0].defaultEffectSet = defaultSet;
  objects[0].effectList = effectList;
  objects[0].effectValue = -7;
  FXComponent* fx = CreateFXComponent(instances[0], nullptr, &objects[0]);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->effectSet, defaultSet);
  EXPECT_EQ(fx->objectEffectList, effectList);
  EXPECT_EQ(fx->objectEffectValue, -7);

  const auto* kept = reinterpret_cast<const EffectSetRecord*>(sets[1]);
  fx->effectSet = kept;
  fx->Setup(nullptr, &objects[0]);
  EXPECT_EQ(fx->effectSet, kept) << "a set already chosen stays";
  // Without object data there is nothing to keep: even the chosen set is cleared, along with the
  // list and its value.
  fx->Setup(nullptr, nullptr);
  EXPECT_EQ(fx->effectSet, nullptr);
  EXPECT_EQ(fx->objectEffectList, nullptr);
  EXPECT_EQ(fx->objectEffectValue, 0);
}

TEST_F(FXComponentTest, FadeValueReachesDirectChildrenWhoseEffectsAreSlaved) {
  Instance& parent = instances[0];
  Instance& slaved = instances[1];
  Instance& unslaved = instances[2];
  Instance& grandchild = instances[3];
  // The flag is read through the instance's `objectData`. The components below are created with
  // null object data, which affects their setup but not this lookup.
  objects[2].flags = FXComponent::kObjectEffectsUnslaved;
  for (Instance& instance : instances) CreateFXComponent(instance, nullptr, nullptr);
  Adopt(parent, slaved);
  // Adopted last, so it comes first among the children. The fade has to step over it and still
  // reach `slaved` behind it.
  Adopt(parent, unslaved);
  Adopt(slaved, grandchild);
  // Neither the starting 1.0 nor the 0.25 set below, so an unwanted write to either component
  // would be noticed.
  FXComponent::Of(&unslaved)->fadeValue = 0.75f;
  FXComponent::Of(&grandchild)->fadeValue = 0.75f;

  FXComponent::Of(&parent)->SetFadeValue(0.25f);
  EXPECT_EQ(FXComponent::Of(&parent)->fadeValue, 0.25f);
  EXPECT_EQ(FXComponent::Of(&slaved)->fadeValue, 0.25f);
  EXPECT_EQ(FXComponent::Of(&unslaved)->fadeValue, 0.75f);
  EXPECT_EQ(FXComponent::Of(&grandchild)->fadeValue, 0.75f);  // direct children only
}

// The drawable reads its fade and fade-group byte from the component, and is kept drawn once
// effects are attached; without a component there is nothing to read.
TEST_F(FXComponentTest, DrawablesTakeTheFadeAndTheForcedDrawFromTheComponent) {
  DrawableEffects& effects = GetFXDrawableEffects();
  // Neither value matches what the component is given below, so the later checks pass only if
  // `FindFade` writes both.
  float fade = -1.0f;
  uint8_t group = 0xEE;
  EXPECT_FALSE(effects.FindFade(instances[0], fade, group));
  EXPECT_FALSE(effects.ForcesDraw(instances[0]));
  FXComponent* fx = CreateFXComponent(instances[0], nullptr, &objects[0]);
  fx->fadeValue = 0.25f;
  // The byte combines the mesh-part flag with a group number, and the drawable gets it whole.
  fx->fadeMode = FXComponent::kMeshPartFade | 4;
  ASSERT_TRUE(effects.FindFade(instances[0], fade, group));
  EXPECT_EQ(fade, 0.25f);
  EXPECT_EQ(group, FXComponent::kMeshPartFade | 4);
  EXPECT_FALSE(effects.ForcesDraw(instances[0]));
  // Having a component isn't enough to force drawing; this mark is what turns it on.
  fx->MarkHasEffects();
  EXPECT_TRUE(effects.ForcesDraw(instances[0]));
}

TEST_F(FXComponentTest, ScaleBlocksPushOnceFindByKeyAndFree) {
  FXComponent* fx = CreateFXComponent(instances[0], nullptr, nullptr);
  EffectModifierBlock a = {};
  EffectModifierBlock b = {};
  a.group = 7;
  b.group = 9;
  EXPECT_TRUE(fx->PushScaleBlock(&a));
  EXPECT_TRUE(fx->PushScaleBlock(&a));  // already the head: no second node
  EXPECT_TRUE(fx->PushScaleBlock(&b));
  EXPECT_EQ(fx->FindScaleBlock(7), &a);
  EXPECT_EQ(fx->FindScaleBlock(9), &b);
  EXPECT_EQ(fx->FindScaleBlock(8), nullptr);
  // The list holds b and then a. A null after the second node proves that pushing `a` twice made
  // one node.
  EXPECT_EQ(fx->scaleBlocks->next->next, nullptr);
  fx->RemoveScaleBlock(&a);
  EXPECT_EQ(fx->FindScaleBlock(7), nullptr);
  EXPECT_EQ(fx->FindScaleBlock(9), &b);
  fx->PushScaleBlock(&a);
  // Frees the list's nodes only. The blocks are owned by the caller and here live on the stack.
  fx->FreeScaleBlocks();
  EXPECT_EQ(fx->scaleBlocks, nullptr);
}

TEST_F(FXComponentTest, DestroyingAllAtLevelEndEmptiesTheTableAndTheFadingList) {
  EffectModifierBlock block = {};
  for (Instance& instance : instances) {
    FXComponent* fx = CreateFXComponent(instance, nullptr, nullptr);
    ASSERT_NE(fx, nullptr);
    // One block may hang in several components at once, since each has its own list node pointing
    // to it.
    fx->PushScaleBlock(&block);
  }
  // Only two of the four are fading, so the teardown has to deal with components both on and off
  // the fading list.
  FXComponent::Of(&instances[1])->FadeOut(0, 1.0f, false);
  FXComponent::Of(&instances[3])->FadeOut(0, 1.0f, false);
  ASSERT_EQ(CountFadingComponents(), 2u);
  DestroyAllFXComponents();
  EXPECT_EQ(FXComponentTable().Count(), 0u);
  EXPECT_EQ(FXComponentTable().FirstUsedSlot(), kNoLink);
  EXPECT_EQ(CountFadingComponents(), 0u);
  for (Instance& instance : instances) EXPECT_EQ(FXComponent::Of(&instance), nullptr);
  UpdateFadingComponents();  // reaches no destroyed component
  // The next level's components start afresh in the same slots.
  FXComponent* again = CreateFXComponent(instances[1], nullptr, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->scaleBlocks, nullptr);
  EXPECT_EQ(CountFadingComponents(), 0u);
}

TEST_F(FXComponentTest, ModifierBlocksAreOnePerGroupInTheComponentsList) {
  EffectComponents& effects = GetEffectComponents();
  Instance& crate = instances[0];
  EffectModifierBlock first = {};
  EffectModifierBlock second = {};
  // The group is the key: a second block of the same group is refused until the first has been
  // removed, even though it is a different object.
  first.group = second.group = 4;
  EXPECT_FALSE(effects.AddModifier(crate, 4, &first)) << "no component yet";
  FXComponent* fx = CreateFXComponent(crate, nullptr, nullptr);
  EXPECT_TRUE(effects.AddModifier(crate, 4, &first));
  EXPECT_FALSE(effects.AddModifier(crate, 4, &second));
  EXPECT_EQ(fx->FindScaleBlock(4), &first);
  effects.RemoveModifier(crate, &first);
  EXPECT_EQ(fx->FindScaleBlock(4), nullptr);
  EXPECT_TRUE(effects.AddModifier(crate, 4, &second));
}

TEST_F(FXComponentTest, FadeInStepsPerFrameAndLeavesTheListWhenDone) {
  FXComponent* fx = CreateFXComponent(instances[0], nullptr, nullptr);
  fx->fadeValue = 0.25f;
  // One second is 30 frames, so the step is (1.0 - 0.25) / 30 = 0.025.
  fx->FadeIn(0, 1.0f, false, false);
  EXPECT_FLOAT_EQ(fx->fadeStep, 0.025f);
  EXPECT_EQ(CountFadingComponents(), 1u);
  fx->FadeIn(0, 1.0f, false, false);  // restarting keeps one list entry
  EXPECT_EQ(CountFadingComponents(), 1u);
  // 29 steps reach 0.25 + 29 * 0.025 = 0.975, still short of the target, so the component stays on
  // the list.
  for (int frame = 0; frame < 29; ++frame) UpdateFadingComponents();
  EXPECT_EQ(CountFadingComponents(), 1u);
  EXPECT_LT(fx->fadeValue, 0.99f);
  // The 30th step lands on 1 up to the float rounding of 30 sums; a step short of the
  // target by that rounding ends on the next frame, exactly at the target.
  UpdateFadingComponents();
  EXPECT_NEAR(fx->fadeValue, 1.0f, 1e-6f);
  if (CountFadingComponents() != 0) UpdateFadingComponents();
  EXPECT_EQ(fx->fadeValue, 1.0f);
  EXPECT_EQ(CountFadingComponents(), 0u);
  EXPECT_EQ(fx->flags & FXComponent::kFading, 0u);
}

TEST_F(FXComponentTest, ZeroSecondFadeEndsInOneStepAndFrozenFadesWait) {
  FXComponent* fx = CreateFXComponent(instances[0], nullptr, nullptr);
  FXComponent* frozen = CreateFXComponent(instances[1], nullptr, nullptr);
  // Both start from 1.0. A fade of zero seconds still waits for the next update and then covers
  // the whole way at once.
  fx->FadeOut(0, 0.0f, false);
  frozen->fadeFrozen = 1;
  frozen->FadeOut(0, 0.0f, false);
  // The frozen component is passed over but keeps its place, which is why one entry remains on the
  // list.
  UpdateFadingComponents();
  EXPECT_EQ(fx->fadeValue, 0.0f);
  EXPECT_EQ(frozen->fadeValue, 1.0f);
  EXPECT_EQ(CountFadingComponents(), 1u);
  DestroyFXComponent(instances[1]);  // leaves the list on removal
  EXPECT_EQ(CountFadingComponents(), 0u);
}

// Removal-after sticks: the fade-in that asked for it queues the instance, and so does the
// end of any later fade of the same component.
TEST(FXComponentRemovalTest, AFadeWithRemoveAfterQueuesTheInstanceWhenItEnds) {
  FXComponentTable().Construct("FXComponentArray");
  ::test::InstanceWorld world;
  Instance& ghost = world.Add(300);
  FXComponent* fx = CreateFXComponent(ghost, nullptr, nullptr);
  // Without object data the component starts at 1.0, which would leave a fade-in nothing to do.
  fx->fadeValue = 0.0f;
  fx->FadeIn(0, 0.1f, true, false);
  UpdateFadingComponents();
  EXPECT_EQ(ghost.flags & Instance::kQueuedForRemoval, 0) << "not before the fade ends";
  // 0.1 s is three frames. With the update above this makes four, one to spare for rounding in the
  // summed steps.
  for (int frame = 0; frame < 3; ++frame) UpdateFadingComponents();
  EXPECT_NE(ghost.flags & Instance::kQueuedForRemoval, 0);

  ASSERT_TRUE(UnqueueInstance(ghost));
  // The last argument asks for no removal, yet the instance is queued again because the earlier
  // request is still held by the component.
  fx->FadeOut(0, 0.0f, false);
  UpdateFadingComponents();
  EXPECT_NE(ghost.flags & Instance::kQueuedForRemoval, 0) << "a later fade-out ends with the removal too";
  ForgetInstanceRemoval(ghost);
  DestroyFXComponent(ghost);
}

// A hidden drawable has nothing to fade: the fade gives up, its value put back to 0 (the
// state a shown drawable starts from), unless the instance's effects are its own.
TEST(FXComponentRemovalTest, AHiddenDrawableEndsTheFadeAtOnce) {
  FXComponentTable().Construct("FXComponentArray");
  ::test::InstanceWorld world;
  ObjectData unslaved;
  unslaved.flags = FXComponent::kObjectEffectsUnslaved;
  for (bool ownEffects : {false, true}) {
    Instance& lamp = world.Add(ownEffects ? 311 : 310);
    if (ownEffects) lamp.objectData = &unslaved;
    FXComponent* fx = CreateFXComponent(lamp, nullptr, nullptr);
    // The drawable is registered under the lamp's own slot and id, which is how the fade can find
    // it.
    InstanceDrawable* drawable = DrawableTable().Add(lamp.handle.slotIndex, lamp.handle.uniqueId);
    ASSERT_NE(drawable, nullptr);
    drawable->flags |= InstanceDrawable::kHidden;
    fx->fadeValue = 0.5f;
    fx->FadeOut(0, 1.0f, false);
    UpdateFadingComponents();
    // With effects of its own the lamp keeps its value and stays on the list. The other lamp drops
    // out, and its target goes to 1.0 although a fade-out was asked for.
    if (ownEffects) {
      EXPECT_EQ(fx->fadeValue, 0.5f);
      EXPECT_EQ(CountFadingComponents(), 1u);
    } else {
      EXPECT_EQ(fx->fadeValue, 0.0f);
      EXPECT_EQ(fx->fadeTarget, 1.0f);
      EXPECT_EQ(CountFadingComponents(), 0u);
    }
    // The lamp with its own effects is still fading here, so destroying its component takes it off
    // the shared list before the world goes.
    DestroyFXComponent(lamp);
  }
}

// A mesh-part fade drives the fade of the mesh group its mode names and, once faded in, hides
// that group by its mask bit and starts the group's fade over; the component's own fade and
// the drawable are left alone.
TEST(FXComponentMeshFadeTest, AMeshPartFadeInSetsItsMaskBitAndLeavesTheMeshFadeAtZero) {
  FXComponentTable().Construct("FXComponentArray");
  MeshComponentTable().Construct("MeshComponentArray");
  GetFrameTimeScale().Set(1.0f);
  ::test::InstanceWorld world;
  Instance& banner = world.Add(320);
  FXComponent* fx = CreateFXComponent(banner, nullptr, nullptr);
  MeshComponent* mesh = MeshComponent::Create(banner);
  ASSERT_NE(mesh, nullptr);
  // Group 0 is hidden beforehand to show that the fade adds its bit and leaves the others alone:
  // 0x1 becomes 0x21.
  mesh->hiddenGroupsLowA = 0x1;
  constexpr uint8_t kPartFive = FXComponent::kMeshPartFade | 5;
  fx->fadeValue = 0.0f;  // as set up from object data: the step is taken from it
  fx->FadeIn(kPartFive, 0.1f, false, false);  // three frames
  UpdateFadingComponents();
  EXPECT_GT(fx->GetMeshFade(), 0.0f);
  EXPECT_LT(fx->GetMeshFade(), 1.0f);
  EXPECT_EQ(fx->fadeValue, 0.0f) << "its own fade is not the one moving";
  // Stops as soon as the list is empty, with room for one frame more than the fade needs in case
  // rounding leaves it just short.
  for (int frame = 0; frame < 4 && CountFadingComponents() != 0; ++frame) UpdateFadingComponents();
  EXPECT_EQ(CountFadingComponents(), 0u);
  EXPECT_EQ(fx->GetMeshMask(), 0x1u | (1u << 5));
  EXPECT_EQ(fx->GetMeshFade(), 0.0f);
  EXPECT_EQ(fx->fadeMode, 0);

  // 37 - 32 = 5, the bit the fade has just set. Passing true clears it, so the group is shown
  // again.
  fx->SetMeshMaskBit(37, true);  // bits count modulo 32
  EXPECT_EQ(fx->GetMeshMask(), 0x1u);
  DestroyFXComponent(banner);
  MeshComponentTable().Construct("MeshComponentArray");
}

}  // namespace
}  // namespace zyn
