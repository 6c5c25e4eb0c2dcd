/*
 * Builds one filter per compared criterion and runs a found session through them in turn.
 */
#include "game/net/session/machine/SearchFilters.h"

namespace zyn {

// The filters copy their values, so the criteria need not outlive the aggregate.
SearchFilterAggregate::SearchFilterAggregate(const NetSessionParams& criteria) {
  filters_.push_back(std::make_unique<SearchLinkTypeFilter>(criteria.linkType));
  filters_.push_back(std::make_unique<SearchGameModeFilter>(criteria.gameMode));
  filters_.push_back(std::make_unique<SearchBuildIdFilter>(criteria.buildId));
}

bool SearchFilterAggregate::Accepts(const NetSessionParams& found) const {
  for (const auto& filter : filters_) {
    if (!filter->Accepts(found)) return false;
  }
  return true;
}

}  // namespace zyn
