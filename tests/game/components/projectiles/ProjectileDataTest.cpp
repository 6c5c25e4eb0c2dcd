// The projectile block: written from its source statements by the packer, read back in place,
// and refused when it or an effect-record word reaches outside its section.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/physics/RopeSettingsRecord.h"
#include "engine/physics/RopeSim.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/archives/ObjectFileWriter.h"
#include "tools/packer/objects/GameplayObjectSources.h"
#include "tools/packer/objects/combat/ProjectileDataWriter.h"

namespace zyn {
namespace projectile_data_test {

// Runs source statements into an object; false (with the problem) when one is refused.
bool Statements(std::initializer_list<const char*> lines, packer::ObjectContents* object, std::string* problem) {
  for (const char* line : lines) {
    // Each statement gets its own stream, and the keyword is taken off it first, so the reader
    // receives only the arguments that follow.
    std::istringstream in(line);
    std::string keyword;
    in >> keyword;
    bool handled = false;
    // Two results count as a refusal: the reader returning false, and the reader returning true
    // while handled stays false because it does not own the keyword.
    if (!packer::ReadGameplayObjectLine(keyword, in, object, &handled, problem) || !handled) return false;
  }
  return true;
}

packer::ByteLayout Packed(const packer::ProjectileDataContents& projectile) {
  packer::ByteLayout layout;
  packer::AppendProjectileData(layout, projectile);
  return layout;
}

TEST(ProjectileDataTest, SourceStatementsReadBackInPlace) {
  packer::ObjectContents object;
  std::string problem;
  // The three projectile lines and the projectile-anim line all add to the one block in the
  // object, so a later line must not reset what an earlier one set.
  ASSERT_TRUE(Statements({"projectile release-mode 4 world-response 3 character-response 9 timeout-action 5",
                          "projectile flight-timer 90 release-timer 30 max-distance 120.5 range-release-mode 2",
                          "projectile attach-lost 2 announce 1 collide-value 77 pin-distance 6 nearest-contact 1",
                          "projectile noise-radius 900 noise-flag 1 noise-value 2.5", "projectile-anim stopped 2 41"},
                         &object, &problem))
      << problem;
  ASSERT_TRUE(object.projectile.has_value());
  const ::test::PlacedLayout placed(Packed(*object.projectile));
  const char* why = "";
  ASSERT_TRUE(ProjectileDataFits(placed.data(), placed.data(), placed.size(), &why)) << why;
  const ProjectileData& data = *ProjectileDataOfDefinition(placed.data());
  EXPECT_EQ(data.releaseMode, 4u);
  EXPECT_EQ(data.responses[0], ProjectileResponse::kStick);
  // Slot 0 holds the world response. No statement here fills slot 1, so it stays 0, and the
  // character's 9 is found as the rope response by searching all the slots.
  EXPECT_EQ(data.responses[1], 0u);
  EXPECT_TRUE(AnyProjectileResponse(&data, ProjectileResponse::kRope));
  EXPECT_EQ(data.timeOutAction, 5u);
  EXPECT_EQ(data.timers[0], 90);
  // A timer that no statement names is written as -1, not 0. Only the flight timer (slot 0) and
  // the release timer (slot 2) were given.
  EXPECT_EQ(data.timers[1], -1);
  EXPECT_EQ(data.timers[2], 30);
  // No statement sets this flag directly: giving max-distance switches the limit on. pin-distance
  // does the same for pinEnabled below.
  EXPECT_EQ(data.rangeLimited, 1);
  EXPECT_EQ(data.maxDistance, 120.5f);
  EXPECT_EQ(data.rangeReleaseMode, 2u);
  EXPECT_EQ(data.attachLostAction, 2u);
  EXPECT_EQ(data.announceLaunch, 1);
  EXPECT_EQ(data.collideMessageValue, 77u);
  EXPECT_EQ(data.pinEnabled, 1);
  EXPECT_EQ(data.maxPinDistance, 6.0f);
  EXPECT_EQ(data.nearestContact, 1);
  EXPECT_EQ(data.noiseRadius, 900.0f);
  EXPECT_EQ(data.noiseFlag, 1);
  EXPECT_EQ(data.noiseValue, 2.5f);
  EXPECT_EQ(data.stoppedAnim.tag, 2);
  EXPECT_EQ(data.stoppedAnim.animation, 41);
  // An entry without its own projectile-anim statement holds kNoProjectileAnim, so a missing
  // animation can be told from a numbered one.
  EXPECT_EQ(data.flightAnim.animation, kNoProjectileAnim);
  // An effect that is not named is a null word, and the fit check above has already accepted it.
  EXPECT_EQ(data.trailEffect, nullptr);
}

TEST(ProjectileDataTest, RopeStatementsFillTheRopeParametersAndTheirNeighbours) {
  packer::ObjectContents object;
  std::string problem;
  // The rope statement takes exactly thirteen values in a fixed order. The fifth (10) reads back
  // as the iterations, the seventh (10) as the segment length and the ninth (5) as the rest time.
  ASSERT_TRUE(Statements({"projectile-rope 0 0.2 0.05 0.9492 10 0.1 10 0.5 5 0.01 0 1 1",
                          "projectile rope-x-percent 50 rope-z-percent 25 rope-y-percent 10 rope-segment 7",
                          "projectile rope-straighten 0.3"},
                         &object, &problem))
      << problem;
  const ::test::PlacedLayout placed(Packed(*object.projectile));
  const ProjectileData& data = *ProjectileDataOfDefinition(placed.data());
  RopeSimSettings settings;
  ASSERT_TRUE(ReadRopeDescription(data.ropeParams, kProjectileRopeParamBytes, &settings));
  EXPECT_TRUE(settings.IsUsable());
  EXPECT_EQ(settings.iterations, 10);
  EXPECT_EQ(settings.segmentLength, 10.0f);
  EXPECT_EQ(settings.restTime, 5.0f);
  // The array is ordered x, z, y, not x, y, z: the 25 given for z is at index 1 and the 10 given
  // for y at index 2.
  EXPECT_EQ(data.ropeVelocityPercent[0], 50.0f);
  EXPECT_EQ(data.ropeVelocityPercent[1], 25.0f);
  EXPECT_EQ(data.ropeVelocityPercent[2], 10.0f);
  EXPECT_EQ(data.ropeSegment, 7);
  EXPECT_EQ(data.ropeStraighten, 0.3f);
}

TEST(ProjectileDataTest, MalformedStatementsAreRefused) {
  // Each line breaks one rule: an unknown name, a flag above 1, text for a number, an unknown
  // animation slot, a missing animation, too few rope values, a fractional count, and a value that
  // is not finite.
  for (const char* line : {"projectile no-such-name 1", "projectile announce 2", "projectile max-distance x",
                           "projectile-anim sideways 1 2", "projectile-anim flight 1",
                           "projectile-rope 0 0.2 0.05 0.9492 10 0.1 10 0.5 5 0.01 0 1",      // twelve
                           "projectile-rope 0 0.2 0.05 0.9492 10.5 0.1 10 0.5 5 0.01 0 1 1",  // half a sweep
                           "projectile rope-x-percent inf"}) {
    packer::ObjectContents object;
    std::string problem;
    EXPECT_FALSE(Statements({line}, &object, &problem)) << line;
  }
}

TEST(ProjectileDataTest, BlocksReachingOutsideTheSectionAreRefused) {
  const ::test::PlacedLayout placed(Packed({}));
  // The words are changed in the placed bytes themselves, because the check reads the block where
  // it lies and would not see a change made to a copy.
  auto* data = const_cast<ProjectileData*>(ProjectileDataOfDefinition(placed.data()));
  const char* why = "";
  // Cutting four bytes off the size leaves the block's end outside the section, although its start
  // is still inside.
  EXPECT_FALSE(ProjectileDataFits(placed.data(), placed.data(), placed.size() - 4, &why));
  EXPECT_FALSE(ProjectileDataFits(nullptr, placed.data(), placed.size(), &why));
  struct Case {
    Ptr32<const void>* word;
    const char* named;
  };
  const Case cases[] = {{&data->timeOutEffect, "time-out"},
                        {&data->impactEffects[2], "impact effect"},
                        {&data->trailEffect, "trail"}};
  const uint32_t start = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(placed.data()));
  for (const Case& c : cases) {
    // The three bad words lie past the end, inside but off a four-byte boundary, and just before
    // the start. The middle one shows that being in range is not enough.
    for (const uint32_t word : {start + 4096u, start + 2u, start - 4u}) {
      *c.word = Ptr32<const void>::FromWord(word);
      EXPECT_FALSE(ProjectileDataFits(placed.data(), placed.data(), placed.size(), &why)) << c.named;
      EXPECT_NE(std::string(why).find(c.named), std::string::npos) << why;
    }
    *c.word = Ptr32<const void>::FromWord(start + 8);  // a word inside: a record the effects read
    // The address start + 8 lies in the block itself, not at a real effect record, and still
    // passes: the check judges where a word points, not what is there.
    EXPECT_TRUE(ProjectileDataFits(placed.data(), placed.data(), placed.size(), &why)) << why;
    *c.word = nullptr;
  }
}

}  // namespace projectile_data_test
}  // namespace zyn
