#pragma once
// The custom match's last step: the maps of the chosen mode with their pictures. Accept
// creates a private session on the highlighted map and opens the searching pop-up; a refused
// creation shows nothing and the screen stays. The first visit highlights the profile's saved
// map, later ones the map chosen last (the first map when the mode does not list it).

#include <cstdint>
#include <memory>
#include <vector>

#include "game/ui/ImageRegistry.h"
#include "game/ui/menus/MenuImageRequests.h"
#include "game/ui/menus/multiplayer/UiMenuStateBasicMatchSetup.h"

namespace zyn {

class UiMenuStateCustomMatchMap final : public UiMenuStateBasicMatchSetup, public IImageReceiver {
 public:
  using UiMenuStateBasicMatchSetup::UiMenuStateBasicMatchSetup;

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnAccept(int32_t value) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  int32_t GetButtonGridSourceId() const override { return kGridSourceIdWithMaps; }
  void OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t receiverWord) override;
  void OnImageReleased(const MenuImageData& data, uintptr_t receiverWord) override;

  /// Fetches the mode's maps, names them on the panel and asks for their pictures.
  void SetupMaps();
  /// Creates the session of the highlighted map.
  void CustomMatch();
  /// Lets every map picture go; the set is freed.
  void ReleaseImages();

  std::vector<MatchMapEntry> maps;
  std::unique_ptr<MenuImageRequests> images;
  uint16_t rememberedMap = 0;
};

}  // namespace zyn
