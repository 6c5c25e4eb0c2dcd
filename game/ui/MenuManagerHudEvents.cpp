// The menu manager's reactions to game events: its own three listeners, the twelve a HUD
// record keeps on its player in a network game, the per-player effect flags they keep, and
// the highlight flags the game sets on other players.
#include <cstring>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventMessages.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/MenuManagerListener.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/utilities/Alliances.h"

namespace zyn {
namespace {

/// The events of a record's network listeners, in the order they are made.
constexpr const char* kNetworkEvents[HudPlayerRecord::kNetworkListenerCount] = {
    "evMPSpecialWeaponFound", "evMPOnPlayerRangABell", "evMPOnWindStormActivated", "evMPOnWindStormDeactivated",
    "evMPOnSmokeEntered",     "evMPOnSmokeEnteredOwner", "evMPOnSmokeExited",      "evMPOnSmokeExitedOwner",
    "evMPOnFlareEntered",     "evMPOnFlareExited",       "evMPOnFlareFinished",    "evMPOnFlash"};
/// The manager's own listeners. Their events go out to no instance in particular (the combat
/// status sends them so), so the listeners hear the events sent without an instance.
constexpr const char* kManagerEvents[] = {"combat_status_enter_combat", "collectible_picked_up",
                                          "combat_status_exit_combat"};
// CreateManagerListeners indexes kManagerEvents with every number below kManagerListenerCount, so
// an event added to one without the other has to fail the build here.
static_assert(sizeof(kManagerEvents) / sizeof(kManagerEvents[0]) == MenuManagerImpl::kManagerListenerCount);

// Passed as the instance of the manager's own listeners. No record in use has this id, since 0 in
// playerInstanceId marks a free record.
constexpr uint32_t kNoInstance = 0;
constexpr uint32_t kHandleIndexBits = 0x003FFFFFu;  // a handle with none of these is no handle
// The first byte of payload word 1. HandleHudEvent reads just this one byte for "evMPOnFlash", so
// the three bytes after it have no say in the result.
constexpr uint32_t kFlashedByteOffset = 4;

/// Word 1 of a payload (every payload block holds at least 8 bytes).
bool PayloadWord1(const void* payload, uint32_t* out) {
  // With no payload the caller's variable keeps its value, so the result has to be tested before
  // the word is used.
  if (payload == nullptr) return false;
  uint32_t words[2];
  // Copying instead of casting the pointer asks nothing of the payload's alignment or of the type
  // it was written as.
  std::memcpy(words, payload, sizeof words);
  *out = words[1];
  return true;
}

}  // namespace

void MenuManagerImpl::CreateManagerListeners() {
  // Slots already filled are left alone, so a repeated call makes just the missing listeners and
  // leaks none.
  for (uint32_t i = 0; i < kManagerListenerCount; ++i)
    if (managerListeners_[i] == nullptr)
      managerListeners_[i] = new MenuManagerListener(*this, kManagerEvents[i], kNoInstance);
}

void MenuManagerImpl::DestroyManagerListeners() {
  // The loop takes each slot by reference so that the null lands in the array itself. Without it
  // CreateManagerListeners would take the dead pointers for live listeners and make no new ones.
  for (MenuManagerListener*& listener : managerListeners_) {
    delete listener;
    listener = nullptr;
  }
}

void MenuManagerImpl::CreateNetworkListeners(HudPlayerRecord& record) {
  // A record without an instance id would pass 0, which is kNoInstance, and its listeners would
  // hear the events sent to no instance instead of those of its player.
  if (record.player == nullptr || record.playerInstanceId == 0) return;
  for (uint32_t i = 0; i < HudPlayerRecord::kNetworkListenerCount; ++i)
    if (record.networkListeners[i] == nullptr)
      record.networkListeners[i] = new MenuManagerListener(*this, kNetworkEvents[i], record.playerInstanceId);
}

// Takes down the twelve network listeners and also the challenge listener, which DisplayXP makes
// when first needed. The nulls let the record be given new listeners later.
void MenuManagerImpl::DestroyRecordListeners(HudPlayerRecord& record) {
  delete record.challengeListener;
  record.challengeListener = nullptr;
  for (MenuManagerListener*& listener : record.networkListeners) {
    delete listener;
    listener = nullptr;
  }
}

// A player who was never marked has no entry and reads as 0, the same as one whose marks were all
// cleared.
uint32_t MenuManagerImpl::PlayerEffectFlags(uint32_t playerInstanceId, uint32_t netPlayer) const {
  for (const HudPlayerRecord::EffectFlags& entry : GetPlayerHud(playerInstanceId).effectFlags)
    if (entry.netPlayer == netPlayer) return entry.flags;
  return 0;
}

// The meaning of mask depends on set: when setting it holds the bits to add, when clearing it
// holds the bits to keep. To clear bit 1 of flags 0b0110 a caller passes ~0b0010 with set false,
// which leaves 0b0100. Passing the plain bit would wipe all the others.
void MenuManagerImpl::SetPlayerEffectFlags(HudPlayerRecord& record, uint32_t mask, const Player* player, bool set) {
  // A null player stands for the record's own player. If the record has none either, nothing is
  // stored.
  if (player == nullptr) player = record.player;
  if (player == nullptr) return;
  uint32_t handle = GetUiMatchServices().NetPlayerHandle(*player);
  if (handle == UiMatchServices::kNoNetPlayer) return;
  // The low 22 bits are the index. A handle such as 0x00400000 has none of them set, so it is
  // filed under key 0 together with the others of that kind.
  if ((handle & kHandleIndexBits) == 0) handle = 0;  // no such object: one shared key
  for (HudPlayerRecord::EffectFlags& entry : record.effectFlags)
    if (entry.netPlayer == handle) {
      entry.flags = set ? (entry.flags | mask) : (entry.flags & mask);
      return;
    }
  // First mark for this handle. A clear on an unknown player still adds an entry, but with no
  // flags, because the mask then names bits to keep and there are none yet.
  record.effectFlags.PushBack({handle, set ? mask : 0});
}

// Marks the other players as allies or foes of whoever called the storm. The caller is known from
// an earlier "evMPOnPlayerRangABell", which stores the handle in windStormCaller_. If no bell was
// heard, or the caller is no longer among the players, the storm counts as active but nobody is
// marked.
void MenuManagerImpl::OnWindStormActivated(HudPlayerRecord& record) {
  windStormActive_ = true;
  UiMatchServices& match = GetUiMatchServices();
  const Player* caller = nullptr;
  // The test for kNoNetPlayer keeps a player who has no network handle from matching a caller who
  // is not known.
  for (uint32_t i = 0; i < match.PlayerCount() && windStormCaller_ != UiMatchServices::kNoNetPlayer; ++i)
    if (const Player* player = match.PlayerAt(i); player != nullptr && match.NetPlayerHandle(*player) == windStormCaller_)
      caller = player;
  if (caller == nullptr) return;
  const AllianceRelations relations{nullptr, match.AreAlliancesRivals()};
  const auto callerAlliance = static_cast<uint32_t>(caller->alliance);
  for (uint32_t i = 0; i < match.PlayerCount(); ++i) {
    const Player* player = match.PlayerAt(i);
    if (player == nullptr || player == caller) continue;
    const auto alliance = static_cast<uint32_t>(player->alliance);
    // Friendly is asked first, so a pair that met both tests would count as allies. A pair that
    // meets neither gets no mark.
    if (AreAlliancesFriendly(alliance, callerAlliance, relations))
      SetPlayerEffectFlags(record, kEffectWindStormAlly, player, true);
    else if (AreAlliancesHostile(alliance, callerAlliance, relations))
      SetPlayerEffectFlags(record, kEffectWindStormFoe, player, true);
  }
}

void MenuManagerImpl::OnWindStormDeactivated(HudPlayerRecord& record) {
  windStormActive_ = false;
  // The marks go from all entries, whichever players they were set on, so players who changed
  // alliance or left during the storm keep none.
  for (HudPlayerRecord::EffectFlags& entry : record.effectFlags) entry.flags &= ~kEffectWindStormMarks;
  // Forgetting the caller means the next storm marks players only after another bell has been
  // heard.
  windStormCaller_ = UiMatchServices::kNoNetPlayer;
}

void MenuManagerImpl::OnSmokeEnteredOwner(HudPlayerRecord& record, const Player& owner) {
  SetPlayerEffectFlags(record, kEffectSmokeOwnerMarks, &owner, true);
}

void MenuManagerImpl::OnSmokeExitedOwner(HudPlayerRecord& record, const Player& owner) {
  // The complement is passed because a clear takes the bits to keep. The other effects of the
  // owner stay as they are.
  SetPlayerEffectFlags(record, ~kEffectSmokeOwnerMarks, &owner, false);
}

// Follows the same convention as SetPlayerEffectFlags: with set false, bits names what stays. The
// change goes to every record in use, and a record that does not know the player yet gets a new
// entry.
void MenuManagerImpl::SetHighlightFlag(uint32_t playerId, uint32_t bits, bool set) {
  for (HudPlayerRecord& record : records_) {
    if (record.playerInstanceId == 0) continue;
    bool found = false;
    for (HudPlayerRecord::HighlightFlags& entry : record.highlightFlags)
      if (entry.playerId == playerId) {
        entry.flags = set ? (entry.flags | bits) : (entry.flags & bits);
        found = true;
      }
    if (!found) record.highlightFlags.PushBack({playerId, set ? bits : 0});
  }
}

void MenuManagerImpl::ClearHighlightBit5() {
  for (HudPlayerRecord& record : records_)
    for (HudPlayerRecord::HighlightFlags& entry : record.highlightFlags) entry.flags &= ~kHighlightBit5;
}

// Reads the first record's list alone. SetHighlightFlag writes the same change to all records in
// use, so the first one can answer for them.
uint32_t MenuManagerImpl::HighlightFlagsOf(uint32_t playerId) const {
  for (const HudPlayerRecord::HighlightFlags& entry : records_[0].highlightFlags)
    if (entry.playerId == playerId) return entry.flags;
  return 0;
}

void MenuManagerImpl::HandleHudEvent(EventId id, Msg* msg) {
  // Counted before the null test, so events that arrive without a message are in the number too.
  ++statistics_.eventsHandled;
  if (msg == nullptr) return;
  HudPlayerRecord& record = GetPlayerHud(msg->instanceId);
  const void* payload = msg->GetPayload();
  Player* payloadPlayer = MenuManagerListener::GetEventPlayer(payload);
  UiMatchServices& match = GetUiMatchServices();
  // Only the two wind storm events ask for this. They change windStormActive_ and
  // windStormCaller_, which belong to the manager and not to a record, so a record of a
  // network-controlled player must not touch them.
  const bool localRecordPlayer = record.player != nullptr && !match.IsNetworkControlled(*record.player);
  uint32_t word = 0;
  switch (id) {
    // The combat events are counted above and have no other effect here.
    case MakeEventId("combat_status_exit_combat"):
    case MakeEventId("combat_status_enter_combat"):
      return;
    case MakeEventId("collectible_picked_up"):
      // The word is compared as a signed number because markedItemId is one: 0xFFFFFFFF in the
      // payload equals an id of -1.
      if (PayloadWord1(payload, &word) && mapMarker_.IsPlaced() && static_cast<int32_t>(word) == mapMarker_.markedItemId)
        mapMarker_.Release();  // the marked item is found
      return;
    case MakeEventId("evMPSpecialWeaponFound"):
      // Word 1 is the network reference of the item found.
      if (PayloadWord1(payload, &word)) ShowCollectiblesPopupQueued(msg->instanceId, word);
      return;
    case MakeEventId("evControlRemove"):
      OnControlRemoved(msg->instanceId);
      return;
    case MakeEventId("uiplus_challenge_complete"):
      // DisplayXP raised this flag when it announced the challenge. Dropping it lets
      // UpdateNetworkPopups go on with the experience messages it held back.
      record.challengeComplete = false;
      return;
    case MakeEventId("evMPOnPlayerRangABell"):
      // Word 1 names the instance that rang the bell. It has to exist, carry the player flag and
      // resolve to a player; otherwise the caller stored before stays.
      if (PayloadWord1(payload, &word))
        if (const Instance* ringer = FindInstanceByIntroID(word);
            ringer != nullptr && (ringer->flags & Instance::kPlayerFlag) != 0)
          if (const Player* player = GetPlayerOfInstance(ringer)) windStormCaller_ = match.NetPlayerHandle(*player);
      return;
    case MakeEventId("evMPOnWindStormActivated"):
      // The payload has to be there, but nothing in it is read: the caller comes from the bell
      // event.
      if (payload != nullptr && localRecordPlayer) OnWindStormActivated(record);
      return;
    case MakeEventId("evMPOnWindStormDeactivated"):
      if (payload != nullptr && localRecordPlayer) OnWindStormDeactivated(record);
      return;
    case MakeEventId("evMPOnSmokeEnteredOwner"):
      if (record.player != nullptr && payloadPlayer != nullptr) OnSmokeEnteredOwner(record, *payloadPlayer);
      return;
    case MakeEventId("evMPOnSmokeExitedOwner"):
      if (record.player != nullptr && payloadPlayer != nullptr) OnSmokeExitedOwner(record, *payloadPlayer);
      return;
    case MakeEventId("evMPOnSmokeEntered"):
      if (payloadPlayer != nullptr) SetPlayerEffectFlags(record, kEffectInSmoke, payloadPlayer, true);
      return;
    case MakeEventId("evMPOnSmokeExited"):
      if (payloadPlayer != nullptr) SetPlayerEffectFlags(record, ~kEffectSmokeFlags, payloadPlayer, false);
      return;
    case MakeEventId("evMPOnFlareEntered"):
      if (payloadPlayer != nullptr) SetPlayerEffectFlags(record, kEffectInFlare, payloadPlayer, true);
      return;
    case MakeEventId("evMPOnFlareExited"):
      if (payloadPlayer != nullptr) SetPlayerEffectFlags(record, ~kEffectInFlare, payloadPlayer, false);
      return;
    case MakeEventId("evMPOnFlareFinished"):
      // The event ends the flare for everyone, so the flag goes from all entries instead of from
      // one player's.
      for (HudPlayerRecord::EffectFlags& entry : record.effectFlags) entry.flags &= ~kEffectInFlare;
      return;
    case MakeEventId("evMPOnFlash"):
      if (payload != nullptr && record.player != nullptr) {
        uint8_t flashed = 0;
        std::memcpy(&flashed, static_cast<const uint8_t*>(payload) + kFlashedByteOffset, 1);
        // The mask and the set argument turn on the same byte and must change together: any value
        // but 0 adds kEffectFlashed, while 0 keeps everything except it.
        SetPlayerEffectFlags(record, flashed != 0 ? kEffectFlashed : ~kEffectFlashed, record.player, flashed != 0);
      }
      return;
    default:
      return;
  }
}

}  // namespace zyn
