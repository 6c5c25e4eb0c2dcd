/*
 * Answers the extras screens by looking up the current profile, the global UI information and the
 * input state at each call, so a change of profile or record needs no new installation. The
 * gallery rows are the exception: they are kept in a cache that is checked against the record in
 * force before each use. Indexed queries accept any index and give an empty result past the end.
 * Placing a character is the one request that changes the world, and it does so in a fixed order.
 */
#include "game/shell/loop/GameExtrasServices.h"

#include "engine/anim/graph/components/AnimatedInstances.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstancePlacementParts.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/lifecycle/PlacementMarkers.h"
#include "engine/instance/units/IntroRecord.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileData.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/shell/input/InputMode.h"
#include "game/shell/input/PCCombinationInputDevice.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/menus/extras/ExtrasGalleryData.h"
#include "game/ui/menus/extras/UiExtrasServices.h"

namespace zyn {
namespace {

// The profile counts the views in the screens' order.
static_assert(static_cast<uint32_t>(ExtrasView::kCredits) + 1 == LocalPlayerProfileData::kExtrasViewCount);

class GameExtras final : public UiExtrasServices {
 public:
  void CountExtrasView(ExtrasView view) override {
    // With no current profile the view simply goes uncounted.
    if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile())
      profile->CountExtrasView(static_cast<uint32_t>(view));
  }
  uint32_t CharacterGroupCount() override { return GlobalUiInfo::Current().CharacterGroupCount(); }
  UnitPart CharacterGroupPart(uint32_t index) override {
    const GlobalUiInfo& info = GlobalUiInfo::Current();
    // The count can change when another record is loaded, so the index is tested against the same
    // record the row is then read from.
    if (index >= info.CharacterGroupCount()) return {};
    const UiCharacterGroup& group = info.CharacterGroup(index);
    return {group.unit, group.part};
  }
  bool HasRawMouse() override { return GetRawMouse() != nullptr; }
  bool IsGamepadMode() override { return GetInputMode().pad; }
  uint32_t PublisherVideoCount() override { return GlobalUiInfo::Current().PublisherVideoCount(); }
  PublisherVideo PublisherVideoAt(uint32_t index) override {
    const GlobalUiInfo& info = GlobalUiInfo::Current();
    if (index >= info.PublisherVideoCount()) return {};
    const UiPublisherVideoRow& row = info.PublisherVideo(index);
    return {row.name.Get(), {row.textIds[0], row.textIds[1], row.textIds[2]}, row.enabled != 0};
  }
  uint32_t GalleryGroupCount(ExtrasGallery gallery) override {
    return static_cast<uint32_t>(Galleries().Groups(gallery).size());
  }
  // The pointer leads into the cached rows, so callers should fetch it again rather than keep it
  // across a change of the UI record. Null means the index is past the end.
  const GalleryGroup* GalleryGroupAt(ExtrasGallery gallery, uint32_t index) override {
    const std::vector<GalleryGroup>& groups = Galleries().Groups(gallery);
    return index < groups.size() ? &groups[index] : nullptr;
  }
  // Without a current profile everything reads as locked.
  bool IsUnlocked(uint16_t unlockNumber) override {
    const PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
    return profile != nullptr && profile->IsContentUnlocked(unlockNumber);
  }
  bool PlaceAtMarker(Instance& character, const char* markerName) override {
    const IntroRecord* marker = FindPlacementMarker(markerName, nullptr);
    // Leaves before anything is written, so a character whose marker is not found keeps its pose
    // and animation.
    if (marker == nullptr) return false;
    const Vector3 at = IntroVector(marker->position);
    // A placement, not a walk: the previous pose moves with it, so nothing streaks or blends.
    character.position = at;
    character.previousPosition = at;
    // The placement parts are told the same point that was just stored, so they and the instance
    // agree on where the character stands.
    InstancePlacementPartsSlot().Get().MoveInstance(character, at);
    character.SetRotation(IntroRotation(*marker));
    // Copied back from the instance, so it has to follow SetRotation; taken earlier, it would keep
    // the old facing as the previous one.
    character.previousRotation = character.rotation;
    RestartInstanceAnimation(character);
    return true;
  }
  int32_t ModelViewCameraValue(const Instance& character) override { return static_cast<int32_t>(character.uniqueId); }

 private:
  // The rows of the record in force, read again when the shell loads another.
  const ExtrasGalleryData& Galleries() {
    const GlobalUiInfo& info = GlobalUiInfo::Current();
    // Reads the rows on first use and again only when the record differs, so repeated count and
    // row queries from a screen share one read.
    if (!galleries_.IsOf(info)) galleries_.Read(info);
    return galleries_;
  }

  ExtrasGalleryData galleries_;
};

}  // namespace

UiExtrasServices& GetGameExtrasServices() {
  static GameExtras services;
  return services;
}

void InstallGameExtrasServices() { UiExtrasServicesSlot().Install(GetGameExtrasServices()); }

}  // namespace zyn
