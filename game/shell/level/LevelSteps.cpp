/*
 * Wraps engine services for the level load and restore code. The pause, file-system and
 * notification helpers do nothing when their manager is null, so callers need no test of their
 * own. The add and remove helpers share one hold object.
 */
#include "game/shell/level/LevelSteps.h"

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/pause/PauseManager.h"
#include "engine/file/FileSystem.h"
#include "engine/script/ScriptManager.h"
#include "engine/world/WorldLayer.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/ui/MenuLayer.h"
#include "platform/threads/Thread.h"

namespace zyn {

namespace {
// The callback does nothing when called; its address is what identifies the hold, so adding and
// removing must pass this same object.
CallbackStatic1P<void, unsigned int> g_levelHold([](unsigned int) {});

// A collector whose count never settles would hold the level change for ever: the real
// collector settles within a few passes, so this bound is never reached by it.
constexpr int kMaxSettlingCollections = 64;
}  // namespace

CallbackBase1P<void, unsigned int>* LevelPauseHold() { return &g_levelHold; }

void AddLevelPauseHold() {
  if (PauseManager* pause = GetPauseManager()) pause->AddHold(&g_levelHold);
}

void RemoveLevelPauseHold() {
  if (PauseManager* pause = GetPauseManager()) pause->RemoveHold(&g_levelHold);
}

void SleepBetweenLoadingFrames() {
  // Without a shell the platform's sleep is used, so a loading loop still gives up the processor.
  if (PCGameShell* shell = GetPCGameShell())
    shell->SleepMs(1);
  else
    platform::SleepMs(1);
}

void SyncFileSystem() {
  if (FileSystem* files = GetFileSystem()) files->Sync();
}

void DrawBlackFrames() {
  WorldLayer& world = GetWorldLayer();
  world.SetClearColour(0.0f, 0.0f, 0.0f);
  world.RenderStandaloneFrames();
}

// Compares the live count around each pass: with 500, 420, 410 and 410 objects, the third pass
// changes nothing and ends the loop. At least one collection runs.
void CollectGarbageUntilSettled() {
  GarbageCollector& collector = GetGarbageCollector();
  for (int pass = 0; pass < kMaxSettlingCollections; ++pass) {
    const int32_t before = collector.GetLiveCount();
    collector.FullCollect();
    if (collector.GetLiveCount() == before) return;
  }
}

Instance* PlayerZeroInstance() {
  PlayerList& players = GetPlayerList();
  // Callers must expect null while no player is listed.
  return players.Count() > 0 ? players.At(0).instance : nullptr;
}

void ExitAllMenuStates() {
  ExitAllMenuStatesAndUpdate();
}

void NotifyWithMenuText(const char* key) {
  NotificationDisplayManagerBase* notifications = GetNotificationDisplayManager();
  // Without a display the message is dropped, and the key is not looked up.
  if (notifications == nullptr) return;
  notifications->AddMessage(0, nullptr, 2, GetMenuManager().LocalizeString(key));
}

}  // namespace zyn
