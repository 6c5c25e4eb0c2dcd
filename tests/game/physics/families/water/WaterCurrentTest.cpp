// Water currents: the flow along a current's curve (width, edge speed, averaging over the
// samples of every segment, direction-less samples), a volume's sum over its indexed active
// currents in its unit's frame, and the stored current tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/physics/families/water/WaterCurrent.h"
#include "game/physics/families/water/WaterCurrentRecords.h"
#include "tools/packer/objects/combat/WaterCurrentWriter.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/physics/families/water/WaterVolumeRecords.h"

namespace {

using zyn::Vector3;
using zyn::WaterCurrent;
using zyn::WaterCurrentNode;

/// A current through `nodes` with identity placement.
WaterCurrent CurrentThrough(const std::vector<WaterCurrentNode>& nodes, int32_t samples, float edgeFactor) {
  WaterCurrent current;
  current.nodeCount = static_cast<int32_t>(nodes.size());
  current.nodes = nodes.data();
  current.matrix.SetIdentity();
  current.active = 1;
  current.edgeSpeedFactor = edgeFactor;
  current.samplesPerSegment = samples;
  return current;
}

WaterCurrentNode Node(float x, float y, float z, float speed, float width, Vector3 tangent = {10, 0, 0, 0}) {
  return {{x, y, z, 0}, tangent, speed, width};
}

TEST(WaterCurrentFlow, FullSpeedOnTheLineEdgeSpeedAtItsWidthAndNothingBeyond) {
  // Two samples (the ends) on a straight current along x, 10 wide.
  const std::vector<WaterCurrentNode> nodes = {Node(0, 0, 0, 2.0f, 10.0f), Node(100, 0, 0, 2.0f, 10.0f)};
  const WaterCurrent current = CurrentThrough(nodes, 2, 0.25f);
  struct Case {
    Vector3 point;
    float flowX;
  } cases[] = {
      {{0, 0, 0, 0}, 2.0f},    // on the line: the full speed
      {{0, 10, 0, 0}, 0.5f},   // at the edge: the speed times the edge factor
      {{0, 6, 0, 0}, 2.0f * (0.25f * 0.36f + 0.64f)},
      {{0, 10.5f, 0, 0}, 0.0f},  // outside the width
      {{50, 0, 0, 0}, 0.0f},     // between the only two samples, far from both
  };
  for (const Case& c : cases) {
    const Vector3 flow = WaterCurrent::FlowAt(current, c.point);
    EXPECT_FLOAT_EQ(flow.x, c.flowX) << c.point.x << "," << c.point.y;
    EXPECT_EQ(flow.y, 0.0f);
    EXPECT_EQ(flow.z, 0.0f);
  }
}

TEST(WaterCurrentFlow, AveragesEverySampleOfEverySegmentThatReachesThePoint) {
  // Segment 0 runs 0..10 at speeds 1 to 3, segment 1 10..20 at 3. From the origin with a width
  // of 12, all three samples of segment 0 (speeds 1, 2, 3) and the first of segment 1 (3) reach:
  // the average of the four samples, not of the two segments' averages (2.5).
  const std::vector<WaterCurrentNode> nodes = {Node(0, 0, 0, 1.0f, 12.0f), Node(10, 0, 0, 3.0f, 12.0f),
                                               Node(20, 0, 0, 3.0f, 12.0f)};
  const WaterCurrent current = CurrentThrough(nodes, 3, 1.0f);
  EXPECT_FLOAT_EQ(WaterCurrent::FlowAt(current, {0, 0, 0, 0}).x, 2.25f);
}

TEST(WaterCurrentFlow, DegenerateCurrentsGiveNoFlowAndFlatOnesNeverPushUp) {
  // Coincident control points: the curve has no direction, so no sample adds flow (no NaN).
  const Vector3 still = {0, 0, 0, 0};
  const std::vector<WaterCurrentNode> knot = {Node(5, 5, 5, 4.0f, 10.0f, still), Node(5, 5, 5, 4.0f, 10.0f, still)};
  const Vector3 none = WaterCurrent::FlowAt(CurrentThrough(knot, 4, 1.0f), {5, 5, 5, 0});
  EXPECT_TRUE(none.IsZero());
  EXPECT_TRUE(none.IsFinite());

  const std::vector<WaterCurrentNode> rising = {Node(0, 0, 0, 1.0f, 10.0f, {10, 0, 10, 0}),
                                                Node(10, 0, 10, 1.0f, 10.0f, {10, 0, 10, 0})};
  WaterCurrent current = CurrentThrough(rising, 2, 1.0f);
  EXPECT_GT(WaterCurrent::FlowAt(current, {0, 0, 0, 0}).z, 0.5f);
  current.horizontalOnly = 1;
  EXPECT_EQ(WaterCurrent::FlowAt(current, {0, 0, 0, 0}).z, 0.0f);
  current.samplesPerSegment = 1;
  EXPECT_TRUE(WaterCurrent::FlowAt(current, {0, 0, 0, 0}).IsZero()) << "fewer than two samples";
  current.samplesPerSegment = 2;
  current.nodeCount = 1;
  EXPECT_TRUE(WaterCurrent::FlowAt(current, {0, 0, 0, 0}).IsZero()) << "fewer than two nodes";
}

TEST(WaterCurrentFlow, TheMatrixPlacesTheCurve) {
  const std::vector<WaterCurrentNode> nodes = {Node(0, 0, 0, 1.0f, 1.0f), Node(100, 0, 0, 1.0f, 1.0f)};
  WaterCurrent current = CurrentThrough(nodes, 2, 1.0f);
  current.matrix.m[3][1] = 50.0f;
  EXPECT_TRUE(WaterCurrent::FlowAt(current, {0, 0, 0, 0}).IsZero());
  EXPECT_FLOAT_EQ(WaterCurrent::FlowAt(current, {0, 50, 0, 0}).x, 1.0f);
}

TEST(WaterVolumeFlow, SumsTheIndexedActiveCurrentsInTheUnitsFrame) {
  zyn::WaterVolume volume;
  volume.data.hasCurrents = 1;
  zyn::WaterCurrentSet& set = volume.currents;
  set.nodes = {Node(0, 0, 0, 1.0f, 10.0f), Node(100, 0, 0, 1.0f, 10.0f), Node(0, 0, 0, 2.0f, 10.0f),
               Node(100, 0, 0, 2.0f, 10.0f), Node(0, 0, 0, 4.0f, 10.0f), Node(100, 0, 0, 4.0f, 10.0f)};
  for (int c = 0; c < 3; ++c) {
    WaterCurrent current = CurrentThrough(set.nodes, 2, 1.0f);
    current.nodeCount = 2;
    current.nodes = set.nodes.data() + 2 * c;
    set.currents.push_back(current);
  }
  set.currents[1].active = 0;
  set.indices = {0, 1};  // current 2 is not the volume's
  const Vector3 origin = {1000, 0, 0, 0};
  EXPECT_FLOAT_EQ(volume.FlowAt({1000, 0, 0, 0}, origin).x, 1.0f);
  EXPECT_TRUE(volume.FlowAt({0, 0, 0, 0}, origin).IsZero()) << "the point is taken in the unit";
  EXPECT_FLOAT_EQ(volume.ComputeForce({1000, 0, 0, 0}, origin).x, 1.0f);
  volume.data.hasCurrents = 0;
  EXPECT_TRUE(volume.ComputeForce({1000, 0, 0, 0}, origin).IsZero()) << "without the has-currents byte";

  const zyn::WaterCurrentSet copy = set;  // the copy's records point at its own nodes
  EXPECT_EQ(copy.currents[2].nodes, copy.nodes.data() + 4);
}

/// A family record: the water data, then the tables of one current through two nodes.
std::vector<std::byte> RecordWithOneCurrent() {
  std::vector<std::byte> record(sizeof(zyn::WaterVolumeData));
  zyn::WaterCurrentRecord current{};
  current.nodeCount = 2;
  current.matrix[0] = current.matrix[5] = current.matrix[10] = current.matrix[15] = 1.0f;
  current.active = 1;
  current.minWidth = 3.0f;
  current.edgeSpeedFactor = 0.5f;
  current.samplesPerSegment = 8;
  current.horizontalOnly = 1;
  const zyn::WaterCurrentNodeRecord nodes[2] = {{{0, 0, 0}, {1, 0, 0}, 2.0f, 6.0f}, {{9, 0, 0}, {1, 0, 0}, 2.0f, 6.0f}};
  const std::vector<std::byte> tables = packer::WriteWaterCurrents({&current, 1}, nodes);
  record.insert(record.end(), tables.begin(), tables.end());
  return record;
}

TEST(WaterCurrentTables, WrittenTablesReadBackAndShortRecordsHaveNone) {
  const std::vector<std::byte> record = RecordWithOneCurrent();
  zyn::WaterCurrentSet set;
  const char* why = nullptr;
  ASSERT_TRUE(zyn::ReadWaterCurrents(record, &set, &why)) << why;
  ASSERT_EQ(set.currents.size(), 1u);
  ASSERT_EQ(set.indices, std::vector<uint32_t>{0});
  const WaterCurrent& current = set.currents[0];
  EXPECT_EQ(current.nodeCount, 2);
  EXPECT_EQ(current.nodes, set.nodes.data());
  EXPECT_EQ(current.nodes[1].position.x, 9.0f);
  EXPECT_EQ(current.nodes[1].width, 6.0f);
  EXPECT_TRUE(current.matrix.IsIdentity());
  EXPECT_EQ(current.minWidth, 3.0f);
  EXPECT_EQ(current.edgeSpeedFactor, 0.5f);
  EXPECT_EQ(current.samplesPerSegment, 8);
  EXPECT_EQ(current.horizontalOnly, 1);

  ASSERT_TRUE(zyn::ReadWaterCurrents(std::span(record).first(sizeof(zyn::WaterVolumeData)), &set, &why));
  EXPECT_TRUE(set.currents.empty()) << "water data alone: no currents";
}

TEST(WaterCurrentTables, BrokenTablesAreRefusedAndLeaveTheSetAsItWas) {
  using Patch = void (*)(std::vector<std::byte>&);
  constexpr size_t kTable = zyn::kWaterCurrentTableOffset;
  constexpr size_t kIndex = kTable + sizeof(zyn::WaterCurrentTable);
  constexpr size_t kCurrent = kIndex + 4;
  struct Case {
    const char* what;
    Patch patch;
  } cases[] = {
      {"index names no current", [](std::vector<std::byte>& r) { std::memset(r.data() + kIndex, 1, 1); }},
      {"too many currents", [](std::vector<std::byte>& r) { std::memset(r.data() + kTable + 8, 0x7F, 1); }},
      {"table outside", [](std::vector<std::byte>& r) { std::memset(r.data() + kTable + 15, 0x7F, 1); }},
      {"nodes outside", [](std::vector<std::byte>& r) { r.resize(r.size() - 1); }},
      {"node count", [](std::vector<std::byte>& r) { std::memset(r.data() + kCurrent + 3, 0x80, 1); }},
      {"samples", [](std::vector<std::byte>& r) { std::memset(r.data() + kCurrent + 84, 65, 1); }},
      {"matrix", [](std::vector<std::byte>& r) { std::memset(r.data() + kCurrent + 8, 0xFF, 4); }},
      {"node value", [](std::vector<std::byte>& r) { std::memset(r.data() + r.size() - 4, 0xFF, 4); }},
  };
  for (const Case& c : cases) {
    std::vector<std::byte> record = RecordWithOneCurrent();
    c.patch(record);
    zyn::WaterCurrentSet set;
    set.indices = {7};
    const char* why = nullptr;
    EXPECT_FALSE(zyn::ReadWaterCurrents(record, &set, &why)) << c.what;
    EXPECT_NE(why, nullptr) << c.what;
    EXPECT_EQ(set.indices, std::vector<uint32_t>{7}) << c.what;
  }
}

}  // namespace
