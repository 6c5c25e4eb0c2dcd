#pragma once
// The battle conductor's engagement and channel rules written plainly for the benchmark:
// records, claimants, channels and definitions in growable arrays, found by linear search,
// instances by id with a liveness list and positions. Same answers as the conductor.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/math/Vector.h"

namespace conductor_bench {

struct ReferenceDef {
  int32_t key;
  uint8_t flags;
  float duration;
  float globalDuration;
  std::vector<int32_t> linked;
};

/// What the reference needs of the world: whether an id is alive and where it stands.
struct ReferenceWorld {
  std::vector<bool> alive;
  std::vector<zyn::Vector3> positions;
  bool Alive(int64_t id) const { return id > 0 && static_cast<size_t>(id) < alive.size() && alive[id]; }
};

class ReferenceConductor {
 public:
  ReferenceConductor(const ReferenceWorld& world, std::vector<ReferenceDef> defs, int32_t maxActive, float timeout)
      : world_(world), defs_(std::move(defs)), maxActive_(maxActive), timeoutMs_(static_cast<uint32_t>(timeout * 1000.0f)) {}

  bool RequestEngagement(uint32_t claimant, uint32_t object, bool join, uint32_t now);
  bool TryActivateOn(uint32_t claimant, uint32_t object, uint32_t now);
  /// mode 0 ask, 1 take and hold, 2 take briefly.
  bool RequestAttackChannel(uint32_t attacker, uint32_t target, int32_t channel, int32_t mode, bool takeOver,
                            float cooldown, uint32_t now);
  void SetCooldowns(uint32_t object, int32_t channel, float duration, float global, bool skipGlobal, bool overwrite,
                    uint32_t now);
  void ReleaseChannel(uint32_t holder, uint32_t object, int32_t channel, uint32_t now);
  uint32_t ActiveClaimants() const;

 private:
  struct Channel {
    uint32_t holder = 0;
    uint32_t end = 0;
    uint8_t flags = 0;
  };
  struct Claimant {
    uint32_t id;
    bool waiting;
  };
  struct Record {
    uint32_t object = 0;
    uint32_t refresh = 0;
    std::vector<Channel> channels = std::vector<Channel>(17);
    std::vector<Claimant> claimants;
  };
  int32_t FindRecord(uint32_t object, uint32_t now);
  const ReferenceDef* FindDef(int32_t key) const;
  void Remove(std::vector<Claimant>& claimants, size_t i);
  void RemoveRecord(size_t i);

  const ReferenceWorld& world_;
  std::vector<ReferenceDef> defs_;
  int32_t maxActive_;
  uint32_t timeoutMs_;
  std::vector<Record> records_;
};

}  // namespace conductor_bench
