#pragma once
// The character gallery (state 39): the thumbnail gallery whose rows are characters. Up to
// three characters of the selected row stand loaded around its current item, each at its
// placement marker once it spawns; stepping through a longer row slides that window, and the
// exploration camera follows the current item. Accept on a loaded, unlocked character posts
// the model-view camera event and opens the scene viewer.

#include <cstdint>

#include "engine/sound/SoundOwner.h"
#include "game/ui/menus/PanelInstanceList.h"
#include "game/ui/menus/extras/UiMenuStateThumbnailGallery.h"

namespace zyn {

class UiMenuStateCharacterGallery final : public UiMenuStateThumbnailGallery {
 public:
  /// The most characters of a row kept loaded at once.
  static constexpr uint32_t kLoadedWindow = 3;
  static constexpr const char* kExplorationCameraEvent = "uiplus_menu_extras_camera_exploration";
  static constexpr const char* kModelViewCameraEvent = "uiplus_menu_extras_camera_modelview";

  UiMenuStateCharacterGallery(int32_t id, int32_t movieNumber, const char* panelClip);
  ~UiMenuStateCharacterGallery() override;

  bool OnExit(int32_t from, int32_t to) override;
  void SetHighlight(int32_t index, int32_t direction) override;

  /// Loads and spawns the characters through `objects` from now on (the game's by default).
  void UsePanelObjects(PanelObjects& objects);
  const PanelInstanceList& Characters() const { return *characters_; }
  /// The sound that may play over the gallery (whoever starts it fills the handle).
  SoundHandle sound;

 protected:
  bool OpenItem(const GalleryItem& item) override;
  void OnRowsFilled() override;
  void OnRowChanged() override;
  void OnItemMoved(int32_t step, bool clicked) override;

 private:
  // Hands each spawned character to the gallery, apart from the header instance the screen
  // base receives.
  class Placer final : public PanelInstanceReceiver {
   public:
    explicit Placer(UiMenuStateCharacterGallery& gallery) : gallery_(gallery) {}
    void OnPanelInstance(Instance* instance, uint32_t objectId) override { gallery_.PlaceCharacter(instance, objectId); }

   private:
    UiMenuStateCharacterGallery& gallery_;
  };

  void PlaceCharacter(Instance* instance, uint32_t objectId);
  /// The selected row's item `offset` places from its current one, wrapping (null without one).
  const GalleryItem* RowItem(int32_t offset) const;
  void LoadRow();
  void SlideWindow(int32_t step);
  void RecomputeWindow();
  void AddIfMissing(const GalleryItem* item);
  void Remove(const GalleryItem* item);
  void PostCameraEvent(const char* name, int32_t value);
  void StopSound();

  Placer placer_{*this};
  std::unique_ptr<PanelInstanceList> characters_;
};

}  // namespace zyn
