// A fuzzed prediction request searched over a fixed markup world: the input's first part
// picks the request's fields, its rule sets, rules, conditions (kinds and vector kinds up to
// past their ranges), bit and type lists and scoring terms, which the request writer lays
// out; the rest pokes bytes of the written block (links and counts included). A request that
// its check refuses is dropped; one it passes must search without a crash, a hang or a read
// outside its block, with gathered candidates on a ledge, a balance beam, a zipline and a pole
// over a ground box and a wall.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

#include "game/player/markup/MarkupLink.h"
#include "game/player/traversal/search/TraversalSearch.h"
#include "tests/game/player/traversal/PredictionRequestWriter.h"
#include "tests/game/player/traversal/TraversalRig.h"

namespace {

using test_traversal::ConditionSpec;
using test_traversal::RuleSetSpec;
using test_traversal::RuleSpec;

constexpr uint32_t kMaxItems = 6;

std::vector<uint32_t> Bits(FuzzedDataProvider& in) {
  std::vector<uint32_t> bits(in.ConsumeIntegralInRange<uint32_t>(0, 3));
  for (uint32_t& b : bits) b = in.ConsumeIntegralInRange<uint32_t>(0, 40);
  return bits;
}

std::vector<uint8_t> Types(FuzzedDataProvider& in) {
  std::vector<uint8_t> types(in.ConsumeIntegralInRange<uint32_t>(0, 3));
  for (uint8_t& t : types) t = in.ConsumeIntegralInRange<uint8_t>(0, 21);
  return types;
}

RuleSpec Rule(FuzzedDataProvider& in) {
  RuleSpec rule;
  for (float& r : rule.reference) r = in.ConsumeFloatingPointInRange(-50.0f, 50.0f);
  rule.flags = in.ConsumeIntegral<uint8_t>();
  rule.bits = Bits(in);
  rule.firstTypes = Types(in);
  rule.secondTypes = Types(in);
  const uint32_t conditions = in.ConsumeIntegralInRange<uint32_t>(0, kMaxItems);
  for (uint32_t i = 0; i < conditions; ++i) {
    ConditionSpec c;
    c.kind = in.ConsumeIntegralInRange<uint32_t>(0, 53);
    c.a = in.ConsumeIntegralInRange<int32_t>(-1, 38);
    c.b = in.ConsumeIntegralInRange<int32_t>(-1, 38);
    c.threshold = in.ConsumeFloatingPoint<float>();
    c.bits = Bits(in);
    c.flags = in.ConsumeIntegralInRange<uint32_t>(0, 7);
    rule.conditions.push_back(c);
  }
  return rule;
}

std::optional<RuleSetSpec> Set(FuzzedDataProvider& in) {
  if (!in.ConsumeBool()) return std::nullopt;
  RuleSetSpec set;
  set.bits = Bits(in);
  set.flags = in.ConsumeIntegralInRange<uint32_t>(0, 7);
  set.types = Types(in);
  const uint32_t rules = in.ConsumeIntegralInRange<uint32_t>(0, 4);
  for (uint32_t i = 0; i < rules; ++i) set.rules.push_back(Rule(in));
  return set;
}

test_traversal::RequestSpec Spec(FuzzedDataProvider& in) {
  test_traversal::RequestSpec spec;
  spec.kind = in.ConsumeIntegralInRange<int32_t>(0, 6);
  spec.flags = in.ConsumeIntegral<uint32_t>();
  spec.clearanceMode = in.ConsumeIntegralInRange<int32_t>(-1, 5);
  for (float& f : spec.clearanceOffset) f = in.ConsumeFloatingPointInRange(-20.0f, 20.0f);
  if (in.ConsumeBool()) spec.heightLimit = zyn::HeightLimitRecord{in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>()};
  spec.headingKind = in.ConsumeIntegralInRange<int32_t>(-1, 21);
  for (float& f : spec.headingValues) f = in.ConsumeFloatingPoint<float>();
  spec.timeDivisor = in.ConsumeIntegral<int16_t>();
  spec.landing = in.ConsumeFloatingPoint<float>();
  spec.ruleSet = Set(in);
  if (in.ConsumeBool()) spec.rule = Rule(in);
  spec.chosenRuleSet = Set(in);
  const uint32_t terms = in.ConsumeIntegralInRange<uint32_t>(0, kMaxItems);
  for (uint32_t i = 0; i < terms; ++i) {
    spec.terms.push_back({in.ConsumeIntegralInRange<uint32_t>(0, 12), in.ConsumeFloatingPoint<float>(),
                          in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>()});
  }
  return spec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  test_traversal::WrittenRequest written(Spec(in));
  // Pokes: (offset, byte) pairs into the written block.
  while (in.remaining_bytes() >= 3) {
    const uint16_t at = in.ConsumeIntegral<uint16_t>();
    const uint8_t value = in.ConsumeIntegral<uint8_t>();
    if (at < written.Size()) written.Begin()[at] = value;
  }
  if (!zyn::CheckPredictionRequest(written.Request(), written.Begin(), written.Size())) return 0;

  static test_traversal::TraversalRig* rig = [] {
    auto* r = new test_traversal::TraversalRig;
    r->host.boxes.push_back({{-100.0f, -100.0f, -10.0f, 0.0f}, {100.0f, 100.0f, 0.0f, 0.0f}, {}});
    r->host.boxes.push_back({{-100.0f, 40.0f, 0.0f, 0.0f}, {100.0f, 41.0f, 50.0f, 0.0f}, {}});
    r->host.velocity = {0.0f, 3.0f, 4.0f, 0.0f};
    r->host.traversalData.classification = 1;
    static const zyn::ClassificationRule rules[] = {{2, -50.0f, 50.0f, 2, 0}, {6, 0.0f, 30.0f, 3, 1},
                                                   {5, -1000.0f, 1000.0f, 5, 2}, {8, 0.0f, 100.0f, 1, 3},
                                                   {7, 0.0f, 100.0f, 7, 4}, {12, -5.0f, 5.0f, 0, 7}};
    r->host.traversalData.rules = rules;
    r->host.traversalData.ruleCount = 6;
    for (zyn::Markup* m : {&r->ledge, &r->beam, &r->zipline, &r->pole}) {
      for (float t : {0.1f, 0.5f, 0.95f}) r->host.gathered.push_back(r->On(*m, t, 2.0f + 10.0f * t));
    }
    r->host.target.markup = &r->ledge;
    r->host.target.position = 0.5f;
    return r;
  }();
  rig->host.applied.clear();
  rig->host.freeMotions.clear();
  rig->host.published.clear();
  rig->host.rays.clear();
  rig->host.masks.clear();
  rig->host.windows.clear();
  rig->host.angleLimits.clear();
  rig->host.headings.clear();
  static zyn::MarkupPrediction* prediction = new zyn::MarkupPrediction;
  zyn::MarkupLink link;
  prediction->UpdateLink(rig->character, link, written.Request());
  return 0;
}
