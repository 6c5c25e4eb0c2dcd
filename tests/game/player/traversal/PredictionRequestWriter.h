/*
 * Lays out a nested description of a request, held in ordinary vectors and optionals, as linked
 * records in a single buffer. The same writing pass runs twice: once without a buffer, to learn
 * the size, and once into a zeroed buffer with room for it. A cursor hands out aligned offsets in
 * both passes, so each writer must make the same reservations in the same order whether or not it
 * has memory to fill. WrittenRequest owns the buffer, and the request and the links inside it are
 * valid only while it lives.
 */
#pragma once
// Writes a prediction request as the player's object data holds it: the request, then its
// height limits, rule sets, rules, conditions, bit and type lists and scoring terms, all in
// one block (heap, low addresses) with their links as 32-bit words.
//
//   test_traversal::RequestSpec spec;
//   spec.rule = test_traversal::RuleSpec{...};
//   test_traversal::WrittenRequest written(spec);
//   zyn::CheckPredictionRequest(written.Request(), written.Begin(), written.Size());

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "game/player/traversal/TraversalRecords.h"

namespace test_traversal {

struct ConditionSpec {
  uint32_t kind = 0;
  int32_t a = 0;
  int32_t b = 0;
  float threshold = 0.0f;
  std::vector<uint32_t> bits;
  uint32_t flags = zyn::RuleCondition::kEnabled | zyn::RuleCondition::kOwnThreshold;
};

struct RuleSpec {
  float reference[3] = {};
  uint8_t flags = zyn::TraversalRule::kHasConditions;
  std::vector<uint32_t> bits;
  std::vector<ConditionSpec> conditions;
  std::vector<uint8_t> firstTypes;
  std::vector<uint8_t> secondTypes;
};

struct RuleSetSpec {
  std::vector<uint32_t> bits;
  uint32_t flags = zyn::RuleSet::kApplyToGathered | zyn::RuleSet::kTypesExclude;
  std::vector<uint8_t> types;  // with kTypesExclude and no types every markup passes
  std::vector<RuleSpec> rules;
};

struct RequestSpec {
  int32_t id = 1;
  int32_t kind = 0;
  uint32_t flags = 0;
  int32_t clearanceMode = 2;  // never sweeps
  float clearanceOffset[3] = {};
  std::optional<zyn::HeightLimitRecord> heightLimit;
  int32_t headingKind = 1;
  float headingValues[3] = {};
  int16_t timeDivisor = 1;
  float landing = 0.0f;
  std::optional<RuleSetSpec> ruleSet;
  std::optional<RuleSpec> rule;
  std::optional<RuleSetSpec> chosenRuleSet;
  std::vector<zyn::ScoringTerm> terms;
};

class WrittenRequest {
 public:
  explicit WrittenRequest(const RequestSpec& spec) {
    size_ = Write(spec, nullptr);
    // The trailing () zeroes the bytes, so padding and record fields that no writer sets read as
    // zero. The 16 spare bytes are not counted in Size().
    bytes_.reset(new uint8_t[size_ + 16]());
    base_ = bytes_.get();
    Write(spec, base_);
  }
  const zyn::PredictionRequest* Request() const { return reinterpret_cast<const zyn::PredictionRequest*>(base_); }
  uint8_t* Begin() { return base_; }
  size_t Size() const { return size_; }

 private:
  // Appends records at aligned offsets; counts only while `out` is null.
  struct Cursor {
    uint8_t* out;
    size_t at = 0;
    template <class T>
    T* Reserve(size_t count) {
      // Rounds up to the type's alignment: at offset 13 with alignment 4, (13 + 3) / 4 * 4 = 16.
      // The offset advances even when there is no buffer, which is how the first pass measures.
      at = (at + alignof(T) - 1) / alignof(T) * alignof(T);
      T* p = out != nullptr ? reinterpret_cast<T*>(out + at) : nullptr;
      at += sizeof(T) * count;
      return p;
    }
    template <class T>
    zyn::Ptr32<const T> List(const std::vector<T>& items) {
      // An empty list takes no space and becomes a null link; its count is written separately as
      // 0.
      if (items.empty()) return nullptr;
      T* p = Reserve<T>(items.size());
      // By now the space is counted; the measuring pass has nothing to copy into.
      if (p == nullptr) return nullptr;
      std::memcpy(p, items.data(), sizeof(T) * items.size());
      return p;
    }
  };

  // Reserves the conditions, then each condition's bits, then the rule's own lists, and only then
  // looks at whether there is a rule to fill.
  static void WriteRule(Cursor& c, const RuleSpec& spec, zyn::TraversalRule* rule) {
    zyn::RuleCondition* conditions = spec.conditions.empty() ? nullptr : c.Reserve<zyn::RuleCondition>(spec.conditions.size());
    std::vector<zyn::Ptr32<const uint32_t>> bitLists;
    for (const ConditionSpec& cs : spec.conditions) bitLists.push_back(c.List(cs.bits));
    const zyn::Ptr32<const uint32_t> bits = c.List(spec.bits);
    const zyn::Ptr32<const uint8_t> first = c.List(spec.firstTypes);
    const zyn::Ptr32<const uint8_t> second = c.List(spec.secondTypes);
    // Must stay below the reservations: returning sooner in the measuring pass would make the
    // buffer too small for the second pass.
    if (rule == nullptr) return;
    for (size_t i = 0; i < spec.conditions.size(); ++i) {
      const ConditionSpec& cs = spec.conditions[i];
      conditions[i] = {cs.kind, cs.a, cs.b, cs.threshold, bitLists[i], static_cast<uint32_t>(cs.bits.size()), cs.flags};
    }
    std::memcpy(rule->reference, spec.reference, sizeof rule->reference);
    rule->flags = spec.flags;
    rule->bits = bits;
    rule->bitCount = static_cast<uint32_t>(spec.bits.size());
    rule->conditions = conditions;
    rule->conditionCount = static_cast<uint32_t>(spec.conditions.size());
    rule->firstTypes = first;
    rule->firstTypeCount = static_cast<uint32_t>(spec.firstTypes.size());
    rule->secondTypes = second;
    rule->secondTypeCount = static_cast<uint32_t>(spec.secondTypes.size());
  }

  static zyn::Ptr32<const zyn::RuleSet> WriteSet(Cursor& c, const std::optional<RuleSetSpec>& spec) {
    if (!spec) return nullptr;
    zyn::RuleSet* set = c.Reserve<zyn::RuleSet>(1);
    zyn::TraversalRule* rules = spec->rules.empty() ? nullptr : c.Reserve<zyn::TraversalRule>(spec->rules.size());
    // Runs in the measuring pass too, passing null rules, so that the lists each rule owns are
    // counted.
    for (size_t i = 0; i < spec->rules.size(); ++i) WriteRule(c, spec->rules[i], rules != nullptr ? &rules[i] : nullptr);
    const zyn::Ptr32<const uint32_t> bits = c.List(spec->bits);
    const zyn::Ptr32<const uint8_t> types = c.List(spec->types);
    if (set == nullptr) return nullptr;
    *set = {bits, static_cast<uint32_t>(spec->bits.size()), spec->flags, types,
            static_cast<uint32_t>(spec->types.size()), rules, static_cast<uint32_t>(spec->rules.size())};
    return set;
  }

  static size_t Write(const RequestSpec& spec, uint8_t* out) {
    Cursor c{out};
    // Reserved first, so the request sits at offset 0, where Request() expects it.
    zyn::PredictionRequest* r = c.Reserve<zyn::PredictionRequest>(1);
    // A spec without a height limit reserves nothing here and leaves a null link.
    zyn::HeightLimitRecord* limit = spec.heightLimit ? c.Reserve<zyn::HeightLimitRecord>(1) : nullptr;
    const zyn::Ptr32<const zyn::RuleSet> set = WriteSet(c, spec.ruleSet);
    zyn::TraversalRule* rule = spec.rule ? c.Reserve<zyn::TraversalRule>(1) : nullptr;
    if (spec.rule) WriteRule(c, *spec.rule, rule);
    const zyn::Ptr32<const zyn::RuleSet> chosen = WriteSet(c, spec.chosenRuleSet);
    const zyn::Ptr32<const zyn::ScoringTerm> terms = c.List(spec.terms);
    if (r != nullptr) {
      if (limit != nullptr) *limit = *spec.heightLimit;
      *r = {};
      r->id = spec.id;
      r->kind = spec.kind;
      r->flags = spec.flags;
      r->clearanceMode = spec.clearanceMode;
      std::memcpy(r->clearanceOffset, spec.clearanceOffset, sizeof r->clearanceOffset);
      r->heightLimit = limit;
      r->headingKind = spec.headingKind;
      std::memcpy(r->headingValues, spec.headingValues, sizeof r->headingValues);
      r->timeDivisor = spec.timeDivisor;
      r->landing = spec.landing;
      r->ruleSet = set;
      r->rule = rule;
      r->chosenRuleSet = chosen;
      r->terms = terms;
      r->termCount = static_cast<uint32_t>(spec.terms.size());
    }
    // The final offset is the size that the first pass reports; the second pass's result is
    // dropped.
    return c.at;
  }

  std::unique_ptr<uint8_t[]> bytes_;
  uint8_t* base_ = nullptr;
  size_t size_ = 0;
};

}  // namespace test_traversal
