#include "game/shell/objectmodel/GameInventoryNotices.h"

#include "engine/instance/Instance.h"
#include "game/components/neighbours/InventoryNotices.h"
#include "game/player/Player.h"
#include "game/ui/MenuManagerImpl.h"

namespace zyn {

namespace {

class GameInventoryNotices final : public InventoryNotices {
 public:
  // A weapon of the kind joined the HUD player's inventory: its slot on her weapon select.
  void ItemAdded(Instance& owner, int32_t kind) override { GetMenuManagerImpl().UpdateSlotState(owner.uniqueId, kind); }
  // The HUD player's ammunition counter and her weapon select's count of the kind show what she
  // now carries.
  void AmmoDisplayChanged(Instance& owner, int32_t kind) override {
    MenuManagerImpl& menus = GetMenuManagerImpl();
    if (menus.GetPlayerHud(owner.uniqueId).playerInstanceId != owner.uniqueId) return;
    menus.RefreshAmmoCounter(owner.uniqueId);
    menus.UpdateTypeAmmoCount(owner.uniqueId, kind, true);
  }
  void SlotCountChanged(Instance& owner) override { least_.SlotCountChanged(owner); }
  void ProfileItemSeen(Instance& player, int32_t kind, uint32_t objectId) override {
    least_.ProfileItemSeen(player, kind, objectId);
  }
  void ActiveItemCleared(Instance& player) override { least_.ActiveItemCleared(player); }
  void PlayerWeaponStowed(Instance& player) override { least_.PlayerWeaponStowed(player); }
  void PlayerWeaponDrawn(Instance& player) override { least_.PlayerWeaponDrawn(player); }
  // A player without her record makes no request.
  bool PrepareUseRequest(Instance& player, Instance& item, WeaponShotParams& request) override {
    return Player::BuildShotRequest(&player, &item, &request);
  }
  bool HidesHeldItems(Instance& player) override { return least_.HidesHeldItems(player); }
  void PlayItemEffect(Instance& item, const void* effect) override { least_.PlayItemEffect(item, effect); }
  bool KeepsNormalSpeed(const Instance& instance) override { return least_.KeepsNormalSpeed(instance); }
  void SetKeepsNormalSpeed(Instance& item, bool keep) override { least_.SetKeepsNormalSpeed(item, keep); }
  uint32_t UseCarriedHealthBag(Instance& owner, Instance& item, uint32_t argument) override {
    return least_.UseCarriedHealthBag(owner, item, argument);
  }

 private:
  LeastInventoryNotices least_;
};

}  // namespace

void InstallGameInventoryNotices() {
  static GameInventoryNotices notices;
  InventoryNoticesSlot().Install(notices);
}

}  // namespace zyn
