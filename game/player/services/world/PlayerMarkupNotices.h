#pragma once
// What the player's handlers tell the game's markup manager, which lies above the player: that
// she touches a markup or no longer does, and the notice to the object the manager keeps for a
// markup (its flag operation, then its refresh). The game shell installs the manager's notices
// when it makes the manager; the least notices reach no manager and do nothing.
//
//   zyn::GetPlayerMarkupNotices().NotifyMarkupObject(*markup, 1);
//   zyn::GetPlayerMarkupNotices().SetTouched(*owner, *markup, false);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct Markup;

class PlayerMarkupNotices {
 public:
  virtual ~PlayerMarkupNotices() = default;
  /// When the manager keeps an object for the markup: its flag operation with `flag`, then its
  /// refresh; otherwise nothing.
  virtual void NotifyMarkupObject(const Markup& markup, uint32_t flag) = 0;
  /// The player touches the markup, or no longer does.
  virtual void SetTouched(Instance& player, const Markup& markup, bool touched) = 0;
};

class LeastPlayerMarkupNotices final : public PlayerMarkupNotices {
 public:
  void NotifyMarkupObject(const Markup&, uint32_t) override {}
  void SetTouched(Instance&, const Markup&, bool) override {}
};

ServiceSlot<PlayerMarkupNotices>& PlayerMarkupNoticesSlot();
/// The notices in force; never null.
inline PlayerMarkupNotices& GetPlayerMarkupNotices() { return PlayerMarkupNoticesSlot().Get(); }

}  // namespace zyn
