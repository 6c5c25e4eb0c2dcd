/*
 * Checks that loaded records link only into the bytes they came from, before a search follows
 * those links. Each of the two public checks wraps the buffer in a Section, proves that the top
 * record lies inside it, and only then reads that record's counts and links. Sets, rules,
 * conditions and lists follow the same pattern one level down. The left-to-right order of the
 * tests is therefore part of the check, and the first failure ends it with false.
 */
#include "game/player/traversal/TraversalRecords.h"

namespace zyn {

namespace traversal_records {

// The bytes a record's links may point into.
class Section {
 public:
  Section(const void* begin, size_t size)
      : begin_(reinterpret_cast<uintptr_t>(begin)), end_(reinterpret_cast<uintptr_t>(begin) + size) {}

  /// `count` records of `T` at `p` lie inside (no records at all always do), aligned for T.
  template <class T>
  bool Holds(const T* p, uint32_t count) const {
    if (count == 0) return true;
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    if (p == nullptr || at < begin_ || at > end_ || at % alignof(T) != 0) return false;
    // Dividing the bytes left, instead of multiplying count by size, cannot overflow on a huge
    // count. With 100 bytes left and 28-byte conditions the quotient is 3, so a count of 3 fits
    // and 4 does not.
    return (end_ - at) / sizeof(T) >= count;
  }

 private:
  uintptr_t begin_, end_;
};

bool RuleFits(const TraversalRule& rule, const Section& s) {
  return s.Holds(rule.bits.Get(), rule.bitCount) && s.Holds(rule.conditions.Get(), rule.conditionCount) &&
         s.Holds(rule.firstTypes.Get(), rule.firstTypeCount) && s.Holds(rule.secondTypes.Get(), rule.secondTypeCount);
}

// Reads the condition array itself, so RuleFits must have accepted that array first.
bool ConditionsFit(const TraversalRule& rule, const Section& s) {
  for (uint32_t i = 0; i < rule.conditionCount; ++i) {
    const RuleCondition& c = rule.conditions[i];
    if (!s.Holds(c.bits.Get(), c.bitCount)) return false;
  }
  return true;
}

bool RuleChecks(const TraversalRule* rule, const Section& s) {
  return rule == nullptr || (s.Holds(rule, 1) && RuleFits(*rule, s) && ConditionsFit(*rule, s));
}

bool SetChecks(const RuleSet* set, const Section& s) {
  // A null set passes because it is optional.
  if (set == nullptr) return true;
  if (!s.Holds(set, 1) || !s.Holds(set->bits.Get(), set->bitCount) || !s.Holds(set->types.Get(), set->typeCount) ||
      !s.Holds(set->rules.Get(), set->ruleCount)) {
    return false;
  }
  for (uint32_t i = 0; i < set->ruleCount; ++i) {
    if (!RuleChecks(&set->rules[i], s)) return false;
  }
  return true;
}

}  // namespace traversal_records

using namespace traversal_records;

bool CheckPredictionRequest(const PredictionRequest* request, const void* begin, size_t size) {
  const Section s(begin, size);
  if (request == nullptr || !s.Holds(request, 1)) return false;
  return (request->heightLimit == nullptr || s.Holds(request->heightLimit.Get(), 1)) &&
         SetChecks(request->ruleSet, s) && RuleChecks(request->rule, s) && SetChecks(request->chosenRuleSet, s) &&
         s.Holds(request->terms.Get(), request->termCount);
}

bool CheckTraversalData(const TraversalData* data, const void* begin, size_t size) {
  const Section s(begin, size);
  if (data == nullptr || !s.Holds(data, 1)) return false;
  // The sign is tested before the cast, which would turn -1 into 4294967295.
  return data->ruleCount >= 0 && s.Holds(data->rules.Get(), static_cast<uint32_t>(data->ruleCount));
}

}  // namespace zyn
