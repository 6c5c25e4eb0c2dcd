#pragma once
// The multiplayer accolades and achievements by category and subcategory, with the player's
// progress and their pictures. The records come from the "gr_base_mp" game object, held while
// the screen is open (input waits until it has loaded); the screen keeps each category's
// chosen subcategory and item for the next visit.
//
//   296 / 297  previous / next category (wrapping)     281 / 285  previous / next subcategory

#include <cstdint>
#include <memory>
#include <vector>

#include "game/ui/ImageRegistry.h"
#include "game/ui/menus/MenuImageRequests.h"
#include "game/ui/menus/UiMenuStateGeneric.h"
#include "game/ui/menus/multiplayer/UiAccoladeData.h"

namespace zyn {

class UiMenuStateAccolades final : public UiMenuStateGeneric, public IImageReceiver, public AccoladeRulesListener {
 public:
  /// What the screen remembers of a category.
  struct Selection {
    int32_t selectedItem = 0;
    int32_t activeSubcategory = 0;
    std::vector<int32_t> subcategoryItems;  ///< the selected item per subcategory
  };

  using UiMenuStateGeneric::UiMenuStateGeneric;

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnMouseRollOut(int32_t kind, int32_t index, const char* target) override;
  void SetSelectedIndex(int32_t index) override;
  void OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t receiverWord) override;
  void OnImageReleased(const MenuImageData& data, uintptr_t receiverWord) override;
  void OnRulesObjectLoaded() override;

  void SetActiveCategory(int32_t category);
  void SetActiveSubcategory(int32_t subcategory);
  /// "SetItems"' values for the shown list: the count, then per item its fourteen values, its
  /// parts (name, done) and its extra text; values that do not apply are undefined. Empty
  /// without a list.
  std::vector<flashkit::Value> ItemValues();

  int32_t activeCategory = 0;
  std::vector<Selection> selections;  ///< made on the first load
  std::unique_ptr<MenuImageRequests> images;
  int32_t itemCount = 0;  ///< the items of the shown list

 private:
  void SendCategories();
  void SendItems();
  void RequestPicture(const AccoladePicture& picture);
  /// Moves to the neighbouring category or subcategory (wrapping), with the change's feedback.
  void StepCategory(int32_t direction);
  void StepSubcategory(int32_t direction);
  void ChangeFeedback();
  /// The remembered item slot of the shown list; null before the first load.
  int32_t* RememberedItem();
  bool loaded_ = false;
};

}  // namespace zyn
