// An object's collision as its section carries it: the "CollideComponent" definition entry
// written by the packer, checked and its convex geometries built when the object loads, and
// what the instance layer's collide parts answer from it.
#include <gtest/gtest.h>

#include "engine/collision/components/CollideDefinition.h"
#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/Instance.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/PlacedLayout.h"

namespace zyn::test {
namespace {

// One node is the smallest description a convex primitive can be built from here; the
// ConvexWithoutTree case clears it and expects the load to fail.
std::vector<packer::GeomDescSource> UnitSphereTree() { return {{.kind = 0, .parameters1 = {1.0f}}}; }

// The tests index into this layout: model 0 has one segment with the box at prims[0] and the
// convex at prims[1], and model 1 has two segments. The values differ from one another, so a field
// read from the wrong place shows up as a wrong number.
packer::CollideDefinitionContents Collision() {
  packer::CollideDefinitionContents collide;
  packer::CollisionPrimSource box = packer::BoxPrim(2, 4, 6);
  box.centre[2] = 3.0f;
  box.mass = 40;
  box.flagWord = packer::kPhysicalPrimFlag;
  collide.models.models.push_back({.segments = {{.prims = {box, packer::ConvexPrim(UnitSphereTree())}}}});
  // The first segment is left empty on purpose: the loaded model must still report two segments,
  // so an empty one keeps its place.
  collide.models.models.push_back({.segments = {{}, {.prims = {packer::SpherePrim()}}}});
  collide.settings.emplace();
  collide.settings->defaultFilter = {0x30001, 0x4, 2};
  collide.settings->presets = {{1, 2, 3}, {4, 5, 6}};
  collide.settings->layerBits[1] = {7, 8};
  return collide;
}

class CollideDefinitionTest : public ObjectTest {
 protected:
  CollideDefinitionTest() {
    // The first row is the number of entries, then one "id,name" row for each. The ids and names
    // must agree with what the tests pass to ObjectOf and Load.
    AddObjectList("2\n1,crate\n2,rock\n");
    ReadObjectList();
    // The hooks have to be in place before any Load, because the convex geometries are built while
    // the object loads.
    InstallCollideDefinitionHooks();
  }
  ~CollideDefinitionTest() override { UnregisterComponentDefinitionHooks(ComponentKey(kCollideDefinitionName)); }

  // Adds the object, requests it and pumps once, then returns its record, or null if it did not
  // become resident. A test that gets a record ends with ReleaseObject for that id.
  const ObjectRecord* Load(const packer::ObjectContents& object, const std::string& name) {
    AddObject(name, object);
    LoadObject(object.objectId);
    Pump();
    return IsObjectResident(object.objectId);
  }
};

TEST_F(CollideDefinitionTest, TheLoadedDefinitionHoldsTheSettingsAndModelsWithConvexGeometriesBuilt) {
  packer::ObjectContents crate = ::test::ObjectOf(1);
  crate.collide = Collision();
  const ObjectRecord* record = Load(crate, "crate");
  ASSERT_NE(record, nullptr);
  const CollideDefinition* definition = FindCollideDefinition(record->facts);
  ASSERT_NE(definition, nullptr);
  ASSERT_NE(definition->settings, nullptr);
  EXPECT_EQ(definition->settings->defaultFilter.masks, 0x30001u);
  EXPECT_EQ(definition->settings->presetCount, 2u);
  // Preset 1 was written as {4, 5, 6}, so its category is the second word.
  EXPECT_EQ(definition->settings->presets.Get()[1].category, 5u);
  EXPECT_EQ(definition->settings->obstacles[1].layerBits.Get()[1], 8u);
  const ObjectCollisionModels* models = definition->models.Get();
  ASSERT_NE(models, nullptr);
  ASSERT_EQ(models->modelCount, 2u);
  EXPECT_EQ(models->models.Get()[1].segmentCount, 2u);
  // Counts and records are both indexed by primitive kind: slot 1 holds boxes and slot 4 convex
  // primitives.
  const CollisionSegmentRecord& segment = models->models.Get()[0].segments.Get()[0];
  EXPECT_EQ(segment.counts[1], 1u) << "one box";
  float centreZ = 0.0f;
  // The record is plain bytes, so the float is copied out instead of read through a cast pointer.
  // Byte 24 is where the box's centre[2] lands.
  memcpy(&centreZ, segment.records[1].Get() + 24, 4);
  EXPECT_EQ(centreZ, 3.0f);
  // Only one byte is compared, so this holds only while the flag's value fits in a byte.
  EXPECT_EQ(segment.records[1].Get()[48], packer::kPhysicalPrimFlag);
  ASSERT_EQ(segment.counts[4], 1u) << "one convex record";
  EXPECT_NE(ConvexRecordGeom(segment.records[4].Get()), nullptr) << "built when the object loaded";
  const char* why = nullptr;
  // The check is run again on the resident record, so it must also accept a definition whose
  // convex geometries are already built.
  EXPECT_TRUE(CollideDefinitionFits(*definition, record->data, record->dataSize, &why)) << why;
  ReleaseObject(1);  // the geometry goes with the object (ASan's leak check)
}

TEST_F(CollideDefinitionTest, TheInstanceLayerAnswersTheObjectsModelsAndItsOwnSection) {
  packer::ObjectContents crate = ::test::ObjectOf(1);
  crate.collide = Collision();
  const ObjectRecord* record = Load(crate, "crate");
  packer::ObjectContents rock = ::test::ObjectOf(2);
  // A health part gives the rock content without a collide entry, so the null models expected
  // below come from the missing entry and not from a failed load.
  rock.health.emplace();
  rock.health->states = {packer::HealthStateAt(1.0f)};
  const ObjectRecord* plain = Load(rock, "rock");
  ASSERT_NE(record, nullptr);
  ASSERT_NE(plain, nullptr);
  InstanceCollideParts parts;
  Instance instance;
  // The instance only borrows the record's facts, which is why both objects are released at the
  // very end.
  instance.objectData = &record->facts;
  const CollisionModelSource source = parts.GetCollisionModels(instance);
  EXPECT_EQ(source.models, FindCollideDefinition(record->facts)->models.Get());
  EXPECT_EQ(source.section, record->data);
  EXPECT_EQ(source.size, record->dataSize);
  EXPECT_EQ(parts.CurrentCollisionModel(instance), 0u) << "no mesh component: the first model";
  EXPECT_EQ(parts.GetSegmentMatrices(instance, false).matrices, nullptr) << "no transform component";
  instance.objectData = &plain->facts;
  EXPECT_EQ(parts.GetCollisionModels(instance).models, nullptr) << "an object without the entry";
  instance.objectData = nullptr;
  EXPECT_EQ(parts.GetCollisionModels(instance).models, nullptr);
  ReleaseObject(1);
  ReleaseObject(2);
}

// One way to spoil the contents of Collision() before packing, with the text the failure must
// print. EXPECT_EXIT treats the message as a pattern to find in the error output, so a fragment is
// enough.
struct BrokenCollision {
  const char* name;
  void (*corrupt)(packer::CollideDefinitionContents& collide);
  const char* message;
};

class BrokenCollisionTest : public CollideDefinitionTest, public ::testing::WithParamInterface<BrokenCollision> {};

// The load runs in a child process, so its exit does not end the test run. The case fails if Load
// returns normally or exits with a code other than 1.
TEST_P(BrokenCollisionTest, IsFatalWithTheFault) {
  EXPECT_EXIT(
      {
        packer::ObjectContents crate = ::test::ObjectOf(1);
        crate.collide = Collision();
        GetParam().corrupt(*crate.collide);
        Load(crate, "crate");
      },
      ::testing::ExitedWithCode(1), GetParam().message);
}

// Both limit cases go exactly one past the maximum. The first message is spelled out with the
// object id and entry index, while the others match only the closing reason.
const BrokenCollision kBrokenCollisions[] = {
    {"TooManyModels", [](auto& collide) { collide.models.models.resize(kMaxCollisionModels + 1); },
     "Object 1 is broken: its component definition 0 does not fit its section: too many models"},
    {"ConvexWithoutTree", [](auto& collide) { collide.models.models[0].segments[0].prims[1].tree.clear(); },
     "convex primitive without a description"},
    {"TooManySegments", [](auto& collide) { collide.models.models[1].segments.resize(kMaxCollisionSegments + 1); },
     "too many segments"},
};
INSTANTIATE_TEST_SUITE_P(Cases, BrokenCollisionTest, ::testing::ValuesIn(kBrokenCollisions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CollideDefinitionFitsTest, EveryPartMustLieInsideTheSection) {
  packer::ByteLayout out;
  const uint32_t definition = out.Append(sizeof(CollideDefinition));
  // Settings are appended before the models, and the shortened sizes below depend on that order.
  out.Point(definition + offsetof(CollideDefinition, settings), out.AppendLayout(packer::WriteCollideSettings(*Collision().settings)));
  out.Point(definition + offsetof(CollideDefinition, models), out.AppendLayout(packer::WriteObjectCollision(Collision().models)));
  ::test::PlacedLayout placed(out);
  const auto& placedDefinition = *placed.As<CollideDefinition>(definition);
  const char* why = nullptr;
  EXPECT_TRUE(CollideDefinitionFits(placedDefinition, placed.data(), placed.size(), &why)) << why;
  struct Case {
    size_t size;
    const char* why;
  };
  // Shortened sections leave the last parts outside, the models written last of all.
  const size_t modelsAt = reinterpret_cast<const uint8_t*>(placedDefinition.models.Get()) - placed.data();
  // Cutting 4 bytes into the models leaves the settings whole, so only the models are refused. At
  // definition + 8 both parts are outside, yet the settings message is expected, so the settings
  // must be checked first.
  for (const Case& c : {Case{modelsAt + 4, "collision models outside the section"},
                        Case{definition + 8, "collide settings outside the section"}}) {
    // Cleared each time so that a message left from the previous case cannot satisfy the
    // comparison.
    why = nullptr;
    EXPECT_FALSE(CollideDefinitionFits(placedDefinition, placed.data(), c.size, &why)) << c.why;
    EXPECT_STREQ(why, c.why);
  }
  // A settings word off the 4-byte grid is refused before the record is looked at.
  CollideDefinition skewed = placedDefinition;
  // The models follow the settings, so a record moved by one byte still ends inside the section,
  // and alignment alone can cause the refusal.
  skewed.settings = zyn::Ptr32<const CollideSettings>(
      reinterpret_cast<const CollideSettings*>(reinterpret_cast<const uint8_t*>(placedDefinition.settings.Get()) + 1));
  why = nullptr;
  EXPECT_FALSE(CollideDefinitionFits(skewed, placed.data(), placed.size(), &why));
  EXPECT_STREQ(why, "collide settings outside the section");
}

}  // namespace
}  // namespace zyn::test
