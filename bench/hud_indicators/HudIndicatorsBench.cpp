// The HUD's world indicators: 64 of mixed kinds (objects with line of sight, objectives,
// waypoints, friends, enemies, icons) over a camera that circles and turns for 1000 frames,
// each drawn through the indicator draw (projection, placement, visibility rules, rays at most
// every 100 ms, member writes only when changed) into stub movies of the Flash kit, beside a
// plain reference that runs the same projections, arrow frames, clamps and change tests over
// flat arrays. Compare BM_IndicatorDraw with BM_FlatReference; both count the indicators
// drawn, the members written and the rays cast.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/ui/hud/HudAimCounters.h"
#include "game/ui/hud/HudIndicatorDraw.h"
#include "platform/processor/PortableMath.h"
#include "tests/game/ui/hud/HudKitMovie.h"

namespace {

constexpr uint32_t kIndicators = 64;
constexpr uint32_t kFrames = 1000;
// At 33 ms a frame the clock moves in whole milliseconds from 1000 to 1000 + 999 * 33 = 33967, and
// both benchmarks step it alike.
constexpr uint64_t kFrameMs = 33;
constexpr float kRingRadius = 3000.0f;
constexpr float kCameraRadius = 600.0f;
// In radians: the last frame stands at 999 * 0.01 = 9.99, about 1.6 turns, so targets enter and
// leave the view repeatedly within a run.
constexpr float kTurnPerFrame = 0.01f;
// Indicator i takes entry i % 7 in both benchmarks. With 64 indicators the first kind comes up ten
// times and the other six nine times, so a change to this list shifts the mix and the counts of
// both sides.
constexpr int32_t kKinds[] = {zyn::kIndicatorObject,    zyn::kIndicatorObjectAlways, zyn::kIndicatorObjective,
                              zyn::kIndicatorWaypoint,  zyn::kIndicatorFriend,       zyn::kIndicatorEnemy,
                              zyn::kIndicatorIconProgress};
constexpr uint32_t kKindCount = sizeof kKinds / sizeof kKinds[0];
// The clip tree of a stub movie, parents before children. The paths that BM_IndicatorDraw looks up
// name these clips, so the two lists have to change together.
constexpr const char* kIndicatorBody =
    "clip _root\nclip _root.indicator_mc\nclip _root.indicator_mc.arrow_mc\n"
    "clip _root.indicator_mc.player_name_mc\nclip _root.indicator_mc.player_voice_mc\n"
    "clip _root.indicator_mc.dist_label\nclip _root.indicator_mc.healthbar_mc\n"
    "clip _root.indicator_mc.healthbar_mc.healthbar_fill_mc\nclip _root.indicator_mc.healthbar_mc.healthbar_flash_mc\n";
constexpr uint16_t kIndicatorFrames = 501;

// Every fourth line of sight is blocked, by the target's place on the ring.
bool SightClear(const zyn::Vector3& to) { return (static_cast<int32_t>(std::fabs(to.x)) / 7) % 4 != 0; }

// Answers the draw's questions without a world. Sight depends on the target point alone, through
// the same SightClear the flat reference calls, so a ray to a given target gives the same answer
// on both sides.
class RingScene final : public zyn::IndicatorScene {
 public:
  bool LineClear(const zyn::Vector3&, const zyn::Vector3& to, zyn::InstanceHandle) override { return SightClear(to); }
  bool HasObjectTrait() override { return true; }
  void SetFadeState(zyn::HudIndicator& indicator, int32_t state) override { indicator.fadeState = state; }
};

// The ring stands still and just the camera moves. Heights run from 0 to 400 in steps of 100: i =
// 16 is a quarter turn round, at x near 0, y = 100 and z near 3000.
zyn::Vector3 Target(uint32_t i) {
  const float angle = 6.2831855f * static_cast<float>(i) / static_cast<float>(kIndicators);
  return {kRingRadius * zyn::Cos(angle), 100.0f * static_cast<float>(i % 5), kRingRadius * zyn::Sin(angle), 1.0f};
}

// The camera of a frame: on a circle, turning about its up axis (x right, y down, z ahead).
zyn::HudIndicatorView CameraAt(uint32_t frame) {
  const float turn = kTurnPerFrame * static_cast<float>(frame);
  const float c = zyn::Cos(turn), s = zyn::Sin(turn);
  zyn::HudIndicatorView view{};
  // The camera looks outward along its own radius, so the target ahead is about 3000 - 600 = 2400
  // away and the one behind about 3600.
  view.camera = {kCameraRadius * s, 0.0f, kCameraRadius * c, 1.0f};
  view.view.SetIdentity();
  // World to camera: the inverse of a turn by `turn` about y at the camera's place.
  view.view.m[0][0] = c, view.view.m[0][2] = s;
  view.view.m[2][0] = -s, view.view.m[2][2] = c;
  // Points are row vectors, so the translation sits in row 3. It is the camera's place run through
  // the rotation and negated, which sends the camera itself to the origin; its y is 0, so that
  // entry can stay as the identity left it.
  view.view.m[3][0] = -(view.camera.x * c - view.camera.z * s);
  view.view.m[3][2] = -(view.camera.x * s + view.camera.z * c);
  view.fov = 1.0471976f;
  view.aspect = 16.0f / 9.0f;
  return view;
}

// Sums over all iterations of a run. The counters are reported undivided and grow with the
// iteration count, so compare them per indicator drawn when the two benchmarks ran a different
// number of iterations.
struct Totals {
  uint64_t drawn = 0, writes = 0, rays = 0;
};

void Report(benchmark::State& state, const Totals& totals) {
  state.counters["indicators_drawn"] = static_cast<double>(totals.drawn);
  state.counters["members_written"] = static_cast<double>(totals.writes);
  state.counters["rays_cast"] = static_cast<double>(totals.rays);
  state.SetItemsProcessed(static_cast<int64_t>(totals.drawn));
}

// Both ranges fall inside the spread of target distances, about 2400 to 3620, so the far side of
// the ring is out of range. The flat reference reads the object and enemy ranges from here too.
const zyn::IndicatorRules kRules = [] {
  zyn::IndicatorRules rules;
  rules.objectRange = 3200.0f;
  rules.enemyRange = 3300.0f;
  rules.alternateEnemyRange = 4000.0f;
  return rules;
}();

void BM_IndicatorDraw(benchmark::State& state) {
  // Declared before the indicators, and so destroyed after them, since the indicators hold clips
  // found in these movies.
  std::vector<std::unique_ptr<zyntest::HudKitMovie>> movies;
  std::vector<zyn::HudIndicator> indicators(kIndicators);
  for (uint32_t i = 0; i < kIndicators; ++i) {
    movies.push_back(std::make_unique<zyntest::HudKitMovie>(kIndicatorBody, kIndicatorFrames));
    // Keeps the cost of logging calls out of the timed draws.
    movies.back()->View().SetCallLogging(false);
  }
  // Entries given no path stay null, and the binding loop passes over them.
  const char* paths[zyn::kIndicatorClipCount] = {};
  paths[zyn::kIndicatorRoot] = "_root";
  paths[zyn::kIndicatorMain] = "_root.indicator_mc";
  paths[zyn::kIndicatorArrow] = "_root.indicator_mc.arrow_mc";
  paths[zyn::kIndicatorName] = "_root.indicator_mc.player_name_mc";
  paths[zyn::kIndicatorVoice] = "_root.indicator_mc.player_voice_mc";
  paths[zyn::kIndicatorDistance] = "_root.indicator_mc.dist_label";
  paths[zyn::kIndicatorHealthBar] = "_root.indicator_mc.healthbar_mc";
  paths[zyn::kIndicatorHealthFill] = "_root.indicator_mc.healthbar_mc.healthbar_fill_mc";
  paths[zyn::kIndicatorHealthFlash] = "_root.indicator_mc.healthbar_mc.healthbar_flash_mc";
  RingScene scene;
  Totals totals;
  for (auto _ : state) {
    for (uint32_t i = 0; i < kIndicators; ++i) {
      zyn::HudIndicator& indicator = indicators[i];
      // Starts each iteration from the same state, as the reference does by refilling its arrays.
      // Kind, sight check and clips are set after the reset, and this work is inside the timed
      // region.
      indicator.Reset();
      indicator.kind = kKinds[i % kKindCount];
      indicator.sightCheck = indicator.kind == zyn::kIndicatorObject;
      for (uint32_t clip = 0; clip < zyn::kIndicatorClipCount; ++clip)
        if (paths[clip] != nullptr) movies[i]->Find(paths[clip], &indicator.clips[clip]);
    }
    // The counters are shared and run on between iterations, so a copy is taken here and
    // subtracted after the frames.
    const zyn::HudAimCounters before = zyn::GetHudAimCounters();
    zyn::IndicatorFrame frame{};
    frame.stage = {64.0f, 64.0f, 1280, 720, 1280, 720};
    for (uint32_t f = 0; f < kFrames; ++f) {
      frame.view = CameraAt(f);
      frame.nowMs = 1000 + f * kFrameMs;
      for (uint32_t i = 0; i < kIndicators; ++i) {
        frame.target.point = Target(i);
        frame.target.playerDistance = zyn::Distance(frame.view.camera, frame.target.point);
        frame.target.health = 0.5f + 0.5f * zyn::Cos(0.05f * static_cast<float>(f + i));
        // Set for half the indicators whatever their kind; the reference applies it to the icon
        // kind alone.
        frame.target.stationary = (i & 8) != 0;
        zyn::DrawIndicator(indicators[i], frame, kRules, scene);
      }
    }
    const zyn::HudAimCounters& after = zyn::GetHudAimCounters();
    totals.drawn += after.indicatorsDrawn - before.indicatorsDrawn;
    totals.writes += after.indicatorWrites - before.indicatorWrites;
    totals.rays += after.raysCast - before.raysCast;
  }
  Report(state, totals);
}
BENCHMARK(BM_IndicatorDraw)->Unit(benchmark::kMillisecond);

// The reference: the same projection, lift, arrow frames, placement and range, sight and
// change tests, with each member a float in a flat array.
void BM_FlatReference(benchmark::State& state) {
  constexpr uint32_t kMembers = 8;  // x, y, heading, arrow, arrow shown, visible, width, distance
  std::vector<float> members(kIndicators * kMembers);
  std::vector<uint64_t> nextSight(kIndicators);
  std::vector<uint8_t> sight(kIndicators);
  const zyn::IndicatorStage stage{64.0f, 64.0f, 1280, 720, 1280, 720};
  Totals totals;
  for (auto _ : state) {
    // The flags, width and distance can't be -1, so their first write counts as a change.
    std::fill(members.begin(), members.end(), -1.0f);
    // The clock starts at 1000, so the first visible frame casts a ray and the initial sight value
    // is never what decides.
    std::fill(nextSight.begin(), nextSight.end(), 0);
    std::fill(sight.begin(), sight.end(), 1);
    uint64_t writes = 0;
    // Counts a write just when the value differs exactly from the one held. Member m of indicator
    // i is at i * 8 + m.
    auto write = [&](uint32_t i, uint32_t member, float value) {
      float& slot = members[i * kMembers + member];
      if (slot != value) {
        slot = value;
        ++writes;
      }
    };
    for (uint32_t f = 0; f < kFrames; ++f) {
      const zyn::HudIndicatorView view = CameraAt(f);
      const uint64_t now = 1000 + f * kFrameMs;
      for (uint32_t i = 0; i < kIndicators; ++i) {
        const int32_t kind = kKinds[i % kKindCount];
        const zyn::Vector3 point = Target(i);
        const bool player = kind == zyn::kIndicatorFriend || kind == zyn::kIndicatorEnemy;
        float sx = 0.0f, sy = 0.0f;
        zyn::ProjectIndicator(view, point, player, false, &sx, &sy);
        const bool onScreen = sx >= 0.0f && sx <= 1.0f && sy >= 0.0f && sy <= 1.0f;
        // True for four indicators: 13, 27, 41 and 62.
        const bool stationary = kind == zyn::kIndicatorIconProgress && (i & 8) != 0;
        float x = 0.0f, y = 0.0f;
        zyn::PlaceIndicatorPoint(stationary ? 0.5f : sx, stationary ? 0.25f : sy, stage, &x, &y);
        write(i, 0, x);
        write(i, 1, y);
        // A stationary icon leaves heading and arrow untouched. On screen, the heading keeps its
        // last off-screen value and adds no write.
        if (!stationary) {
          if (!onScreen) write(i, 2, static_cast<float>(zyn::IndicatorHeadingFrame(zyn::IndicatorHeading(sx, sy))));
          write(i, 3, static_cast<float>(onScreen ? zyn::kIndicatorArrowOnScreenFrame : zyn::IndicatorArrowFrame(sx, sy)));
        }
        write(i, 4, !onScreen && !stationary ? 1.0f : 0.0f);
        const float distance = zyn::Distance(view.camera, point);
        bool visible = true;
        if (kind == zyn::kIndicatorObject || kind == zyn::kIndicatorEnemy) {
          const float range = kind == zyn::kIndicatorObject ? kRules.objectRange : kRules.enemyRange;
          visible = onScreen && distance <= range;
          // Hidden targets cast nothing. With a 100 ms interval, a ray at 1000 sets 1100; the
          // frames at 1033, 1066 and 1099 reuse its answer, and 1132 casts again, so a target that
          // stays visible costs a ray every fourth frame.
          if (visible && now > nextSight[i]) {
            ++totals.rays;
            nextSight[i] = now + zyn::kIndicatorSightIntervalMs;
            sight[i] = SightClear(point);
          }
          visible = visible && sight[i] != 0;
        }
        write(i, 5, visible ? 1.0f : 0.0f);
        if (player) write(i, 6, 120.0f * (0.5f + 0.5f * zyn::Cos(0.05f * static_cast<float>(f + i))));
        // Rounds to the nearest hundred units, so 2449 gives 24 and 2450 gives 25, and small
        // camera moves cause no write.
        if (kind == zyn::kIndicatorObjective) write(i, 7, std::floor(distance / 100.0f + 0.5f));
        // Hidden indicators count too, which makes 64 * 1000 = 64000 per iteration.
        ++totals.drawn;
      }
    }
    totals.writes += writes;
    benchmark::DoNotOptimize(members.data());
  }
  Report(state, totals);
}
BENCHMARK(BM_FlatReference)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
