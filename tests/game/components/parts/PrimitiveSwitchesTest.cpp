// Collision-primitive switches: which primitives a group, a surface type or a selector picks,
// and the two bits a switch writes.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "game/components/parts/PrimitiveSwitches.h"

namespace zyn {
namespace primitive_switches_test {

// Static, so that the references' 32-bit words can name them.
uint8_t g_records[3][kBoxRecordSize];
uint8_t g_marker[kMarkerRecordSize];

class PrimitiveSwitchesTest : public testing::Test {
 protected:
  PrimitiveSwitchesTest() {
    // {kind, group, surface, sub-group}: two spheres, a box and a marker.
    const uint8_t layout[3][4] = {{kPrimSphere, 1, 5, 0}, {kPrimSphere, 2, 5, 1}, {kPrimBox, 1, 9, 0}};
    for (uint32_t i = 0; i < 3; ++i) {
      uint8_t* record = g_records[i];
      const bool box = layout[i][0] == kPrimBox;
      record[box ? 50 : 2] = layout[i][2];  // surface type
      record[box ? 51 : 3] = layout[i][1];  // group
      record[box ? 52 : 4] = layout[i][3];  // sub-group
      primitives_[i] = {0, 0, layout[i][0], 0, record};
    }
    primitives_[3] = {0, 0, kPrimMarker, 0, g_marker};
    set_.entries = primitives_;
    set_.count = 4;
  }
  uint32_t Enabled() const {
    uint32_t mask = 0;
    for (uint32_t i = 0; i < 4; ++i) mask |= (primitives_[i].IsEnabled() ? 1u : 0u) << i;
    return mask;
  }

  CollisionPrimRef primitives_[4] = {};
  CollisionSet set_ = {};
};

TEST_F(PrimitiveSwitchesTest, SelectorsAndSurfacesPickThePrimitivesTheySay) {
  struct Case {
    PrimitiveSelector selector;
    int32_t surface;
    uint32_t picked;  // bit i: primitive i
  };
  const Case cases[] = {
      {{PrimitiveSelector::kByGroup, 1, 0}, -1, 0b0101},   // group 1: a sphere and the box
      {{PrimitiveSelector::kByGroup, -1, 0}, 5, 0b0011},   // surface 5: the spheres
      {{PrimitiveSelector::kByGroup, -1, 0}, -1, 0b1111},  // everything
      {{PrimitiveSelector::kByKind, kPrimSphere, 1}, -1, 0b0010},  // a sphere of sub-group 1
      {{PrimitiveSelector::kByKind, kPrimSphere, -1}, 5, 0b0011},
      {{PrimitiveSelector::kByKind, kPrimMarker, -1}, -1, 0},      // markers never by kind
      {{2, -1, -1}, -1, 0},                                         // another mode picks none
  };
  for (const Case& c : cases) {
    for (CollisionPrimRef& primitive : primitives_) primitive.tag0 = primitive.tag1 = 0;
    const uint32_t count = SwitchCollisionPrims(set_, c.selector, c.surface, {true, true});
    EXPECT_EQ(Enabled(), c.picked) << "mode " << c.selector.mode << " a " << c.selector.a << " surface " << c.surface;
    EXPECT_EQ(count, static_cast<uint32_t>(__builtin_popcount(c.picked)));
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ((primitives_[i].tag1 & 0x2) != 0, ((c.picked >> i) & 1u) != 0);
  }
}

TEST_F(PrimitiveSwitchesTest, ASwitchClearsOnlyItsTwoBits) {
  for (CollisionPrimRef& primitive : primitives_) primitive.tag0 = primitive.tag1 = 0xFF;
  SwitchCollisionPrims(set_, {PrimitiveSelector::kByGroup, 2, 0}, -1, {false, false});
  EXPECT_EQ(primitives_[1].tag0, 0xFE);
  EXPECT_EQ(primitives_[1].tag1, 0xFD);
  EXPECT_EQ(primitives_[0].tag0, 0xFF) << "another group untouched";
  CollisionSet empty = {};
  EXPECT_EQ(SwitchCollisionPrims(empty, {PrimitiveSelector::kByGroup, -1, 0}, -1, {true, true}), 0u);
}

}  // namespace primitive_switches_test
}  // namespace zyn
