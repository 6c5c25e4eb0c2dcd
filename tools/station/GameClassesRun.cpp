/*
 * Plays both sides of a scripted exchange of replicated objects and judges it by values that host
 * and joiner build from the same constants. The host fills its objects before publishing them; a
 * joiner compares its duplicas with the same builders' output and then sends its calls. The host
 * polls the last message, the last voice data and the pending grants until those calls are in, and
 * only then changes the containers. That order matters, because a joiner still waiting for the
 * creation state would not recognise the changed one. All waits share one deadline.
 */
#include "tools/station/GameClassesRun.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/net/inventory/NetInventory.h"
#include "game/net/objects/NetMarkupManager.h"
#include "game/net/objects/NetGame.h"
#include "game/net/objects/NetSessionCom.h"
#include "game/net/chat/NetTextCom.h"
#include "game/net/chat/NetVoiceCom.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/streams/qBuffer.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/builtin/SessionClock.h"
#include "net/objects/protocol/RMCContext.h"
#include "tools/station/GameObjectTurns.h"

namespace station {

namespace {

using Corvane::DOHandle;
using Item = Corvane::DDLClassMetaType<Corvane::NetInventoryItem>;
using Ammo = Corvane::DDLClassMetaType<Corvane::NetInventoryAmmo>;
using Markup = Corvane::DDLClassMetaType<Corvane::NetMarkupArrayItem>;

// What the host publishes, and what it changes once every joiner's calls are in.
constexpr uint32_t kCurrentItem = 3;
// Sent by SendCalls and matched by CountGivenItems, so both stations must run with the same value.
constexpr uint32_t kGivenItem = 77;
constexpr int16_t kAmmoAfter = 99;
constexpr uint64_t kTimeoutAfter = 2500;
constexpr uint64_t kVoiceUsers[] = {0x0110000100000001ull, 0x0110000100000002ull};
// Seven bytes with no terminator added, so sizeof gives the exact payload length. The 0xFF and the
// final zero byte would expose a path that treats the payload as text.
constexpr unsigned char kVoicePayload[] = {'v', 'o', 'i', 'c', 'e', 0xFF, 0x00};
constexpr const char16_t* kMessagePrefix = u"hello from station ";

Item MakeItem(uint32_t handle, bool ready) {
  Item item;
  item.value.m_hInstance = DOHandle(handle);
  item.value.m_bReady = ready;
  return item;
}
Ammo MakeAmmo(int32_t type, int16_t amount) {
  Ammo ammo;
  ammo.value.m_iType = type;
  ammo.value.m_iAmount = amount;
  return ammo;
}
Markup MakeMarkup(uint32_t intro, uint16_t id, bool state, uint64_t timeout) {
  Markup markup;
  markup.value.m_IntroHandle = DOHandle(intro);
  markup.value.m_ID = id;
  markup.value.m_bState = state;
  markup.value.m_ziplineSlipperyTimeout = timeout;
  return markup;
}

// The elements differ in the ready flag as well as the handle, so a flag that is lost or stuck
// shows up in the comparison.
std::vector<Item> CreatedItems() { return {MakeItem(0x0B000011, true), MakeItem(0x0B000012, false)}; }
std::vector<Ammo> CreatedAmmo() { return {MakeAmmo(2, 30), MakeAmmo(5, 12)}; }
std::vector<Markup> CreatedMarkup() {
  // The first two slots share a handle and differ in id, while the third repeats id 1 under
  // another handle, so neither field alone identifies a slot. The third timeout uses both halves
  // of the 64 bits: cut to 32 bits it would read 1 and the comparison would fail.
  return {MakeMarkup(0x0B000021, 1, false, 1000), MakeMarkup(0x0B000021, 2, false, 2000),
          MakeMarkup(0x0B000022, 1, true, 0xFFFFFFFF00000001ull)};
}
Item AddedItem() { return MakeItem(0x0B000013, true); }
// Keeps the handle and id of the slot at index 1 and changes its state from false to true and its
// timeout from 2000 to 2500.
Markup ChangedMarkup() { return MakeMarkup(0x0B000021, 2, true, kTimeoutAfter); }

// The expected result of the push in SendJournals: the two created items followed by the added
// one, three in all. A change to either function needs the same change in the other.
std::vector<Item> ItemsAfter() {
  std::vector<Item> items = CreatedItems();
  items.push_back(AddedItem());
  return items;
}
std::vector<Ammo> AmmoAfter() {
  std::vector<Ammo> ammo = CreatedAmmo();
  // Index 0 is the entry of type 2, whose amount goes from 30 to 99; type 5 stays at 12.
  // SendJournals sets the same index.
  ammo[0] = MakeAmmo(2, kAmmoAfter);
  return ammo;
}
std::vector<Markup> MarkupAfter() {
  std::vector<Markup> markup = CreatedMarkup();
  markup[1] = ChangedMarkup();
  return markup;
}

template <class T>
void Fill(Corvane::MemberVector<T>& vector, const std::vector<T>& elements) {
  // Elements go in one by one in order, and the joiner compares whole vectors, so the order
  // counts. SendJournals later expects exactly one journal entry per container, so nothing pushed
  // here may still be in the journal by then.
  for (const T& element : elements) vector.PushBack(element);
}

template <class K>
K* FindWellKnown(Corvane::WellKnownDOHandle& entry) {
  // An object that is found but lacks the main reference flag counts as absent. The cast to K is
  // unchecked: the caller must pair the class with its own well-known handle. Both callers hold
  // the main lock here.
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(entry.GetHandle());
  return object != nullptr && object->HasFlag(Corvane::DuplicatedObject::kFlagMainRef) ? static_cast<K*>(object)
                                                                                       : nullptr;
}

/// The host's objects, made and published.
struct HostObjects {
  zyn::NetTextCom* text = nullptr;
  zyn::NetVoiceCom* voice = nullptr;
  zyn::NetInventory* inventory = nullptr;
  zyn::NetMarkupManager* markup = nullptr;
};

// Needs the well-known chat objects to exist already: their absence fails the run at once, without
// waiting. The inventory and the markup manager are made here and may take several turns.
bool MakeHostObjects(const Turn& turn, Clock::time_point deadline, HostObjects& made) {
  {
    // The block releases the lock before TurnUntil, which takes it for each check and runs the
    // turn with it released.
    Corvane::MainLockHold hold;
    made.text = FindWellKnown<zyn::NetTextCom>(Corvane::_DO_NetTextCom::GetWellKnownHandle());
    made.voice = FindWellKnown<zyn::NetVoiceCom>(Corvane::_DO_NetVoiceCom::GetWellKnownHandle());
    if (made.text == nullptr || made.voice == nullptr) {
      std::printf("GAME failed: the session has no well-known chat objects\n");
      return false;
    }
  }
  // The classes' object ids come from their id generators, which the host masters.
  const bool ids = TurnUntil(turn, deadline, [&] {
    // A null from Create means trying again on the next turn. The null check keeps an object that
    // was already made from being created a second time while the other is still waiting for its
    // id.
    if (made.inventory == nullptr) made.inventory = Corvane::_DO_NetInventory::Create(0);
    if (made.markup == nullptr) made.markup = Corvane::_DO_NetMarkupManager::Create(0);
    return made.inventory != nullptr && made.markup != nullptr;
  });
  if (!ids) {
    std::printf("GAME failed: no object ids for the inventory and the markup manager\n");
    return false;
  }
  // The contents are set before Publish, under one hold, because the joiner's HoldsCreation
  // accepts nothing but the complete starting state.
  Corvane::MainLockHold hold;
  Fill(made.inventory->m_Items.m_Vec, CreatedItems());
  Fill(made.inventory->m_AmmoArray.m_Vec, CreatedAmmo());
  made.inventory->m_CurrentItem.m_Item = kCurrentItem;
  // The joiner compares this owner with the handle of the station that masters its duplica, so it
  // has to be the local station.
  made.inventory->m_Data.m_hOwner = Corvane::DOCore::GetLocalStation();
  Fill(made.markup->m_dsMarkupStateArray.m_Vec, CreatedMarkup());
  if (!PublishMade(made.inventory, "GAME", "inventory") || !PublishMade(made.markup, "GAME", "markup manager")) return false;
  std::printf("GAME published text 0x%08x voice 0x%08x inventory 0x%08x markup 0x%08x\n",
              made.text->PeekHandle().GetValue(), made.voice->PeekHandle().GetValue(),
              made.inventory->PeekHandle().GetValue(), made.markup->PeekHandle().GetValue());
  return true;
}

// Checks the fields that SendCalls sets: the prefix at position 0, a sender's handle and the team
// flag. The station number after the prefix is not compared, so the message of any joiner passes.
bool IsJoinersMessage(const zyn::NetTextCom::SentMessage& message) {
  const std::u16string text = message.message.IsNull() ? u"" : message.message.GetText();
  return text.rfind(kMessagePrefix, 0) == 0 && !message.requestedPlayer.IsEmpty() && message.teamOnly;
}

// Looks at the latest users list and payload alone, so it tells that some other station sent them
// as expected, not how many did. The list must name a station that is not the local one.
bool IsJoinersVoice(const zyn::NetVoiceComBase& voice) {
  const zyn::NetVoiceComBase::UsersList& users = voice.GetLastUsersList();
  const zyn::NetVoiceComBase::VoiceData& data = voice.GetLastVoiceData();
  return users.users == std::vector<uint64_t>(std::begin(kVoiceUsers), std::end(kVoiceUsers)) &&
         users.devicePresent && !users.station.IsEmpty() && users.station != Corvane::DOCore::GetLocalStation() &&
         data.senderXuid == kVoiceUsers[0] &&
         data.payload == std::vector<unsigned char>(std::begin(kVoicePayload), std::end(kVoicePayload));
}

/// The items the joiners asked the master to give, each as sent.
uint32_t CountGivenItems(const zyn::NetInventory& inventory) {
  uint32_t given = 0;
  // Counts grants, not stations: a request for item 77 with its flag set adds one, and anything
  // else adds nothing. As SendCalls makes one such request, the total can be compared with the
  // number of joiners.
  for (const zyn::NetInventory::PendingGrant& grant : inventory.GetPendingGrants())
    given += grant.item == kGivenItem && grant.flag ? 1 : 0;
  return given;
}

/// Changes the containers on the master and sends them: each update carries its journal.
bool SendJournals(const HostObjects& made) {
  // One hold covers the changes, the updates and the journal checks, so the sizes read below
  // belong to these three changes.
  Corvane::MainLockHold hold;
  zyn::NetInventory& inventory = *made.inventory;
  inventory.m_Items.m_Vec.PushBack(AddedItem());
  inventory.m_AmmoArray.m_Vec.Set(0, MakeAmmo(2, kAmmoAfter));
  made.markup->m_dsMarkupStateArray.m_Vec.Set(1, ChangedMarkup());
  // The sizes are taken before the updates, since a journal that was sent is empty afterwards and
  // its count would be lost.
  const size_t entries[] = {inventory.m_Items.m_Vec.Journal().size(), inventory.m_AmmoArray.m_Vec.Journal().size(),
                            made.markup->m_dsMarkupStateArray.m_Vec.Journal().size()};
  const Corvane::Time now = Corvane::SessionClock::GetTime();
  // The chain stops at the first update that fails; the later containers are then not sent and the
  // result is false.
  const bool updated = inventory.UpdateDataSet(&inventory.m_Items, now) &&
                       inventory.UpdateDataSet(&inventory.m_AmmoArray, now) &&
                       made.markup->UpdateDataSet(&made.markup->m_dsMarkupStateArray, now);
  // A journal that went out is empty again.
  const bool sent = updated && inventory.m_Items.m_Vec.Journal().empty() &&
                    inventory.m_AmmoArray.m_Vec.Journal().empty() &&
                    made.markup->m_dsMarkupStateArray.m_Vec.Journal().empty();
  std::printf("GAME journals %s: items %zu ammo %zu markup %zu entries\n", sent ? "sent" : "not sent", entries[0],
              entries[1], entries[2]);
  // One push and two sets must have left one entry each, so a journal that recorded more or fewer
  // fails the run even if it went out.
  return sent && entries[0] == 1 && entries[1] == 1 && entries[2] == 1;
}

/// The joiner's view of the host's objects.
struct Duplicas {
  zyn::NetTextCom* text = nullptr;
  zyn::NetVoiceCom* voice = nullptr;
  zyn::NetInventory* inventory = nullptr;
  zyn::NetMarkupManager* markup = nullptr;
};

// The chat objects are found by their well-known handles, the other two by class id among the
// duplicas. All four pointers are looked up afresh on each call, so a partial find is simply
// completed on a later turn.
bool FindHostDuplicas(StationKit& kit, Duplicas& found) {
  found.text = FindWellKnown<zyn::NetTextCom>(Corvane::_DO_NetTextCom::GetWellKnownHandle());
  found.voice = FindWellKnown<zyn::NetVoiceCom>(Corvane::_DO_NetVoiceCom::GetWellKnownHandle());
  found.inventory = FindDuplica<zyn::NetInventory>(kit, Corvane::_DO_NetInventory::StaticClassId());
  found.markup = FindDuplica<zyn::NetMarkupManager>(kit, Corvane::_DO_NetMarkupManager::StaticClassId());
  return found.text != nullptr && found.voice != nullptr && found.inventory != nullptr && found.markup != nullptr;
}

// Dereferences the inventory and the markup manager without a check, so FindHostDuplicas must have
// returned true first. Vectors are compared whole, in order and length.
bool HoldsCreation(const Duplicas& found) {
  const zyn::NetInventory& inventory = *found.inventory;
  return inventory.m_Items.m_Vec.Elements() == CreatedItems() && inventory.m_AmmoArray.m_Vec.Elements() == CreatedAmmo() &&
         inventory.m_CurrentItem.m_Item == kCurrentItem && !inventory.m_Data.m_hOwner.IsEmpty() &&
         inventory.m_Data.m_hOwner == inventory.GetMasterStation().GetHandle() &&
         found.markup->m_dsMarkupStateArray.m_Vec.Elements() == CreatedMarkup();
}

// Wants all three updates in place together; while one or two have arrived it is false and the
// caller keeps turning.
bool HoldsJournals(const Duplicas& found) {
  return found.inventory->m_Items.m_Vec.Elements() == ItemsAfter() &&
         found.inventory->m_AmmoArray.m_Vec.Elements() == AmmoAfter() &&
         found.markup->m_dsMarkupStateArray.m_Vec.Elements() == MarkupAfter();
}

/// The joiner's calls: a chat message, its voice users and a payload, an item asked for
/// through the inventory's duplica.
std::vector<Corvane::RMCContext*> SendCalls(const Duplicas& found) {
  Corvane::MainLockHold hold;
  std::vector<Corvane::RMCContext*> calls;
  const DOHandle local = Corvane::DOCore::GetLocalStation();
  char number[16];
  // The handle always prints as ten characters, which fit the 16 with their terminator. With the
  // 19 of the prefix the message is 29 characters long, the length the host prints.
  std::snprintf(number, sizeof(number), "0x%08x", local.GetValue());
  std::u16string message = kMessagePrefix;
  for (const char* c = number; *c != '\0'; ++c) message += static_cast<char16_t>(*c);
  // Each call gets a context of its own, because AwaitAnswers reads the state of each and releases
  // it. The caller has to pass the returned vector there.
  calls.push_back(NewCallToMaster());
  found.text->RMC_SendMessage(*calls.back(), Corvane::String(message.c_str()), local, true);
  calls.push_back(NewCallToMaster());
  found.voice->RMC_SetUsersList(*calls.back(), std::vector<uint64_t>(std::begin(kVoiceUsers), std::end(kVoiceUsers)),
                                true);
  Corvane::qBuffer payload(0, 0);
  payload.Append(kVoicePayload, sizeof(kVoicePayload));
  calls.push_back(NewCallToMaster());
  found.voice->RMC_ProcessVoiceData(*calls.back(), kVoiceUsers[0], payload);
  calls.push_back(NewCallToMaster());
  found.inventory->RMC_GiveItem(*calls.back(), kGivenItem, true);
  std::printf("GAME sent message, voice users, voice payload and an item request\n");
  return calls;
}

}  // namespace

// A failure is printed and the remaining objects are still tried. Nothing is returned, so missing
// chat objects surface later, in MakeHostObjects.
void PublishGameWellKnownObjects() {
  Corvane::MainLockHold hold;
  PublishMade(Corvane::_DO_NetTextCom::CreateWellKnown(Corvane::_DO_NetTextCom::GetWellKnownHandle()),
              "GAME", "well-known text chat");
  PublishMade(Corvane::_DO_NetVoiceCom::CreateWellKnown(Corvane::_DO_NetVoiceCom::GetWellKnownHandle()),
              "GAME", "well-known voice chat");
  PublishMade(zyn::NetGame::CreateMaster(), "GAME", "well-known game object");
  zyn::NetSessionCom* sessionCom = zyn::NetSessionCom::CreateWellKnown(zyn::NetSessionCom::GetWellKnownHandle());
  // The session object is set up before it is published. When it is null, PublishMade below prints
  // the failure.
  if (sessionCom != nullptr) sessionCom->InitializeAsHost();
  PublishMade(sessionCom, "GAME", "well-known session object");
}

bool ExchangeGameClassesAsHost(uint32_t joiners, const Turn& turn, Clock::time_point deadline) {
  HostObjects made;
  if (!MakeHostObjects(turn, deadline, made)) return false;
  const bool received = TurnUntil(turn, deadline, [&] {
    // With two joiners this needs two messages and two matching grants, but the text and voice
    // checks look at the latest ones alone.
    return made.text->GetMessageCount() >= joiners && IsJoinersMessage(made.text->GetLastMessage()) &&
           IsJoinersVoice(*made.voice) && CountGivenItems(*made.inventory) >= joiners;
  });
  {
    // Printed after a timeout too, so the line shows which part of the calls was missing.
    Corvane::MainLockHold hold;
    const std::u16string last = made.text->GetLastMessage().message.IsNull() ? u"" : made.text->GetLastMessage().message.GetText();
    std::printf("GAME received %u messages (the last %zu characters), voice users %s, %u items asked for\n",
                made.text->GetMessageCount(), last.size(), IsJoinersVoice(*made.voice) ? "and payload as sent" : "missing",
                CountGivenItems(*made.inventory));
  }
  // By now each joiner's item request is in, and a joiner sends it only after it saw the creation
  // state, so the containers may change. After a timeout no journals are sent.
  return received && SendJournals(made);
}

bool ExchangeGameClassesAsJoiner(StationKit& kit, const Turn& turn, Clock::time_point deadline) {
  Duplicas found;
  // The order inside the condition matters: the contents are read only once all four pointers are
  // set.
  const bool arrived = TurnUntil(turn, deadline, [&] { return FindHostDuplicas(kit, found) && HoldsCreation(found); });
  if (!arrived) {
    std::printf("GAME failed: the host's objects did not arrive whole\n");
    return false;
  }
  {
    Corvane::MainLockHold hold;
    std::printf("GAME arrived: inventory 0x%08x with %u items, %u ammunition types, item %u; markup 0x%08x with %u "
                "slots\n",
                found.inventory->PeekHandle().GetValue(), found.inventory->m_Items.m_Vec.Size(),
                found.inventory->m_AmmoArray.m_Vec.Size(), found.inventory->m_CurrentItem.m_Item,
                found.markup->PeekHandle().GetValue(), found.markup->m_dsMarkupStateArray.m_Vec.Size());
  }
  std::vector<Corvane::RMCContext*> calls = SendCalls(found);
  // Releases the calls and empties the vector whether or not they succeeded, so the early return
  // leaves none behind.
  if (!AwaitAnswers(calls, turn, deadline)) {
    std::printf("GAME failed: the calls were not answered\n");
    return false;
  }
  const bool journals = TurnUntil(turn, deadline, [&] { return HoldsJournals(found); });
  // Index 0 is the ammunition of type 2 and index 1 the markup with id 2, the two entries the host
  // overwrites. Both exist even when the journals are missing, since HoldsCreation passed earlier.
  std::printf("GAME journals %s: items %zu, ammunition of type 2 %d, markup slot 2 %s\n",
              journals ? "arrived" : "missing", found.inventory->m_Items.m_Vec.Elements().size(),
              static_cast<int>(found.inventory->m_AmmoArray.m_Vec[0].value.m_iAmount),
              found.markup->m_dsMarkupStateArray.m_Vec[1].value.m_bState ? "on" : "off");
  return journals;
}

}  // namespace station
