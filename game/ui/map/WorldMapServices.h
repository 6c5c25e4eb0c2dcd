#pragma once
// What the world map asks of the layers above it: where the player stands and what she
// may see, the persistent variables of collectibles and gates, the content packs, the menu
// manager's highlighted map item, texts and objective breadcrumb, whether a notification
// is up, and her pad's left stick. The game installs its answers at start-up; the least
// default places the player nowhere, so the map shows no player, no region and no stick.
//
//   zyn::WorldMapServices& game = zyn::GetWorldMapServices();
//   if (game.IsContentAvailable(record.contentName.Get(), record.contentFlag)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class WorldMapServices {
 public:
  static constexpr int32_t kNoUnit = -1;

  virtual ~WorldMapServices() = default;

  // The player.
  /// The stream unit the instance is in; kNoUnit when none.
  virtual int32_t InstanceUnit(const Instance& instance) = 0;
  /// The key of the region she is in; 0 when none.
  virtual uint32_t PlayerRegion(const Instance& player) = 0;
  virtual Vector3 PlayerForward(const Instance& player) = 0;
  virtual bool PlayerHasTrait(const Instance& player, uint32_t trait) = 0;
  /// The requirement test of a collectible row's two words.
  virtual bool MeetsRequirement(const Instance& player, uint32_t first, uint32_t second) = 0;
  /// Her state flag that keeps fast travel shut (mounted, in combat and the like).
  virtual bool IsTravelBlocked(const Instance& player) = 0;
  /// The campsite number her HUD record holds; 0 when none.
  virtual int32_t PlayerCampsiteNumber(const Instance& player) = 0;

  // The game's data and state.
  virtual bool IsPersistentSet(uint32_t scope, uint32_t symbol) = 0;
  /// The persistent variable of that name in the scope.
  virtual bool IsPersistentNameSet(uint32_t scope, const char* name) = 0;
  /// Sets the persistent variable of that name in the scope.
  virtual void SetPersistentName(uint32_t scope, const char* name) = 0;
  /// True when the content pack (null or "": the game's own) and features are there.
  virtual bool IsContentAvailable(const char* contentName, uint32_t contentFlag) = 0;
  /// The menu manager's highlighted map item; 0 when none.
  virtual int32_t HighlightedMapItem() = 0;
  /// The menu manager's text of a key; the key itself when it has none.
  virtual const char* MenuText(const char* key) = 0;
  /// The objective breadcrumb the menu manager holds, or null.
  virtual Instance* ObjectiveBreadcrumb() = 0;
  virtual bool IsNotificationShown() = 0;
  /// The left stick (input axes 269 and 270) of the map movie's pad, pad 0 standing in when
  /// that pad is gone; false without a pad.
  virtual bool ReadLeftStick(float* x, float* y) = 0;
};

class LeastWorldMapServices final : public WorldMapServices {
 public:
  int32_t InstanceUnit(const Instance&) override { return kNoUnit; }
  uint32_t PlayerRegion(const Instance&) override { return 0; }
  Vector3 PlayerForward(const Instance&) override { return {1.0f, 0.0f, 0.0f, 0.0f}; }
  bool PlayerHasTrait(const Instance&, uint32_t) override { return false; }
  bool MeetsRequirement(const Instance&, uint32_t, uint32_t) override { return false; }
  bool IsTravelBlocked(const Instance&) override { return false; }
  int32_t PlayerCampsiteNumber(const Instance&) override { return 0; }
  bool IsPersistentSet(uint32_t, uint32_t) override { return false; }
  bool IsPersistentNameSet(uint32_t, const char*) override { return false; }
  void SetPersistentName(uint32_t, const char*) override {}
  bool IsContentAvailable(const char* contentName, uint32_t) override {
    return contentName == nullptr || contentName[0] == '\0';
  }
  int32_t HighlightedMapItem() override { return 0; }
  const char* MenuText(const char* key) override { return key; }
  Instance* ObjectiveBreadcrumb() override { return nullptr; }
  bool IsNotificationShown() override { return false; }
  bool ReadLeftStick(float*, float*) override { return false; }
};

ServiceSlot<WorldMapServices>& WorldMapServicesSlot();
inline WorldMapServices& GetWorldMapServices() { return WorldMapServicesSlot().Get(); }

}  // namespace zyn
