// The flammable and water statements of object sources: the fire's data and the water
// volume's family record, read back through the engine's check and the water reader.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/physics/families/water/WaterCurrentRecords.h"
#include "game/physics/families/water/WaterVolumeRecords.h"
#include "tools/packer/objects/ObjectSources.h"
#include "tests/support/PlacedLayout.h"

namespace packer {
namespace fire_water_sources_test {

// Checks the flammable, water, current and float statements by parsing short sources and reading
// the results back. Flammable data is written to a byte layout and passed to the engine's fit
// check, while water goes into the object's family record and is read by the water readers. Some
// statements build on an earlier one: a current extends the record its water statement wrote, and
// a float changes the primitive written last. For that reason the refused sources include ones
// where the earlier statement is absent.
TEST(FireWaterObjectSources, AFlammableStatementGivesOneFlamePointAndLitStartsItBurning) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 32\nflammable 900 1 30 0.5 1 2 lit\n", "brazier", &object, &error)) << error;
  ASSERT_TRUE(object.flammable.has_value());
  ByteLayout layout;
  AppendFlammableData(layout, *object.flammable);
  const ::test::PlacedLayout placed(layout);
  const auto* data = placed.As<zyn::FlammableData>(0);
  ASSERT_TRUE(zyn::FlammableDataFits(data, placed.data(), placed.size()));
  EXPECT_EQ(data->initialFuel, 900.0f);
  EXPECT_EQ(data->ignitionResistance, 0.5f);
  // The trailing word "lit" is what makes the start value negative. The second source below leaves
  // it out and gets 0.
  EXPECT_LT(data->startValue, 0.0f);
  ASSERT_EQ(data->flamePointCount, 1u);
  EXPECT_EQ(data->flamePoints.Get()[0].radius, 2.0f);
  // The radius of 2 is the statement's last number. No marker can be named in it, so the flame
  // point holds -1.
  EXPECT_EQ(data->flamePoints.Get()[0].marker, -1);

  ObjectContents cold;
  ASSERT_TRUE(ParseObjectSource("id 33\nflammable 3 1 10 2 1 1\n", "crate", &cold, &error)) << error;
  EXPECT_EQ(cold.flammable->fire.startValue, 0.0f);
}

// The numbers run level, three half extents, buoyancy and two drags, so "2 8 8 6 15000 0.5 0.2"
// gives a third extent of 6 and a second drag of 0.2.
TEST(FireWaterObjectSources, AWaterStatementWritesAFamily33RecordTheWaterReaderAccepts) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 31\nwater 2 8 8 6 15000 0.5 0.2\n", "water", &object, &error)) << error;
  EXPECT_EQ(zyn::FamilyOfRecord(object.record.data()), 33u);
  zyn::WaterVolumeData data;
  const char* why = nullptr;
  ASSERT_TRUE(zyn::ReadWaterVolumeData(std::as_bytes(std::span(object.record)), &data, &why)) << why;
  EXPECT_EQ(data.initialLevel, 2.0f);
  EXPECT_EQ(data.boxHalfExtents[2], 6.0f);
  EXPECT_EQ(data.buoyancy, 15000.0f);
  EXPECT_EQ(data.secondDrag, 0.2f);
}

TEST(FireWaterObjectSources, ACurrentStatementAppendsTablesTheCurrentReaderAccepts) {
  ObjectContents object;
  std::string error;
  // After the four settings come the nodes, eight numbers apiece. The second node, "38 40 2 16 0 0
  // 0.5 6", starts with its x position 38 and ends with its speed 0.5 and width 6.
  ASSERT_TRUE(ParseObjectSource("id 31\nwater 2 8 8 6 15000 0.5 0.2\n"
                                "current 8 4 0.33 flat 22 40 2 16 0 0 0.4 8 38 40 2 16 0 0 0.5 6\n",
                                "water", &object, &error))
      << error;
  const std::span<const std::byte> record = std::as_bytes(std::span(object.record));
  zyn::WaterVolumeData data;
  zyn::WaterCurrentSet set;
  const char* why = nullptr;
  ASSERT_TRUE(zyn::ReadWaterVolumeData(record, &data, &why)) << why;
  // The water statement wrote this record first; the current statement has to mark it as having
  // currents as well as append the tables.
  EXPECT_EQ(data.hasCurrents, 1);
  // The same bytes are read a second time, now for the tables, so appending them must leave the
  // volume data readable.
  ASSERT_TRUE(zyn::ReadWaterCurrents(record, &set, &why)) << why;
  ASSERT_EQ(set.currents.size(), 1u);
  const zyn::WaterCurrent& current = set.currents[0];
  EXPECT_EQ(current.samplesPerSegment, 8);
  EXPECT_EQ(current.minWidth, 4.0f);
  EXPECT_EQ(current.edgeSpeedFactor, 0.33f);
  // The word "flat" in the statement becomes this switch.
  EXPECT_EQ(current.horizontalOnly, 1);
  EXPECT_EQ(current.active, 1);
  // The statement has no place for a transform, so the current gets the identity matrix.
  EXPECT_TRUE(current.matrix.IsIdentity());
  ASSERT_EQ(current.nodeCount, 2);
  EXPECT_EQ(current.nodes[1].position.x, 38.0f);
  EXPECT_EQ(current.nodes[1].speed, 0.5f);
  EXPECT_EQ(current.nodes[1].width, 6.0f);

  // In turn: no water statement before the current, a single node where two are needed, one sample
  // per segment, a word other than "flat", and a second node with seven of its eight numbers.
  for (const char* source : {"id 1\ncurrent 8 4 0.33 flat 0 0 0 1 0 0 1 1 9 0 0 1 0 0 1 1\n",
                             "id 1\nwater 2 8 8 6 1 1 1\ncurrent 8 4 0.33 flat 0 0 0 1 0 0 1 1\n",
                             "id 1\nwater 2 8 8 6 1 1 1\ncurrent 1 4 0.33 flat 0 0 0 1 0 0 1 1 9 0 0 1 0 0 1 1\n",
                             "id 1\nwater 2 8 8 6 1 1 1\ncurrent 8 4 0.33 up 0 0 0 1 0 0 1 1 9 0 0 1 0 0 1 1\n",
                             "id 1\nwater 2 8 8 6 1 1 1\ncurrent 8 4 0.33 flat 0 0 0 1 0 0 1 1 9 0 0 1 0 0 1\n"}) {
    ObjectContents bad;
    EXPECT_FALSE(ParseObjectSource(source, "bad", &bad, &error)) << source;
  }
}

TEST(FireWaterObjectSources, AFloatStatementGivesTheLastPrimitiveItsShares) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 34\nbox 1 1 1 0 0 0.5 10 physical\nfloat -20 150\n", "crate", &object, &error))
      << error;
  // The float statement names no target. It applies to the latest primitive, found here as the
  // last one of the last segment of the last model.
  const PrimFields& fields = object.collide->models.models.back().segments.back().prims.back().fields;
  EXPECT_EQ(fields.floatPercent, -20);
  EXPECT_EQ(fields.floatPushPercent, 150);
  // A float needs a primitive before it. The first share may be negative, as -20 above, but not
  // 200; the second may pass 100, as 150 above, but not be negative.
  for (const char* source : {"id 1\nfloat 10 10\n", "id 1\nbox 1 1 1 0 0 0 1\nfloat 200 0\n",
                             "id 1\nbox 1 1 1 0 0 0 1\nfloat 10 -1\n"}) {
    ObjectContents bad;
    EXPECT_FALSE(ParseObjectSource(source, "bad", &bad, &error)) << source;
  }
}

TEST(FireWaterObjectSources, MalformedStatementsAreRefused) {
  // The flammable rows have five numbers instead of six, a negative radius, a last word other than
  // "lit" and a repeated statement. The water rows have six numbers, a negative extent and eight
  // numbers. In the last row a portable comes first; it fills the object's one family record,
  // which the water statement would need as well.
  for (const char* source : {"id 1\nflammable 1 1 1 1 1\n", "id 1\nflammable 1 1 1 1 1 -2\n",
                             "id 1\nflammable 1 1 1 1 1 1 hot\n", "id 1\nflammable 1 1 1 1 1 1\nflammable 1 1 1 1 1 1\n",
                             "id 1\nwater 2 8 8 6 1 1\n", "id 1\nwater 2 8 -8 6 1 1 1\n",
                             "id 1\nwater 2 8 8 6 1 1 1 9\n", "id 1\nportable 1 1 1 1 1 0 0\nwater 2 8 8 6 1 1 1\n"}) {
    ObjectContents object;
    std::string error;
    EXPECT_FALSE(ParseObjectSource(source, "bad", &object, &error)) << source;
  }
}

}  // namespace fire_water_sources_test
}  // namespace packer
