// The choice of a link traversal entry by the pitch between two points: climbing, dropping
// and level about the settings' thresholds, vertical pairs, coincident points, settings that
// are missing or not enabled.
#include "engine/navigation/LinkTraversal.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The two thresholds differ in size, 30 degrees up and 40 down, so that a mix-up between climbing
// and dropping would show. Downward pitch is negative.
zyn::LinkTraversalSettings Thresholds() {
  zyn::LinkTraversalSettings settings;
  settings.enabled = 1;
  settings.climbDegrees = 30.0f;
  settings.dropDegrees = -40.0f;
  return settings;
}

TEST(LinkTraversalChoiceTest, ThePitchBetweenThePointsChoosesTheEntry) {
  const zyn::LinkTraversalSettings settings = Thresholds();
  constexpr int32_t kLevel = zyn::LinkTraversalChoice::kLevel;
  constexpr int32_t kClimbing = zyn::LinkTraversalChoice::kClimbing;
  constexpr int32_t kDropping = zyn::LinkTraversalChoice::kDropping;
  // The slanted cases all run 100 units horizontally, the downward ones as 60 by 80, so the rise
  // alone sets the pitch: 57.5 over 100 is 29.9 degrees and 58 is 30.1. The vertical ones have no
  // horizontal run at all.
  struct Case {
    const char* what;
    zyn::Vector3 to;  // from (100, 200, 10)
    int32_t kind;
    uint32_t entry;
  } const cases[] = {
      {"level, 5.7 degrees up", {200, 200, 20, 0}, kLevel, zyn::LinkTraversalSettings::kLevelEntry},
      {"29.9 degrees up", {200, 200, 10 + 57.5f, 0}, kLevel, zyn::LinkTraversalSettings::kLevelEntry},
      {"30.1 degrees up climbs", {200, 200, 10 + 58.0f, 0}, kClimbing, zyn::LinkTraversalSettings::kClimbingEntry},
      {"straight up", {100, 200, 60, 0}, kClimbing, zyn::LinkTraversalSettings::kClimbingEntry},
      {"39.9 degrees down", {160, 280, 10 - 83.6f, 0}, kLevel, zyn::LinkTraversalSettings::kLevelEntry},
      {"40.1 degrees down drops", {160, 280, 10 - 84.2f, 0}, kDropping, zyn::LinkTraversalSettings::kDroppingEntry},
      {"straight down", {100, 200, -300, 0}, kDropping, zyn::LinkTraversalSettings::kDroppingEntry},
  };
  const zyn::Vector3 from = {100, 200, 10, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zyn::LinkTraversalChoice choice;
    ASSERT_TRUE(zyn::SelectLinkTraversal(&settings, &choice, from, c.to));
    EXPECT_EQ(choice.kind, c.kind);
    // The choice points into the settings' own entries rather than holding a copy, so the settings
    // must outlive it.
    EXPECT_EQ(choice.entry, &settings.entries[c.entry]);
    EXPECT_FLOAT_EQ(choice.rise, c.to.z - from.z);
    EXPECT_NEAR(choice.horizontal, std::hypot(c.to.x - from.x, c.to.y - from.y), 1e-3f);
  }
}

TEST(LinkTraversalChoiceTest, MissingOrDisabledSettingsAndCoincidentPointsChooseNothing) {
  zyn::LinkTraversalSettings settings = Thresholds();
  zyn::LinkTraversalChoice choice;
  const zyn::Vector3 from = {5, 5, 5, 0};
  EXPECT_FALSE(zyn::SelectLinkTraversal(nullptr, &choice, from, {50, 5, 5, 0})) << "no settings";
  // Each axis differs by about 0.00005, below 2^-14 (about 0.000061), while the straight distance
  // of about 0.00007 is above it: the points are compared axis by axis.
  EXPECT_FALSE(zyn::SelectLinkTraversal(&settings, &choice, from, {5.00005f, 5, 5.00005f, 0})) << "within 2^-14";
  EXPECT_EQ(choice.entry, nullptr);
  EXPECT_TRUE(zyn::SelectLinkTraversal(&settings, &choice, from, {5, 5, 5.0001f, 0})) << "apart on one axis";
  EXPECT_EQ(choice.kind, zyn::LinkTraversalChoice::kClimbing);

  settings.enabled = 0;
  // A stale value, like the entry and rise left by the climb above, so the zeros below show that
  // the choice was cleared.
  choice.horizontal = 7.0f;
  // With settings that are not enabled the call succeeds but gives no entry, so a caller must
  // check the entry as well as the result.
  EXPECT_TRUE(zyn::SelectLinkTraversal(&settings, &choice, from, {50, 5, 5, 0})) << "not enabled: true";
  EXPECT_EQ(choice.entry, nullptr);
  EXPECT_EQ(choice.horizontal, 0.0f);
  EXPECT_EQ(choice.rise, 0.0f);

  zyn::LeastLinkTraversal least;
  EXPECT_EQ(least.SelectLinkTraversal(from, {50, 5, 5, 0}), nullptr) << "the least source has no settings";
}

}  // namespace
