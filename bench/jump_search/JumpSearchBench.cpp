// FindJumpTarget for one jump across a field of 500 markup segments (499 scattered ledges and
// the one the jump reaches), their volumes in the markup volume tree. The reference meets the
// same arc with every segment of every markup (the arc-segment test), validates each hit with
// the same validation and keeps the first that passes. Both print the target they found
// (markup pool index, segment, parameter) and how many candidates they validated.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/collision/broadphase/MarkupVolumeTreeIndex.h"
#include "engine/collision/geometry/ArcClosestToSegment.h"
#include "game/player/traversal/search/JumpTargetSearch.h"
#include "game/player/traversal/search/ReachTests.h"
#include "tests/game/player/traversal/JumpSearchRig.h"

namespace {

// Times one jump search through the markup volume tree against a walk over every segment, on a
// field where one ledge lies at the jump's apex. Each benchmark builds its own Field before timing
// starts, and the fixed seed makes the two fields alike. The search and the walk both fill a
// JumpTarget, which Report turns into counters for comparison.
constexpr uint32_t kScattered = 499;
constexpr float kFieldHalfWidth = 1000.0f;
constexpr float kFieldHalfHeight = 50.0f;
constexpr float kCorridorHalfWidth = 60.0f;
constexpr float kCorridorLength = 420.0f;
constexpr float kShortestLedge = 10.0f;
constexpr float kLedgeSpread = 30.0f;
constexpr float kCapsuleRadius = 30.0f;
constexpr float kVolumeHeightGrowth = 25.0f;
constexpr int16_t kHorizon = 20;
const zyn::Vector3 kLaunch = {0.0f, 20.0f, 4.0f, 0.0f};
// Vertical speed 4 - 0.4t is zero at t 10, where z is 40 - 20 = 20. At t 20, the value of
// kHorizon, z is back at 0 and y is 400, inside the 420-unit corridor.
constexpr float kGravity = -0.4f;  // apex at t 10: y 200, z 20
constexpr int kArcResults = 4;

struct Lcg {
  uint32_t state = 2026;
  float Next() {
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 16) & 0x7FFF) / 32767.0f;
  }
};

struct Field {
  Field() : useTree(zyn::MarkupVolumeIndexSlot(), tree) {
    rig.index = &tree;
    rig.heightGrowth = kVolumeHeightGrowth;
    rig.profile->capsuleRadius = kCapsuleRadius;
    Lcg random;
    uint32_t placed = 0;
    // A rejected ledge does not count as placed, so the loop runs until exactly 499 stand outside
    // the corridor.
    while (placed < kScattered) {
      const float x = (random.Next() * 2.0f - 1.0f) * kFieldHalfWidth;
      const float y = (random.Next() * 2.0f - 1.0f) * kFieldHalfWidth;
      const float z = (random.Next() * 2.0f - 1.0f) * kFieldHalfHeight;
      const float length = kShortestLedge + random.Next() * kLedgeSpread;
      // A ledge runs from x to x + length, so the left bound is widened by its length. At x -80 a
      // length of 30 reaches -50 and is rejected, while a length of 10 ends at -70 and stays.
      // Height is not tested.
      if (x > -kCorridorHalfWidth - length && x < kCorridorHalfWidth && y > -kCorridorHalfWidth && y < kCorridorLength)
        continue;
      rig.AddMarkup({{x, y, z}, {x + length, y, z}}, 0x10);
      ++placed;
    }
    target = &rig.AddMarkup({{-20.0f, 200.0f, 20.0f}, {20.0f, 200.0f, 20.0f}}, 0x10);
    tree.UpdateIfUsed();
    query = rig.Query(kLaunch, kHorizon, kGravity);
  }

  test_jump::JumpSearchRig rig;
  zyn::MarkupVolumeTreeIndex tree;
  // Declared after tree, so the service is released before the tree it refers to is destroyed.
  zyn::ScopedService<zyn::MarkupVolumeIndex> useTree;
  zyn::Markup* target = nullptr;
  zyn::JumpQuery query;
};

/// Every segment of every markup against the arc; the first hit that validates wins.
bool BruteForceTarget(Field& field, zyn::JumpTarget* out, uint32_t* validated) {
  const zyn::JumpArc arc = {field.query.start, field.query.facing, field.query.gravity, field.query.TimeHorizon()};
  *validated = 0;
  for (zyn::Markup* markup : field.rig.markups) {
    if (markup->data == nullptr || !markup->IsActive()) continue;
    for (int32_t s = 0; s < markup->segmentCount; ++s) {
      zyn::Vector3 ends[4];
      markup->GetSegment(s, &ends[0], &ends[1]);
      ends[2] = ends[0];
      ends[3] = ends[1];
      float times[kArcResults];
      zyn::Vector3 points[kArcResults];
      const int n = zyn::ArcClosestToSegment(times, points, arc, ends[2], ends[3], false, false);
      for (int i = 0; i < n; ++i) {
        zyn::JumpCandidate c;
        // The segment's index plus the position along it: a hit a quarter of the way along segment
        // 1 is stored as 1.25.
        c.MakeSegment(markup, static_cast<float>(s) + zyn::ClampedSegmentParameter(points[i], ends[0], ends[1], 0.0f),
                      points[i], times[i], 0.0f, ends, {});
        // The candidate's own arc ends at this hit's time; the full arc goes to the validation
        // separately.
        c.arc = {arc.start, arc.velocity, arc.gravity, times[i]};
        // Counted before validating, so the winning candidate is included.
        ++*validated;
        if (zyn::ValidateJumpCandidate(field.rig.jumper, field.query, c, out, arc)) return true;
      }
    }
  }
  return false;
}

// The target is read only when one was found. Index and segment 0 are valid results, so -1 stands
// for none.
void Report(benchmark::State& state, Field& field, bool found, const zyn::JumpTarget& target, uint32_t validated) {
  state.counters["found"] = found ? 1 : 0;
  state.counters["markup"] = found ? field.rig.markupManager.GetPoolIndex(target.markup) : -1;
  state.counters["is_target"] = found && target.markup == field.target ? 1 : 0;
  state.counters["segment"] = found ? target.segment : -1;
  state.counters["parameter"] = found ? target.parameter : -1.0f;
  state.counters["validated"] = validated;
}

void BM_FindJumpTarget(benchmark::State& state) {
  Field field;
  zyn::JumpTarget target;
  bool found = false;
  for (auto _ : state) {
    found = zyn::FindJumpTarget(field.rig.jumper, field.query, &target);
    benchmark::DoNotOptimize(found);
  }
  // Collected once more after the loop, outside the measured time, to count all the candidates the
  // arc yields.
  zyn::JumpCandidateArray candidates;
  zyn::JumpArc arc;
  zyn::CollectJumpCandidates(field.rig.jumper, field.query, candidates, &arc);
  Report(state, field, found, target, candidates.Count());
}
BENCHMARK(BM_FindJumpTarget);

void BM_FindJumpTargetBruteForce(benchmark::State& state) {
  Field field;
  zyn::JumpTarget target;
  bool found = false;
  uint32_t validated = 0;
  for (auto _ : state) {
    found = BruteForceTarget(field, &target, &validated);
    benchmark::DoNotOptimize(found);
  }
  Report(state, field, found, target, validated);
}
BENCHMARK(BM_FindJumpTargetBruteForce);

}  // namespace

BENCHMARK_MAIN();
