#pragma once
// A recording match for the death, respawn and wall-touch tests: the fade-in switch, the calls
// made in order, the fade channel's state and targets, the respawn requests, the wall-touch
// words and the family elements, and the opacities given to drawables;
// both installed for the fake's lifetime.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/player/services/network/PlayerMatchServices.h"
#include "game/player/services/network/PlayerRespawnNetwork.h"
#include "game/player/views/PlayerFading.h"

namespace test_activities {

class FakeMatchServices final : public zyn::PlayerMatchServices {
 public:
  void OnPlayerRespawn(zyn::Instance&) override { calls.emplace_back("rules"); }
  void NotifyPlayerDeath(zyn::Instance&) override { calls.emplace_back("death"); }
  void SetFadeChannelTarget(int channel, float percent, int32_t frames) override {
    fades.push_back({channel, percent, frames});
  }
  bool IsFadeChannelRising(int channel) override { return channel == 10 && rising; }
  bool IsFadeChannelAtTarget(int channel) override { return channel == 10 && atTarget; }
  void RequestRespawn() override { ++respawnRequests; }
  void StopAttachedItems(zyn::Instance&) override { calls.emplace_back("items"); }
  void ResetScreenEffects() override { calls.emplace_back("screen"); }
  void AddToWorldUpdate(zyn::Instance&) override { calls.emplace_back("world"); }
  bool WallTouchSetup(zyn::Instance&, zyn::PlayerWallTouchSetup* out) override {
    if (hasSetup) *out = setup;
    return hasSetup;
  }
  uint32_t FamilyElementCount(zyn::Instance&) override { return static_cast<uint32_t>(elements.size()); }
  bool FamilyElement(zyn::Instance&, uint32_t index, zyn::PlayerFamilyElement* out) override {
    asked.push_back(index);
    if (index >= elements.size() || !present) return false;
    *out = elements[index];
    return true;
  }
  bool RespawnProtection(zyn::Instance& player, float* seconds) override {
    protectionAsked.push_back(&player);
    if (beforeProtection) beforeProtection(player);
    if (grantsProtection) *seconds = protectionSeconds;
    return grantsProtection;
  }

  struct Fade {
    int channel;
    float percent;
    int32_t frames;
  };
  bool fadeIn = false;
  bool rising = false;    ///< channel 10 moves up
  bool atTarget = false;  ///< channel 10 has reached its target
  std::vector<Fade> fades;
  int respawnRequests = 0;
  std::vector<std::string> calls;
  bool hasSetup = false;
  zyn::PlayerWallTouchSetup setup;
  std::vector<zyn::PlayerFamilyElement> elements;
  bool present = true;  ///< false: the record lists elements but refreshes none
  std::vector<uint32_t> asked;
  bool grantsProtection = false;
  float protectionSeconds = 0.0f;
  std::vector<zyn::Instance*> protectionAsked;
  std::function<void(zyn::Instance&)> beforeProtection;  ///< runs as the rules are asked

 private:
  zyn::ScopedService<zyn::PlayerMatchServices> use_{zyn::PlayerMatchServicesSlot(), *this};

  // Her replicated player's part: the switch and the spawn transform in the same log.
  class Respawn final : public zyn::PlayerRespawnNetwork {
   public:
    explicit Respawn(FakeMatchServices& match) : match_(match) {}
    bool IsFadeInEnabled(zyn::Instance&) override { return match_.fadeIn; }
    void ApplyNetSpawnTransform(zyn::Instance&) override { match_.calls.emplace_back("spawn"); }

   private:
    FakeMatchServices& match_;
  };
  Respawn respawn_{*this};
  zyn::ScopedService<zyn::PlayerRespawnNetwork> useRespawn_{zyn::PlayerRespawnNetworkSlot(), respawn_};
};

class FakeFade final : public zyn::PlayerFadeServices {
 public:
  bool IsCinematicActive() override { return false; }
  void SetOpacity(zyn::Instance& instance, float opacity) override { given.emplace_back(&instance, opacity); }
  std::vector<std::pair<zyn::Instance*, float>> given;

 private:
  zyn::ScopedService<zyn::PlayerFadeServices> use_{zyn::PlayerFadeServicesSlot(), *this};
};

}  // namespace test_activities
