// CoverQuery::Find for an NPC with a threat, preferring flanking points (the flank search),
// over 2,000 cover points in four loaded units, the expensive checks after the cut stubbed to
// pass. The reference applies the same filters and score to a plain array of the points and
// partially sorts the five best (later points first on equal scores). Both print how many
// points they scored, how many candidates they kept, and whether they chose the same point.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/cover/CoverQuery.h"
#include "game/npc/cover/CoverSearchChecks.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "tests/game/npc/NpcDataFixture.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/SettableShell.h"

namespace {

// Compares the game's cover search with a plain scan over identical points. Yard fills the global
// registries with random units, an NPC and a threat, and copies each cover point into a flat array
// as it goes. One benchmark times CoverQuery::Find and the other PlainSearch; after its timed loop
// each runs the other search once to fill same_result. The registries are global, so Yard clears
// them both on the way in and on the way out.
constexpr int kUnits = 4;
constexpr int kPointsPerUnit = 500;
constexpr float kFieldHalfWidth = 3000.0f;
constexpr float kMinDistance = 100.0f, kMaxDistance = 2500.0f;
// Flanking points may lie this much beyond the maximum distance: 2500 + 500 = 3000.
constexpr float kFlankReach = 500.0f;
constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kNotFlankingPenalty = 0.75f, kFlankingScore = 0.5f;
const zyn::Vector3 kNpcAt = {-400.0f, -300.0f, 0.0f, 0.0f};
const zyn::Vector3 kThreatAt = {300.0f, 1200.0f, 0.0f, 0.0f};

struct Lcg {
  uint32_t state = 155;
  float Next() {
    state = state * 1103515245u + 12345u;
    // Uses bits 16 to 30 of the state, giving 0 to 1 with both ends included. The fixed start
    // makes each Yard's points the same.
    return static_cast<float>((state >> 16) & 0x7FFF) / 32767.0f;
  }
};

class PassingChecks final : public CoverSearchChecks {
 public:
  bool SeesThreatFrom(NpcComponent&, const zyn::Vector3&, const NpcCoverPose*, zyn::Instance&, float) override { return true; }
  // Here false is the passing answer: no ally is close enough to rule a point out.
  bool AllyNear(NpcComponent&, const zyn::Vector3&, float) override { return false; }
  bool ProjectOntoGraph(NpcComponent&, const zyn::Vector3& point, zyn::Vector3* out) override {
    *out = point;
    return true;
  }
  bool Reachable(NpcComponent&, const zyn::Vector3&, const zyn::Vector3&, const NpcCoverPathParams&, const zyn::Vector3*,
                 float) override {
    return true;
  }
  NpcComponent* SquadLeader(zyn::Instance&) override { return nullptr; }
  bool SquadPresetCover(zyn::Instance&, NpcCoverRef*) override { return false; }
  int32_t SquadMemberCount(zyn::Instance&) override { return 0; }
};

// A point of the reference's plain array.
struct PlainPoint {
  float x, y, z;
  int16_t unitId, index;
};

// The generator is passed by reference so that each unit continues the sequence; a copy would give
// all four units the same points.
std::string UnitLines(Lcg& random) {
  std::ostringstream lines;
  for (int i = 0; i < kPointsPerUnit; ++i)
    lines << "cover " << (random.Next() * 2.0f - 1.0f) * kFieldHalfWidth << " " << (random.Next() * 2.0f - 1.0f) * kFieldHalfWidth
          << " 0 1\n";
  return lines.str();
}

struct Yard {
  Yard() : npcData("npc alliance 2\nnpc spawn-group 4\nnpc flank-angle 20\nnpc flank-factor 6\n") {
    zyn::InitEventSystem();
    NpcComponentArray().Construct("NpcComponentArray");
    BattleConductor::Get().Reset();
    zyn::ClearLoadedAiData();
    Lcg random;
    for (int u = 0; u < kUnits; ++u) {
      // Registration is given the address of the unit's data, so units are held by pointer and
      // stay put when the vector grows.
      units.push_back(std::make_unique<test::AiUnit>(20 + u, UnitLines(random)));
      test::AiUnit& unit = *units.back();
      unit.Load(5 + u);
      zyn::RegisterUnitAiData({unit.unitId, &unit.Ai(), unit.slot, {}});
      for (uint32_t i = 0; i < unit.Ai().coverPoints.count; ++i) {
        const zyn::CoverPoint& p = unit.Ai().coverPoints.elements.Get()[i];
        plain.push_back({p.position[0], p.position[1], p.position[2], static_cast<int16_t>(unit.unitId), static_cast<int16_t>(i)});
      }
    }
    zyn::Instance& self = world.Add(100);
    self.position = kNpcAt;
    npc = CreateNpcComponentWith(self.handle.slotIndex, self.handle.uniqueId, &npcData.Data(), nullptr);
    threat = &world.Add(200);
    threat->position = kThreatAt;
    zyn::TransformComponentTable().Construct("TransformComponentArray");
    facing = zyn::TransformComponent::Create(*threat);
    facing->AllocateMatrices(1, false);
    facing->RootMatrix()->Build({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0});  // looks down -y
  }
  ~Yard() {
    // The destructor body runs before any member is destroyed, so the transform and the registered
    // data are dropped while world and units still exist.
    zyn::TransformComponentTable().Remove(facing);
    NpcComponentArray().RemoveAll();
    zyn::ClearLoadedAiData();
  }

  CoverQuery Query() const {
    CoverQuery q;
    q.Setup(npc->instance, threat, kMinDistance, kMaxDistance, 0, 0.0f, 0.0f);
    q.kind = CoverQuery::kPreferFlank;
    return q;
  }

  test::SettableShell clock{10000};
  // Each service is declared before the ScopedService that refers to it and so is destroyed after
  // it. Keep the pairs in this order.
  zyn::ScopedService<zyn::ShellNeighbour> useClock{zyn::ShellNeighbourSlot(), clock};
  PassingChecks checks;
  zyn::ScopedService<CoverSearchChecks> useChecks{CoverSearchChecksSlot(), checks};
  test::InstanceWorld world;
  test::PackedNpcData npcData;
  std::vector<std::unique_ptr<test::AiUnit>> units;
  std::vector<PlainPoint> plain;
  NpcComponent* npc = nullptr;
  zyn::Instance* threat = nullptr;
  zyn::TransformComponent* facing = nullptr;
};

struct PlainResult {
  int16_t unitId = -1, index = -1;
  uint32_t scored = 0, kept = 0;
};

struct Scored {
  float score;
  // Index into Yard::plain, so sorting moves small records instead of whole points.
  uint32_t order;
};

// The same filters and score as the search for these points (no descriptors, restrictions or
// marks; the side band of the conductor), over the plain array.
PlainResult PlainSearch(const Yard& yard, std::vector<Scored>& scratch) {
  const zyn::Vector3 o = kNpcAt, t = kThreatAt;
  const float tl = std::sqrt((t.x - o.x) * (t.x - o.x) + (t.y - o.y) * (t.y - o.y));
  const zyn::Vector3 dir = {(t.x - o.x) / tl, (t.y - o.y) / tl, 0.0f, 0.0f};
  // Has to match the threat's root matrix built in Yard; turning one without the other makes the
  // searches judge different flanks.
  const zyn::Vector3 facing = {0.0f, -1.0f, 0.0f, 0.0f};
  // With the 20 and 6 from Yard's data text, a flanking point lies 20 to 120 degrees off the
  // threat's facing.
  const float least = yard.npcData.Data().flankAngle, most = least * yard.npcData.Data().flankFactor;
  const float band = BattleConductor::Get().flankAngleDegrees;
  // The sign of this angle tells which side of the threat's facing the NPC stands on; only points
  // on that side count as flanking.
  const float originYaw = zyn::YawDifferenceFromFacing(t, facing, o);
  const float reach = kMaxDistance + kFlankReach;
  PlainResult r;
  scratch.clear();
  for (uint32_t i = 0; i < yard.plain.size(); ++i) {
    const PlainPoint& p = yard.plain[i];
    const zyn::Vector3 at = {p.x, p.y, p.z, 0.0f};
    const float dx = p.x - o.x, dy = p.y - o.y, dz = p.z - o.z;
    const float d2 = dx * dx + dy * dy + dz * dz;
    // Compares squares, so rejected points cost no square root. The wide limit of 3000 applies
    // here because flanking isn't known yet; the other points are cut at 2500 further down.
    if (d2 < kMinDistance * kMinDistance || d2 > reach * reach) continue;
    const float yaw = zyn::YawDifferenceFromFacing(t, facing, at);
    const float deg = std::fabs(yaw) * kDegreesPerRadian;
    // Without the last test, a yaw of exactly 0 would pass for the negative side.
    const bool flanking = deg >= least && deg <= most && (yaw > 0.0f) == (originYaw > 0.0f) && yaw != 0.0f;
    const float distance = std::sqrt(d2);
    const float tx = p.x - t.x, ty = p.y - t.y, tz = p.z - t.z;
    const float threatDistance = std::sqrt(tx * tx + ty * ty + tz * tz);
    float score;
    if (flanking) {
      // The lowest score wins. For a point 1000 from the NPC and 800 from the threat, flanking
      // scores 800 x 0.5 = 400, otherwise 1000 + 800 x 0.75 = 1600.
      score = threatDistance * kFlankingScore;
    } else {
      const float fromOrigin = std::fabs(zyn::YawDifferenceFromFacing(o, dir, at)) * kDegreesPerRadian;
      const bool front = fromOrigin < 90.0f - band;
      if (front && distance > kMaxDistance) continue;
      if (!front && distance > kMaxDistance) continue;  // rear and side radii default to the maximum
      score = distance + threatDistance * kNotFlankingPenalty;
    }
    ++r.scored;
    scratch.push_back({score, i});
  }
  // Capped by the number of points left, since partial_sort must not be given a middle beyond the
  // end.
  const size_t keep = std::min<size_t>(CoverQuery::kCandidates, scratch.size());
  std::partial_sort(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(keep), scratch.end(),
                    [](const Scored& a, const Scored& b) { return a.score < b.score || (a.score == b.score && a.order > b.order); });
  r.kept = static_cast<uint32_t>(keep);
  // When no point passes the filters, both ids stay -1.
  if (keep != 0) {
    r.unitId = yard.plain[scratch[0].order].unitId;
    r.index = yard.plain[scratch[0].order].index;
  }
  return r;
}

void Report(benchmark::State& state, uint32_t scored, uint32_t kept, bool same) {
  state.counters["points_scored"] = scored;
  state.counters["candidates_kept"] = kept;
  state.counters["same_result"] = same ? 1 : 0;
}

void BM_CoverQueryFind(benchmark::State& state) {
  Yard yard;
  CoverQuery q = yard.Query();
  for (auto _ : state) benchmark::DoNotOptimize(q.Find());
  std::vector<Scored> scratch;
  const PlainResult plain = PlainSearch(yard, scratch);
  Report(state, q.pointsScored, q.candidatesKept, q.resultRef[0] == plain.unitId && q.resultRef[1] == plain.index);
}
BENCHMARK(BM_CoverQueryFind);

void BM_CoverSearchPlainReference(benchmark::State& state) {
  Yard yard;
  std::vector<Scored> scratch;
  // Room for every point up front, so push_back never allocates during the timed loop; clear keeps
  // the capacity.
  scratch.reserve(yard.plain.size());
  PlainResult plain;
  for (auto _ : state) {
    plain = PlainSearch(yard, scratch);
    benchmark::DoNotOptimize(plain.index);
  }
  CoverQuery q = yard.Query();
  q.Find();
  Report(state, plain.scored, plain.kept, q.resultRef[0] == plain.unitId && q.resultRef[1] == plain.index);
}
BENCHMARK(BM_CoverSearchPlainReference);

}  // namespace

BENCHMARK_MAIN();
