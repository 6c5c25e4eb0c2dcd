#pragma once
// A scripted fall world for the flight and fall routines' tests: the jump heading it answers
// (recording the launches asked about), a tracking limit, a moving platform's velocity, a
// fall rule and a ridden vehicle, installed for the fake's lifetime; and a jump search that
// lists one jump kind's record.

#include <cstdint>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/player/markup/MarkupKindTuning.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/services/world/PlayerFallWorld.h"
#include "tests/game/player/QuietPlayerServices.h"

namespace test_flight {

class FakeFallWorld final : public zyn::PlayerFallWorld {
 public:
  float JumpHeading(zyn::Instance&, const zyn::TraversalTargetRecord&, const zyn::Vector3& launch, float,
                    bool faceFlag) override {
    launches.push_back(launch);
    faceFlags.push_back(faceFlag);
    return heading;
  }
  float TrackingSpeedLimit(zyn::Instance&, const zyn::MarkupKindTuning&) override { return trackingLimit; }
  bool PlatformPointVelocity(zyn::Instance&, zyn::Instance& on, int32_t attach, float, zyn::Vector3* out) override {
    platforms.push_back(&on);
    attaches.push_back(attach);
    if (platformMoves) *out = platformVelocity;
    return platformMoves;
  }
  float LethalFallHeight(zyn::Instance&, float) override { return lethalHeight; }
  float FallDamage(zyn::Instance&, float height, float, float) override {
    heights.push_back(height);
    return damage;
  }
  bool RiddenVehicle(zyn::Instance&, zyn::RiddenVehicleFall* out) override {
    if (rides) *out = vehicle;
    return rides;
  }

  float heading = 1.25f;
  float trackingLimit = 0.0f;
  bool platformMoves = false;
  zyn::Vector3 platformVelocity = {};
  float lethalHeight = 1000.0f;
  float damage = 0.0f;
  bool rides = false;
  zyn::RiddenVehicleFall vehicle;
  std::vector<zyn::Vector3> launches;
  std::vector<bool> faceFlags;
  std::vector<zyn::Instance*> platforms;
  std::vector<int32_t> attaches;
  std::vector<float> heights;

 private:
  zyn::ScopedService<zyn::PlayerFallWorld> use_{zyn::PlayerFallWorldSlot(), *this};
};

/// Lists the record of one jump kind; every other kind is unlisted.
class OneKindJumpSearch final : public test::QuietJumpSearch {
 public:
  const zyn::MarkupKindTuning* GetMarkupKindTuning(zyn::Instance&, int32_t kind) override {
    return kind == listedKind ? &tuning : nullptr;
  }

  int32_t listedKind = 7;
  zyn::MarkupKindTuning tuning{};

 private:
  zyn::ScopedService<zyn::PlayerJumpSearch> use_{zyn::PlayerJumpSearchSlot(), *this};
};

}  // namespace test_flight
