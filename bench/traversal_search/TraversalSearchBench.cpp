// The player's link refresh (MarkupPrediction::UpdateLink) over 384 gathered candidates on 16
// two-segment markups: a rule set applied to the gathered list with 4 rules of 6 conditions
// (time, distance, height, direction, landing class, segment length), classification by two
// clearance rules, 3 scoring terms (time, flat angle, flat distance) and a clearance mode that
// never sweeps. The reference runs the same filters, classes and score as straight loops over
// plain arrays. Both print the contacts made and the chosen candidate, which must agree.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math/Angles.h"
#include "game/player/MarkupLink.h"
#include "game/player/traversal/TraversalSearch.h"
#include "tests/game/player/traversal/PredictionRequestWriter.h"
#include "tests/game/player/traversal/ScriptedTraversalHost.h"
#include "tests/support/MarkupFixtures.h"

namespace {

constexpr uint32_t kMarkups = 16;
constexpr uint32_t kCandidates = 384;
constexpr uint32_t kRules = 4;
constexpr uint32_t kContactCapacity = zyn::SearchLists::kContacts;
constexpr float kTimeTarget = 10.0f;
constexpr float kFlatTarget = 10.0f;
constexpr float kDirectionDegrees = 80.0f;
constexpr float kHeightWindow = 40.0f;
constexpr float kMinimumSegment = 1.0f;
constexpr float kPi = 3.14159265f;
constexpr float kDegrees = kPi / 180.0f;
const float kRuleTimes[kRules] = {8.0f, 14.0f, 20.0f, 1000.0f};
const float kRuleDistances[kRules] = {20.0f, 30.0f, 45.0f, 1000.0f};
const zyn::Vector3 kVelocity = {0.0f, 2.0f, 1.0f, 0.0f};
const zyn::Vector3 kReference = {0.0f, 1.0f, 0.0f, 0.0f};
const zyn::ScoringTerm kTerms[] = {{0, kTimeTarget, 1.0f, 0.0f}, {2, 0.0f, 0.5f, 0.0f}, {10, kFlatTarget, 0.01f, 20.0f}};
const zyn::ClassificationRule kClassRules[] = {{4, -1000.0f, -20.0f, 0, 9}, {11, -20.0f, 1000.0f, 0, 9}};

struct Lcg {
  uint32_t state = 12345;
  float Next() {
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 16) & 0x7FFF) / 32767.0f;
  }
};

/// The markups, the candidates on them, the request and the scripted host of both sides.
struct Scene {
  Scene() {
    Lcg random;
    for (uint32_t m = 0; m < kMarkups; ++m) {
      const float x = (random.Next() - 0.5f) * 60.0f, y = 5.0f + random.Next() * 40.0f, z = random.Next() * 30.0f;
      const float length = m % 5 == 0 ? 0.5f : 4.0f + random.Next() * 10.0f;
      const uint8_t type = static_cast<uint8_t>(m % 7 == 3 ? 10 : 1 + m % 4);
      blocks.emplace_back(new test::MarkupDataBlock({{x, y, z}, {x + length, y, z}, {x + length, y + length, z}}, type));
    }
    for (auto& block : blocks) markups.push_back(test::MarkupOver(*block, 0));
    for (uint32_t i = 0; i < kCandidates; ++i) {
      zyn::Markup& m = markups[i % kMarkups];
      zyn::Candidate c;
      c.markup = &m;
      c.parameter = random.Next() * 1.99f;
      c.segment = static_cast<int32_t>(c.parameter);
      c.point = m.GetPointAt(c.parameter);
      m.GetSegment(c.segment, &c.segmentStart, &c.segmentEnd);
      c.time = 1.0f + random.Next() * 29.0f;
      c.reachTime = c.time;
      host.gathered.push_back(c);
    }
    host.velocity = kVelocity;
    host.gravity = -1.7888844f;
    host.traversalData.classification = 1;
    host.traversalData.rules = kClassRules;
    host.traversalData.ruleCount = 2;

    test_traversal::RuleSetSpec set;
    set.types = {10};  // water is left out
    for (uint32_t r = 0; r < kRules; ++r) {
      test_traversal::RuleSpec rule;
      rule.bits = {r};
      rule.conditions = {
          {13, 0, 0, kRuleTimes[r], {}},
          {0, 0, 4, kRuleDistances[r], {}},
          {3, 0, 4, kHeightWindow, {}},
          {7, 24, 15, kDirectionDegrees, {}},
          {14, 0, 0, 0.0f, {}},
          {46, 0, 0, kMinimumSegment, {}},
      };
      set.rules.push_back(rule);
    }
    test_traversal::RequestSpec spec;
    spec.flags = zyn::PredictionRequest::kClassify | zyn::PredictionRequest::kAlwaysFallback;
    spec.clearanceMode = 2;
    spec.ruleSet = set;
    spec.terms.assign(std::begin(kTerms), std::end(kTerms));
    written = std::make_unique<test_traversal::WrittenRequest>(spec);
    host.referenceDirection = kReference;
  }

  std::vector<std::unique_ptr<test::MarkupDataBlock>> blocks;
  std::vector<zyn::Markup> markups;
  test_traversal::ScriptedTraversalHost host;
  std::unique_ptr<test_traversal::WrittenRequest> written;
  zyn::Instance character;
};

// The plain form: candidate records as arrays of floats.
struct Plain {
  std::vector<zyn::Vector3> point, segmentStart, segmentEnd;
  std::vector<float> time;
  std::vector<uint8_t> type;
};

Plain Flatten(const Scene& scene) {
  Plain p;
  for (const zyn::Candidate& c : scene.host.gathered) {
    p.point.push_back(c.point);
    p.segmentStart.push_back(c.segmentStart);
    p.segmentEnd.push_back(c.segmentEnd);
    p.time.push_back(c.time);
    p.type.push_back(static_cast<uint8_t>(c.markup->GetTypeByte()));
  }
  return p;
}

float Length(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

/// Index of the chosen candidate, or -1; `contacts` gets the contacts made.
int32_t ReferenceSearch(const Plain& p, uint32_t* contacts) {
  const float vl = Length(kVelocity.x, kVelocity.y, kVelocity.z);
  const float ux = kVelocity.x / vl, uy = kVelocity.y / vl, uz = kVelocity.z / vl;
  const float cosDirection = std::cos(kDirectionDegrees * kDegrees);
  int32_t made[kContactCapacity];
  uint32_t count = 0;
  for (uint32_t i = 0; i < p.time.size() && count < kContactCapacity; ++i) {
    if (p.type[i] == 10) continue;
    const zyn::Vector3& q = p.point[i];
    // Class by clearance: her height (0) over the point, with the path flat speed below 10.
    const float clearance = -q.z;
    int32_t cls = 0;
    for (const zyn::ClassificationRule& r : kClassRules) {
      if (r.lower <= clearance && clearance < r.upper) {
        cls = r.cls;
        break;
      }
    }
    const float segment = Length(p.segmentEnd[i].x - p.segmentStart[i].x, p.segmentEnd[i].y - p.segmentStart[i].y,
                                 p.segmentEnd[i].z - p.segmentStart[i].z);
    const float distance = Length(q.x, q.y, q.z);
    const float direction = (q.x * ux + q.y * uy + q.z * uz) / distance;
    bool passes = false;
    for (uint32_t r = 0; r < kRules && !passes; ++r) {
      passes = kRuleTimes[r] > p.time[i] && kRuleDistances[r] > distance && std::fabs(q.z) < kHeightWindow &&
               (distance == 0.0f || cosDirection < direction) && cls != 3 && cls != 11 && cls != 12 &&
               segment > kMinimumSegment;
    }
    if (passes) made[count++] = static_cast<int32_t>(i);
  }
  *contacts = count;
  int32_t best = -1;
  float bestScore = 3.4028235e38f;
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t i = static_cast<uint32_t>(made[k]);
    const zyn::Vector3& q = p.point[i];
    const zyn::Vector3 flat = {q.x, q.y, 0.0f, 0.0f};
    const float angle = flat.IsNearZero() ? 0.0f : zyn::AngleBetweenVectors(flat, kReference);
    const float flat2 = q.x * q.x + q.y * q.y;
    const float score = std::fabs(p.time[i] - kTimeTarget) * kTerms[0].weight +
                        zyn::WrapAngleTwoPi(angle - kTerms[1].parameter) / kPi * kTerms[1].weight +
                        std::fabs(flat2 - kFlatTarget * kFlatTarget) / (kTerms[2].scale * kTerms[2].scale) *
                            kTerms[2].weight;
    if (score < bestScore) {
      bestScore = score;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

void BM_UpdateLink(benchmark::State& state) {
  Scene scene;
  zyn::ScopedService<zyn::TraversalHost> use(zyn::TraversalHostSlot(), scene.host);
  zyn::MarkupPrediction prediction;
  zyn::MarkupLink link;
  for (auto _ : state) {
    scene.host.applied.clear();
    benchmark::DoNotOptimize(prediction.UpdateLink(scene.character, link, scene.written->Request()));
  }
  const zyn::Contact& chosen = scene.host.applied.back();
  state.counters["contacts"] = prediction.Lists().contacts.Count();
  state.counters["chosen_x"] = chosen.point.x;
  state.counters["chosen_time"] = chosen.time;
}
BENCHMARK(BM_UpdateLink);

void BM_UpdateLinkReference(benchmark::State& state) {
  Scene scene;
  const Plain plain = Flatten(scene);
  uint32_t contacts = 0;
  int32_t chosen = -1;
  for (auto _ : state) {
    chosen = ReferenceSearch(plain, &contacts);
    benchmark::DoNotOptimize(chosen);
  }
  state.counters["contacts"] = contacts;
  state.counters["chosen_x"] = chosen >= 0 ? plain.point[static_cast<uint32_t>(chosen)].x : 0.0f;
  state.counters["chosen_time"] = chosen >= 0 ? plain.time[static_cast<uint32_t>(chosen)] : 0.0f;
}
BENCHMARK(BM_UpdateLinkReference);

}  // namespace

BENCHMARK_MAIN();
