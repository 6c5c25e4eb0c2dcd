/*
 * Checks that SetNeutralProbeTints overwrites a coloured entry, leaving three probe vectors at one
 * in x, y and z and zero in w.
 */
#include "game/render/ProbeTints.h"

#include <gtest/gtest.h>

#include "engine/scene/queries/LightProbeLookup.h"
#include "game/render/GameRenderFront.h"

namespace zyn {
namespace {

TEST(ProbeTintsTest, TheRenderFrontMakesEveryTintEntryWhite) {
  GameRenderFront::Get();
  // One entry starts coloured, so values already white cannot pass.
  SetProbeVector(1, {0.2f, 0.3f, 0.4f, 0.0f});
  SetNeutralProbeTints();
  for (uint32_t entry = 0; entry < 3; ++entry) {
    const Vector4* tint = GetProbeVector(entry);
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->x, 1.0f);
    EXPECT_EQ(tint->y, 1.0f);
    EXPECT_EQ(tint->z, 1.0f);
    EXPECT_EQ(tint->w, 0.0f);
  }
}

}  // namespace
}  // namespace zyn
