#pragma once
// A recording physics world for the physics activities' tests: her double's velocity, the
// last hit's velocity, the swim depth, the button flags set, the fall rule's calls and answer,
// the multiplayer answer, the sound-group marks, the underwater switches, the launch it computes, the held item's flag
// and the proxy's angles and orientations, installed for the fake's lifetime.

#include <cstdint>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/player/markup/MarkupLink.h"
#include "game/player/services/world/PlayerPhysicsWorld.h"

namespace test_activities {

class FakePhysicsWorld final : public zyn::PlayerPhysicsWorld {
 public:
  zyn::Vector3 ProxyVelocity(zyn::Instance&) override { return proxy; }
  zyn::Vector3 LastHitVelocity(zyn::Instance&, float) override { return hit; }
  bool SwimDepth(zyn::Instance&, float* depth) override {
    if (hasSwimDepth) *depth = swimDepth;
    return hasSwimDepth;
  }
  void SetButtonFlag(int32_t device, int32_t button, uint8_t flag) override { buttons.push_back({device, button, flag}); }
  bool ApplyFallDamage(zyn::Instance&, float height, float offset, float scale) override {
    falls.push_back({height, offset, scale});
    return dies;
  }
  bool IsMultiplayerCharacter(zyn::Instance&) override { return multiplayer; }
  void MarkListedSoundGroups(bool mark) override { marks.push_back(mark); }
  void SetUnderwaterSound(bool underwater) override { underwaterSwitches.push_back(underwater); }
  void ComputeLaunch(zyn::Instance&, zyn::MarkupLink& link, const zyn::PredictionRequest*) override {
    link.jumpVelocity = launch;
  }
  bool HeldItemFlag(zyn::Instance&) override { return heldItemFlag; }
  bool ProxyStoredAngles(zyn::Instance&, zyn::Vector3* degrees) override {
    if (hasProxy) *degrees = proxyAngles;
    return hasProxy;
  }
  void SetProxyOrientation(zyn::Instance&, const zyn::Quaternion& q) override { orientations.push_back(q); }

  struct Press {
    int32_t device, button;
    uint8_t flag;
  };
  struct Fall {
    float height, offset, scale;
  };
  zyn::Vector3 proxy = {};
  zyn::Vector3 hit = {};
  bool hasSwimDepth = false;
  float swimDepth = 0.0f;
  bool dies = false;
  bool multiplayer = false;
  zyn::Vector3 launch = {};
  bool heldItemFlag = false;
  bool hasProxy = false;
  zyn::Vector3 proxyAngles = {};
  std::vector<zyn::Quaternion> orientations;
  std::vector<Press> buttons;
  std::vector<Fall> falls;
  std::vector<bool> marks;
  std::vector<bool> underwaterSwitches;

 private:
  zyn::ScopedService<zyn::PlayerPhysicsWorld> use_{zyn::PlayerPhysicsWorldSlot(), *this};
};

}  // namespace test_activities
