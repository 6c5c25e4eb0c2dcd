/*
 * Lists the maps of the chosen mode and hosts a private session on the highlighted one. A map's
 * position in the maps vector ties everything together: it is the selected index, the order of the
 * panel's texts and the word that comes back with each picture. Between visits the choice is kept
 * as a map number instead, because positions differ from mode to mode. The picture set outlives a
 * trip to the searching pop-up and is freed on any other exit.
 */
#include "game/ui/menus/multiplayer/UiMenuStateCustomMatchMap.h"

#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "game/ui/menus/multiplayer/UiMenuStateFindMatchRanking.h"

namespace zyn {
namespace {

constexpr bool kHostsTheSession = true;

}  // namespace

bool UiMenuStateCustomMatchMap::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateBasicMatchSetup::OnEnter(from, to)) return false;
  // Coming back from the search finds the set still alive, as OnExit keeps it then. It must exist
  // before SetupMaps, which requests pictures through it without a null check.
  if (images == nullptr) images = std::make_unique<MenuImageRequests>(*this);
  SetupMaps();
  GetNumNavItems();
  if (from == kMenuStateSearching) {
    ReshowAfterSearch(*this);
    return true;
  }
  // The saved choices are read once per object; later visits use the number OnExit noted. If the
  // read fails, rememberedMap stays as it was.
  if (firstEntry) {
    MatchSetupChoices saved;
    if (GetUiMatchSessions().ReadSetupChoices(&saved)) rememberedMap = saved.mapNumber;
    firstEntry = false;
  }
  // Index 0 stands when no map matches, and also when the list is empty; CustomMatch checks the
  // range for that case.
  int32_t chosen = 0;
  for (size_t i = 0; i < maps.size(); ++i) {
    if (maps[i].mapNumber == rememberedMap) {
      chosen = static_cast<int32_t>(i);
      break;
    }
  }
  SetSelectedIndex(chosen);
  SetHighlight(selectedIndex, kHighlightDownward);
  return true;
}

void UiMenuStateCustomMatchMap::SetupMaps() {
  UiMatchSessions& sessions = GetUiMatchSessions();
  const int32_t mode = ChosenGameMode();
  maps.clear();
  const uint32_t count = sessions.MapCount(mode);
  for (uint32_t i = 0; i < count; ++i) {
    MatchMapEntry entry;
    // Entries that MapAt refuses are left out, so maps can be shorter than count, and positions
    // follow the vector, not the session's index.
    if (sessions.MapAt(mode, i, &entry)) maps.push_back(entry);
  }
  std::vector<flashkit::Value> texts;
  // Two texts go out per map, so 3 maps make 6 values and the map at position 2 has its texts at 4
  // and 5. A null text is sent as an empty one to keep the pairs aligned.
  texts.reserve(maps.size() * 2);
  for (const MatchMapEntry& entry : maps) {
    texts.emplace_back(entry.displayName != nullptr ? entry.displayName : "");
    texts.emplace_back(entry.secondText != nullptr ? entry.secondText : "");
  }
  Invoke("SetupMaps", nullptr, texts.data(), static_cast<uint32_t>(texts.size()));
  for (size_t i = 0; i < maps.size(); ++i)
    if (maps[i].imageName != nullptr && maps[i].imageName[0] != '\0') images->Request(maps[i].imageName, i);
}

void UiMenuStateCustomMatchMap::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateBasicMatchSetup::OnButtonDown(code, value);
  if (code == kMenuCodeSelect)
    OnAccept(value);
  else if (code == kMpCodePreviousPage || code == kMpCodeNextPage)
    SwitchSetupPath(*this, kMenuStateFindMatchMode);
}

void UiMenuStateCustomMatchMap::OnAccept(int32_t /*value*/) { CustomMatch(); }

void UiMenuStateCustomMatchMap::CustomMatch() {
  if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= maps.size()) return;  // no map to host on
  UiMatchSessions& sessions = GetUiMatchSessions();
  const MatchMapEntry& map = maps[static_cast<size_t>(selectedIndex)];
  params.hasGameMode = true;
  params.gameMode = ChosenGameMode();
  params.contentMask = sessions.ContentMask(params.gameMode);
  params.hasMap = true;
  params.mapKey = map.mapKey;
  params.linkType = MatchSetupParams::kLinkOnline;
  params.ranked = false;
  params.privateMatch = true;
  // Without a current profile no session is created, though params has been filled in by then.
  if (PlayerProfileManager::FindCurrentProfile() == nullptr) return;
  uint32_t characterValue = 0;
  // Without a loadout the character value stays 0 and the match start is not counted, but the
  // session is still requested.
  if (CurrentProfileHasLoadout()) {
    characterValue = CurrentCharacterValue();
    sessions.CountMatchStart(UiMatchSessions::MatchKind::kCustom);
  }
  params.localUser = ActiveLocalUser();
  PlayMenuSound(kMenuSoundSelect);
  if (sessions.CreateSession(params, characterValue)) {
    // The pop-up is given its mode before it is pushed, so it has the data when it opens.
    PrepareSearching(*this, params.gameMode, kHostsTheSession);
    if (Manager() != nullptr) Manager()->PushState(kMenuStateSearching, 0.0f);
  }
  // Runs whether or not the session was created. Reading first keeps the other saved fields, such
  // as ranked, when the mode and map are written back, and an unchanged pair is not stored again.
  MatchSetupChoices saved;
  const bool known = sessions.ReadSetupChoices(&saved);
  if (known && saved.gameMode == params.gameMode && saved.mapNumber == map.mapNumber) return;
  saved.gameMode = params.gameMode;
  saved.mapNumber = map.mapNumber;
  sessions.StoreSetupChoices(saved);
}

bool UiMenuStateCustomMatchMap::OnExit(int32_t from, int32_t to) {
  // The searching pop-up opens on top of this screen, so the pictures are kept for the return.
  if (to != kMenuStateSearching) ReleaseImages();
  if (selectedIndex >= 0 && static_cast<size_t>(selectedIndex) < maps.size())
    rememberedMap = maps[static_cast<size_t>(selectedIndex)].mapNumber;
  return UiMenuStateBasicMatchSetup::OnExit(from, to);
}

// A second call does nothing, and the reset makes the next OnEnter build a new set.
void UiMenuStateCustomMatchMap::ReleaseImages() {
  if (images == nullptr) return;
  images->ReleaseAll();
  images.reset();
}

// The word is the map's position given in SetupMaps, which tells the panel whose picture the
// texture is.
void UiMenuStateCustomMatchMap::OnImageArrived(const MenuImageData& /*data*/, uint32_t textureId, uintptr_t word) {
  CallPanel("onImageLoaded", {flashkit::Value(static_cast<double>(word)), flashkit::Value(static_cast<double>(textureId))});
}

void UiMenuStateCustomMatchMap::OnImageReleased(const MenuImageData& /*data*/, uintptr_t word) {
  CallPanel("OnImageReleased", {flashkit::Value(static_cast<double>(word))});
}

}  // namespace zyn
