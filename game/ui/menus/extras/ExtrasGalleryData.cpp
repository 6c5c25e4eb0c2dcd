/*
 * Copies the three gallery tables of a global UI record into one common row shape, so that
 * concepts, videos and characters can be walked alike. Read empties the old rows and refills them
 * gallery by gallery, with the enum value as index into groups_. Groups then returns a reference
 * to the stored rows, and IsOf tells a caller whether Read has to run first.
 */
#include "game/ui/menus/extras/ExtrasGalleryData.h"

#include "game/ui/GlobalUiInfo.h"

namespace zyn {

namespace {

const char* ImageName(const UiGalleryImage& image) { return image.image.Get(); }

}  // namespace

void ExtrasGalleryData::Read(const GlobalUiInfo& info) {
  record_ = info.Record();
  // Concept items point at contents held in pictures_, so the two are emptied together. Pointers
  // to items or contents kept from an earlier Read are invalid from here on.
  for (std::vector<GalleryGroup>& rows : groups_) rows.clear();
  pictures_.clear();

  std::vector<GalleryGroup>& concepts = groups_[static_cast<int>(ExtrasGallery::kConcepts)];
  for (uint32_t g = 0; g < info.ConceptGroupCount(); ++g) {
    const UiConceptGroup& row = info.ConceptGroup(g);
    // This reference holds only until the next emplace_back on concepts, which may move the
    // groups, so a group is filled completely before another is added.
    GalleryGroup& group = concepts.emplace_back(GalleryGroup{row.titleText, {}});
    for (uint32_t i = 0; i < row.itemCount; ++i) {
      const UiConceptItem& source = row.items.Get()[i];
      // Allocated separately so that its address stays the same while pictures_ grows.
      auto content = std::make_unique<ArtGalleryContent>();
      content->titleText = source.texts[0];
      for (uint32_t p = 0; p < source.pictureCount; ++p) {
        const UiConceptPicture& picture = source.pictures.Get()[p];
        const char* image = ImageName(picture.image);
        // A picture without an image gets an empty name, whereas the thumbnails below keep their
        // null.
        content->pictures.push_back({image != nullptr ? image : "", picture.captionText, picture.sound});
      }
      GalleryItem& item = group.items.emplace_back();
      for (int t = 0; t < 3; ++t) item.textIds[t] = source.texts[t];
      item.unlockedThumbnail = ImageName(source.unlockedThumbnail);
      item.lockedThumbnail = ImageName(source.lockedThumbnail);
      item.unlockNumber = source.unlockNumber;
      // Taken before the move on the next line, which leaves content null.
      item.pictures = content.get();
      pictures_.push_back(std::move(content));
    }
  }

  std::vector<GalleryGroup>& videos = groups_[static_cast<int>(ExtrasGallery::kVideos)];
  for (uint32_t g = 0; g < info.VideoGroupCount(); ++g) {
    const UiVideoGroup& row = info.VideoGroup(g);
    GalleryGroup& group = videos.emplace_back(GalleryGroup{row.titleText, {}});
    for (uint32_t i = 0; i < row.itemCount; ++i) {
      const UiVideoItem& source = row.items.Get()[i];
      GalleryItem& item = group.items.emplace_back();
      for (int t = 0; t < 3; ++t) item.textIds[t] = source.texts[t];
      item.unlockedThumbnail = ImageName(source.unlockedThumbnail);
      item.lockedThumbnail = ImageName(source.lockedThumbnail);
      item.unlockNumber = source.unlockNumber;
      item.movieName = source.movie.Get();
    }
  }

  std::vector<GalleryGroup>& characters = groups_[static_cast<int>(ExtrasGallery::kCharacters)];
  for (uint32_t g = 0; g < info.CharacterGroupCount(); ++g) {
    const UiCharacterGroup& row = info.CharacterGroup(g);
    GalleryGroup& group = characters.emplace_back(GalleryGroup{row.titleText, {}});
    for (uint32_t i = 0; i < row.itemCount; ++i) {
      const UiCharacterItem& source = row.items.Get()[i];
      GalleryItem& item = group.items.emplace_back();
      // The record keeps the first text apart from the other two, so laterTexts[0] lands in
      // textIds[1].
      item.textIds[0] = source.firstText;
      item.textIds[1] = source.laterTexts[0];
      item.textIds[2] = source.laterTexts[1];
      item.unlockedThumbnail = ImageName(source.unlockedThumbnail);
      item.lockedThumbnail = ImageName(source.lockedThumbnail);
      item.unlockNumber = source.unlockNumber;
      item.objectId = source.objectId;
      item.spawnValue = source.spawnValue;
      item.markerName = source.marker.Get();
      item.cameraValue = source.cameraValue;
    }
  }
}

bool ExtrasGalleryData::IsOf(const GlobalUiInfo& info) const { return record_ == info.Record(); }

const std::vector<GalleryGroup>& ExtrasGalleryData::Groups(ExtrasGallery gallery) const {
  return groups_[static_cast<int>(gallery)];
}

}  // namespace zyn
