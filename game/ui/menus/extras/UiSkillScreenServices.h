#pragma once
// What the tutorial skills screen asks of the game beyond the menus: whether the local player
// exists, the skill listeners of the local player told of a purchase, and the flag the script
// layer reads to learn that the screen closed. The least answers have no local player (so
// nothing can be bought), tell nobody, and keep the flag themselves.
//
//   zyn::GetUiSkillScreenServices().TellSkillPurchased(row, column);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class UiSkillScreenServices {
 public:
  virtual ~UiSkillScreenServices() = default;
  virtual bool HasLocalPlayer() = 0;
  /// The local player's skill listeners hear of the purchase of the skill at (row, column).
  virtual void TellSkillPurchased(int32_t row, int32_t column) = 0;
  /// The menu manager's skills-screen-closed flag.
  virtual void SetSkillsScreenClosed(bool closed) = 0;
  virtual bool SkillsScreenClosed() = 0;
};

class LeastUiSkillScreenServices final : public UiSkillScreenServices {
 public:
  bool HasLocalPlayer() override { return false; }
  void TellSkillPurchased(int32_t, int32_t) override {}
  void SetSkillsScreenClosed(bool closed) override { closed_ = closed; }
  bool SkillsScreenClosed() override { return closed_; }

 private:
  bool closed_ = true;  // no skills screen has shown
};

ServiceSlot<UiSkillScreenServices>& UiSkillScreenServicesSlot();
/// UiSkillScreenServicesSlot().Get().
UiSkillScreenServices& GetUiSkillScreenServices();

}  // namespace zyn
