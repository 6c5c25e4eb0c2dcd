/*
 * Starts the network side in a fixed order and gives the file layers a step that keeps it running
 * during their waits. The session manager is made first, then the player answers, then the network
 * manager that receives it. The store-session adapters are installed only when that manager
 * exists.
 */
#include "game/shell/loop/GameNetwork.h"

#include "engine/core/log/Log.h"
#include "game/net/character/PlayerCallServices.h"
#include "game/net/manager/NetManager.h"
#include "game/net/player/GamePlayerNetwork.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetRoleServices.h"
#include "game/net/session/NetSummary.h"
#include "game/net/services/NetSessionRequests.h"
#include "game/net/session/pc/NetPCSessionManager.h"
#include "game/net/session/pc/PCMatchSessions.h"
#include "game/net/session/pc/PCSessionRequests.h"
#include "game/shell/NetKeepAlive.h"
#include "game/shell/loop/NetPlayerInputSink.h"

namespace zyn {
namespace {

constexpr unsigned kNetSummarySize = 1024;

void PumpNetworkInFileWaits() {
  // A file wait may run this step while no manager exists; it then does nothing.
  if (NetManagerBase* manager = NetManagerBase::GetInstance()) manager->PumpIfDue();
}

}  // namespace

void StartGameNetwork() {
  if (NetManagerBase::Exists()) return;
  // Lives as long as the process; network games run over the store's lobbies.
  auto* sessions = new NetPCSessionManager;
  // The player-information answers first: the manager's replicated-player answers wrap them.
  InstallGamePlayerNetwork();
  NetManager::Create(sessions);
  if (NetManagerBase::GetInstance() != nullptr) {
    // Function statics, because the slots go on using both adapters after this function returns.
    static PCSessionRequests requests(*sessions);
    NetSessionRequestsSlot().Install(requests);
    static PCMatchSessions matches(*sessions);
    UiMatchSessionsSlot().Install(matches);
  }
  InstallNetRoleServices();
  InstallPlayerCallServices();
  InstallNetPlayerInputSink();
  // The step is set before the waits are hooked up, so the first wait already finds it.
  SetNetKeepAliveStep(&PumpNetworkInFileWaits);
  InstallNetKeepAliveForFileWaits();
}

void LogNetworkAtExit() {
  char summary[kNetSummarySize];
  FormatNetSummary(summary, sizeof summary);
  Log("%s", summary);
}

}  // namespace zyn
