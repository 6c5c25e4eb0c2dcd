#pragma once
// The filters a LAN search applies to the sessions it found: each compares one field of the
// found session with the criteria; the aggregate keeps a session only when all of them do.
//
//   SearchFilterAggregate filters(criteria);   // link type, game mode and build id
//   if (filters.Accepts(found)) keep(found);

#include <memory>
#include <vector>

#include "game/net/session/NetSessionParams.h"

namespace zyn {

class SearchFilter {
 public:
  virtual ~SearchFilter() = default;
  virtual bool Accepts(const NetSessionParams& found) const = 0;
};

class SearchLinkTypeFilter final : public SearchFilter {
 public:
  explicit SearchLinkTypeFilter(int32_t linkType) : linkType_(linkType) {}
  bool Accepts(const NetSessionParams& found) const override { return found.linkType == linkType_; }

 private:
  int32_t linkType_;
};

class SearchGameModeFilter final : public SearchFilter {
 public:
  explicit SearchGameModeFilter(uint32_t gameMode) : gameMode_(gameMode) {}
  bool Accepts(const NetSessionParams& found) const override { return found.gameMode == gameMode_; }

 private:
  uint32_t gameMode_;
};

class SearchBuildIdFilter final : public SearchFilter {
 public:
  explicit SearchBuildIdFilter(uint32_t buildId) : buildId_(buildId) {}
  bool Accepts(const NetSessionParams& found) const override { return found.buildId == buildId_; }

 private:
  uint32_t buildId_;
};

class SearchFilterAggregate final : public SearchFilter {
 public:
  /// The three filters of the criteria.
  explicit SearchFilterAggregate(const NetSessionParams& criteria);
  /// True only when every filter accepts.
  bool Accepts(const NetSessionParams& found) const override;

 private:
  std::vector<std::unique_ptr<SearchFilter>> filters_;
};

}  // namespace zyn
