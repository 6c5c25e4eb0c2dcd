// The packer's writers of the components' definitions: what they write, placed as the section
// loader places it, passes the checks and reads back as the components read it.
#include <gtest/gtest.h>

#include <memory>

#include "game/physics/components/BendieDefs.h"
#include "game/physics/components/DestructibleDefs.h"
#include "game/physics/components/JointDefs.h"
#include "game/physics/components/RopeDef.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/ResidentObject.h"
#include "tools/packer/objects/physics/BendieDefWriter.h"
#include "tools/packer/objects/physics/DestructibleDefWriter.h"
#include "tools/packer/objects/physics/JointDefTableWriter.h"
#include "tools/packer/objects/ObjectSources.h"
#include "tools/packer/objects/physics/RopeDefWriter.h"

namespace {

// The source text is parsed into object contents, packed and placed as a resident object, and its
// joint table is then found by the component's name and read as the component would read it.
TEST(PackedDefinitions, AnObjectSourcesJointLinesBecomeItsJointComponentEntry) {
  packer::ObjectContents object;
  std::string error;
  // A joint-def line gives type, model and marker, so the two lines are a ball at marker 0 of
  // model 0 and a hinge at marker 3 of model 1.
  ASSERT_TRUE(packer::ParseObjectSource("id 77\nbox 1 1 2 0 0 0 20 physical\nmarker 1 1 0.5 0 1 0 0 0\n"
                                        "physical 6 0 1\ndamping 0.3 0.5\njoint-def 4 0 0\njoint-def 0 1 3\n",
                                        "link.object.txt", &object, &error))
      << error;
  ASSERT_TRUE(object.physical);
  EXPECT_FLOAT_EQ(object.physical->body.linearDamping, 0.3f);
  EXPECT_FLOAT_EQ(object.physical->body.angularDamping, 0.5f);
  // The box is primitive 0 and the marker follows it as primitive 1 in the same segment. The
  // checked access throws if the parser put it elsewhere.
  const packer::CollisionPrimSource& marker = object.collide->models.models.at(0).segments.at(0).prims.at(1);
  EXPECT_EQ(marker.markerId, 1);
  EXPECT_FLOAT_EQ(marker.position[2], 1.0f);

  test::ResidentObject resident(object);
  const zyn::ObjectDescription* description = resident.data().description.Get();
  ASSERT_NE(description, nullptr);
  // Entries are untyped, so the name searched for is what decides the type of the cast.
  const auto* table = static_cast<const zyn::JointDefTable*>(zyn::FindEntryByNameHash(
      description->componentEntries.Get(), description->componentEntryCount, "PhysicsJointComponent"));
  ASSERT_NE(table, nullptr);
  const char* why = nullptr;
  // The check comes before the definitions pointer is followed; the count and the entries are read
  // only once it has passed.
  ASSERT_TRUE(zyn::ValidateJointDefTable(*table, &why)) << why;
  ASSERT_EQ(table->count, 2u);
  const zyn::JointDef* defs = table->definitions.Get();
  EXPECT_EQ(defs[0].type, static_cast<uint8_t>(zyn::JointType::kBall));
  EXPECT_EQ(defs[0].Anchor().kind, zyn::JointAnchorSpec::kModelMarker);
  // The hinge's type is 0, so a zero type is a real kind and does not mean an empty entry.
  EXPECT_EQ(defs[1].type, static_cast<uint8_t>(zyn::JointType::kHinge));
  EXPECT_EQ(defs[1].Anchor().model, 1);
  EXPECT_EQ(defs[1].Anchor().marker, 3);

  // Each source breaks one rule: a joint type or model that is not accepted, a missing marker
  // number, a fractional marker id, a marker line cut short, damping without a physical line, and
  // a damping value of 2.
  for (const char* bad : {"id 77\njoint-def 10 0 0\n", "id 77\njoint-def 4 255 0\n", "id 77\njoint-def 4 0\n",
                          "id 77\nmarker 1.5 1 0 0 0 0 0 0\n", "id 77\nmarker 1 1 0 0 0\n", "id 77\ndamping 0.1 0.1\n",
                          "id 77\nphysical 6 0 1\ndamping 0.1 2\n"}) {
    // Fresh contents for each source, so nothing parsed from one can influence the next.
    packer::ObjectContents refused;
    EXPECT_FALSE(packer::ParseObjectSource(bad, "link.object.txt", &refused, &error)) << bad;
  }
}

TEST(PackedDefinitions, AJointTableReadsBackWithItsSetsRangesAndEffects) {
  packer::JointTableSource source;
  source.joints.push_back({.type = 4, .marker = 1});
  source.joints.push_back({.type = 11, .gearOwnIndex = 0, .ratio = 90.0f});
  source.joints.push_back({.type = 12, .model = 0, .marker = 1, .fixedMarker = 3, .ratio = 2.0f});
  source.joints.push_back({.type = 13, .anchorKind = 1, .ragdollPart = 2, .markerRef = 0x00050001u, .makesRope = true,
                           .effects = {7, 8}});
  // A set is a block of bytes. Only its first byte is marked, which is enough to show later that
  // the set begins where the reader looks for it.
  source.limitSets.push_back({});
  source.limitSets.back()[0] = 5;
  source.motorSets.resize(2);
  source.ranges.push_back({.type = 0, .axis = 0, .words = {1.0f, 2.0f}, .selector = 3});
  // The table is a reference into the placed bytes, so the layout must outlive every read below.
  const test::PlacedLayout placed(packer::WriteJointDefTable(source));
  const auto& table = *placed.As<const zyn::JointDefTable>(0);
  const char* why = nullptr;
  ASSERT_TRUE(zyn::ValidateJointDefTable(table, &why)) << why;
  ASSERT_EQ(table.count, 4u);
  const zyn::JointDef* defs = table.definitions.Get();
  EXPECT_EQ(defs[0].Anchor().marker, 1);
  // What only some kinds need is read from the definition by offset and width: a half for the
  // gear's index, a float for the ratio, a byte for the pulley's marker. Writer and reader must
  // agree on both.
  EXPECT_EQ(defs[1].Half(zyn::JointDef::kGearOwnIndex), 0);
  EXPECT_EQ(defs[1].Float(zyn::JointDef::kRatio), 90.0f);
  EXPECT_EQ(defs[2].Byte(zyn::JointDef::kPulleyFixedMarker), 3);
  EXPECT_EQ(defs[3].Anchor().kind, zyn::JointAnchorSpec::kRagdollMarker);
  EXPECT_EQ(defs[3].Anchor().ragdollPart, 2);
  EXPECT_EQ(defs[3].Byte(zyn::JointDef::kMakesRope), 1);
  // Only this joint was given effects. The second of them is read, so the spacing of the list is
  // tested as well as its start.
  ASSERT_NE(defs[3].effects.Get(), nullptr);
  EXPECT_EQ(defs[3].effects.Get()[1], 8);
  EXPECT_EQ(table.limitSets.Get()->count, 1u);
  EXPECT_EQ(table.limitSets.Get()->sets[0].bytes[0], 5);
  EXPECT_EQ(table.motorSets.Get()->count, 2u);
  ASSERT_EQ(table.rangeCount, 1u);
  EXPECT_EQ(table.ranges.Get()[0].selector, 3);
  EXPECT_EQ(table.ranges.Get()[0].words[1], 2.0f);
}

TEST(PackedDefinitions, ADestructibleWithNestedShardsReadsBack) {
  // The inner definition becomes shard 1's own, so the writer has to write a whole definition
  // within another, and its pointer must lead to a shard count of 1.
  auto inner = std::make_shared<packer::DestructibleSource>();
  inner->shards.resize(1);
  packer::DestructibleSource source;
  source.shardMode = 1;
  source.startTimers = true;
  source.fadeShards = true;
  source.fadeDelay = 3;
  source.shards.resize(2);
  source.shards[0].dependents = {1};
  source.shards[0].descriptorWord0[0] = 0xAB;
  source.shards[1].ownDef = inner;
  source.shards[1].hasWord21 = true;
  const test::PlacedLayout placed(packer::WriteDestructibleDef(source));
  const auto& def = *placed.As<const zyn::DestructibleDef>(0);
  const char* why = nullptr;
  ASSERT_TRUE(zyn::ValidateDestructibleDef(def, &why)) << why;
  EXPECT_EQ(def.forceOrTimer, 1u);
  EXPECT_EQ(def.fadeDelay, 3);
  const zyn::DestructibleShardDef* shards = def.shards.Get();
  EXPECT_EQ(shards[0].dependents.Get()[0], 1u);
  EXPECT_EQ(shards[1].ownDef.Get()->shardCount, 1u);
  const zyn::ShardDescriptor descriptor = zyn::MakeShardDescriptor(shards[0]);
  // The descriptor's word 0 carries an address as an integer, here that of the shard's own bytes,
  // so it is turned back into a pointer and stays valid only while the placed layout lives.
  EXPECT_EQ(*reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(descriptor.words[0])), 0xAB);
  // Word 21 is filled only for a shard that asks for it: shard 0 did not and gets zero, shard 1
  // did and gets a value.
  EXPECT_EQ(descriptor.words[21], 0u);
  EXPECT_NE(zyn::MakeShardDescriptor(shards[1]).words[21], 0u);
}

TEST(PackedDefinitions, ABendieAndARopeReadBack) {
  packer::BendieSource bush;
  bush.touchRadius = 6;
  bush.touchCentre[2] = 3;
  bush.bones.push_back({.bone = 1});
  // The second bone has the values that are checked later, so a wrong size for a bone in the list
  // would show.
  bush.bones.push_back({.mass = 2.0f, .bone = 2});
  const test::PlacedLayout placed(packer::WriteBendieDef(bush));
  const auto& def = *placed.As<const zyn::BendieDef>(0);
  const char* why = nullptr;
  ASSERT_TRUE(zyn::ValidateBendieDef(def, &why)) << why;
  EXPECT_EQ(def.touchCentre[2], 3);
  EXPECT_EQ(def.bones.Get()[1].bone, 2);
  EXPECT_EQ(def.bones.Get()[1].mass, 2.0f);

  // A rope definition is read from plain bytes into the caller's struct, so unlike the bendie it
  // needs no placed layout.
  const std::vector<uint8_t> bytes = packer::WriteRopeDef({.endB = {50, 0, 100}, .insetA = 1.0f, .holdB = true});
  zyn::RopeDef rope{};
  ASSERT_TRUE(zyn::ReadRopeDef(bytes.data(), static_cast<uint32_t>(bytes.size()), &rope, &why)) << why;
  EXPECT_EQ(rope.endB.x, 50.0f);
  EXPECT_EQ(rope.insetA, 1.0f);
  EXPECT_EQ(rope.holdB, 1);
  // One byte short of the written size must be refused, so the reader has to compare the size it
  // is given before it accepts the definition.
  EXPECT_FALSE(zyn::ReadRopeDef(bytes.data(), static_cast<uint32_t>(bytes.size() - 1), &rope, &why));
}

}  // namespace
