// The AI block as the packer writes it and as the unit check takes or refuses it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/game/npc/UnitAiFixture.h"
#include "tools/packer/PackToolConverters.h"

namespace zyn {
namespace {

// One source text with every marker kind the tests spoil later. A detail line belongs to the
// marker before it: both spots and the markup go to the first use record, and cover-kind to the
// first cover. The waypoints line is one leading number and then x, y, z triples, so its ten
// numbers make three points. The two covers link to each other by index, 0 to 1 and 1 to 0.
constexpr const char* kQuay =
    "waypoints 0 0 0 0 100 0 0 200 0 0\n"
    "waypoint-set 3.5 2\n"
    "waypoint-assign 1 wp_here 2 int 5\n"
    "use-record 10 20 0 5 2\n"
    "usable-markup 3\n"
    "spot 1 0 0\n"
    "spot 2 0 0\n"
    "use-record 30 20 0 5 2 disabled\n"
    "usable 40 0 0\n"
    "usable-assign gun_manned 2 bool 1\n"
    "usable 50 0 0 disabled\n"
    "squad-marker 60 0 0 150 4 3\n"
    "cover 70 0 0 2 1\n"
    "cover-kind 34 3 250 90 1 0 5 2 4 linked\n"
    "cover 80 0 0 12 0\n"
    "passage 90 10 0 3\n";

TEST(UnitAiDataTest, TheWriterLaysOutEveryMarkerWhereTheBlockSaysAndTheCheckTakesIt) {
  ::test::AiUnit unit(12, kQuay);
  // An empty reason means the block was accepted. The reads below follow the pointers stored in
  // the block.
  EXPECT_EQ(unit.Check(), "");
  const UnitAiData& ai = unit.Ai();
  ASSERT_EQ(ai.waypointSets.count, 1u);
  const WaypointSet& set = ai.waypointSets.elements.Get()[0];
  EXPECT_EQ(set.pointCount, 3u);
  EXPECT_EQ(set.speed, 3.5f);
  EXPECT_EQ(set.flags, WaypointSet::kNotInModeOne);
  EXPECT_EQ(set.points.Get()[2].position[0], 200.0f);
  // The source gives this point no mode of its own, so it falls back to the mode of its set.
  EXPECT_EQ(set.points.Get()[1].modeOverride, WaypointPoint::kUseSetMode);
  ASSERT_EQ(set.points.Get()[1].assignmentCount, 1u);
  EXPECT_STREQ(set.points.Get()[1].assignments.Get()[0].name.Get(), "wp_here");
  EXPECT_EQ(set.points.Get()[1].assignments.Get()[0].value.integer, 5);
  // The assignment line names point 1, so its neighbour must stay without one.
  EXPECT_EQ(set.points.Get()[0].assignmentCount, 0u);
  ASSERT_EQ(ai.useRecords.count, 2u);
  const UseRecord& record = ai.useRecords.elements.Get()[0];
  EXPECT_EQ(record.spotCount, 2u);
  // Spots are stored as written: x stays 2 although the record itself stands at x 10.
  EXPECT_EQ(record.spots.Get()[1].position[0], 2.0f);
  EXPECT_EQ(record.reuseDelay, 5.0f);
  EXPECT_EQ(record.flags, UseRecord::kUsable);
  EXPECT_EQ(record.maxUsers, 3);
  EXPECT_EQ(record.userCount, 0);
  EXPECT_EQ(ai.useRecords.elements.Get()[1].flags, UseRecord::kDisabled);
  ASSERT_EQ(ai.usableObjects.count, 2u);
  // Element 12 starts the fourth row of the 4 by 4 frame, which holds the position.
  EXPECT_EQ(ai.usableObjects.elements.Get()[0].frame[12], 40.0f);
  EXPECT_EQ(ai.usableObjects.elements.Get()[0].startFlags, UsableObject::kStartsEnabled);
  EXPECT_EQ(ai.usableObjects.elements.Get()[1].startFlags, 0);
  // No source line sets this angle, so 179 is what the writer fills in by itself.
  EXPECT_EQ(ai.usableObjects.elements.Get()[0].def.Get()->angleLimit, 179.0f);
  ASSERT_EQ(ai.usableObjects.elements.Get()[0].def.Get()->assignmentCount, 1u);
  EXPECT_STREQ(ai.usableObjects.elements.Get()[0].def.Get()->assignments.Get()[0].name.Get(), "gun_manned");
  ASSERT_EQ(ai.squadMarkers.count, 1u);
  EXPECT_EQ(ai.squadMarkers.elements.Get()[0].memberCapacity, 3);
  ASSERT_EQ(ai.coverPoints.count, 2u);
  const CoverPoint& cover = ai.coverPoints.elements.Get()[0];
  EXPECT_EQ(cover.maxOccupants, 2u);
  ASSERT_EQ(cover.linkCount, 1u);
  // The source gives just an index; the writer adds the id of the unit being packed, here 12.
  EXPECT_EQ(cover.links.Get()[0].unitId, 12);
  EXPECT_EQ(cover.links.Get()[0].index, 1);
  ASSERT_NE(cover.descriptor.Get(), nullptr);
  EXPECT_EQ(cover.descriptor.Get()->flags, 34u);
  EXPECT_EQ(cover.descriptor.Get()->squadSlot, 3);
  EXPECT_EQ(cover.descriptor.Get()->maxUseDistance, 250.0f);
  EXPECT_EQ(cover.descriptor.Get()->coverAngle, 90.0f);
  EXPECT_EQ(cover.frame[4], 1.0f) << "row 1: the cover direction";
  EXPECT_EQ(cover.groupRestriction, 5);
  EXPECT_EQ(cover.allianceRestriction, 2);
  EXPECT_EQ(cover.poseType, 4);
  EXPECT_EQ(cover.pointFlags, CoverPoint::kUsesLinkedPosition);
  // The second cover has no cover-kind line, so readers of a cover must expect a null descriptor.
  EXPECT_EQ(ai.coverPoints.elements.Get()[1].descriptor.Get(), nullptr);
  ASSERT_EQ(ai.passagePoints.count, 1u);
  EXPECT_EQ(ai.passagePoints.elements.Get()[0].position[1], 10.0f);
  EXPECT_EQ(ai.passagePoints.elements.Get()[0].capacity, 3);
  EXPECT_EQ(ai.passagePoints.elements.Get()[0].occupantCount, 0u);
}

TEST(UnitAiDataTest, AUnitWithoutMarkersHasNoBlock) {
  ::test::AiUnit unit(12, "");
  // With no markers at all the pointer stays null and the unit still passes the check, so code
  // that reads the block has to test for null first.
  EXPECT_EQ(unit.data->contents->aiData.Get(), nullptr);
  EXPECT_EQ(unit.Check(), "");
}

TEST(UnitAiDataTest, ACountPointerLinkOrOccupantTheBlockCannotHoldIsNamed) {
  // One way to break a good block: `spoil` changes the block in place, with `end` one past the
  // last placed byte, and `reason` is the exact text the check must return, including the count or
  // marker index.
  struct Case {
    const char* reason;
    std::function<void(UnitAiData&, uint8_t* end)> spoil;
  };
  // The table covers more than sizes. Occupants are refused even where there is room, as with one
  // on a passage point of capacity 3, because a block has to start empty. A passage capacity of 9
  // is refused, as it is by the packer. Delays must be finite and bounded: minus infinity, NaN and
  // 3e9 all fail.
  const Case cases[] = {
      {"AI block 0", [](UnitAiData&, uint8_t*) {}},  // replaced below: the block itself outside
      {"waypoint set count 1000", [](UnitAiData& a, uint8_t*) { a.waypointSets.count = 1000; }},
      {"use record count 4294967295", [](UnitAiData& a, uint8_t*) { a.useRecords.count = 0xFFFFFFFF; }},
      {"usable object count 9", [](UnitAiData& a, uint8_t*) { a.usableObjects.count = 9; }},
      {"squad marker count 70", [](UnitAiData& a, uint8_t*) { a.squadMarkers.count = 70; }},
      {"cover point count 3", [](UnitAiData& a, uint8_t* end) {
         // Leaves room for exactly one cover point before the end, so a count of 3 runs past it.
         a.coverPoints.elements = reinterpret_cast<CoverPoint*>(end - sizeof(CoverPoint));
         a.coverPoints.count = 3;
       }},
      {"points of waypoint set 0", [](UnitAiData& a, uint8_t*) { a.waypointSets.elements.Get()[0].pointCount = 1u << 20; }},
      {"points of waypoint set 0", [](UnitAiData& a, uint8_t*) {
         auto& set = a.waypointSets.elements.Get()[0];
         // One byte further on, the array is misaligned for its floats although its count is
         // untouched.
         set.points = reinterpret_cast<WaypointPoint*>(reinterpret_cast<uint8_t*>(set.points.Get()) + 1);
       }},
      {"spots of use record 0", [](UnitAiData& a, uint8_t*) { a.useRecords.elements.Get()[0].spotCount = 0xFFFF; }},
      {"spots of use record 1", [](UnitAiData& a, uint8_t*) { a.useRecords.elements.Get()[1].spotCount = 1; }},
      {"excluded kinds of use record 1", [](UnitAiData& a, uint8_t*) { a.useRecords.elements.Get()[1].excludedCount = 2; }},
      {"passage point count 2", [](UnitAiData& a, uint8_t*) { a.passagePoints.count = 2; }},
      {"occupants of passage point 0", [](UnitAiData& a, uint8_t*) { a.passagePoints.elements.Get()[0].occupantCount = 1; }},
      {"capacity of passage point 0", [](UnitAiData& a, uint8_t*) { a.passagePoints.elements.Get()[0].capacity = 9; }},
      {"occupant of squad marker 0", [](UnitAiData& a, uint8_t*) {
         // A nonzero word stands for an instance already at the marker, which a freshly packed
         // block cannot have.
         a.squadMarkers.elements.Get()[0].occupant = Ptr32<Instance>::FromWord(0x1000);
       }},
      {"occupant of usable object 1", [](UnitAiData& a, uint8_t*) {
         a.usableObjects.elements.Get()[1].occupant = Ptr32<Instance>::FromWord(0x1000);
       }},
      {"definition of usable object 0", [](UnitAiData& a, uint8_t* end) {
         // The definition starts inside the block, but only eight bytes are left for it, so
         // testing the start address alone would not catch this.
         a.usableObjects.elements.Get()[0].def = reinterpret_cast<const UsableObjectDef*>(end - 8);
       }},
      {"kinds of usable object 1", [](UnitAiData& a, uint8_t*) {
         // The count is far beyond what is stored. With four-byte elements its size would be 2^32
         // bytes, which wraps to 0 in 32-bit arithmetic. The cast is needed because the block
         // points at its definitions as const.
         const_cast<UsableObjectDef*>(a.usableObjects.elements.Get()[1].def.Get())->kindCount = 1u << 30;
       }},
      {"weapon classes of usable object 0", [](UnitAiData& a, uint8_t*) {
         const_cast<UsableObjectDef*>(a.usableObjects.elements.Get()[0].def.Get())->weaponClassCount = 3;
       }},
      {"assignments of waypoint set 0", [](UnitAiData& a, uint8_t*) {
         a.waypointSets.elements.Get()[0].points.Get()[1].assignmentCount = 1u << 24;
       }},
      {"assignments of waypoint set 0", [](UnitAiData& a, uint8_t*) {
         const WaypointPoint& point = a.waypointSets.elements.Get()[0].points.Get()[1];
         auto* assignment = const_cast<StoredVariableAssignment*>(point.assignments.Get());
         // The count and the array stay right here; what fails is the name inside an element,
         // which points outside the block. The check therefore has to visit each assignment.
         assignment->name = Ptr32<const char>::FromWord(0x1000);
       }},
      {"assignments of usable object 0", [](UnitAiData& a, uint8_t*) {
         const_cast<UsableObjectDef*>(a.usableObjects.elements.Get()[0].def.Get())->assignmentCount = 7;
       }},
      {"assignments of usable object 1", [](UnitAiData& a, uint8_t* end) {
         auto* def = const_cast<UsableObjectDef*>(a.usableObjects.elements.Get()[1].def.Get());
         def->assignmentCount = 1;
         def->assignments = reinterpret_cast<const StoredVariableAssignment*>(end - 8);
       }},
      {"links of cover point 1", [](UnitAiData& a, uint8_t*) { a.coverPoints.elements.Get()[1].linkCount = 4000; }},
      {"link of cover point 0", [](UnitAiData& a, uint8_t*) {
         // The unit has two covers, so a link into the unit itself may have index 0 or 1; 2 is the
         // first value past the range, and the next case tries -1 below it.
         const_cast<CoverLink*>(a.coverPoints.elements.Get()[0].links.Get())->index = 2;
       }},
      {"link of cover point 1", [](UnitAiData& a, uint8_t*) {
         const_cast<CoverLink*>(a.coverPoints.elements.Get()[1].links.Get())->index = -1;
       }},
      {"delays of use record 0", [](UnitAiData& a, uint8_t*) { a.useRecords.elements.Get()[0].reuseDelay = -INFINITY; }},
      {"delays of use record 1", [](UnitAiData& a, uint8_t*) { a.useRecords.elements.Get()[1].spotDelay = NAN; }},
      {"delay of squad marker 0", [](UnitAiData& a, uint8_t*) { a.squadMarkers.elements.Get()[0].reuseDelay = 3e9f; }},
      {"occupants of cover point 0", [](UnitAiData& a, uint8_t*) { a.coverPoints.elements.Get()[0].occupantCount = 9; }},
      {"occupants of cover point 1", [](UnitAiData& a, uint8_t*) { a.coverPoints.elements.Get()[1].occupantCount = 1; }},
      {"occupants of cover point 1", [](UnitAiData& a, uint8_t*) { a.coverPoints.elements.Get()[1].closedUntil = 5; }},
      {"descriptor of cover point 0", [](UnitAiData& a, uint8_t* end) {
         a.coverPoints.elements.Get()[0].descriptor = reinterpret_cast<const CoverDescriptor*>(end - 8);
       }},
      {"linked position of cover point 1", [](UnitAiData& a, uint8_t*) {
         // The flag alone would be accepted, since this cover has a link to cover 0; taking the
         // link away as well is what breaks it.
         a.coverPoints.elements.Get()[1].pointFlags = CoverPoint::kUsesLinkedPosition;
         a.coverPoints.elements.Get()[1].linkCount = 0;  // stands at a linked point it has not
       }},
  };
  // Each case packs its own unit, because spoiling changes the placed bytes and a second fault
  // could hide the first.
  for (const Case& c : cases) {
    ::test::AiUnit unit(12, kQuay);
    uint8_t* end = unit.placed.data() + unit.placed.size();
    // The first case moves the pointer to the block itself, which `spoil` cannot reach as it
    // receives just the block. Sixteen bytes are too few for its six marker arrays. The comparison
    // is of pointers, not text, and picks out the first entry.
    if (c.reason == cases[0].reason) unit.data->contents->aiData = reinterpret_cast<UnitAiData*>(end - 16);
    else c.spoil(unit.Ai(), end);
    EXPECT_EQ(unit.Check(), c.reason);
  }
}

TEST(UnitAiDataTest, ALinkIntoAnotherUnitIsLeftToResolveWhileThatUnitIsIn) {
  ::test::AiUnit unit(12, kQuay);
  auto& link = const_cast<CoverLink&>(unit.Ai().coverPoints.elements.Get()[0].links.Get()[0]);
  link.unitId = 13;
  // Index 500 would be refused for a link into unit 12 itself. For unit 13 the check cannot know
  // the number of covers, so it accepts the link, and whoever resolves it must handle an index
  // that does not exist.
  link.index = 500;
  EXPECT_EQ(unit.Check(), "");
}

// Packs the real unit source from the data directory, so the counts below follow that text: adding
// or removing a marker there means changing them here.
TEST(UnitAiDataTest, TheBenchmarkUnitsMarkersPackAndFit) {
  std::ifstream file(std::string(VALLORN_SOURCE_DATA_PATH) + "/units/oceanvista.unit.txt");
  std::stringstream text;
  text << file.rdbuf();
  packer::UnitSource source;
  std::string error;
  ASSERT_TRUE(packer::ParseUnitSource(text.str(), "oceanvista", &source, &error)) << error;
  const ::test::PlacedLayout placed(packer::LayOutUnitData(source));
  const auto* unit = placed.As<UnitData>(0);
  char reason[160] = {};
  // Must pass before anything is read, since the lines below follow the block's pointers. On
  // failure the check's reason becomes the message.
  ASSERT_TRUE(CheckUnitData(unit, {placed.data(), static_cast<uint32_t>(placed.size())}, reason, sizeof reason)) << reason;
  const UnitAiData& ai = *unit->contents->aiData.Get();
  EXPECT_EQ(ai.waypointSets.count, 1u);
  EXPECT_EQ(ai.useRecords.count, 3u) << "the smugglers' two on the headland and the battle wave's point";
  // Just the sum is fixed: moving a spot from one of these two records to the other keeps this
  // passing.
  EXPECT_EQ(ai.useRecords.elements.Get()[0].spotCount + ai.useRecords.elements.Get()[1].spotCount, 5);
  EXPECT_EQ(ai.useRecords.elements.Get()[2].spotCount, 2);
  EXPECT_EQ(ai.usableObjects.count, 1u);
  EXPECT_EQ(ai.squadMarkers.count, 1u);
  // An ASSERT, because the lines below index up to cover 4 and would read past a shorter array.
  ASSERT_EQ(ai.coverPoints.count, 5u);
  EXPECT_EQ(ai.coverPoints.elements.Get()[0].allianceRestriction, 0) << "the watch's crate covers are anyone's";
  EXPECT_EQ(ai.coverPoints.elements.Get()[2].allianceRestriction, 3) << "the smugglers' own, by the throwing crate";
  EXPECT_EQ(ai.coverPoints.elements.Get()[3].allianceRestriction, 0) << "the watch's pair facing the player's start";
  EXPECT_EQ(ai.coverPoints.elements.Get()[4].allianceRestriction, 0);
  // The crate covers and the smugglers' are described, so the cover actions can take them.
  for (uint32_t i = 0; i < ai.coverPoints.count; ++i) {
    const CoverDescriptor* descriptor = ai.coverPoints.elements.Get()[i].descriptor.Get();
    ASSERT_NE(descriptor, nullptr) << "cover " << i;
    EXPECT_EQ(descriptor->coverAngle, 150.0f);
    EXPECT_EQ(descriptor->approachRadii[0], 20.0f);
    EXPECT_EQ(descriptor->approachRadii[1], 60.0f);
    EXPECT_EQ(descriptor->enterCommand, 372);
  }
}

TEST(UnitAiDataTest, TheWriterRefusesMalformedLines) {
  // Each line meets an empty source. Some fail by their own values: a wrong number of fields, a
  // word where a number belongs, or a passage capacity of 9 or -1. Others, such as "spot 1 2 3"
  // and "usable-markup 2", are well formed but have no earlier marker to attach to.
  const char* const bad[] = {
      "waypoints 0",          "waypoints 0 1 2",       "waypoints x 1 2 3",       "waypoints 0 1 2 3 4",
      "use-record 1 2 3 4",   "use-record 1 2 3 4 5 off", "spot 1 2 3",            "usable 1 2",
      "usable 1 2 3 broken",  "squad-marker 1 2 3 4 5", "squad-marker 1 2 3 4 5 -1", "cover 1 2 3",
      "cover 1 2 3 2 x",      "cover 1 2 3 2 -1",
      "waypoint-assign 0 x 2 int 1", "usable-assign x 2 int 1", "usable 1 2 3 group",
      "waypoint-instance 0 7",
      "squad-marker 1 2 3 4 5 0 6", "squad-marker 1 2 3 4 5 0 6 7", "squad-marker 1 2 3 4 5 0 6 7 8 9",
      "squad-marker 1 2 3 4 5 0 x", "usable-markup 2",
      "passage 1 2 3", "passage 1 2 3 9", "passage 1 2 3 -1", "passage 1 2 3 1 2",
  };
  for (const char* line : bad) {
    packer::UnitAiSource ai;
    std::istringstream tokens(line);
    std::string key, problem;
    // Takes the key off the stream, so the reader sees just the fields after it.
    tokens >> key;
    bool handled = false;
    EXPECT_FALSE(packer::ReadUnitAiLine(key, tokens, &ai, &handled, &problem)) << line;
    // `handled` tells whether the key is one of the AI lines, not whether the line was good; a
    // refused line still sets it, and the text in `problem` says what was wrong.
    EXPECT_TRUE(handled) << line;
    EXPECT_FALSE(problem.empty()) << line;
  }
  for (const char* line : {"waypoint-set -1 0", "waypoint-set inf 0", "waypoint-set nan 0", "waypoint-set 2 256",
                           "waypoint-set 2", "waypoint-set 2 0 1"}) {
    packer::UnitAiSource ai;
    // Gives the line a set to apply to, so that the refusal can come from its values alone: a
    // negative, infinite or NaN speed, flags of 256 that no longer fit a byte, or a field too few
    // or too many.
    ai.waypointSets.emplace_back();
    std::istringstream tokens(line);
    std::string key, problem;
    tokens >> key;
    bool handled = false;
    EXPECT_FALSE(packer::ReadUnitAiLine(key, tokens, &ai, &handled, &problem)) << line;
    EXPECT_FALSE(problem.empty()) << line;
  }
  for (const char* line : {"usable-markup", "usable-markup -2", "usable-markup 40000", "usable-markup 2 3"}) {
    packer::UnitAiSource ai;
    // The same for use records: a record exists, so the missing, negative, oversized or surplus
    // number is at fault. 40000 is above 32767, the largest signed 16-bit value.
    ai.useRecords.emplace_back();
    std::istringstream tokens(line);
    std::string key, problem;
    tokens >> key;
    bool handled = false;
    EXPECT_FALSE(packer::ReadUnitAiLine(key, tokens, &ai, &handled, &problem)) << line;
    EXPECT_FALSE(problem.empty()) << line;
  }
  packer::UnitAiSource none;
  // Both values are acceptable ones, and the key is passed separately; the line is refused because
  // the source holds no waypoint set for it to change.
  std::istringstream tokens("2 0");
  std::string problem;
  bool handled = false;
  EXPECT_FALSE(packer::ReadUnitAiLine("waypoint-set", tokens, &none, &handled, &problem)) << "no set started";
}

}  // namespace
}  // namespace zyn
