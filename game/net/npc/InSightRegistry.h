#pragma once
// The process's view of the replicated in-sight sensors: the one sensors object of the store,
// and one level per sensor folded from every player's reported sight (0 unseen, 1 seen now),
// refreshed at most once a frame, and the nearest out-of-sight sensor of a client's kind.
//
//   zyn::InSightRegistry& registry = zyn::InSightRegistry::Get();
//   registry.Update(zyn::GetFrameNumber());
//   if (registry.FindOutOfSight(kind, observer, {}, filter, 0.1f, &found)) ...

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math/Vector.h"

namespace zyn {

class NetInSightSensors;

/// A player's sight of sensor `index`: 2 bits in byte index / 4, from bit (index mod 4) x 2;
/// 0 past the bitset.
uint32_t SightLevelAt(std::span<const int8_t> bitset, uint32_t index);
/// The level of sensor `index` over the reports of the players that carry one, among
/// `playerCount` players: 1 as soon as one sees it now, else the sum of 0.25 / playerCount per
/// sight step of each report.
float FoldSightLevel(std::span<const std::span<const int8_t>> reports, uint32_t playerCount, uint32_t index);

class InSightRegistry {
 public:
  /// Asked of a candidate point; true accepts it.
  struct Filter {
    bool (*accept)(void* context, const Vector3& point) = nullptr;
    void* context = nullptr;
  };

  /// The registry of the process, made on first use and never freed.
  static InSightRegistry& Get();
  /// The store's one sensors object; with `create`, a published master is made when the store
  /// holds none (null without a session). Null when two or more exist.
  static NetInSightSensors* GetSensors(bool create);

  /// Refolds the levels when the frame number is a new one.
  void Update(int64_t frame);
  /// The level of sensor `index`; 0 past the level array.
  float Level(uint32_t index) const { return index < levels_.size() ? levels_[index] : 0.0f; }
  uint32_t LevelCount() const { return static_cast<uint32_t>(levels_.size()); }
  /// Among the sensors of `kind` below `threshold` (and in `allowed` when it is not empty),
  /// the position nearest `reference` that the filter accepts; false when none is nearer than
  /// distance 0, or the levels are out of step with the list.
  bool FindOutOfSight(uint8_t kind, const Vector3& reference, std::span<const Vector3> allowed, const Filter& filter,
                      float threshold, Vector3* out) const;
  /// Forgets the levels and the frame and version last seen (a new session's list).
  void Forget();

 private:
  /// The folded level of one sensor over the players' reports.
  std::vector<float> levels_;
  int64_t lastFrame_ = -1;
  int64_t lastVersion_ = -1;
};

}  // namespace zyn
