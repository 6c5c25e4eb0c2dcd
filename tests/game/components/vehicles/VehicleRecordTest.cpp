// The packer's vehicle and sensing records read back in place: a bike's family data, its drive
// data with the tuning record and wheel definitions (and the reader's refusals of broken
// ones), and a sensing record with its name and points; an object source's vehicle lines and
// their refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "game/components/sensible/SensibleData.h"
#include "game/components/vehicles/VehicleDriveData.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/ObjectSources.h"
#include "tools/packer/objects/VehicleRecordWriter.h"

namespace zyn {
namespace vehicle_record_test {

// Writes vehicle and sensing records into a byte layout, places them in memory and reads them
// back, so that writer, source parser and readers are held to one format. The bike built here is
// the valid sample for the round trip and for the refusals, which damage a placed copy of it.
// Family and drive data are read from the same record start, while the tuning and the wheel
// definitions are reached through references in the drive data. The sensing record is looked at in
// place, without a checking reader.
packer::VehicleRecordContents Bike() {
  packer::VehicleRecordContents bike;
  bike.fields.vehicleType = 1;
  bike.fields.parkAnimation = 3;
  bike.tuning.maxTiltDegrees = 35.0f;
  bike.tuning.dragFactor = 0.4f;
  // The values are positional: the seven floats answer to Value(0) to Value(6), and the flags come
  // last. The wheels differ in the third value, 2.0 against 2.5, so swapped wheels would show.
  WheelDefinition front = {0.3f, 1.0f, 2.0f, 0.5f, 0.2f, 0.0f, 1.0f, WheelDefinition::kSteered | WheelDefinition::kSteerSign};
  WheelDefinition rear = {0.3f, 1.5f, 2.5f, 0.5f, 0.2f, 1.0f, 1.0f, 0};
  bike.wheels = {{1, 10, front}, {2, 11, rear}};
  return bike;
}

// The span runs from the record to the end of the placed bytes, not just to the end of the record,
// so that the tuning and wheel definitions it refers to lie inside. The offset must not exceed the
// placed size, or the unsigned subtraction would wrap.
std::span<const std::byte> BytesOf(const ::test::PlacedLayout& placed, uint32_t at) {
  return {reinterpret_cast<const std::byte*>(placed.At(at)), placed.size() - at};
}

TEST(VehicleRecordTest, ABikesRecordReadsBackWithItsTuningAndWheels) {
  packer::ByteLayout out;
  const uint32_t at = packer::AppendVehicleRecord(out, Bike());
  const ::test::PlacedLayout placed(out);
  VehicleFamilyData family = {};
  VehicleDriveData drive = {};
  const char* why = nullptr;
  ASSERT_TRUE(ReadVehicleFamilyData(BytesOf(placed, at), &family, &why)) << why;
  EXPECT_EQ(family.vehicleType, 1u);
  EXPECT_EQ(family.parkAnimation, 3);
  ASSERT_TRUE(ReadVehicleDriveData(BytesOf(placed, at), &drive, &why)) << why;
  ASSERT_NE(drive.tuning.Get(), nullptr);
  EXPECT_FLOAT_EQ(drive.tuning->maxTiltDegrees, 35.0f);
  EXPECT_FLOAT_EQ(drive.tuning->dragFactor, 0.4f);
  ASSERT_EQ(drive.Wheels().size(), 2u);
  EXPECT_EQ(drive.wheels[0].primitiveId, 1);
  EXPECT_EQ(drive.wheels[1].markerId, 11);
  EXPECT_EQ(drive.wheels[0].definition->flags, WheelDefinition::kSteered | WheelDefinition::kSteerSign);
  EXPECT_FLOAT_EQ(drive.wheels[1].definition->Value(2), 2.5f) << "D2, the lateral grip";
}

TEST(VehicleRecordTest, AnObjectSourcesVehicleLinesBecomeItsRecord) {
  packer::ObjectContents object;
  std::string error;
  // The wheel line reads as primitive 3, marker 10, seven values from 0.5 to 1.5, then flags 1.
  // Primitive 3 is the group byte that the group line gave the sphere before it, not the sphere's
  // place in the list.
  ASSERT_TRUE(packer::ParseObjectSource("id 49\nsphere 1 0 -2 1 5 physical\ngroup 3\nrecord vehicle\nvehicle 1\n"
                                        "vehicle-tuning 168 2.5\nwheel 3 10 0.5 1 2 3 4 5 1.5 1\n",
                                        "bike.object.txt", &object, &error))
      << error;
  ASSERT_TRUE(object.collide.has_value());
  EXPECT_EQ(object.collide->models.models[0].segments[0].prims[0].fields.group, 3) << "the wheel's sphere";
  // The parsed record carries its bytes and pointer list apart; joined in a layout, it goes
  // through the same placing and reading as a record written directly.
  packer::ByteLayout layout;
  layout.bytes = object.record;
  layout.pointers = object.recordPointers;
  const ::test::PlacedLayout placed(layout);
  VehicleFamilyData family = {};
  VehicleDriveData drive = {};
  const char* why = nullptr;
  ASSERT_TRUE(ReadVehicleFamilyData(BytesOf(placed, 0), &family, &why)) << why;
  EXPECT_EQ(family.vehicleType, 1u);
  EXPECT_EQ(family.parkAnimation, 255) << "no animations";
  EXPECT_EQ(family.takeoffAnimation, 255);
  EXPECT_EQ(family.handlebarBone, kNoVehicleBone);
  ASSERT_TRUE(ReadVehicleDriveData(BytesOf(placed, 0), &drive, &why)) << why;
  float frequency = 0.0f;
  // The source names a tuning value by its byte offset, so it is read back at that offset; copying
  // the bytes avoids reading through a pointer of another type.
  std::memcpy(&frequency, reinterpret_cast<const uint8_t*>(drive.tuning.Get()) + 168, sizeof frequency);
  EXPECT_FLOAT_EQ(frequency, 2.5f);
  ASSERT_EQ(drive.Wheels().size(), 1u);
  EXPECT_EQ(drive.wheels[0].primitiveId, 3);
  EXPECT_EQ(drive.wheels[0].markerId, 10);
  EXPECT_FLOAT_EQ(drive.wheels[0].definition->Value(0), 0.5f);
  EXPECT_FLOAT_EQ(drive.wheels[0].definition->Value(6), 1.5f);
  EXPECT_EQ(drive.wheels[0].definition->flags, WheelDefinition::kSteered);

  // A complete line: two ids, seven values and the flags. Repeated below, it leaves the number of
  // wheels as the only ground for refusal.
  const std::string wheel = "wheel 1 1 0 0 0 0 0 0 0 0\n";
  const char* broken[] = {
      "id 49\nrecord vehicle\nvehicle-tuning 0 1\n",              // no vehicle line
      "id 49\nrecord vehicle\nvehicle 0\n",                       // no type
      "id 49\nrecord vehicle\nvehicle 1\nvehicle-tuning 2 1\n",   // off a word
      "id 49\nrecord vehicle\nvehicle 1\nvehicle-tuning 528 1\n", // past the record
      "id 49\nrecord vehicle\nvehicle 1\nwheel 1 1 0 0 0 0 0 0 0 4\n",  // flag bit 2
      "id 49\nrecord vehicle\nvehicle 1\nwheel 1 1 0 0 0\n",     // too few values
      "id 49\ngroup 3\n",                                          // no primitive yet
      "id 49\nsphere 1 0 0 0 5\ngroup 256\n",
  };
  for (const char* text : broken) {
    packer::ObjectContents refused;
    EXPECT_FALSE(packer::ParseObjectSource(text, "bike.object.txt", &refused, &error)) << text;
  }
  packer::ObjectContents five;
  EXPECT_FALSE(packer::ParseObjectSource("id 49\nrecord vehicle\nvehicle 1\n" + wheel + wheel + wheel + wheel + wheel,
                                         "bike.object.txt", &five, &error));
  // The message must speak of the limit, so a refusal for some other reason would not pass.
  EXPECT_NE(error.find("four"), std::string::npos) << error;
}

TEST(VehicleRecordTest, BrokenDriveDataIsRefusedAndLeavesTheOutputAlone) {
  packer::ByteLayout out;
  const uint32_t at = packer::AppendVehicleRecord(out, Bike());
  // The drive data begins with the tuning reference at 0 and the wheel count at 4. Wheel entries
  // of 8 bytes follow from 8, each with its definition reference 4 bytes in, so the first one's is
  // at 12.
  const uint32_t drive = at + VehicleDriveData::kOffset;
  struct Case {
    const char* what;
    void (*breakIt)(::test::PlacedLayout& placed, uint32_t drive);
  };
  // A count of five exceeds the four entries. A count of three fits, but this bike filled only
  // two, so the third has no definition to refer to.
  const Case cases[] = {
      {"five wheels", [](::test::PlacedLayout& p, uint32_t d) { *p.As<uint32_t>(d + 4) = 5; }},
      {"no tuning", [](::test::PlacedLayout& p, uint32_t d) { *p.As<uint32_t>(d) = 0; }},
      {"a wheel definition off a word boundary", [](::test::PlacedLayout& p, uint32_t d) { *p.As<uint32_t>(d + 12) += 1; }},
      {"a counted wheel without a definition", [](::test::PlacedLayout& p, uint32_t d) { *p.As<uint32_t>(d + 4) = 3; }},
      {"a wheel value that is not finite",
       [](::test::PlacedLayout& p, uint32_t d) {
         // The definition lies outside the drive data, so the damage is done through the placed
         // reference; the reader has to follow it to notice.
         auto* wheel = const_cast<WheelDefinition*>(p.As<VehicleDriveData>(d)->wheels[1].definition.Get());
         wheel->driveFactor = std::numeric_limits<float>::infinity();
       }},
      {"a tuning value that is not finite",
       [](::test::PlacedLayout& p, uint32_t d) {
         auto* tuning = const_cast<VehicleTuning*>(p.As<VehicleDriveData>(d)->tuning.Get());
         tuning->liftFactor = std::numeric_limits<float>::quiet_NaN();
       }},
  };
  for (const Case& c : cases) {
    ::test::PlacedLayout placed(out);
    // The copy was placed anew from the intact layout, so each case carries only its own damage.
    c.breakIt(placed, drive);
    VehicleDriveData untouched = {};
    // No case has 77 wheels, so finding it afterwards shows that a refused read wrote nothing, not
    // even the count.
    untouched.wheelCount = 77;
    const char* why = nullptr;
    EXPECT_FALSE(ReadVehicleDriveData(BytesOf(placed, at), &untouched, &why)) << c.what;
    EXPECT_EQ(untouched.wheelCount, 77u) << c.what;
    EXPECT_NE(why, nullptr) << c.what;
  }
  // Cut before the drive data, or with the wheel definitions left outside the bytes read.
  const ::test::PlacedLayout placed(out);
  VehicleDriveData cut = {};
  const char* why = nullptr;
  // The drive data takes 8 + 4 * 8 = 40 bytes, so 39 cut it one byte short. With 40 it is whole,
  // and the refusal must come from what it refers to.
  EXPECT_FALSE(ReadVehicleDriveData(BytesOf(placed, at).first(VehicleDriveData::kOffset + 39), &cut, &why));
  EXPECT_FALSE(ReadVehicleDriveData(BytesOf(placed, at).first(VehicleDriveData::kOffset + 40), &cut, &why))
      << "its tuning record lies beyond";
}

TEST(VehicleRecordTest, ASensingRecordKeepsItsNameAndPoints) {
  packer::SensibleContents sensed;
  sensed.fields.firstWord = 1;
  sensed.fields.range = 25.0f;
  sensed.fields.useList = 1;
  sensed.fields.currentIndex = 1;
  sensed.name = "harbour_bell";
  SensiblePoint point = {};
  point.anchor = 5;
  point.flags = kSensibleKind2;
  sensed.points = {point, point, point};
  // Changed after the three copies were made, so only the middle point has anchor 6; the current
  // index 1 must pick it.
  sensed.points[1].anchor = 6;
  packer::ByteLayout out;
  const uint32_t at = packer::AppendSensibleData(out, sensed);
  const ::test::PlacedLayout placed(out);
  const auto* data = placed.As<SensibleData>(at);
  EXPECT_FLOAT_EQ(data->range, 25.0f);
  ASSERT_NE(data->name.Get(), nullptr);
  EXPECT_EQ(std::string(data->name.Get()), "harbour_bell");
  ASSERT_EQ(data->Points().size(), 3u);
  EXPECT_EQ(data->Points()[data->currentIndex].anchor, 6u);
  EXPECT_EQ(data->Points()[2].flags, kSensibleKind2);
  packer::ByteLayout bare;
  const uint32_t none = packer::AppendSensibleData(bare, {});
  const ::test::PlacedLayout placedBare(bare);
  // With no contents given the name reference is null, so code using the record must test it
  // before reading the name.
  EXPECT_EQ(placedBare.As<SensibleData>(none)->name.Get(), nullptr);
  EXPECT_TRUE(placedBare.As<SensibleData>(none)->Points().empty());
}

}  // namespace vehicle_record_test
}  // namespace zyn
