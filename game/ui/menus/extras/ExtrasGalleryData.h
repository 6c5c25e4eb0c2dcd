#pragma once
// The extras galleries' rows as the screens read them, taken out of the global UI information
// record: each item's three texts in its gallery's order, its thumbnails, unlock number and
// what Accept opens (a concept's pictures, owned here; a video's movie; a character's object,
// spawn value, stage marker and camera value). Names point into the record, which lives as
// long as the program; a view of another record is read again.
//
//   zyn::ExtrasGalleryData galleries;
//   if (!galleries.IsOf(zyn::GlobalUiInfo::Current())) galleries.Read(zyn::GlobalUiInfo::Current());
//   const std::vector<zyn::GalleryGroup>& rows = galleries.Groups(zyn::ExtrasGallery::kConcepts);

#include <memory>
#include <vector>

#include "game/ui/menus/extras/UiExtrasServices.h"
#include "game/ui/menus/extras/UiMenuStateArtGallery.h"

namespace zyn {

class GlobalUiInfo;

class ExtrasGalleryData {
 public:
  /// Reads every gallery's rows of the view (none for a view without a record).
  void Read(const GlobalUiInfo& info);
  /// True when the rows are the view's record's (a fresh set has those of no record).
  bool IsOf(const GlobalUiInfo& info) const;
  /// A gallery's rows in the record's order.
  const std::vector<GalleryGroup>& Groups(ExtrasGallery gallery) const;

 private:
  static constexpr int kGalleryCount = 3;
  const void* record_ = nullptr;
  std::vector<GalleryGroup> groups_[kGalleryCount];
  std::vector<std::unique_ptr<ArtGalleryContent>> pictures_;  // the concepts' contents
};

}  // namespace zyn
