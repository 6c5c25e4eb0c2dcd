// The player's link refresh (MarkupPrediction::UpdateLink) over 384 gathered candidates on 16
// two-segment markups: a rule set applied to the gathered list with 4 rules of 6 conditions
// (time, distance, height, direction, landing class, segment length), classification by two
// clearance rules, 3 scoring terms (time, flat angle, flat distance) and a clearance mode that
// never sweeps. The reference runs the same filters (read from the same rule records, one
// switch over the condition kinds), classes and score as straight loops over plain arrays.
// Both print the contacts made and the chosen candidate, which must agree.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math/Angles.h"
#include "game/player/markup/MarkupLink.h"
#include "game/player/traversal/search/TraversalSearch.h"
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

// The vectors the bench's conditions compare: 0 her position (the origin), 4 the point, 24
// the point from the origin, 15 the unit start velocity.
zyn::Vector3 PlainVector(int32_t kind, const zyn::Vector3& point, const zyn::Vector3& unitVelocity) {
  switch (kind) {
    case 4: case 24: return point;
    case 15: return unitVelocity;
    default: return {};
  }
}

/// Index of the chosen candidate, or -1; `contacts` gets the contacts made. The conditions are
/// read from the same rule records, one switch over their kinds. Kept out of line so that an
/// instruction count can name it beside UpdateLink.
__attribute__((noinline)) int32_t ReferenceSearch(const Plain& p, const zyn::RuleSet& set, uint32_t* contacts) {
  const float vl = Length(kVelocity.x, kVelocity.y, kVelocity.z);
  const zyn::Vector3 unitVelocity = {kVelocity.x / vl, kVelocity.y / vl, kVelocity.z / vl, 0.0f};
  int32_t made[kContactCapacity];
  uint32_t count = 0;
  for (uint32_t i = 0; i < p.time.size() && count < kContactCapacity; ++i) {
    if (p.type[i] == 10) continue;
    const zyn::Vector3& q = p.point[i];
    int32_t cls = -1;
    bool passes = false;
    for (uint32_t r = 0; r < set.ruleCount && !passes; ++r) {
      const zyn::TraversalRule& rule = set.rules[r];
      passes = true;
      for (uint32_t k = 0; k < rule.conditionCount && passes; ++k) {
        const zyn::RuleCondition& c = rule.conditions[k];
        const zyn::Vector3 a = PlainVector(c.vectorA, q, unitVelocity), b = PlainVector(c.vectorB, q, unitVelocity);
        switch (c.kind) {
          case 13: passes = c.threshold > p.time[i]; break;
          case 0: passes = c.threshold > Length(a.x - b.x, a.y - b.y, a.z - b.z); break;
          case 3: passes = std::fabs(a.z - b.z) < c.threshold; break;
          case 7: {
            const float la = Length(a.x, a.y, a.z), lb = Length(b.x, b.y, b.z);
            passes = la == 0.0f || lb == 0.0f ||
                     std::cos(c.threshold * kDegrees) < (a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb);
            break;
          }
          case 14: {
            if (cls < 0) {
              // Class by clearance: her height (0) over the point, the path's flat speed below 10.
              const float clearance = -q.z;
              cls = 0;
              for (const zyn::ClassificationRule& cr : kClassRules) {
                if (cr.lower <= clearance && clearance < cr.upper) {
                  cls = cr.cls;
                  break;
                }
              }
            }
            passes = cls != 3 && cls != 11 && cls != 12;
            break;
          }
          case 46: {
            const zyn::Vector3& s0 = p.segmentStart[i];
            const zyn::Vector3& s1 = p.segmentEnd[i];
            passes = Length(s1.x - s0.x, s1.y - s0.y, s1.z - s0.z) > c.threshold;
            break;
          }
          default: passes = false; break;
        }
      }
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
    chosen = ReferenceSearch(plain, *scene.written->Request()->ruleSet, &contacts);
    benchmark::DoNotOptimize(chosen);
  }
  state.counters["contacts"] = contacts;
  state.counters["chosen_x"] = chosen >= 0 ? plain.point[static_cast<uint32_t>(chosen)].x : 0.0f;
  state.counters["chosen_time"] = chosen >= 0 ? plain.time[static_cast<uint32_t>(chosen)] : 0.0f;
}
BENCHMARK(BM_UpdateLinkReference);

}  // namespace

BENCHMARK_MAIN();
