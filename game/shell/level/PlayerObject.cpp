/*
 * Keeps the player's object resident across levels and dresses it. PreloadPlayerObject loads it
 * once, behind the loading screen, then sets the outfit on every call and waits for what that
 * queued; ReleasePlayerObject undoes both. The record pointer doubles as the loaded flag, and the
 * id beside it is valid only while the pointer is set.
 */
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/world/GameInformation.h"
#include "engine/world/WorldLayer.h"
#include "game/player/Player.h"
#include "game/player/statecontrol/PlayerControllerDefinitions.h"
#include "game/shell/data/GlobalBanks.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/level/LevelSteps.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/outfit/OutfitManager.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/tracker/MainTracker.h"

namespace zyn {

namespace {
// The preloaded player object: its resident record (held until released) and its id.
void* g_playerObject = nullptr;  // main thread only
uint32_t g_playerObjectId = 0;

// Checks the controller definitions of the resident player object and says what they hold.
void CheckPlayerControllers(uint32_t objectId) {
  // Needs the object resident, so it runs after the load. The reader returns null on success and
  // the reason otherwise; a refusal is only logged and does not stop the preload.
  const ResidentData resident = GetResidentData(objectId);
  PlayerControllerDefinitions definitions;
  if (const char* why = ReadPlayerControllerDefinitions(resident.data, resident.size, &definitions)) {
    Log("[Level] Player controller definitions refused: %s", why);
    return;
  }
  Log("[Level] Player controller definitions: %u definitions, %u states, %u transitions", definitions.count,
      definitions.totals.states, definitions.totals.transitions);
}
}  // namespace

void PreloadPlayerObject(MainTracker& /*tracker*/, bool keepOutfit) {
  WorldLayer& world = GetWorldLayer();
  const uint32_t objectId = world.FindObjectIDByName(kPlayerObjectName);
  if (objectId == 0) {
    Log("[Level] The object list has no %s: no player object to preload", kPlayerObjectName);
    return;
  }
  bool justLoaded = false;
  if (g_playerObject == nullptr) {
    // The screen raised here is not lowered in this function; it stays up until EndLoadingScreen
    // is called.
    BeginLoadingScreen(GetGameFlowState().nextLevelName);
    void* record = world.RequestObjectLoad(objectId);
    while (world.PumpResourceLoading() && IsShellRunning()) RunLoadingFrame();
    SyncFileSystem();
    if (record == nullptr) return;  // the shell stopped before the object arrived
    g_playerObject = record;  // kept resident until ReleasePlayerObject
    g_playerObjectId = objectId;
    Log("[Level] Player object %s (%u) resident", kPlayerObjectName, objectId);
    CheckPlayerControllers(objectId);
    justLoaded = true;
  }
  OutfitManager& outfits = GetOutfitManager();
  if (keepOutfit) {
    outfits.SetPlayerOutfit(objectId, 0);
  } else {
    for (const GameInfoPlayerSlot& slot : GetGameInformation().playerSlots) {
      if (slot.inUse) outfits.SetPlayerOutfit(objectId, slot.outfit);
    }
  }
  // Frames are drawn only when this call loaded the object and so raised the loading screen; with
  // the object already resident the wait runs without them.
  WaitForLoading(justLoaded);
  SyncFileSystem();
}

void ReleasePlayerObject() {
  if (g_playerObject == nullptr) return;
  // The outfit goes first, while the object it belongs to is still held and its id is still known.
  GetOutfitManager().DropPlayerOutfit(g_playerObjectId);
  GetWorldLayer().ReleaseResidentObject(g_playerObject);
  g_playerObject = nullptr;
  g_playerObjectId = 0;
}

}  // namespace zyn
