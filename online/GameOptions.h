#pragma once
// The matchmaking and balancing values the online services hand out as an options set:
// search pacing, sorting switches and four sort and weight lists. A set never received
// holds the defaults and the set id -1, and its lists answer the caller's default.
//
//   zyn::InitGameOptionDefaults();                 // once, before the first GameOptions
//   zyn::GameOptions options;
//   options.Parse(entity);                         // a "GetOptionsSet" answer
//   int32_t weight = options.GetListValue(zyn::GameOptions::kGameModeWeights, mode, -1);

#include <cstdint>
#include <vector>

namespace Feldra {
class ZEntity;
}  // namespace Feldra

namespace zyn {

class GameOptions {
 public:
  static constexpr int32_t kNeverReceived = -1;
  enum IntOption : uint32_t { kDelayBetweenSearches = 0, kSearchesBeforeCreating = 1, kRefreshTimeInMinutes = 2, kIntCount = 3 };
  enum BoolOption : uint32_t {
    kFilterByNat = 0,
    kSortQosResults = 1,
    kSortMatches = 2,
    kMatchOptions = 3,
    kMigrateAtStartup = 4,
    kBoolCount = 5
  };
  enum List : uint32_t { kPlayerCountSort = 0, kCasualStatesSort = 1, kRankedStatesSort = 2, kGameModeWeights = 3, kListCount = 4 };

  /// A copy of the defaults (InitGameOptionDefaults fills them).
  GameOptions();
  virtual ~GameOptions() = default;
  GameOptions(const GameOptions&) = default;
  GameOptions& operator=(const GameOptions&) = default;

  /// Copies every field, the lists deep.
  void Assign(const GameOptions& other) { *this = other; }
  /// Takes the options the entity carries (names matched ignoring case); missing or
  /// mistyped properties, and lists of another item count than the default's, keep their
  /// values. Nothing for a missing entity.
  void Parse(const Feldra::ZEntity* entity);

  int32_t GetSetId() const { return setId_; }
  /// 0 for an index outside the integer options.
  int32_t GetInt(uint32_t index) const { return index < kIntCount ? ints_[index] : 0; }
  /// false for an index outside the switches.
  bool GetBool(uint32_t index) const { return index < kBoolCount && bools_[index] != 0; }
  /// The element, or `fallback` while no set was received or past the list's end.
  int32_t GetListValue(uint32_t list, uint32_t element, int32_t fallback) const;
  /// The list's values (an empty list for an index outside them).
  const std::vector<int32_t>& GetList(uint32_t list) const;

 private:
  int32_t setId_ = kNeverReceived;
  int32_t ints_[kIntCount] = {};
  uint8_t bools_[kBoolCount] = {};
  std::vector<int32_t> lists_[kListCount];
};

/// Fills the default values and property names once; later calls change nothing.
void InitGameOptionDefaults();

}  // namespace zyn
