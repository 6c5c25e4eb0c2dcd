/*
 * Follows an instance's collide component from creation to removal: the primitive tables built
 * from packed models, the switches and queued rules that turn primitives on and off, the filter
 * words, the saved state, and the obstacle and trigger it asks for. The fixture supplies the
 * instance and its object data, and records the calls that reach the bodies, the planner and the
 * instance parts. Models, settings and object flags are set before Create, which reads them. A
 * slot takes one component at a time, so a test that creates another first removes the old one by
 * slot index and unique id.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/collision/broadphase/BoundingTree.h"
#include "engine/collision/broadphase/BroadPhaseHandle.h"
#include "engine/collision/components/CollideSettings.h"
#include "engine/collision/EntryInstances.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/collision/geometry/GeomDesc.h"
#include "engine/core/events/EventId.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/world/triggers/TriggerLinks.h"
#include "engine/world/triggers/TriggerRegistry.h"
#include "tests/engine/collision/components/CollideFixture.h"

namespace {

using packer::BoxPrim;
using packer::CapsulePrim;
using packer::ConvexPrim;
using packer::MarkerPrim;
using packer::SpherePrim;
using zyn::CollideComponent;

// Joins the two tag bytes with tag0 low and tag1 high, so 0x762F means tag0 = 0x2F and tag1 =
// 0x76.
uint16_t FlagWord(const zyn::CollisionPrimRef& ref) { return static_cast<uint16_t>(ref.tag0 | ref.tag1 << 8); }

packer::PrimFields Surface(uint8_t surface, uint8_t group = 0, uint8_t subGroup = 0) {
  packer::PrimFields fields;
  fields.surfaceType = surface;
  fields.group = group;
  fields.subGroup = subGroup;
  return fields;
}

/// A unit sphere as a description tree.
std::vector<packer::GeomDescSource> SphereTree() { return {{.kind = 0, .parameters1 = {1.0f}}}; }

/// Model 0: segment 0 {box, sphere, marker}, segment 1 left out {sphere}, segment 2 {convex,
/// capsule}; model 1: segment 0 {sphere}.
packer::ObjectCollisionSource TwoModels() {
  // The box is listed before the sphere on purpose: the tables sort by kind, so a table in source
  // order would be noticed.
  packer::ObjectCollisionSource source;
  source.models.push_back({.segments = {
                               {.prims = {BoxPrim(1, 2, 3, Surface(4, 1)), SpherePrim(Surface(5, 2, 7)),
                                          MarkerPrim(9, 3)}},
                               {.flags = zyn::CollisionSegmentRecord::kLeftOut, .prims = {SpherePrim()}},
                               {.prims = {ConvexPrim(SphereTree(), Surface(6, 3)), CapsulePrim(1, 4, Surface(5, 2))}},
                           }});
  source.models.push_back({.segments = {{.prims = {SpherePrim()}}}});
  return source;
}

// Entries run segment by segment and, within a segment, by rising kind. A segment that is left out
// adds no entries but still counts, so the convex and capsule keep segment number 2.
TEST(CollideComponentTest, TablesListEachModelsPrimitivesSegmentBySegmentKindByKind) {
  test::CollideFixture f;
  f.SetModels(TwoModels());
  CollideComponent* collide = f.Create();
  ASSERT_NE(collide, nullptr);
  ASSERT_EQ(collide->CollisionSetCount(), 2u);
  const zyn::CollisionSet& first = *collide->GetCollisionSet(0);
  struct Expected {
    uint8_t kind;
    uint8_t segment;
    uint16_t flags;
  };
  // Sphere, box and marker of segment 0, then capsule and convex of segment 2; the sphere of
  // segment 1 is missing.
  const Expected expected[] = {{1, 0, 0x762F}, {5, 0, 0x241D}, {8, 0, 0x0081}, {10, 2, 0x762F}, {13, 2, 0x762F}};
  ASSERT_EQ(first.count, std::size(expected));
  for (uint32_t i = 0; i < first.count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(first.entries[i].Kind(), expected[i].kind);
    EXPECT_EQ(first.entries[i].segment, expected[i].segment);
    EXPECT_EQ(FlagWord(first.entries[i]), expected[i].flags);
    EXPECT_TRUE(first.entries[i].IsEnabled());
  }
  EXPECT_EQ(zyn::CollisionPrimRef::GetSurfaceType(first.entries[0]), 5);  // the sphere
  EXPECT_EQ(zyn::CollisionPrimRef::GetSurfaceType(first.entries[1]), 4);  // the box
  // Building the tables also built the geometry for the convex primitive's description tree.
  EXPECT_NE(zyn::ConvexRecordGeom(first.entries[4].data.Get()), nullptr);
  const zyn::CollisionSet& second = *collide->GetCollisionSet(1);
  EXPECT_EQ(second.count, 1u);
  EXPECT_EQ(second.entries, first.entries + first.count);  // one block, entries after the headers
  // An index past the last model gives null rather than a neighbouring set.
  EXPECT_EQ(collide->GetCollisionSet(2), nullptr);
  EXPECT_EQ(collide->flags & CollideComponent::kNoEnabledPrims, 0u);
}

// One segment is empty and the other is left out, so no entry remains. Creation then allocates no
// tables, sets the no-primitives bit and wakes the bodies once.
TEST(CollideComponentTest, AnObjectWithoutPrimitivesIsLeftOutOfContactsAndWoken) {
  test::CollideFixture f;
  f.SetModels({.models = {{.segments = {{}, {.flags = zyn::CollisionSegmentRecord::kLeftOut, .prims = {SpherePrim()}}}}}});
  CollideComponent* collide = f.Create();
  EXPECT_EQ(collide->primTables, nullptr);
  EXPECT_NE(collide->flags & CollideComponent::kNoEnabledPrims, 0u);
  EXPECT_EQ(f.bodies.wakes, 1);
}

// Models that fail validation still give a component, but one without tables, and a later attempt
// to build them reports failure as well.
TEST(CollideComponentTest, RefusedModelsBuildNoTables) {
  test::CollideFixture f;
  packer::ObjectCollisionSource source;
  source.models.push_back({.segments = {{.prims = {SpherePrim(), ConvexPrim({})}}}});  // convex without a tree
  f.SetModels(source);
  CollideComponent* collide = f.Create();
  ASSERT_NE(collide, nullptr);
  EXPECT_EQ(collide->primTables, nullptr);
  EXPECT_FALSE(collide->BuildPrimTables());
  // A tree whose child lies outside the section.
  source.models[0].segments[0].prims[1] = ConvexPrim({{.kind = 5, .first = 1, .second = 1}, {.kind = 0}});
  f.SetModels(source);
  // The section ends with the two 68-byte descriptions, so the parent starts 136 bytes before its
  // end. Its first word is the child address that the next lines overwrite.
  uint8_t* tree = f.ModelBytes() + f.parts.source.size - 2 * 68;
  const uint32_t outside = 0x7fff0000u;
  std::memcpy(tree, &outside, sizeof outside);
  EXPECT_FALSE(collide->BuildPrimTables());
  EXPECT_EQ(collide->primTables, nullptr);
}

// A build writes the geometry's address into the loaded convex record. On a second build for the
// same object that word is accepted and the geometry reused; in newly loaded data a word already
// set there is refused.
TEST(CollideComponentTest, ConvexGeometriesAreBuiltOnceForAnObjectWhoseLoadedWordsAreClear) {
  test::CollideFixture f;
  packer::ObjectCollisionSource source;
  source.models.push_back({.segments = {{.prims = {ConvexPrim(SphereTree()), SpherePrim()}}}});
  f.SetModels(source);
  const zyn::InstanceHandle h = f.instance().handle;
  CollideComponent* first = f.Create();
  ASSERT_NE(first->primTables, nullptr);
  // Entry 0 is the sphere and entry 1 the convex, although the source lists the convex first.
  const zyn::Geom* built = zyn::ConvexRecordGeom(first->GetCollisionSet(0)->entries[1].data.Get());
  ASSERT_NE(built, nullptr);
  zyn::RemoveCollideComponent(h.slotIndex, h.uniqueId);
  CollideComponent* second = f.Create();  // the object's geometry is kept, and accepted
  ASSERT_NE(second->primTables, nullptr);
  // The same address as before: removing the component did not release the geometry, and the
  // second build made no new one.
  EXPECT_EQ(zyn::ConvexRecordGeom(second->GetCollisionSet(0)->entries[1].data.Get()), built);
  zyn::RemoveCollideComponent(h.slotIndex, h.uniqueId);

  // Loaded data whose convex record already holds a geometry word is refused.
  f.SetModels(source);
  uint8_t* record = f.ModelBytes() + 8 + 8 + 36 + 40;  // header, model, segment, the sphere's record
  // Confirms the offset worked out above: the record found there names the description that fills
  // the last 68 bytes.
  ASSERT_EQ(zyn::ConvexRecordDesc(record), reinterpret_cast<zyn::GeomDesc*>(f.ModelBytes() + f.parts.source.size - 68));
  const uint32_t stray = 0x1000;
  // Any value other than zero would do here, since the word is refused without being followed.
  std::memcpy(record + zyn::kConvexRecordGeomOffset, &stray, sizeof stray);
  EXPECT_EQ(f.Create()->primTables, nullptr);
  zyn::RemoveCollideComponent(h.slotIndex, h.uniqueId);

  // A description tree lying over the convex record (whose geometry word the build writes).
  f.SetModels(source);
  record = f.ModelBytes() + 8 + 8 + 36 + 40;
  // Loaded records hold addresses in 32-bit words, hence the cast. This one points into the record
  // itself.
  const uint32_t overlapping = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record + 64));
  std::memcpy(record + zyn::kConvexRecordDescOffset, &overlapping, sizeof overlapping);
  // Cleared so that the bytes read as a plain, childless description; the overlap is then what
  // gets the models refused.
  std::memset(record + 64, 0, 44);  // a sphere record of kind 0 with no children
  const char* reason = nullptr;
  EXPECT_FALSE(zyn::ValidateObjectCollisionModels(*f.parts.source.models, f.parts.source.section,
                                                  f.parts.source.size, &reason));
  EXPECT_STREQ(reason, "collision structures overlap");
}

// The instance layer's own parts: an object that activates triggers joins the world's
// activators when its collision is set up, with its trigger component, and leaves them at
// removal; an object without the flag never joins.
TEST(CollideComponentTest, AnActivatingObjectJoinsTheTriggerActivatorsWithItsCollision) {
  ::test::CollideFixture f;
  zyn::InstanceCollideParts own;
  // Replaces the fixture's instance parts with the real ones until the end of the test, so
  // registrations reach the world's lists.
  zyn::ScopedService<zyn::CollideInstanceParts> useOwn(zyn::CollideInstancePartsSlot(), own);
  // The registries are shared by the whole process, so the test empties them before it counts and
  // again when it ends.
  zyn::ClearTriggerRegistries();
  zyn::Instance& instance = f.instance();
  ASSERT_NE(f.Create(), nullptr);
  EXPECT_EQ(zyn::GetTriggerActivatorCount(), 0u);
  zyn::RemoveCollideComponent(instance.handle.slotIndex, instance.handle.uniqueId);

  // The flag is read at creation, so it has to be set before the next Create.
  f.objectData.flagWord = zyn::kObjectAddsTrigger;
  ASSERT_NE(f.Create(), nullptr);
  ASSERT_EQ(zyn::GetTriggerActivatorCount(), 1u);
  EXPECT_EQ(zyn::GetTriggerActivator(0).instance, &instance);
  EXPECT_NE(zyn::FindTriggerComponent(instance), nullptr);
  // Undone by hand and in order: the activator entry, the trigger component, then the collide
  // component.
  zyn::UnregisterTriggerActivator(instance);
  EXPECT_EQ(zyn::GetTriggerActivatorCount(), 0u);
  zyn::RemoveTriggerComponent(instance);
  zyn::RemoveCollideComponent(instance.handle.slotIndex, instance.handle.uniqueId);
  zyn::ClearTriggerRegistries();
}

// Walks through the conditions for creating a component and the source of its trigger request: the
// object's flag when there are no settings, the settings' flag when there are.
TEST(CollideComponentTest, CreationNeedsAFreeSlotAndObjectDataToInitialise) {
  test::CollideFixture f;
  f.SetModels(TwoModels());
  zyn::Instance& instance = f.instance();
  EXPECT_EQ(zyn::CreateCollideComponent(0, 0, nullptr), nullptr);
  CollideComponent* collide = f.Create();
  ASSERT_NE(collide, nullptr);
  EXPECT_EQ(collide->owner, &instance);
  EXPECT_EQ(f.Create(), nullptr);  // the slot is taken
  EXPECT_EQ(zyn::FindCollideComponent(&instance), collide);
  EXPECT_EQ(f.parts.triggers, 0);
  zyn::RemoveCollideComponent(instance.handle.slotIndex, instance.handle.uniqueId);
  EXPECT_EQ(zyn::FindCollideComponent(&instance), nullptr);

  f.objectData.flagWord = zyn::kObjectAddsTrigger;
  ASSERT_NE(f.Create(), nullptr);
  EXPECT_EQ(f.parts.triggers, 1);  // without settings the object's flag asks for a trigger
  zyn::RemoveCollideComponent(instance.handle.slotIndex, instance.handle.uniqueId);
  // The object's flag is still set here, and the count stays at 1, so settings without the flag
  // override it.
  EXPECT_NE(f.Create(f.SetSettings({})), nullptr);
  EXPECT_EQ(f.parts.triggers, 1);  // settings without the flag: none
  zyn::RemoveCollideComponent(instance.handle.slotIndex, instance.handle.uniqueId);
  EXPECT_NE(f.Create(f.SetSettings({.flags = zyn::CollideSettings::kAddsTrigger})), nullptr);
  EXPECT_EQ(f.parts.triggers, 2);

  zyn::RemoveCollideComponent(instance.handle.slotIndex, instance.handle.uniqueId);
  // Without object data the component still takes its slot, but it gets neither an owner nor
  // tables.
  instance.objectData = nullptr;
  CollideComponent* bare = f.Create();
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->owner, nullptr);  // not initialised
  EXPECT_EQ(bare->primTables, nullptr);
}

// One model with five entries, which the tests name by index: 0 sphere (surface 1, group 1), 1 box
// (surface 2, group 1), 2 sphere (surface 3, group 2, sub-group 5), 3 capsule (surface 1, group 2,
// sub-group 5), 4 convex (surface 1, group 1).
class CollidePrimSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    packer::ObjectCollisionSource source;
    source.models.push_back({.segments = {
                                 {.prims = {SpherePrim(Surface(1, 1)), BoxPrim(1, 1, 1, Surface(2, 1))}},
                                 {.prims = {SpherePrim(Surface(3, 2, 5)), CapsulePrim(1, 2, Surface(1, 2, 5))}},
                                 {.prims = {ConvexPrim(SphereTree(), Surface(1, 1))}},
                             }});
    f.SetModels(source);
    collide = f.Create();
    // Points into the component's table block, so it holds as long as a test does not rebuild the
    // tables.
    set = collide->GetCollisionSet(0);
  }
  bool Enabled(uint32_t i) const { return set->entries[i].IsEnabled(); }
  bool NoPrims() const { return (collide->flags & CollideComponent::kNoEnabledPrims) != 0; }

  test::CollideFixture f;
  CollideComponent* collide = nullptr;
  zyn::CollisionSet* set = nullptr;
};

// The second argument picks the segment and the third a surface type to spare, with -1 for none.
// The no-primitives bit goes on with the last enabled entry and off again with the first one
// enabled.
TEST_F(CollidePrimSwitchTest, DisablingTheLastEnabledSegmentLeavesContacts) {
  zyn::Instance& instance = f.instance();
  zyn::DisableCollidePrims(instance, 0, -1);
  EXPECT_FALSE(Enabled(0));
  EXPECT_FALSE(Enabled(1));
  EXPECT_TRUE(Enabled(2));
  EXPECT_FALSE(NoPrims());
  zyn::DisableCollidePrims(instance, 1, -1);
  EXPECT_FALSE(NoPrims());  // segment 2's convex is still on
  // Read just before the last switch, so the comparison counts that call's wake alone.
  const int wakes = f.bodies.wakes;
  zyn::DisableCollidePrims(instance, 2, -1);
  EXPECT_TRUE(NoPrims());
  EXPECT_EQ(f.bodies.wakes, wakes + 1);
  zyn::EnableCollidePrims(instance, 1, -1);
  EXPECT_TRUE(Enabled(2) && Enabled(3));
  EXPECT_FALSE(Enabled(0));
  EXPECT_FALSE(NoPrims());
}

TEST_F(CollidePrimSwitchTest, DisablingEverySegmentSetsTheBitEvenWithAnExcludedSurfaceLeftOn) {
  // Segment -1 means all segments. Entries 0 and 3 have the spared surface 1 and stay on, yet the
  // bit is set.
  zyn::DisableCollidePrims(f.instance(), -1, 1);
  EXPECT_TRUE(Enabled(0));   // surface 1 excluded
  EXPECT_FALSE(Enabled(1));  // surface 2
  EXPECT_FALSE(Enabled(2));  // surface 3
  EXPECT_TRUE(Enabled(3));
  EXPECT_TRUE(NoPrims());
  // With a segment, an excluded primitive still on does not count as enabled.
  zyn::EnableCollidePrims(f.instance(), -1, -1);
  // Surface 3 is spared. Segments 0 and 2 go off entirely and segment 1 comes last: it loses the
  // capsule and keeps the sphere at entry 2, which the check for enabled entries then passes over.
  zyn::DisableCollidePrims(f.instance(), 0, 3);
  zyn::DisableCollidePrims(f.instance(), 2, 3);
  zyn::DisableCollidePrims(f.instance(), 1, 3);
  EXPECT_TRUE(Enabled(2));
  EXPECT_TRUE(NoPrims());
}

// Rules wait in a queue until the components' update, which applies them and empties the queue.
// Each entry obeys the first rule that matches it and ignores the later ones.
TEST_F(CollidePrimSwitchTest, RulesApplyAtTheUpdateFirstMatchWinningAndSparingConvexPrimitives) {
  // Group -1 matches every group, so this switches off all entries but the convex one.
  collide->AddGroupRule(false, -1);
  EXPECT_TRUE(Enabled(0));  // queued only
  zyn::UpdateCollideComponents();
  EXPECT_EQ(collide->ruleCount, 0u);
  EXPECT_FALSE(Enabled(0) || Enabled(1) || Enabled(2) || Enabled(3));
  EXPECT_TRUE(Enabled(4));  // kind 13

  collide->AddKindRule(true, zyn::kPrimCapsule, 5);  // matches entry 3 first
  collide->AddGroupRule(false, 2);                   // would match entries 2 and 3
  collide->AddGroupRule(true, 1);                    // entries 0 and 1
  zyn::UpdateCollideComponents();
  EXPECT_TRUE(Enabled(0) && Enabled(1));
  // Already off, and the group 2 rule leaves it so; the capsule rule before it does not match a
  // sphere.
  EXPECT_FALSE(Enabled(2));
  EXPECT_TRUE(Enabled(3));

  collide->AddKindRule(false, zyn::kPrimSphere, 9);  // no sub-group 9: nothing
  collide->AddGroupRule(false, 1);
  // With its own kind this rule would switch entries 0 and 1 off; the altered kind matches
  // nothing, so both stay on.
  collide->rules[1].kind = 2;  // rules of other kinds never match
  // Applied directly, without going through the components' update.
  collide->ApplyPrimRules();
  EXPECT_TRUE(Enabled(0) && Enabled(1));
}

// The queue is emptied even when there is nothing to apply it to, so an old rule cannot act on
// tables built later.
TEST(CollideComponentTest, RulesWithoutTablesAreDropped) {
  test::CollideFixture f;
  CollideComponent* collide = f.Create();
  ASSERT_EQ(collide->primTables, nullptr);
  collide->AddGroupRule(true, -1);
  zyn::UpdateCollideComponents();
  EXPECT_EQ(collide->ruleCount, 0u);
}

// Each row names the object's two flag words and the mask bits they must give. 0x20 and 0x40 both
// lead to 0x0010, 0x02 sets two bits at once, and the last row turns on all of them together.
TEST(CollideComponentTest, TheDefaultFilterTakesBitsFromTheObjectFlags) {
  struct Case {
    uint32_t first;
    uint32_t second;
    uint32_t masks;
  };
  const Case cases[] = {
      {0x80, 0, 0x0001}, {0x08, 0, 0x0002}, {0x10, 0, 0x0008}, {0x20, 0, 0x0010},
      {0x40, 0, 0x0010}, {0x02, 0, 0x2040}, {0, 0x08, 0x0800}, {0xfe, 0x08, 0x285B},
  };
  // The union of the mask bits in the rows above: the part of the masks that the object's flags
  // decide.
  constexpr uint32_t kMergedBits = 0x285B;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.masks);
    {
      test::CollideFixture bare;
      bare.objectData.headerFlags = c.first;
      bare.objectData.flagWord = c.second;
      CollideComponent* unset = bare.Create();
      EXPECT_EQ(unset->filter.masks, c.masks) << "without settings the words start at 0";
      // This category bit is added whatever the flags are; with settings it joins their 0x3 to
      // make 0x13.
      EXPECT_EQ(unset->filter.category, 0x10u);
    }
    test::CollideFixture f;
    f.objectData.headerFlags = c.first;
    f.objectData.flagWord = c.second;
    // The settings' words are the start; the object's flags decide the merged bits.
    CollideComponent* collide = f.Create(f.SetSettings({.defaultFilter = {0xffffffff, 0x3, 7}}));
    // Merged bits are cleared before the object's are put in. For flag 0x80 that gives 0xFFFFD7A4
    // | 0x0001 = 0xFFFFD7A5.
    EXPECT_EQ(collide->filter.masks, (0xffffffffu & ~kMergedBits) | c.masks);
    EXPECT_EQ(collide->filter.category, 0x13u);
    EXPECT_EQ(collide->filter.group, 7);
    EXPECT_EQ(collide->preset, CollideComponent::kNoPreset);
    // Bits outside the merged ones keep their values.
    collide->filter = {0xffff0004, 0x1, 3};
    f.objectData.headerFlags = 0;
    f.objectData.flagWord = 0;
    // Merges into the current words instead of starting again from the settings: the group stays 3
    // and does not return to 7.
    collide->ResetFilter();
    EXPECT_EQ(collide->filter, (zyn::CollisionFilterWords{0xffff0004, 0x11, 3}));
  }
}

// With a composite object, or with no owner, the settings' filter is taken word for word: no
// object flags are merged in and no category bit is added.
TEST(CollideComponentTest, CompositeObjectsAndOwnerlessComponentsTakeTheSettingsFilter) {
  test::CollideFixture f;
  f.parts.composite = true;
  // Flags that would change the masks of an ordinary object, so equality below shows they were not
  // used.
  f.objectData.headerFlags = 0xff;
  const zyn::CollisionFilterWords defaults{0x00020005, 0x4, -2};
  CollideComponent* collide = f.Create(f.SetSettings({.defaultFilter = defaults}));
  EXPECT_EQ(collide->filter, defaults);
  collide->owner = nullptr;
  collide->filter = {1, 1, 1};
  collide->ResetFilter();
  EXPECT_EQ(collide->filter, defaults);
  collide->settings = nullptr;
  collide->filter = {1, 1, 1};
  collide->ResetFilter();  // no settings: unchanged
  EXPECT_EQ(collide->filter, (zyn::CollisionFilterWords{1, 1, 1}));
}

// A preset replaces all the filter words and is passed on to the bodies. Calls that change nothing
// are not passed on, which the growing size of the applied list shows.
TEST(CollideComponentTest, PresetsSelectAndFallBackToTheDefault) {
  test::CollideFixture f;
  // Composite, so the default is exactly the settings' words and can be compared directly.
  f.parts.composite = true;
  const zyn::CollisionFilterWords defaults{0x1, 0x1, 0};
  const zyn::CollisionFilterWords presetZero{0x2, 0x2, 0};
  const zyn::CollisionFilterWords presetOne{0x3, 0x3, 5};
  CollideComponent* collide = f.Create(f.SetSettings({.defaultFilter = defaults, .presets = {presetZero, presetOne}}));
  collide->SelectFilterPreset(1);
  EXPECT_EQ(collide->filter, presetOne);
  EXPECT_EQ(collide->preset, 1);
  // Creation itself passed no filter on; this first entry comes from the selection.
  ASSERT_EQ(f.bodies.applied.size(), 1u);
  EXPECT_EQ(f.bodies.applied.back(), presetOne);
  collide->SelectFilterPreset(1);  // the current one: nothing
  EXPECT_EQ(f.bodies.applied.size(), 1u);
  collide->SelectFilterPreset(2);  // beyond the two presets: the default
  EXPECT_EQ(collide->filter, defaults);
  EXPECT_EQ(collide->preset, CollideComponent::kNoPreset);
  EXPECT_EQ(f.bodies.applied.size(), 2u);
  collide->ClearFilterPreset();  // none selected: nothing
  EXPECT_EQ(f.bodies.applied.size(), 2u);
  collide->SelectFilterPreset(0);
  collide->ClearFilterPreset();
  EXPECT_EQ(collide->filter, defaults);
  // Two more than before: one for selecting preset 0 and one for returning to the default.
  EXPECT_EQ(f.bodies.applied.size(), 4u);
  EXPECT_EQ(f.bodies.applied.back(), defaults);
}

// The state is 4 bytes of flags followed by 12 bytes of filter. Each part is written or read whole
// or not at all.
TEST(CollideComponentTest, SavedStateIsTheFlagsThenTheFilter) {
  test::CollideFixture f;
  CollideComponent* collide = f.Create();
  collide->flags = 0x18;
  collide->filter = {0x00030002, 0x10, -4};
  // A writer without a buffer measures the length and stores nothing.
  zyn::StateWriter counting(nullptr, 0);
  collide->SaveState(counting);
  EXPECT_EQ(counting.Length(), 16u);

  uint8_t bytes[16];
  zyn::StateWriter writer(bytes, sizeof bytes);
  collide->SaveState(writer);
  EXPECT_FALSE(writer.Failed());
  // Cleared so that the values checked below can only come from the stream.
  collide->flags = 0;
  collide->filter = {};
  zyn::StateReader reader(bytes, sizeof bytes);
  collide->LoadState(reader);
  EXPECT_EQ(collide->flags, 0x18u);
  EXPECT_EQ(collide->filter, (zyn::CollisionFilterWords{0x00030002, 0x10, -4}));

  // A stream with room for the flags only: the filter is neither written nor read.
  uint8_t shortBytes[8] = {};
  zyn::StateWriter shortWriter(shortBytes, sizeof shortBytes);
  collide->SaveState(shortWriter);
  // After the flags 4 bytes are left, too few for the 12 of the filter, so the length stops at 4
  // instead of 8.
  EXPECT_EQ(shortWriter.Length(), 4u);
  // Changed so that the load shows; the filter is left alone and must still hold its earlier
  // words.
  collide->flags = 1;
  zyn::StateReader shortReader(shortBytes, 4);
  collide->LoadState(shortReader);
  EXPECT_EQ(collide->flags, 0x18u);
  EXPECT_EQ(collide->filter, (zyn::CollisionFilterWords{0x00030002, 0x10, -4}));
}

// Waking carries the component's flags over to the broad-phase items of its geometries. The first
// geometry takes dynamic pairs and the second tests static items only, so the two react
// differently to the same flags.
TEST(CollideComponentTest, SwitchingCollisionWakesTheGeometriesIntoTheirBroadPhaseState) {
  test::CollideFixture f;
  CollideComponent* collide = f.Create();
  zyn::BroadPhaseItem items[2] = {};
  zyn::BroadPhaseHandle handles[2] = {};
  zyn::CollisionGeomEntry entries[2] = {};
  for (int i = 0; i < 2; ++i) {
    handles[i].item = &items[i];
    entries[i].handle = &handles[i];
    f.bodies.geometries.push_back(&entries[i]);
  }
  entries[0].flags = zyn::CollisionGeomEntry::kDynamicPairs;
  entries[1].flags = zyn::CollisionGeomEntry::kTestsStatic;  // takes no dynamic pairs
  constexpr uint16_t kBoth = zyn::BroadPhaseItem::kPairs | zyn::BroadPhaseItem::kActive;
  collide->flags = 0;
  collide->SetFlagAndWake();
  // With the component's flag set, the first item can neither pair nor be active. The second stays
  // active, because its static tests do not depend on that flag.
  EXPECT_EQ(items[0].flags & kBoth, 0);
  EXPECT_EQ(items[1].flags & kBoth, zyn::BroadPhaseItem::kActive);
  collide->ClearFlagAndWake();
  EXPECT_EQ(items[0].flags & kBoth, kBoth);
  // Written to the word directly, so nothing reaches the items until Wake is called.
  collide->flags |= CollideComponent::kNoEnabledPrims;
  collide->Wake();
  // The no-primitives bit has the same effect on the first item as the flag had above.
  EXPECT_EQ(items[0].flags & kBoth, 0);
  collide->ClearNoPrimsAndWake();
  EXPECT_EQ(items[0].flags & kBoth, kBoth);
  EXPECT_EQ(items[1].flags & kBoth, zyn::BroadPhaseItem::kActive);
}

// Building the table of one model replaces the whole block: the other model's set comes back with
// no entries, but its markers are carried over.
TEST(CollideComponentTest, RebuildingOneModelReleasesTheOldBlockAndKeepsTheMarkers) {
  test::CollideFixture f;
  f.SetModels(TwoModels());
  CollideComponent* collide = f.Create();
  zyn::CollisionSet* set = collide->GetCollisionSet(0);
  ASSERT_TRUE(zyn::CollisionPrimRef::MakeOwned(set->entries[0]));  // an owned copy to release
  set->markers = new zyn::MarkerRecord[1]{{-1, 101, 0, {1, 2, 3}, {}}};
  set->markerCount = 1;
  ASSERT_TRUE(collide->BuildModelPrimTable(1));
  // Asked for again, since the earlier set pointer led into the block that was released.
  EXPECT_EQ(collide->GetCollisionSet(0)->count, 0u);
  EXPECT_EQ(collide->GetCollisionSet(1)->count, 1u);
  ASSERT_EQ(collide->GetCollisionSet(0)->markerCount, 1u);
  EXPECT_EQ(collide->GetCollisionSet(0)->markers[0].id, 101);
  EXPECT_FALSE(collide->BuildModelPrimTable(2));  // no such model
  // A refused model index leaves the present tables as they are.
  EXPECT_EQ(collide->GetCollisionSet(1)->count, 1u);
}

// Each row pairs settings with the obstacle they should register. Mode 0 means no obstacle, and
// the alternate mode applies when the object may be dynamic but has no rigid body.
TEST(CollideComponentTest, ObstaclesFollowTheSettingsModes) {
  struct Case {
    uint32_t flags;
    uint8_t mode;
    uint8_t alternate;
    bool rigidBody;
    int registeredMode;  // 0: none
    float value;
    uint16_t key;
  };
  const Case cases[] = {
      {0, 0, 1, false, 0, 0, 0},
      {0, 1, 2, false, 1, 10, 0xffff},
      {zyn::CollideSettings::kObstacleKeyed, 2, 0, false, 2, 10, 44},
      {zyn::CollideSettings::kMayBeDynamic, 1, 2, false, 2, 20, 0xffff},  // no rigid body: the alternate
      {zyn::CollideSettings::kMayBeDynamic, 1, 2, true, 1, 10, 0xffff},
      {zyn::CollideSettings::kMayBeDynamic, 1, 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.alternate);
    test::CollideFixture f;
    f.bodies.rigidBody = c.rigidBody;
    CollideComponent* collide = f.Create(f.SetSettings({.flags = c.flags,
                                                        .obstacleMode = c.mode,
                                                        .alternateMode = c.alternate,
                                                        .obstacleKey = 44,
                                                        .obstacleValues = {{10, 11, 12}, {20, 21, 22}}}));
    collide->CreateObstacle();
    if (c.registeredMode == 0) {
      // Nothing is even created on the planner's side when the mode in force is 0.
      EXPECT_EQ(f.planner.created, 0);
      EXPECT_EQ(collide->obstacle, nullptr);
      continue;
    }
    ASSERT_EQ(f.planner.registrations.size(), 1u);
    EXPECT_EQ(f.planner.registrations[0].mode, c.registeredMode);
    EXPECT_EQ(f.planner.registrations[0].value, c.value);
    EXPECT_EQ(f.planner.registrations[0].key, c.key);
    collide->CreateObstacle();  // the glue is made once
    EXPECT_EQ(f.planner.created, 1);
    zyn::UpdateCollideComponents();
    // The update of all components passes on to each obstacle once.
    EXPECT_EQ(f.planner.updates, 1);
    zyn::RemoveCollideComponent(f.instance().handle.slotIndex, f.instance().handle.uniqueId);
    // Removing the component releases its obstacle without a separate call.
    EXPECT_EQ(f.planner.released, 1);
  }
}

// The message holds two words: the event's id, then 1 to create the obstacle or 0 to destroy it.
TEST(CollideComponentTest, ThePlannerObstacleMessageCreatesAndDestroysTheObstacle) {
  test::CollideFixture f;
  CollideComponent* collide = f.Create(f.SetSettings({.obstacleMode = 1}));
  zyn::EventManager& events = *zyn::GetEventManager();
  const uint32_t on[2] = {zyn::MakeEventId("evObjectPlannerObstacle"), 1};
  events.SendByName("CollideComponentMessageHandler", &f.instance(), sizeof on, on, 0);
  EXPECT_NE(collide->obstacle, nullptr);
  // The second word is 0, so a handler that did not compare the id would destroy the obstacle
  // here.
  const uint32_t other[2] = {zyn::MakeEventId("evSomethingElse"), 0};
  events.SendByName("CollideComponentMessageHandler", &f.instance(), sizeof other, other, 0);
  EXPECT_NE(collide->obstacle, nullptr);
  const uint32_t off[2] = {on[0], 0};
  events.SendByName("CollideComponentMessageHandler", &f.instance(), sizeof off, off, 0);
  EXPECT_EQ(collide->obstacle, nullptr);
  EXPECT_EQ(f.planner.released, 1);
}

// The slot index alone is not enough: an id that no longer fits the slot's object makes the call
// do nothing. With the right id, a refresh creates the obstacle if there is none yet.
TEST(CollideComponentTest, RefreshingAnObstacleNeedsTheOwnersId) {
  test::CollideFixture f;
  f.Create(f.SetSettings({.obstacleMode = 2}));
  const zyn::InstanceHandle h = f.instance().handle;
  zyn::RefreshCollideObstacle(h.slotIndex, h.uniqueId + 1);
  EXPECT_EQ(f.planner.created, 0);
  zyn::RefreshCollideObstacle(h.slotIndex, h.uniqueId);
  EXPECT_EQ(f.planner.created, 1);
}

TEST(CollideComponentTest, FindingAPrimitivesGeometryAsksThePhysicsSide) {
  test::CollideFixture f;
  f.SetModels(TwoModels());
  CollideComponent* collide = f.Create();
  zyn::CollisionGeomEntry entry{};
  const zyn::CollisionPrimRef& box = collide->GetCollisionSet(0)->entries[1];
  // The fixture's bodies answer for one primitive, known by the address of its record, so asking
  // for the sphere below must give null.
  f.bodies.wanted = box.data.Get();
  f.bodies.found = &entry;
  EXPECT_EQ(zyn::FindInstanceCollisionGeom(&f.instance(), box), &entry);
  EXPECT_EQ(zyn::FindInstanceCollisionGeom(&f.instance(), collide->GetCollisionSet(0)->entries[0]), nullptr);
  EXPECT_EQ(zyn::FindInstanceCollisionGeom(nullptr, box), nullptr);
}

}  // namespace

namespace {

// The entry side returns the address of the component's own flag word, so later changes show
// through it; without a component it returns null.
TEST(CollideComponentTest, TheEntrySideAnswersTheComponentsFlagWord) {
  test::CollideFixture f;
  zyn::NoEntryInstances entries;
  EXPECT_EQ(entries.CollideFlags(f.instance()), nullptr);
  CollideComponent* collide = f.Create();
  EXPECT_EQ(entries.CollideFlags(f.instance()), &collide->flags);
}

}  // namespace
