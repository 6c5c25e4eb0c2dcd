#pragma once
// A thumbnail gallery of the extras: rows (groups) of items shown as carousels, each item
// with its thumbnail, greyed while the profile has it locked. Up and down move between the
// rows (the generic selection), left and right through a row's items; Accept opens an
// unlocked item in the screen its gallery names; the page buttons switch to the neighbouring
// galleries. The concept and video galleries (UiMenuStateExtrasGalleries.h) and the character gallery
// (UiMenuStateCharacterGallery.h) are its kinds.
//
//   class UiMenuStateExtrasVideos : public UiMenuStateThumbnailGallery { ... OpenItem ... };

#include <cstdint>
#include <vector>

#include "game/ui/menus/UiMenuStateGeneric.h"
#include "game/ui/menus/extras/HeaderThumbnailLoader.h"
#include "game/ui/menus/extras/UiExtrasServices.h"

namespace zyn {

/// What sets one gallery apart from the others.
struct GalleryDesign {
  ExtrasGallery gallery = ExtrasGallery::kConcepts;
  const char* itemCall = "";   ///< the panel's call that fills an item
  int32_t acceptState = -1;    ///< the screen Accept opens
  int32_t previousPage = -1;   ///< the screens codes 296 and 297 switch to
  int32_t nextPage = -1;
  bool bothThumbnails = false;  ///< an item's thumbnails count as set only when both are
  bool globalMoveSound = false; ///< the move sound is the global sound record's first word
  bool lockAfterRowMove = false; ///< moving between rows locks input briefly
};

class UiMenuStateThumbnailGallery : public UiMenuStateGeneric, public HeaderThumbnailLoader {
 public:
  /// How long input waits after a step through a row.
  static constexpr float kItemStepLockSeconds = 0.3f;
  /// The panel's label code that acts as Back.
  static constexpr int32_t kBackLabelCode = 7773;

  UiMenuStateThumbnailGallery(int32_t id, int32_t movieNumber, const char* panelClip, const GalleryDesign& design);
  ~UiMenuStateThumbnailGallery() override;

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnMouseRollOut(int32_t kind, int32_t index, const char* target) override;
  void SetHighlight(int32_t index, int32_t direction) override;
  void PlayMenuSound(int32_t kind) override;

  /// Per row: its item count and current item, built when the screen fills.
  struct Row {
    uint32_t count = 0;
    int32_t current = 0;
  };
  std::vector<Row> rows;

 protected:
  /// Hands the unlocked item to the screen Accept opens (before the push); false when the
  /// item cannot be opened yet, so nothing is pushed.
  virtual bool OpenItem(const GalleryItem& item) = 0;
  /// The rows were filled on entering.
  virtual void OnRowsFilled() {}
  /// Up or down (or a label click) chose another row.
  virtual void OnRowChanged() {}
  /// The selected row's current item moved by `step` (left/right), or was clicked.
  virtual void OnItemMoved(int32_t /*step*/, bool /*clicked*/) {}
  const GalleryItem* ItemAt(int32_t group, int32_t item) const;
  bool Unlocked(const GalleryItem* item) const;
  const GalleryDesign& Design() const { return design_; }
  void QueueThumbnails() override;
  void ShowThumbnail(uint32_t group, uint32_t item, uint32_t textureId) override;
  void DropThumbnail(uint32_t group, uint32_t item) override;

 private:
  void Fill();
  void UpdateRow(int32_t group);
  void StepItem(int32_t step);
  void Accept();

  GalleryDesign design_;
  bool goingAway_ = false;  ///< the screen is being destroyed: its images go untold
};

}  // namespace zyn
