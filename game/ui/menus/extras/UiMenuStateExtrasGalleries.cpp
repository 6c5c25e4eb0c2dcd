/*
 * Sets up two thumbnail galleries that differ in their design record and in what they hand to the
 * next screen. OpenItem writes the chosen item's data straight into the target state, which must
 * happen before that state is entered.
 */
#include "game/ui/menus/extras/UiMenuStateExtrasGalleries.h"

#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"
#include "game/ui/menus/extras/UiMenuStateArtGallery.h"
#include "game/ui/menus/extras/UiMenuStateExtrasVideoPlayer.h"

namespace zyn {
namespace {

GalleryDesign ConceptsDesign() {
  GalleryDesign design;
  design.gallery = ExtrasGallery::kConcepts;
  design.itemCall = "InitGallery";
  design.acceptState = kMenuStateExtrasArtGallery;
  // Together with the character gallery's design this gives the order concepts, characters,
  // credits, with Previous on concepts wrapping to credits.
  design.previousPage = kMenuStateExtrasCredits;
  design.nextPage = kMenuStateExtrasCharacterGallery;
  design.bothThumbnails = true;
  design.globalMoveSound = true;
  design.lockAfterRowMove = true;
  return design;
}

GalleryDesign VideosDesign() {
  GalleryDesign design;
  design.gallery = ExtrasGallery::kVideos;
  design.itemCall = "InitVideo";
  design.acceptState = kMenuStateExtrasVideoPlayer;
  design.previousPage = kMenuStateExtrasCharacterGallery;
  design.nextPage = kMenuStateExtrasConcepts;
  return design;
}

}  // namespace

UiMenuStateExtrasConcepts::UiMenuStateExtrasConcepts(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateThumbnailGallery(id, movieNumber, panelClip, ConceptsDesign()) {}

bool UiMenuStateExtrasConcepts::OpenItem(const GalleryItem& item) {
  auto* art = Manager() != nullptr ? dynamic_cast<UiMenuStateArtGallery*>(Manager()->GetState(kMenuStateExtrasArtGallery))
                                   : nullptr;
  // The content is replaced as a whole; an item without pictures clears it, so the last item's
  // pictures cannot show again. If the state is not found, nothing is handed over and the result
  // is still true.
  if (art != nullptr) art->content = item.pictures != nullptr ? *item.pictures : ArtGalleryContent{};
  return true;
}

UiMenuStateExtrasVideos::UiMenuStateExtrasVideos(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateThumbnailGallery(id, movieNumber, panelClip, VideosDesign()) {}

bool UiMenuStateExtrasVideos::OpenItem(const GalleryItem& item) {
  auto* player = Manager() != nullptr
                     ? dynamic_cast<UiMenuStateExtrasVideoPlayer*>(Manager()->GetState(kMenuStateExtrasVideoPlayer))
                     : nullptr;
  // A null name becomes an empty one, which also clears the name of the movie chosen before.
  if (player != nullptr) player->movieName = item.movieName != nullptr ? item.movieName : "";
  return true;
}

}  // namespace zyn
