/*
 * Answers the world map's questions by passing each one to the game system that holds the answer,
 * such as the region manager, trait lookup, persistent variable store, DLC manager or pad input.
 * The object has no fields, so every answer is read afresh at the call. Questions about persistent
 * variables share one path: a name becomes a symbol, symbol and scope become a key, and the key is
 * read or written in the bool table. A few answers are constants, such as travel never being
 * blocked.
 */
#include "game/shell/loop/GameWorldMapServices.h"

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/symbols/SymbolManager.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/script/variables/PersistentVariableStore.h"
#include "game/components/Traits.h"
#include "game/npc/NpcGeometry.h"
#include "game/player/regions/RegionManager.h"
#include "game/shell/input/Input.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/map/WorldMapServices.h"
#include "online/DLCManager.h"

namespace zyn {
namespace {

// The left stick's input axes, read on any input token.
constexpr int kLeftStickX = 269;
constexpr int kLeftStickY = 270;
constexpr int kStickInputToken = -1;  // any token
constexpr int kStickPad = 0;
// A collectible's requirement word that asks for nothing.
constexpr uint32_t kNoRequirement = 0;

// Any nonzero value stored in the bool table counts as set.
bool IsPersistentKeySet(const PersistentVariableKey& key) {
  return GetPersistentVariableStore().Get(PersistentTable::kBool, key) != 0;
}

// A scope names the owner of its variables; scope 0 is the global one.
PersistentVariableKey ScopedKey(uint32_t scope, uint16_t name) {
  if (scope == 0) return PersistentVariableKey::Global(name);
  // Scope 7 with name 42 gives the numbered key (42, 7), a different variable from the global 42
  // that scope 0 would give.
  return PersistentVariableKey::Numbered(PersistentVariableKey::kNumber, name, static_cast<int32_t>(scope));
}

class GameWorldMap final : public WorldMapServices {
 public:
  int32_t InstanceUnit(const Instance& instance) override {
    // An instance without a stream component belongs to no unit and answers kNoUnit.
    const StreamComponent* stream = GetStreamComponent(&instance);
    return stream != nullptr ? static_cast<int32_t>(stream->currentUnitId) : kNoUnit;
  }
  uint32_t PlayerRegion(const Instance& player) override {
    return RegionManager::GetInstance().GetInstanceRegion(player);
  }
  Vector3 PlayerForward(const Instance& player) override { return GetInstanceForward(player); }
  bool PlayerHasTrait(const Instance& player, uint32_t trait) override { return CharacterHasTrait(&player, trait); }
  // The first word is the trait the collectible asks for; the second is not read by the game.
  bool MeetsRequirement(const Instance& player, uint32_t first, uint32_t) override {
    return first == kNoRequirement || CharacterHasTrait(&player, first);
  }
  bool IsTravelBlocked(const Instance&) override { return false; }
  int32_t PlayerCampsiteNumber(const Instance&) override { return 0; }
  bool IsPersistentSet(uint32_t scope, uint32_t symbol) override {
    // Symbol 0 stands for no name and reads as not set, without touching the store.
    return symbol != 0 && IsPersistentKeySet(ScopedKey(scope, static_cast<uint16_t>(symbol)));
  }
  bool IsPersistentNameSet(uint32_t scope, const char* name) override {
    // A null name takes the same path as a failed lookup: both leave symbol 0 and read as not set.
    const uint32_t symbol = name != nullptr ? GetSymbolManager().Find(name) : 0;
    return symbol != 0 && IsPersistentSet(scope, symbol);
  }
  void SetPersistentName(uint32_t scope, const char* name) override {
    // Writing goes through Add where the query above uses Find. A null name or a symbol of 0
    // writes nothing.
    const uint16_t symbol = name != nullptr ? GetSymbolManager().Add(name) : 0;
    if (symbol != 0) GetPersistentVariableStore().Set(PersistentTable::kBool, ScopedKey(scope, symbol), 1);
  }
  bool IsContentAvailable(const char* contentName, uint32_t contentFlag) override {
    return GetDLCManager().IsContentAvailable(contentName, contentFlag);
  }
  int32_t HighlightedMapItem() override { return 0; }
  const char* MenuText(const char* key) override { return GetMenuManager().LocalizeString(key); }
  Instance* ObjectiveBreadcrumb() override { return nullptr; }
  bool IsNotificationShown() override {
    // While there is no display manager the map is told that no notification is up.
    const NotificationDisplayManagerBase* notifications = GetNotificationDisplayManager();
    return notifications != nullptr && notifications->Current() != nullptr;
  }
  bool ReadLeftStick(float* x, float* y) override {
    // Without pad 0 both outputs are left untouched, so the caller must check the result before
    // using them.
    if (!Input::IsDevicePresent(kStickPad)) return false;
    *x = Input::GetActionValue(kStickPad, kLeftStickX, kStickInputToken);
    *y = Input::GetActionValue(kStickPad, kLeftStickY, kStickInputToken);
    return true;
  }
};

}  // namespace

WorldMapServices& GetGameWorldMapServices() {
  // Built on the first call and shared by all later ones, so installing again hands the slot the
  // same object.
  static GameWorldMap services;
  return services;
}

void InstallGameWorldMapServices() { WorldMapServicesSlot().Install(GetGameWorldMapServices()); }

}  // namespace zyn
