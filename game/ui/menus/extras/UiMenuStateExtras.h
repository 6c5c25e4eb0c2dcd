#pragma once
// The extras hub (also the panel-less costume, survivor and code entries): concept art, the
// character gallery and the credits, one tab of the front end's top row between the
// multiplayer menu and the options. While the extras show, the units' parts that the
// character gallery's groups name stay active so that the characters stand behind the menus;
// leaving the extras area deactivates them and saves the profile.
//
//   items: 0 concept art (38), 1 character gallery (39), 2 credits (40)

#include <cstdint>

#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

class UiMenuStateExtras final : public UiMenuStateGeneric {
 public:
  enum Item : int32_t { kConceptArt, kCharacterGallery, kCredits, kItemCount };

  using UiMenuStateGeneric::UiMenuStateGeneric;

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnAccept(int32_t value) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  /// The move sound is the first word of the global sound record; other kinds as any screen.
  void PlayMenuSound(int32_t kind) override;

  /// The state the item leads to (-1 for no item).
  static int32_t ItemState(int32_t item);
  /// The item that leads to `from` (-1 when none does).
  static int32_t ReturnItem(int32_t from);
  /// True for the extras screens the hub's entries open (36-40): the gallery parts stay.
  static bool IsExtrasPage(int32_t id);
};

}  // namespace zyn
