/*
 * Keeps a small window of characters loaded around the selected row's current item and sends the
 * camera after it. A new row reloads the window, a single step slides it by one, and a click or
 * highlight rebuilds it while keeping what still fits. All three paths find items through RowItem,
 * which wraps round the row, and load them through AddIfMissing. A spawned character comes back
 * through the placer to PlaceCharacter, which looks up its marker by object id.
 */
#include "game/ui/menus/extras/UiMenuStateCharacterGallery.h"

#include <memory>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/sound/plex/SoundPlex.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"

namespace zyn {
namespace {

GalleryDesign CharactersDesign() {
  GalleryDesign design;
  design.gallery = ExtrasGallery::kCharacters;
  design.itemCall = "InitCharacter";
  design.acceptState = kMenuStateExtrasSceneViewer;
  design.previousPage = kMenuStateExtrasConcepts;
  design.nextPage = kMenuStateExtrasCredits;
  return design;
}

// Removed characters are queued for the instance system's removal step.
constexpr bool kQueueRemoval = true;

}  // namespace

UiMenuStateCharacterGallery::UiMenuStateCharacterGallery(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateThumbnailGallery(id, movieNumber, panelClip, CharactersDesign()),
      characters_(std::make_unique<PanelInstanceList>()) {}

// placer_ is declared before characters_ and so is destroyed after it: the receiver given to the
// entries outlives the list.
UiMenuStateCharacterGallery::~UiMenuStateCharacterGallery() { characters_->RemoveAll(); }

void UiMenuStateCharacterGallery::UsePanelObjects(PanelObjects& objects) {
  // The old list is emptied before it is replaced. Nothing is loaded here; the window fills again
  // on the next row load or rebuild.
  characters_->RemoveAll();
  characters_ = std::make_unique<PanelInstanceList>(objects);
}

const GalleryItem* UiMenuStateCharacterGallery::RowItem(int32_t offset) const {
  if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= rows.size()) return nullptr;
  const Row& row = rows[static_cast<size_t>(selectedIndex)];
  // An empty row must leave here, as the wrap below divides by the count.
  if (row.count == 0) return nullptr;
  const auto count = static_cast<int32_t>(row.count);
  // The double modulo wraps negative offsets too: with 5 items, current 0 and offset -2, -2 % 5 is
  // -2, plus 5 is 3, so item 3 is returned. The count is signed so that the sum can go negative.
  return ItemAt(selectedIndex, ((row.current + offset) % count + count) % count);
}

void UiMenuStateCharacterGallery::AddIfMissing(const GalleryItem* item) {
  // RowItem may pass null, so Unlocked has to come before item is read. The Find test keeps one
  // entry per object id, even when a short row yields the same item twice.
  if (!Unlocked(item) || characters_->Find(item->objectId) != nullptr) return;
  characters_->Add(item->objectId, item->spawnValue, &placer_, true, kPanelInstancePriority);
}

void UiMenuStateCharacterGallery::Remove(const GalleryItem* item) {
  if (item != nullptr) characters_->RemoveObject(item->objectId, kQueueRemoval);
}

void UiMenuStateCharacterGallery::LoadRow() {
  characters_->RemoveAll();
  if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= rows.size()) return;
  const uint32_t count = rows[static_cast<size_t>(selectedIndex)].count;
  // A short row loads whole; a longer one loads the current item with its two neighbours.
  const int32_t start = count <= kLoadedWindow ? -rows[static_cast<size_t>(selectedIndex)].current : -1;
  // With 3 items and current 2, start is -2 and the offsets -2, -1, 0 load items 0, 1, 2. With 5
  // items and current 2 the offsets -1, 0, 1 load items 1, 2, 3.
  for (uint32_t k = 0; k < kLoadedWindow && k < count; ++k) AddIfMissing(RowItem(start + static_cast<int32_t>(k)));
}

void UiMenuStateCharacterGallery::SlideWindow(int32_t step) {
  // A step of 0 counts as a step to the right.
  const int32_t direction = step < 0 ? -1 : 1;
  // The row's current item has already moved when this runs: after a step from 4 to 5 the loaded
  // items are 3, 4, 5, so offset -2 drops 3 and offset 1 adds 6. This needs more than three items;
  // with three, offsets -2 and 1 are the same item.
  Remove(RowItem(-2 * direction));
  AddIfMissing(RowItem(direction));
}

void UiMenuStateCharacterGallery::RecomputeWindow() {
  // The current item is requested before its neighbours. Characters that are still wanted stay
  // loaded instead of being spawned again.
  AddIfMissing(RowItem(0));
  const GalleryItem* keep[] = {RowItem(-1), RowItem(0), RowItem(1)};
  // Counting down keeps the indices still to be visited valid when an entry is removed, and
  // testing before the decrement ends the unsigned loop at 0.
  for (uint32_t i = characters_->Count(); i-- > 0;) {
    const uint32_t objectId = characters_->At(i).objectId;
    bool kept = false;
    for (const GalleryItem* item : keep) kept = kept || (item != nullptr && item->objectId == objectId);
    if (!kept) characters_->RemoveObject(objectId, kQueueRemoval);
  }
  for (const GalleryItem* item : keep) AddIfMissing(item);
}

void UiMenuStateCharacterGallery::PostCameraEvent(const char* name, int32_t value) {
  // A value of 0 means no camera for the item, so the camera stays where it is.
  if (value == 0) return;
  EventManager* events = GetEventManager();
  if (events == nullptr) return;
  AGValue payload = AGValue::Int(value);
  events->SendByName(name, nullptr, sizeof payload, &payload, 0);
  // The payload is a local passed by address and released right after the send, so handlers must
  // not keep the pointer.
  payload.Release();
}

void UiMenuStateCharacterGallery::PlaceCharacter(Instance* instance, uint32_t objectId) {
  if (instance == nullptr) return;
  UiExtrasServices& extras = GetUiExtrasServices();
  for (uint32_t g = 0; g < extras.GalleryGroupCount(ExtrasGallery::kCharacters); ++g) {
    const GalleryGroup* group = extras.GalleryGroupAt(ExtrasGallery::kCharacters, g);
    for (size_t i = 0; group != nullptr && i < group->items.size(); ++i) {
      const GalleryItem& item = group->items[i];
      // The first item with this id decides the marker; without a marker name the character stays
      // where it spawned.
      if (item.objectId != objectId) continue;
      if (item.markerName != nullptr) extras.PlaceAtMarker(*instance, item.markerName);
      return;
    }
  }
}

void UiMenuStateCharacterGallery::OnRowsFilled() { LoadRow(); }

void UiMenuStateCharacterGallery::OnRowChanged() { LoadRow(); }

void UiMenuStateCharacterGallery::OnItemMoved(int32_t step, bool clicked) {
  const bool longRow = selectedIndex >= 0 && static_cast<size_t>(selectedIndex) < rows.size() &&
                       rows[static_cast<size_t>(selectedIndex)].count > kLoadedWindow;
  // A click can jump several places, so the window is rebuilt. An unclicked step in a short row
  // loads nothing, as the whole row is already in.
  if (clicked)
    RecomputeWindow();
  else if (longRow)
    SlideWindow(step);
  const GalleryItem* current = RowItem(0);
  PostCameraEvent(kExplorationCameraEvent, current != nullptr ? current->cameraValue : 0);
}

void UiMenuStateCharacterGallery::SetHighlight(int32_t index, int32_t direction) {
  UiMenuStateThumbnailGallery::SetHighlight(index, direction);
  // The base runs first; if this row is not the selected one afterwards, neither window nor camera
  // changes.
  if (index != selectedIndex || rows.empty()) return;
  RecomputeWindow();
  const GalleryItem* current = RowItem(0);
  PostCameraEvent(kExplorationCameraEvent, current != nullptr ? current->cameraValue : 0);
}

bool UiMenuStateCharacterGallery::OpenItem(const GalleryItem& item) {
  const PanelInstanceList::Entry* loaded = characters_->Find(item.objectId);
  // The camera value is taken from the spawned instance, so the event cannot be posted before
  // there is one.
  if (loaded == nullptr || loaded->instance == nullptr) return false;  // not spawned yet
  PostCameraEvent(kModelViewCameraEvent, GetUiExtrasServices().ModelViewCameraValue(*loaded->instance));
  return true;
}

void UiMenuStateCharacterGallery::StopSound() {
  if (SoundOwner* playing = sound.Get()) playing->Stop(kSoundStopNormal);
}

// Characters kept for the viewer still belong to this list; a later exit to another state or the
// destructor removes them.
bool UiMenuStateCharacterGallery::OnExit(int32_t from, int32_t to) {
  StopSound();
  // The scene viewer shows the loaded characters: they stay for it and the way back.
  if (to != kMenuStateExtrasSceneViewer) characters_->RemoveAll();
  return UiMenuStateThumbnailGallery::OnExit(from, to);
}

}  // namespace zyn
