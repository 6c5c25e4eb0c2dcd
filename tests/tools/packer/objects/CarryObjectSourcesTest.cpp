// The carried-object statements of object sources (gear, portable, flag): read into the object's
// contents and read back through the game's own record readers.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "engine/instance/components/PortableData.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/components/families/gear/GearRecord.h"
#include "game/components/families/portable/Portable.h"
#include "tools/packer/objects/ObjectSources.h"

namespace packer {
namespace carry_sources_test {

// Parses the gear, portable and flag statements and checks the values that reach the object. Gear
// and portable leave raw record bytes, which are handed to the game's readers and must be accepted
// before their fields are compared. A portable also fills a separate data block, read by its own
// reader, while a flag's settings are compared directly in the parsed contents. The last test
// covers values, lengths and repeats that the parser refuses.
TEST(CarryObjectSources, AGearStatementWritesARecordTheGearReaderAccepts) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 29\ngear 1 3 30 25\n", "pack", &object, &error)) << error;
  zyn::GearRecord gear;
  const char* why = nullptr;
  ASSERT_TRUE(zyn::ReadGearRecord(std::as_bytes(std::span(object.record)), &gear, &why)) << why;
  EXPECT_EQ(gear.kind, 1u);
  EXPECT_EQ(gear.fixedCount, 3);
  EXPECT_EQ(gear.countLimit, 3) << "a refill adds the fixed count";
  EXPECT_EQ(gear.cooldown, 30);
  EXPECT_EQ(gear.dataWord, 25u);
  EXPECT_EQ(zyn::FamilyOfRecord(object.record.data()), 35u);
}

// One statement has two results, the portable data and the family record, and both have to be read
// back.
TEST(CarryObjectSources, APortableStatementWritesItsDataAndAFamily50Record) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 28\nportable 1 1 0.5 0.5 0.6 20 30\n", "crate", &object, &error)) << error;
  ASSERT_TRUE(object.portable.has_value());
  zyn::PortableData data;
  const char* why = nullptr;
  // The reader takes bytes, so the single struct is wrapped as a span of one element and then
  // viewed as its bytes.
  ASSERT_TRUE(zyn::ReadPortableData(std::as_bytes(std::span(&*object.portable, 1)), &data, &why)) << why;
  EXPECT_EQ(data.dropAllowed, 1);
  EXPECT_FLOAT_EQ(data.velocityInheritance, 0.5f);
  EXPECT_EQ(data.throwData.upwardPercent, 20);
  EXPECT_EQ(data.throwData.segmentCount, 30);
  zyn::PortableRecord record;
  ASSERT_TRUE(zyn::ReadPortableRecord(std::as_bytes(std::span(object.record)), &record, &why)) << why;
  EXPECT_EQ(zyn::FamilyOfRecord(object.record.data()), 50u);
  // The statement names no grip segment, and the record then holds -1.
  EXPECT_EQ(record.gripSegment, -1);
}

// The last number is a switch: 1 is kept here, and 2 is refused below.
TEST(CarryObjectSources, AFlagStatementKeepsItsSettings) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 54\nflag 5 3 10 1\n", "flag", &object, &error)) << error;
  ASSERT_TRUE(object.flag.has_value());
  EXPECT_EQ(object.flag->fadeOutDelay, 5.0f);
  EXPECT_EQ(object.flag->pickupDisableDelay, 3.0f);
  EXPECT_EQ(object.flag->timeout, 10.0f);
  EXPECT_EQ(object.flag->resetToHome, 1u);
}

TEST(CarryObjectSources, MalformedStatementsAreRefused) {
  // The rows cover a gear kind of 23, a negative gear count, a first portable value of 2, an
  // upward share of 101 percent and a segment count of 300. They also cover flag lines that are
  // one number short or one too long, a reset value of 2, and a second gear or flag statement in
  // the same source.
  for (const char* source : {"id 1\ngear 23 1 0 0\n", "id 1\ngear 1 -2 0 0\n", "id 1\nportable 2 1 1 1 1 0 0\n",
                             "id 1\nportable 1 1 1 1 1 101 0\n", "id 1\nportable 1 1 1 1 1 0 300\n",
                             "id 1\ngear 1 1 0 0\ngear 1 1 0 0\n", "id 1\nflag 5 3 10 2\n", "id 1\nflag 5 3\n",
                             "id 1\nflag 5 3 10 1 7\n", "id 1\nflag 5 3 10 1\nflag 5 3 10 1\n"}) {
    ObjectContents object;
    std::string error;
    EXPECT_FALSE(ParseObjectSource(source, "bad", &object, &error)) << source;
  }
}

}  // namespace carry_sources_test
}  // namespace packer
