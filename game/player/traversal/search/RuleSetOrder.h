#pragma once
// The order a rule set is applied in, shared by the single-candidate form and the prepared
// loop over a whole list: the set's type list, then its rules in order (each behind its own
// type lists); a passing rule gives the candidate the set's bits.

#include <cstdint>

#include "engine/world/markup/Markup.h"
#include "game/player/traversal/search/SearchRecords.h"
#include "game/player/traversal/TraversalHost.h"
#include "game/player/traversal/TraversalRecords.h"
#include "game/player/traversal/search/TraversalSearch.h"

namespace zyn::rule_set_order {

/// In the list passes unless `excludes`; not in it passes only with `excludes`.
inline bool TypeListPasses(const uint8_t* types, uint32_t count, bool excludes, uint8_t type) {
  bool listed = false;
  for (uint32_t i = 0; i < count && !listed; ++i) listed = types[i] == type;
  return listed != excludes;
}

/// Applies the set to the candidate, `ruleHolds(i)` testing rule i's conditions. False for an
/// excluded markup or one the type lists leave out.
template <class RuleTest>
inline bool Apply(const RuleSet& set, const TraversalSearchContext& ctx, TraversalHost& host, Candidate& cand,
                  SearchList<Candidate>* passing, bool stopAtFirst, const RuleTest& ruleHolds) {
  if (cand.markup == nullptr || host.IsExcludedForSearch(*cand.markup)) return false;
  const uint8_t type = static_cast<uint8_t>(cand.markup->GetTypeByte());
  if (!TypeListPasses(set.types, set.typeCount, (set.flags & RuleSet::kTypesExclude) != 0, type)) return false;
  const Markup* current = ctx.target.markup;
  bool passed = false;
  for (uint32_t i = 0; i < set.ruleCount; ++i) {
    const TraversalRule& rule = set.rules[i];
    if ((rule.flags & TraversalRule::kFirstApplies) != 0 &&
        !TypeListPasses(rule.firstTypes, rule.firstTypeCount, (rule.flags & TraversalRule::kFirstExcludes) != 0,
                        type)) {
      continue;
    }
    if ((rule.flags & TraversalRule::kSecondApplies) != 0 && current != nullptr &&
        !TypeListPasses(rule.secondTypes, rule.secondTypeCount, (rule.flags & TraversalRule::kSecondExcludes) != 0,
                        static_cast<uint8_t>(current->GetTypeByte()))) {
      continue;
    }
    if (!ruleHolds(i)) continue;
    TraversalSearch::SetTagBits(cand.tags, set.bits, set.bitCount);
    if (passing != nullptr) passing->Push(cand);
    if (stopAtFirst) return true;
    passed = true;
  }
  return passed;
}

}  // namespace zyn::rule_set_order
