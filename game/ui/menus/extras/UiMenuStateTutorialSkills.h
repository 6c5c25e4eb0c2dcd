#pragma once
// The tutorial skills screen: one skill of the progression data during play, its title, its
// description, a slide show of its pictures and, when it can be bought, a purchase button
// (grid button 0; Close is 1). Whoever opens it says which skill first: the panel's skill
// selection (row and column, each one up), or a progression item's table index.
//
//   skills.SetSelection(row + 1, column + 1);   // or skills.ShowItem(index);
//   skills.lockStatus = UiMenuStateTutorialSkills::kPurchasable;
//   states.PushState(82, 0.0f);

#include <cstdint>
#include <memory>

#include "game/ui/ImageRegistry.h"
#include "game/ui/menus/MenuImageRequests.h"
#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

struct ProgressionTrait;

class UiMenuStateTutorialSkills final : public UiMenuStateGeneric, public IImageReceiver {
 public:
  enum GridButton : int32_t { kPurchaseButton = 0, kCloseButton = 1 };
  /// The lock status that lets the skill be bought now.
  static constexpr int32_t kPurchasable = 1;
  /// The menu type a progression item is shown with.
  static constexpr int32_t kItemMenuType = 1;

  using UiMenuStateGeneric::UiMenuStateGeneric;
  ~UiMenuStateTutorialSkills() override;

  /// The presentation whose key and second key match (the panel's skill selection).
  void SetSelection(int32_t selectionKey, int32_t selectionSecondKey);
  /// The progression item at `tableIndex` (when the table has it), shown as an item that
  /// cannot be bought.
  void ShowItem(int32_t tableIndex);

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void Update(float seconds) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnMouseRollOut(int32_t kind, int32_t index, const char* target) override;
  void OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t receiverWord) override;
  void OnImageReleased(const MenuImageData& data, uintptr_t receiverWord) override;

  int32_t key = 0;
  int32_t secondKey = -1;
  bool byIndex = false;
  int32_t index = -1;
  int32_t menuType = 0;
  int32_t lockStatus = 0;
  const ProgressionTrait* entry = nullptr;  ///< the presentation shown; null: none
  int32_t entryIndex = -1;                  ///< its table index; -1 when none or past 16 bits
  int32_t pictureIndex = 0;
  float timer = 0.0f;  ///< seconds to the next picture
  bool canPurchase = false;

 private:
  void SetContent();
  /// The picture's place in the entry's list; -1 when it is not one of them.
  int32_t PicturePosition(const MenuImageData& data) const;
  void Purchase();
  void Close();

  std::unique_ptr<MenuImageRequests> requests_;
};

}  // namespace zyn
