/*
 * Runs the player part of a session between a host and its joiners, with results that each side
 * can check alone. The host publishes a filled player and its information, then moves the player's
 * camera along a path computed from session time; a joiner recomputes that path from the time of
 * each sample. The joiner's requests, its camera report and the host's closing actions form a
 * chain in which each side waits for the other. The waits share one deadline, and the joiner
 * gathers most outcomes for a single verdict at the end.
 */
#include "tools/station/SessionPlayersRun.h"

#include <cstdio>
#include <iterator>
#include <string_view>
#include <vector>

#include "game/net/extrapolation/EDataSetTemplate.h"
#include "game/net/objects/NetGame.h"
#include "game/net/objects/NetSessionCom.h"
#include "game/net/character/NetPlayer.h"
#include "game/net/player/NetPlayerInfo.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/RefTemplate.h"
#include "net/objects/builtin/SessionClock.h"
#include "net/objects/protocol/RMCContext.h"

namespace station {

namespace {

// The ids the game gives the objects, and what the host fills them with.
constexpr uint32_t kPlayerObjectId = 1;
constexpr int32_t kCharacterObjectId = 77;
constexpr int8_t kTeam = 1;
constexpr uint32_t kCurrentUnit = 0x1234;
constexpr uint16_t kTraits[] = {3, 5, 8};
// The step every joiner asks for, and the collectible by which it tells the player's master.
constexpr uint16_t kAskedStep = 9;
// The host takes the latest collect call with this value as the sign that the joiners are done
// with the camera.
constexpr uint32_t kFollowedReport = 0x57090010;
constexpr int32_t kActionUnit = 12;
// The camera's pitch moves one degree each period; the joiners follow this many samples.
constexpr uint64_t kPitchPeriodMs = 40;
// The first sample is skipped, so a joiner needs at least four distinct sample times to reach this
// count.
constexpr uint32_t kLeastCameraSamples = 3;

using CameraDataSet = Corvane::EDataSetTemplate<zyn::NetCameraInformation>;

/// The camera's angles at the session time, as both stations compute them.
int8_t PitchAt(uint64_t time) { return static_cast<int8_t>((time / kPitchPeriodMs) % 90); }
// Pitch runs from 0 to 89 and yaw from 0 to -89, so both fit int8_t. At time 5000 the step is 5000
// / 40 = 125, and 125 % 90 gives pitch 35 and yaw -35. The path repeats after 3600 ms.
int8_t YawAt(uint64_t time) { return static_cast<int8_t>(-PitchAt(time)); }

// Must run before the objects are published, so that their first copy at a joiner is already
// complete. ArrivedWhole checks the same values, apart from those in m_dsOwner.
void FillHostObjects(zyn::NetPlayerInfo& info, zyn::NetPlayer& player) {
  info.m_dsData.m_netPlayerCharacterObjectID = kCharacterObjectId;
  info.m_dsData.m_netTeamID = kTeam;
  info.m_dsData.m_voteChoice = 127;
  info.m_dsOwner.m_netPlayerInfoID = static_cast<int8_t>(kPlayerObjectId);
  info.m_dsOwner.m_userName = u"host";
  info.m_dsOwner.m_loginMachineName = u"station";
  player.m_dsCurrentUnit.m_CurrentUnitID = kCurrentUnit;
  // The order is part of the check: ArrivedWhole compares the traits index by index.
  for (uint16_t trait : kTraits) player.m_persistentTraits.m_Traits.PushBack(trait);
  player.m_persistentTraits.m_bTraitAdded = true;
}

/// The host's camera: the player's aim takes its place and goes through the update pass.
void MoveCamera(zyn::NetPlayer& player) {
  // TurnUntil already holds the main lock when it calls this, so the hold nests and relies on a
  // lock that its own thread can take again.
  Corvane::MainLockHold hold;
  // One reading of the clock serves both angles and the update. With separate readings, 3599 would
  // give 89 and 3600 would give 0, and a joiner would find the sample off the path.
  const Corvane::Time now = Corvane::SessionClock::GetTime();
  player.m_dsCameraInformation.m_playerAimPitch = PitchAt(now.value);
  player.m_dsCameraInformation.m_worldPitch = 0;
  player.m_dsCameraInformation.m_yawOffset = YawAt(now.value);
  player.UpdateDataSet(&player.m_dsCameraInformation, now);
}

/// Every joiner's station holds the step in the session object's requests.
uint32_t CountStepsAsked(const zyn::NetSessionCom& sessionCom) {
  uint32_t asked = 0;
  const auto& requests = sessionCom.m_SessionRequests.m_pendingStateRequests;
  // Entries with a station id of zero are skipped as unused. The count is of entries, which the
  // host compares with the number of joiners.
  for (uint32_t i = 0; i < requests.Size(); ++i)
    if (requests[i].value.m_StationID.GetValue() != 0 && requests[i].value.m_CompletedState == kAskedStep) ++asked;
  return asked;
}

/// Sends the game object's action to every station that holds its duplica.
void SendAction(zyn::NetGame& game, const char16_t* action, int32_t unit) {
  // The unit is the one argument and is written once; the same buffer then serves all the stations
  // in the duplication set.
  Corvane::Buffer arguments;
  Corvane::ByteStream stream(&arguments);
  stream.AppendValue<int32_t>(unit);
  const uint16_t methodId = Corvane::MethodIDGenerator::GetID(action);
  for (Corvane::DuplicatedObject* station : game.GetDuplicationSet())
    Corvane::GetDOOutbox().SendAction(game.PeekHandle(), methodId, arguments, station->PeekHandle(),
                                      Corvane::DOOutbox::kSendReliable);
}

/// What a joiner received of the host's player information and player.
bool ArrivedWhole(const zyn::NetPlayerInfo& info, const zyn::NetPlayer& player) {
  const auto& traits = player.m_persistentTraits.m_Traits;
  // The size is compared first, so the loop cannot index kTraits past its end, and it stops at the
  // first trait that differs.
  bool traitsWhole = traits.Size() == std::size(kTraits) && player.m_persistentTraits.m_bTraitAdded;
  for (uint32_t i = 0; traitsWhole && i < traits.Size(); ++i) traitsWhole = traits[i] == kTraits[i];
  return info.m_dsData.m_netPlayerCharacterObjectID == kCharacterObjectId && info.m_dsData.m_netTeamID == kTeam &&
         info.m_dsData.m_voteChoice == 127 && player.m_dsCurrentUnit.m_CurrentUnitID == kCurrentUnit && traitsWhole;
}

/// A joiner's view of the camera: the samples that fitted the host's path, and any that did not.
/// The first sample is the whole player written as its duplica was made, which may be before
/// the host's camera first moved: only the update passes' samples are judged.
struct CameraFollower {
  // Starting at zero means that a sample stamped zero is taken as already seen.
  uint64_t lastSampleTime = 0;
  bool madeSampleSeen = false;
  uint32_t followed = 0;
  uint32_t offPath = 0;

  void Frame(zyn::NetPlayer& player) {
    const Corvane::Time now = Corvane::SessionClock::GetTime();
    // Refreshed on each frame, though a new sample arrives less often; the time comparison below
    // keeps one sample from being counted twice.
    player.RefreshDataSet(&player.m_dsCameraInformation, now);
    const CameraDataSet& camera = player.m_dsCameraInformation;
    if (!camera.GetModel().HasSample()) return;
    // The path is evaluated at the sample's own time, so delay does not count as an error. A
    // sample of time 5000 seen at 5200 is compared with pitch 35, not with the 40 of the later
    // time.
    const uint64_t sampleTime = camera.GetModel().GetLastSampleTime().value;
    if (sampleTime == lastSampleTime) return;
    lastSampleTime = sampleTime;
    if (!madeSampleSeen) {
      madeSampleSeen = true;
      return;
    }
    // Channels in wire order: the aim's pitch, the world pitch, the yaw offset.
    const bool fits = camera.GetModel().GetChannel(0).newest == PitchAt(sampleTime) &&
                      camera.GetModel().GetChannel(1).newest == 0.0f &&
                      camera.GetModel().GetChannel(2).newest == YawAt(sampleTime);
    (fits ? followed : offPath) += 1;
    // The counter has already gone up, so the sum is the number of this sample among those judged,
    // starting at 1.
    if (!fits)
      std::printf("PLAYERS off the path: sample %u at %llu pitch %.0f yaw %.0f, the path %d %d\n", followed + offPath,
                  static_cast<unsigned long long>(sampleTime), camera.GetModel().GetChannel(0).newest,
                  camera.GetModel().GetChannel(2).newest, PitchAt(sampleTime), YawAt(sampleTime));
  }
};

}  // namespace

bool ExchangeSessionPlayersAsHost(uint32_t joiners, const Turn& turn, Clock::time_point deadline) {
  zyn::NetPlayerInfo* info = nullptr;
  zyn::NetPlayer* player = nullptr;
  {
    Corvane::MainLockHold hold;
    info = Corvane::_DO_NetPlayerInfo::Create(kPlayerObjectId);
    player = Corvane::_DO_NetPlayer::Create(kPlayerObjectId);
    if (info != nullptr && player != nullptr) FillHostObjects(*info, *player);
    // Both objects are created, filled and published under one hold. A null object is reported by
    // PublishMade, which also ends the run here.
    if (!PublishMade(info, "PLAYERS", "player information") || !PublishMade(player, "PLAYERS", "player")) return false;
    std::printf("PLAYERS published information 0x%08x and player 0x%08x with the game's id %u\n",
                info->PeekHandle().GetValue(), player->PeekHandle().GetValue(), kPlayerObjectId);
  }
  uint32_t frames = 0;
  const bool told = TurnUntil(turn, deadline, [&] {
    // The condition runs once before each turn, so the camera moves for as long as the host waits.
    // The joiners depend on this: they report only after their own wait for samples has ended.
    MoveCamera(*player);
    ++frames;
    // The number of calls is compared with the joiners, but only the latest call is checked for
    // its value.
    return player->GetCallCount() >= joiners && player->GetLastCall().first == kFollowedReport;
  });
  zyn::NetSessionCom* sessionCom = nullptr;
  uint32_t asked = 0;
  {
    Corvane::MainLockHold hold;
    zyn::NetGame* game = zyn::NetGame::GetCurrent();
    sessionCom =
        Corvane::RefTemplate<zyn::NetSessionCom>(Corvane::_DO_NetSessionCom::GetWellKnownHandle().GetHandle()).GetTyped();
    // A joiner waits for the answer to its step request before it goes on to its report, so once
    // the reports are in the steps should be found here.
    asked = sessionCom != nullptr ? CountStepsAsked(*sessionCom) : 0;
    if (told && game != nullptr) {
      // The order is fixed: the joiner expects two actions and UnloadUnit as the last of them.
      SendAction(*game, u"LoadUnit", kActionUnit);
      SendAction(*game, u"UnloadUnit", kActionUnit);
    }
    std::printf("PLAYERS camera moved over %u frames; %u joiners asked for step %u and told the player's master %s; "
                "unit actions sent %s\n",
                frames, asked, kAskedStep, told ? "yes" : "no", told && game != nullptr ? "yes" : "no");
  }
  return told && asked >= joiners;
}

bool ExchangeSessionPlayersAsJoiner(StationKit& kit, const Turn& turn, Clock::time_point deadline) {
  zyn::NetSessionCom* sessionCom = nullptr;
  const uint32_t sessionComClass = Corvane::_DO_NetSessionCom::StaticClassId();
  // The result is left in sessionCom, which stays null if the deadline passes, so the returned
  // bool is not needed.
  TurnUntil(turn, deadline, [&] { return (sessionCom = FindDuplica<zyn::NetSessionCom>(kit, sessionComClass)) != nullptr; });
  if (sessionCom == nullptr) {
    std::printf("PLAYERS failed: no session object\n");
    return false;
  }
  bool nextStep = false;
  // Starts at a value that cannot pass the final test for 0, so a call that never answers is not
  // taken for a success. Both results are handed to the calls by pointer and must outlive them.
  uint16_t playerInfo = 0xFFFF;
  std::vector<Corvane::RMCContext*> calls;
  {
    Corvane::MainLockHold hold;
    const Corvane::DOHandle local = Corvane::DOCore::GetLocalStation();
    calls.push_back(NewCallToMaster());
    sessionCom->RMC_RequestNextStep(*calls.back(), local, kAskedStep, &nextStep);
    calls.push_back(NewCallToMaster());
    sessionCom->RMC_CreatePlayerInfo(*calls.back(), 0, local, {0x0110000100000003ull, 0, 0, 0, 0}, kTeam, false,
                                     u"joiner", u"station", 0, &playerInfo);
  }
  // Failure does not end the run here; it is kept for the final verdict. AwaitAnswers empties the
  // vector, which is used again for the report. Once the deadline has passed, a later TurnUntil
  // still checks its condition once.
  const bool answered = AwaitAnswers(calls, turn, deadline);
  std::printf("PLAYERS answered %s: next step %s, player information %u\n", answered ? "yes" : "no",
              nextStep ? "yes" : "no", static_cast<unsigned>(playerInfo));

  zyn::NetPlayerInfo* info = nullptr;
  zyn::NetPlayer* player = nullptr;
  const bool arrived = TurnUntil(turn, deadline, [&] {
    info = FindDuplica<zyn::NetPlayerInfo>(kit, Corvane::_DO_NetPlayerInfo::StaticClassId());
    player = FindDuplica<zyn::NetPlayer>(kit, Corvane::_DO_NetPlayer::StaticClassId());
    // The pointers are tested before ArrivedWhole dereferences them, and both lookups are repeated
    // on each turn until the contents match.
    return info != nullptr && player != nullptr && ArrivedWhole(*info, *player);
  });
  if (!arrived) {
    std::printf("PLAYERS failed: the player's objects did not arrive whole\n");
    return false;
  }
  {
    Corvane::MainLockHold hold;
    std::printf("PLAYERS arrived: information 0x%08x character %d team %d, player 0x%08x unit 0x%x with %u traits\n",
                info->PeekHandle().GetValue(), info->m_dsData.m_netPlayerCharacterObjectID, info->m_dsData.m_netTeamID,
                player->PeekHandle().GetValue(), player->m_dsCurrentUnit.m_CurrentUnitID,
                player->m_persistentTraits.m_Traits.Size());
  }
  CameraFollower camera;
  // An off-path sample does not stop the wait, but the final verdict requires that there were
  // none.
  const bool followed = TurnUntil(turn, deadline, [&] {
    camera.Frame(*player);
    return camera.followed >= kLeastCameraSamples;
  });
  std::printf("PLAYERS followed the camera: %u samples on the path, %u off it\n", camera.followed, camera.offPath);
  {
    Corvane::MainLockHold hold;
    calls.push_back(NewCallToMaster());
    // Sent even when too few samples were followed, as the host counts one report for each joiner
    // before it sends the actions.
    player->RMC_PlayerCollects(*calls.back(), kFollowedReport);
  }
  const bool told = AwaitAnswers(calls, turn, deadline);
  zyn::NetGame* game = nullptr;
  const bool actions = TurnUntil(turn, deadline, [&] {
    game = zyn::NetGame::GetCurrent();
    return game != nullptr && game->GetActionCount() >= 2;
  });
  {
    Corvane::MainLockHold hold;
    // The test of actions comes first because game may still be null after a timeout.
    const bool last = actions && std::string_view(game->GetLastAction().method) == "UnloadUnit" &&
                      game->GetLastAction().integer == kActionUnit;
    std::printf("PLAYERS actions arrived %s: %u, the last UnloadUnit of unit %d %s\n", actions ? "yes" : "no",
                actions ? game->GetActionCount() : 0u, kActionUnit, last ? "yes" : "no");
    // The player information number must have changed from 0xFFFF to 0. Together with the earlier
    // results this decides the run, so the lines printed above show which step failed.
    return answered && nextStep && playerInfo == 0 && followed && camera.offPath == 0 && told && last;
  }
}

}  // namespace station
