#pragma once
// What the extras screens ask of the profile and the gallery data that the game does not hold
// yet: the extras view counters with the extras-visited flag, and the world-unit parts the
// character gallery's groups name (activated behind the extras menus so that the gallery's
// characters are present), whether the shell made a raw mouse, the publisher's video table
// of the global UI information, and the thumbnail galleries' rows with the profile's unlock
// test, and where a gallery character stands. The least answers count nothing, name no part
// and have no rows; the game shell puts its own in force (GameExtrasServices).
//
//   zyn::GetUiExtrasServices().CountExtrasView(zyn::ExtrasView::kCredits);

#include <cstdint>
#include <vector>

#include "engine/core/statics/Service.h"

namespace zyn {

struct ArtGalleryContent;
class Instance;

/// The extras the profile counts the views of.
enum class ExtrasView : int32_t { kVideos, kArtGallery, kSceneViewer, kExtrasCredits, kCredits };

/// The thumbnail galleries of the extras.
enum class ExtrasGallery : int32_t { kConcepts, kVideos, kCharacters };

/// An item of a thumbnail gallery: its three texts (string keys), its thumbnails while it is
/// unlocked and while it is locked (image resource names; null or empty: none), the profile's
/// unlock number, and what Accept opens: a concept's pictures, a video's movie name. A
/// character names its object with the spawn value, the placement marker it stands at and its
/// exploration camera value (0: none).
struct GalleryItem {
  uint16_t textIds[3] = {};
  const char* unlockedThumbnail = nullptr;
  const char* lockedThumbnail = nullptr;
  uint16_t unlockNumber = 0;
  const ArtGalleryContent* pictures = nullptr;
  const char* movieName = nullptr;
  uint32_t objectId = 0;
  uint16_t spawnValue = 0;
  const char* markerName = nullptr;
  int32_t cameraValue = 0;
};

/// A row of a gallery: its title (string key) and items.
struct GalleryGroup {
  uint16_t titleText = 0;
  std::vector<GalleryItem> items;
};

class UiExtrasServices {
 public:
  /// A world unit's part that a character gallery group keeps present (part -1: none).
  struct UnitPart {
    int32_t unit = 0;
    int32_t part = -1;
  };

  /// An entry of the publisher's video table: its movie's file name (no folder, no
  /// extension), the string ids of its list entry's three lines and whether it is offered.
  struct PublisherVideo {
    const char* name = nullptr;
    uint16_t textIds[3] = {};
    bool enabled = false;
  };

  virtual ~UiExtrasServices() = default;
  /// Raises the profile's counter of the view and sets its extras-visited flag.
  virtual void CountExtrasView(ExtrasView view) = 0;
  /// The character gallery's groups, and the unit part group `index` names.
  virtual uint32_t CharacterGroupCount() = 0;
  virtual UnitPart CharacterGroupPart(uint32_t index) = 0;
  /// True when the shell's raw mouse device exists.
  virtual bool HasRawMouse() = 0;
  /// True while the input layer is in gamepad mode (else mouse-and-keyboard mode).
  virtual bool IsGamepadMode() = 0;
  /// The publisher's video table, and entry `index` of it.
  virtual uint32_t PublisherVideoCount() = 0;
  virtual PublisherVideo PublisherVideoAt(uint32_t index) = 0;
  /// A gallery's rows, and row `index` of it (null beyond them).
  virtual uint32_t GalleryGroupCount(ExtrasGallery gallery) = 0;
  virtual const GalleryGroup* GalleryGroupAt(ExtrasGallery gallery, uint32_t index) = 0;
  /// The profile's unlock test of an item's unlock number.
  virtual bool IsUnlocked(uint16_t unlockNumber) = 0;
  /// Stands a spawned gallery character at the named placement marker (its position and
  /// rotation, marked moved, its animation pose restarted); false when there is no such marker.
  virtual bool PlaceAtMarker(Instance& character, const char* markerName) = 0;
  /// The model-view camera value a loaded gallery character carries (0: none).
  virtual int32_t ModelViewCameraValue(const Instance& character) = 0;
};

/// Counts nothing; no gallery group; no raw mouse; mouse-and-keyboard mode; no publisher
/// video; empty galleries with nothing unlocked; no placement marker; no camera value.
class LeastUiExtrasServices final : public UiExtrasServices {
 public:
  void CountExtrasView(ExtrasView) override {}
  uint32_t CharacterGroupCount() override { return 0; }
  UnitPart CharacterGroupPart(uint32_t) override { return {}; }
  bool HasRawMouse() override { return false; }
  bool IsGamepadMode() override { return false; }
  uint32_t PublisherVideoCount() override { return 0; }
  PublisherVideo PublisherVideoAt(uint32_t) override { return {}; }
  uint32_t GalleryGroupCount(ExtrasGallery) override { return 0; }
  const GalleryGroup* GalleryGroupAt(ExtrasGallery, uint32_t) override { return nullptr; }
  bool IsUnlocked(uint16_t) override { return false; }
  bool PlaceAtMarker(Instance&, const char*) override { return false; }
  int32_t ModelViewCameraValue(const Instance&) override { return 0; }
};

ServiceSlot<UiExtrasServices>& UiExtrasServicesSlot();
/// UiExtrasServicesSlot().Get().
UiExtrasServices& GetUiExtrasServices();

}  // namespace zyn
