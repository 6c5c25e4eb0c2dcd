#pragma once
// A markup manager for the climb tests whose segment normals are one fixed direction (a
// ladder's rails are vertical, so the ledge rule gives nothing), and the ladder every climb
// test uses: rails from z 300 down to 100, the second rail 40 along x, facing +y.
//
//   test_climb::LadderMarkups markups({0, 1, 0, 0});   // ladder.GetNormal(0) now answers it

#include "engine/core/math/Vector.h"
#include "engine/world/markup/Markup.h"
#include "tests/game/player/handlers/SegmentNormalMarkups.h"
#include "tests/support/MarkupFixtures.h"

namespace test_climb {

class LadderMarkups final : public test_handlers::SegmentNormalMarkups {
 public:
  explicit LadderMarkups(const zyn::Vector3& normal) : normal_(normal) {}

  void GetNormal(zyn::Vector3* out, const zyn::Markup&, int32_t) override { *out = normal_; }

 private:
  zyn::Vector3 normal_;
};

/// The ladder's points: top and bottom of the first rail, the second rail's bottom.
inline test::MarkupDataBlock LadderBlock() { return test::MarkupDataBlock({{0, 0, 300, 0}, {0, 0, 100, 0}, {40, 0, 100, 0}}); }

}  // namespace test_climb
