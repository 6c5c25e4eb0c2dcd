// Any message read by the generated readers: the birth, owner, alliance and statistics
// datasets (the statistics with its whole and journal container forms), the inventory's and
// the markup manager's arrays of records, bare change-tracked vectors and lists, a dataset
// of queues (numbers and handles, and a record holding one), one of qBuffer fields; and the
// generated classes' operations on a received object: every dataset of a whole object, one
// dataset by index, a remote call by method (inventory, text chat, voice chat, debugger);
// the replicated NPC with the instance's datasets under it (extrapolated samples of any
// length, read whole and by index, then refreshed) and its and the instance's calls; the
// components' datasets by index (profiles and loot), the interaction profiles and loot items
// as containers, and the weapon's calls (five member vectors as arguments); the seize's
// dataset fixed at creation and its eight calls; the effect component's fade state and fades
// and the portable component's throw and zipline calls; a replicated instance received whole
// (birth record, platform, motion) and born from it with its frames run, and the loot, flag
// and consumable twins likewise, with the flag's and the consumable's calls; the session's
// communication object's data records (its settings and its step requests, read whole and
// by index) and its thirteen calls; bare vectors of bytes and of floats and a list of words;
// the player (every index 1 to 34, whole with its extrapolated datasets refreshed, its
// twenty calls), the player's information (its seven datasets, its twelve calls, the four
// answers read back into the caller's place), the preferences, the rules (their records in
// containers, a round's scores inside each) and the sensors, the game object's calls and
// actions and the session object's two answers. No
// crash, no hang, no access outside the message, and no block left in the game heap when the
// input ends. A message that is read is written again, and what that writes reads back to the
// same bytes: the readers and writers agree on every field.
//
// Input: byte 0 picks the reader (for the classes' operations byte 1 picks the index or the
// method); the rest is the message.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectTable.h"
#include "fuzz/net/DiscardedEventLog.h"
#include "game/net/wire/MemberContainer.h"
#include "game/net/npc/NetAI.h"
#include "game/net/components/NetConsumableComponent.h"
#include "game/net/components/NetFXComponent.h"
#include "game/net/components/NetFlagComponent.h"
#include "game/net/components/NetInteractComponentData.h"
#include "game/net/components/NetLootData.h"
#include "game/net/components/NetPortableComponent.h"
#include "game/net/components/NetWeaponComponent.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/inventory/NetInventory.h"
#include "game/net/objects/NetMarkupManager.h"
#include "game/net/player/NetPlayerInfoAlliance.h"
#include "game/net/player/stats/NetPlayerInfoStats.h"
#include "game/net/npc/NetSeize.h"
#include "game/net/generated/NetBirth_DDL.h"
#include "game/net/objects/NetDebuggerCom.h"
#include "game/net/objects/NetGame.h"
#include "game/net/objects/NetSessionCom.h"
#include "game/net/npc/NetInSightSensors.h"
#include "game/net/character/NetPlayer.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/player/NetPlayerPreferences.h"
#include "game/net/rules/NetGameRules.h"
#include "game/net/chat/NetTextCom.h"
#include "game/net/chat/NetVoiceComBase.h"
#include "game/net/generated/NetOwner_DDL.h"
#include "game/net/generated/QueueFields_DDL.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOOperations.h"
#include "net/objects/RMCReturn.h"

namespace {

std::vector<uint8_t> Bytes(Corvane::ByteStream& stream) {
  Corvane::Buffer& buffer = *stream.GetBuffer();
  return {buffer.GetData(), buffer.GetData() + buffer.GetLength()};
}

// Reads the message; when it was taken, writes it whole, reads that into a second object,
// and checks that the second one writes the same bytes.
template <typename Readable>
void ReadWriteRead(const uint8_t* data, size_t size) {
  Corvane::ByteStream in;
  in.Append(data, static_cast<uint32_t>(size));
  Readable first{};
  if (!first.Read(in)) return;
  Corvane::ByteStream once;
  if (!first.Write(once, true)) return;  // a string the 16-bit count cannot hold
  Corvane::ByteStream again(once.GetBuffer());
  Readable second{};
  if (!second.Read(again)) std::abort();
  Corvane::ByteStream twice;
  if (!second.Write(twice, true) || Bytes(twice) != Bytes(once)) std::abort();
}

// The class ids the game's link order gives (the kit's own classes leave the counter at 13).
constexpr uint32_t kTextComCounter = 18;
constexpr uint32_t kObjectCounter = 39;
constexpr uint32_t kMarkupCounter = 40;
constexpr uint32_t kInventoryCounter = 42;
constexpr uint32_t kVoiceCounter = 16;
constexpr uint32_t kDebuggerCounter = 56;
constexpr uint32_t kInstanceCounter = 44;
constexpr uint32_t kAICounter = 74;
constexpr uint32_t kComponentBaseCounter = 69;
constexpr uint32_t kComponentCounter = 58;
constexpr uint32_t kSessionComCounter = 19;
constexpr uint32_t kSeizeCounter = 21;
constexpr uint32_t kPortableCounter = 26;
constexpr uint32_t kFXCounter = 50;
constexpr uint32_t kPlayerCounter = 32;
constexpr uint32_t kPreferencesCounter = 35;
constexpr uint32_t kPlayerInfoCounter = 37;
constexpr uint32_t kSensorsCounter = 46;
constexpr uint32_t kRulesCounter = 48;
constexpr uint32_t kGameCounter = 77;

void InitFileAt(Corvane::DDLDeclarations& declarations, uint32_t counter) {
  Corvane::DDLDeclarations::ResetAll();
  Corvane::DDLDeclarations::AdvanceClassID(counter - Corvane::DDLDeclarations::GetNextClassID());
  declarations.Init();
}

bool RegisterGeneratedClasses() {
  InitFileAt(Corvane::GetNetTextCom_DDLDeclarations(), kTextComCounter);
  InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kObjectCounter);
  InitFileAt(Corvane::GetNetMarkupManager_DDLDeclarations(), kMarkupCounter);
  InitFileAt(Corvane::GetNetInventory_DDLDeclarations(), kInventoryCounter);
  InitFileAt(Corvane::GetNetVoiceComBase_DDLDeclarations(), kVoiceCounter);
  InitFileAt(Corvane::GetNetDebuggerCom_DDLDeclarations(), kDebuggerCounter);
  InitFileAt(Corvane::GetNetInstance_DDLDeclarations(), kInstanceCounter);
  InitFileAt(Corvane::GetNetAI_DDLDeclarations(), kAICounter);
  InitFileAt(Corvane::GetNetComponentBase_DDLDeclarations(), kComponentBaseCounter);
  InitFileAt(Corvane::GetNetComponent_DDLDeclarations(), kComponentCounter);
  InitFileAt(Corvane::GetNetSessionCom_DDLDeclarations(), kSessionComCounter);
  InitFileAt(Corvane::GetNetSeize_DDLDeclarations(), kSeizeCounter);
  InitFileAt(Corvane::GetNetPortableComponent_DDLDeclarations(), kPortableCounter);
  InitFileAt(Corvane::GetNetFXComponent_DDLDeclarations(), kFXCounter);
  InitFileAt(Corvane::GetNetPlayer_DDLDeclarations(), kPlayerCounter);
  InitFileAt(Corvane::GetNetPlayerPreferences_DDLDeclarations(), kPreferencesCounter);
  InitFileAt(Corvane::GetNetPlayerInfo_DDLDeclarations(), kPlayerInfoCounter);
  InitFileAt(Corvane::GetNetInSightSensors_DDLDeclarations(), kSensorsCounter);
  InitFileAt(Corvane::GetNetGameRules_DDLDeclarations(), kRulesCounter);
  InitFileAt(Corvane::GetNetGame_DDLDeclarations(), kGameCounter);
  // The session object's calls look objects and units up: the tables those look-ups make
  // on first use stay for the process, not for one input.
  zyn::FindObjectRecord(1);
  zyn::GetObjectListName(0);
  return true;
}

/// A received object of the class, out of any store. It is made holding its main reference
/// (the one a store keeps); giving that up at the end of the input deletes it, so no input
/// leaves an object behind in the game heap.
class Received {
 public:
  explicit Received(Corvane::DOClass& type) : object_(type.CreateObject()) {}
  ~Received() { object_->ReleaseUserReference(); }
  Received(const Received&) = delete;
  Received& operator=(const Received&) = delete;
  Corvane::DuplicatedObject& operator*() const { return *object_; }
  Corvane::DuplicatedObject* Get() const { return object_; }

 private:
  Corvane::DuplicatedObject* object_;
};

/// Every dataset of a whole object read, then written again and read into a second object,
/// which writes the same bytes.
void ReadAllWriteRead(Corvane::DOClass& type, const uint8_t* data, size_t size) {
  Corvane::ByteStream in;
  in.Append(data, static_cast<uint32_t>(size));
  const Received first(type);
  const Received second(type);
  type.ReadAllDataSets(*first, in);
  Corvane::ByteStream once;
  type.WriteAllDataSets(*first, Corvane::DOHandle(), once);
  Corvane::ByteStream again(once.GetBuffer());
  type.ReadAllDataSets(*second, again);
  Corvane::ByteStream twice;
  type.WriteAllDataSets(*second, Corvane::DOHandle(), twice);
  if (Bytes(twice) != Bytes(once)) std::abort();
}

/// Every dataset of a whole object read, then the extrapolated ones refreshed from what their
/// models received (their fields are not read back from a sample, so nothing is compared).
void ReadAllRefresh(Corvane::DOClass& type, const uint8_t* data, size_t size) {
  Corvane::ByteStream in;
  in.Append(data, static_cast<uint32_t>(size));
  const Received object(type);
  type.ReadAllDataSets(*object, in);
  type.RefreshDataSets(*object, nullptr, Corvane::Time{0});
}

void ReadOneDataSet(Corvane::DOClass& type, uint8_t index, const uint8_t* data, size_t size) {
  Corvane::ByteStream in;
  in.Append(data, static_cast<uint32_t>(size));
  const Received object(type);
  type.ReadDataSet(*object, in, index);
}

/// A call of one of the class's methods (or of none) with the message as its arguments.
void Dispatch(Corvane::DOClass& type, const char16_t* const* methods, size_t methodCount, uint8_t pick,
              const uint8_t* data, size_t size) {
  const uint16_t methodId = pick < methodCount ? Corvane::MethodIDGenerator::GetID(methods[pick]) : pick;
  const Received object(type);
  Corvane::CallMethodOperation call(object.Get(), methodId, Corvane::DOHandle());
  call.GetArguments().Append(data, static_cast<uint32_t>(size));
  type.DispatchRMCCall(call);
}

/// Every dataset of a received object read, then its initialisation (a duplica's birth from
/// what arrived), its duplica and master frames and its debug dump run on what was read.
void ReadAllThenRun(Corvane::DOClass& type, const uint8_t* data, size_t size) {
  Corvane::ByteStream in;
  in.Append(data, static_cast<uint32_t>(size));
  const Received object(type);
  type.ReadAllDataSets(*object, in);
  auto& received = static_cast<zyn::NetObject&>(*object);
  received.Initialize();
  received.PreUpdate();
  received.PostUpdate();
  received.DebugDumpDataSets();
  if (type.IsAKindOf(zyn::NetInstance::StaticClassId())) {
    auto& instance = static_cast<zyn::NetInstance&>(received);
    instance.SynchronizeToInstance();
    instance.ApplyFromDuplica();
  }
}

/// An action of the class (or none) with the message as its arguments.
void Execute(Corvane::DOClass& type, const char16_t* const* actions, size_t actionCount, uint8_t pick,
             const uint8_t* data, size_t size) {
  const uint16_t methodId = pick < actionCount ? Corvane::MethodIDGenerator::GetID(actions[pick]) : pick;
  const Received object(type);
  Corvane::ByteStream in;
  in.Append(data, static_cast<uint32_t>(size));
  type.ExecuteAction(*object, methodId, in);
}

/// The message as the answer to a call of one of the class's methods (or of none), read into
/// a place of the answer's size or, every other time, into the scratch block.
void ReadAnswer(Corvane::DOClass& type, const char16_t* const* methods, size_t methodCount, uint8_t pick,
                const uint8_t* data, size_t size) {
  const uint16_t methodId =
      (pick >> 1) < methodCount ? Corvane::MethodIDGenerator::GetID(methods[pick >> 1]) : pick;
  Corvane::ByteStream response;
  response.Append(data, static_cast<uint32_t>(size));
  uint64_t place = 0;  // room for any answer these methods give
  Corvane::RMCReturn answer(methodId);
  answer.AddReturnSlot(pick % 2 == 0 ? &place : nullptr);
  answer.SetResponseStream(&response);
  type.ReadRMCReturn(answer);
}

constexpr const char16_t* kInventoryMethods[] = {u"RMC_GiveAmmo", u"RMC_GiveItem", u"RMC_RequestInventoryReload",
                                                 u"RMC_SetAmmo"};
constexpr const char16_t* kTextComMethods[] = {u"RMC_SendMessage"};
constexpr const char16_t* kVoiceMethods[] = {u"RMC_ProcessVoiceData", u"RMC_SetBlockedComm", u"RMC_SetUsersList"};
constexpr const char16_t* kDebuggerMethods[] = {
    u"RMC_BreakDetection",     u"RMC_ChangeOptionBool8",   u"RMC_ChangeOptionFloat32", u"RMC_ChangeOptionInt16",
    u"RMC_ChangeOptionInt32",  u"RMC_ChangeOptionString",  u"RMC_ForceChangeHost",     u"RMC_IgnoreAssertForever",
    u"RMC_IgnoreAssertOneTime"};
constexpr const char16_t* kNpcMethods[] = {
    u"RMC_BreakDestructible", u"RMC_Detach",          u"RMC_EnableDynamicMarkup", u"RMC_ForceAttach",
    u"RMC_ForcePosition",     u"RMC_PauseAnimation",  u"RMC_PlayAnimation",       u"RMC_PlayBark",
    u"RMC_SendAdaptationEvent", u"RMC_SendEvent",     u"RMC_SendEventBool",       u"RMC_SendEventFloat",
    u"RMC_SendEventInt",      u"RMC_SendEventString", u"RMC_SendEventUint",       u"RMC_SendEventVector",
    u"RMC_SetAnimationTime",  u"RMC_StopAnimation",   u"RMC_TriggerNetSyncNode",  u"RMC_UnpauseAnimation",
    u"RMC_CoverPointActive",  u"RMC_SeenOnStation"};
constexpr const char16_t* kWeaponMethods[] = {u"RMC_Fire",          u"RMC_FireWithHit",   u"RMC_NpcFire",
                                              u"RMC_RopeAttached",  u"RMC_SelectLoadout", u"RMC_SetAmmoType"};
constexpr const char16_t* kSessionComMethods[] = {
    u"RMC_CancelMigration", u"RMC_ChangeLevel",    u"RMC_CreatePlayerInfo", u"RMC_GrantSteamLobbyOwner",
    u"RMC_JoinSteamLobby",  u"RMC_MigrateOnDuplicas", u"RMC_RequestNextStep", u"RMC_SetLevelName",
    u"RMC_SetLoadedUnits",  u"RMC_SetSessionNonce", u"RMC_SetState",       u"RMC_SetupSession",
    u"RMC_SpawnPlayer"};
constexpr const char16_t* kSeizeMethods[] = {
    u"RMC_Abort",          u"RMC_FollowUp", u"RMC_PlayerInput", u"RMC_SetActionBegin", u"RMC_SetResultDeath",
    u"RMC_SetResults",     u"RMC_StateWaiting", u"RMC_UpdateMeter"};
constexpr const char16_t* kFXMethods[] = {u"RMC_FadeIn", u"RMC_FadeOut"};
constexpr const char16_t* kPortableMethods[] = {u"RMC_HangToZipline", u"RMC_Throw"};
constexpr const char16_t* kPlayerMethods[] = {
    u"RMC_ConfirmInteract",     u"RMC_ConfirmMelee",    u"RMC_ConfirmRevive",       u"RMC_DontDetachRope",
    u"RMC_ExecuteArbitratedMeleeHit", u"RMC_Ping",      u"RMC_PlayerCollects",      u"RMC_PlayerDead",
    u"RMC_PlayerDied",          u"RMC_RegisterLocalMeleeHit", u"RMC_RemoveTrait",   u"RMC_RequestDeath",
    u"RMC_RequestHelp",         u"RMC_RequestInteract", u"RMC_RequestRespawn",      u"RMC_RequestRevive",
    u"RMC_ResetRevivor",        u"RMC_RespawnPlayer",   u"RMC_TeleportPlayer",      u"RMC_UpdateKillerInfoAfterDeath",
    u"RMC_Detach",              u"RMC_SendEventString"};
constexpr const char16_t* kPlayerInfoMethods[] = {
    u"RMC_AdjustSalvage", u"RMC_GiveCollectionTool", u"RMC_SetConnectionQuality", u"RMC_SetFlag",
    u"RMC_SetInitialProgression", u"RMC_SetPlayerInfoData", u"RMC_SetPrestige", u"RMC_SetSalvage",
    u"RMC_SetSessionState", u"RMC_SetVoteChoice", u"RMC_SetXP", u"RMC_StartInstantAdaptation"};
// The calls with answers, read back on the caller's side.
constexpr const char16_t* kPlayerInfoAnswers[] = {u"RMC_SetConnectionQuality", u"RMC_SetFlag",
                                                  u"RMC_SetPlayerInfoData", u"RMC_SetSessionState"};
constexpr const char16_t* kSessionComAnswers[] = {u"RMC_CreatePlayerInfo", u"RMC_RequestNextStep"};
constexpr const char16_t* kGameMethods[] = {u"RMC_Kick", u"RMC_Logout"};
constexpr const char16_t* kGameActions[] = {u"LoadUnit", u"UnloadUnit"};
constexpr const char16_t* kFlagMethods[] = {u"RMC_Capture", u"RMC_Captured", u"RMC_Reset", u"RMC_SetResetPosition"};
constexpr const char16_t* kConsumableMethods[] = {u"RMC_AddQuantity", u"RMC_SetDrainRate", u"RMC_SetFillRate",
                                                  u"RMC_SetQuantity"};
// The player's datasets 0 to 34 and one beyond; the player information's 0 to 7 and one
// beyond; the rules' 0 to 11 and one beyond; the preferences' and the sensors' likewise.
constexpr uint8_t kPlayerIndices = 36;
constexpr uint8_t kPlayerInfoIndices = 9;
constexpr uint8_t kRulesIndices = 13;
constexpr uint8_t kPreferencesIndices = 6;
constexpr uint8_t kSensorsIndices = 3;
// The seize's dataset 1 and one beyond on each side.
constexpr uint8_t kSeizeIndices = 3;
// The session object's datasets 0 to 2 and one beyond.
constexpr uint8_t kSessionComIndices = 4;
// The NPC's datasets 1 to 17 and one beyond; a component's 1 to 3 and one beyond.
constexpr uint8_t kNpcIndices = 19;
constexpr uint8_t kComponentIndices = 5;

// Runs one input on the generated classes.
void RunInput(const uint8_t* data, size_t size) {
  const uint8_t pick = data[0];
  ++data;
  --size;
  Corvane::DOClass& inventory = *Corvane::DOClass::FromClassID(Corvane::_DO_NetInventory::StaticClassId());
  Corvane::DOClass& markup = *Corvane::DOClass::FromClassID(Corvane::_DO_NetMarkupManager::StaticClassId());
  Corvane::DOClass& chat = *Corvane::DOClass::FromClassID(Corvane::_DO_NetTextCom::StaticClassId());
  Corvane::DOClass& voice = *Corvane::DOClass::FromClassID(Corvane::_DO_NetVoiceComBase::StaticClassId());
  Corvane::DOClass& debugger = *Corvane::DOClass::FromClassID(Corvane::_DO_NetDebuggerCom::StaticClassId());
  Corvane::DOClass& npc = *Corvane::DOClass::FromClassID(Corvane::_DO_NetAI::StaticClassId());
  Corvane::DOClass& weapon = *Corvane::DOClass::FromClassID(Corvane::_DO_NetWeaponComponent::StaticClassId());
  Corvane::DOClass& interact = *Corvane::DOClass::FromClassID(Corvane::_DO_NetInteractComponent::StaticClassId());
  Corvane::DOClass& loot = *Corvane::DOClass::FromClassID(Corvane::_DO_NetLootComponent::StaticClassId());
  Corvane::DOClass& sessionCom = *Corvane::DOClass::FromClassID(Corvane::_DO_NetSessionCom::StaticClassId());
  Corvane::DOClass& seize = *Corvane::DOClass::FromClassID(Corvane::_DO_NetSeize::StaticClassId());
  Corvane::DOClass& fx = *Corvane::DOClass::FromClassID(Corvane::_DO_NetFXComponent::StaticClassId());
  Corvane::DOClass& portable = *Corvane::DOClass::FromClassID(Corvane::_DO_NetPortableComponent::StaticClassId());
  Corvane::DOClass& player = *Corvane::DOClass::FromClassID(Corvane::_DO_NetPlayer::StaticClassId());
  Corvane::DOClass& playerInfo = *Corvane::DOClass::FromClassID(Corvane::_DO_NetPlayerInfo::StaticClassId());
  Corvane::DOClass& preferences = *Corvane::DOClass::FromClassID(Corvane::_DO_NetPlayerPreferences::StaticClassId());
  Corvane::DOClass& rules = *Corvane::DOClass::FromClassID(Corvane::_DO_NetGameRules::StaticClassId());
  Corvane::DOClass& sensors = *Corvane::DOClass::FromClassID(Corvane::_DO_NetInSightSensors::StaticClassId());
  Corvane::DOClass& game = *Corvane::DOClass::FromClassID(Corvane::_DO_NetGame::StaticClassId());
  Corvane::DOClass& instance = *Corvane::DOClass::FromClassID(Corvane::_DO_NetInstance::StaticClassId());
  Corvane::DOClass& flag = *Corvane::DOClass::FromClassID(Corvane::_DO_NetFlagComponent::StaticClassId());
  Corvane::DOClass& consumable = *Corvane::DOClass::FromClassID(Corvane::_DO_NetConsumableComponent::StaticClassId());
  const uint8_t second = size != 0 ? data[0] : 0;
  switch (pick % 48) {
    case 0:
      ReadWriteRead<Corvane::NetBirth>(data, size);
      break;
    case 1:
      ReadWriteRead<Corvane::NetOwner>(data, size);
      break;
    case 2:
      ReadWriteRead<zyn::NetPlayerInfoAlliance>(data, size);
      break;
    case 3:
      ReadWriteRead<zyn::NetPlayerInfoStats>(data, size);
      break;
    case 4:
      ReadWriteRead<Corvane::MemberVector<int32_t>>(data, size);
      break;
    case 5:
      ReadWriteRead<Corvane::MemberList<uint16_t>>(data, size);
      break;
    case 6:
      ReadWriteRead<zyn::NetInventoryArray>(data, size);
      break;
    case 7:
      ReadWriteRead<zyn::NetMarkupArray>(data, size);
      break;
    case 8:
      ReadWriteRead<Corvane::MemberList<Corvane::DDLClassMetaType<Corvane::NetInventoryAmmo>>>(data, size);
      break;
    case 9:
      ReadAllWriteRead(inventory, data, size);
      break;
    case 10:
      ReadAllWriteRead(markup, data, size);
      break;
    case 11:
      if (size != 0) ReadOneDataSet(inventory, second % 6, data + 1, size - 1);
      break;
    case 12:
      if (size != 0) Dispatch(inventory, kInventoryMethods, std::size(kInventoryMethods), second % 5, data + 1, size - 1);
      break;
    case 13:
      if (size != 0) Dispatch(chat, kTextComMethods, std::size(kTextComMethods), second % 2, data + 1, size - 1);
      break;
    case 14:
      if (size != 0) Dispatch(voice, kVoiceMethods, std::size(kVoiceMethods), second % 4, data + 1, size - 1);
      break;
    case 15:
      ReadWriteRead<Corvane::QueueRoster>(data, size);
      break;
    case 16:
      ReadWriteRead<Corvane::QueueLog>(data, size);
      break;
    case 17:
      if (size == 0) break;
      if (second % 2 == 0) {
        ReadOneDataSet(seize, (second >> 1) % kSeizeIndices, data + 1, size - 1);
      } else {
        Dispatch(seize, kSeizeMethods, std::size(kSeizeMethods), (second >> 1) % 9, data + 1, size - 1);
      }
      break;
    case 18:
      ReadAllRefresh(npc, data, size);
      break;
    case 19:
      if (size != 0) ReadOneDataSet(npc, second % kNpcIndices, data + 1, size - 1);
      break;
    case 20:
      if (size != 0) Dispatch(npc, kNpcMethods, std::size(kNpcMethods), second % 23, data + 1, size - 1);
      break;
    case 21:
      if (size != 0) Dispatch(weapon, kWeaponMethods, std::size(kWeaponMethods), second % 7, data + 1, size - 1);
      break;
    case 22:
      ReadWriteRead<zyn::NetInteractComponentData>(data, size);
      break;
    case 23:
      ReadWriteRead<zyn::NetLootData>(data, size);
      break;
    case 24:
      if (size != 0) ReadOneDataSet(second % 2 == 0 ? interact : loot, (second >> 1) % kComponentIndices, data + 1,
                                    size - 1);
      break;
    case 25:
      if (size == 0) break;
      if (second % 3 == 0) {
        ReadOneDataSet(fx, (second >> 2) % kComponentIndices, data + 1, size - 1);
      } else if (second % 3 == 1) {
        Dispatch(fx, kFXMethods, std::size(kFXMethods), (second >> 2) % 3, data + 1, size - 1);
      } else {
        Dispatch(portable, kPortableMethods, std::size(kPortableMethods), (second >> 2) % 3, data + 1, size - 1);
      }
      break;
    case 26:
      ReadWriteRead<zyn::NetSessionComData>(data, size);
      break;
    case 27:
      ReadWriteRead<Corvane::NetSessionComRequest>(data, size);
      break;
    case 28:
      if (size != 0) ReadOneDataSet(sessionCom, second % kSessionComIndices, data + 1, size - 1);
      break;
    case 29:
      if (size != 0) {
        Dispatch(sessionCom, kSessionComMethods, std::size(kSessionComMethods), second % 14, data + 1, size - 1);
      }
      break;
    case 30:
      ReadWriteRead<Corvane::MemberVector<int8_t>>(data, size);
      break;
    case 31:
      ReadWriteRead<Corvane::MemberVector<float>>(data, size);
      break;
    case 32:
      ReadWriteRead<Corvane::MemberList<int32_t>>(data, size);
      break;
    case 33:
      if (size != 0) Dispatch(debugger, kDebuggerMethods, std::size(kDebuggerMethods), second % 10, data + 1, size - 1);
      break;
    case 34:
      ReadAllRefresh(player, data, size);
      break;
    case 35:
      if (size != 0) ReadOneDataSet(player, second % kPlayerIndices, data + 1, size - 1);
      break;
    case 36:
      if (size != 0) Dispatch(player, kPlayerMethods, std::size(kPlayerMethods), second % 23, data + 1, size - 1);
      break;
    case 37:
      ReadAllWriteRead(playerInfo, data, size);
      break;
    case 38:
      if (size == 0) break;
      if (second % 3 == 0) {
        ReadOneDataSet(playerInfo, (second >> 2) % kPlayerInfoIndices, data + 1, size - 1);
      } else if (second % 3 == 1) {
        Dispatch(playerInfo, kPlayerInfoMethods, std::size(kPlayerInfoMethods), (second >> 2) % 13, data + 1, size - 1);
      } else {
        ReadAnswer(playerInfo, kPlayerInfoAnswers, std::size(kPlayerInfoAnswers), (second >> 2) % 10, data + 1,
                   size - 1);
      }
      break;
    case 39:
      if (size == 0) break;
      if (second % 2 == 0) {
        ReadAllWriteRead(preferences, data + 1, size - 1);
      } else {
        ReadOneDataSet(preferences, (second >> 1) % kPreferencesIndices, data + 1, size - 1);
      }
      break;
    case 40:
      ReadAllWriteRead(rules, data, size);
      break;
    case 41:
      if (size != 0) ReadOneDataSet(rules, second % kRulesIndices, data + 1, size - 1);
      break;
    case 42:
      if (size == 0) break;
      switch (second % 4) {
        case 0:
          ReadWriteRead<Corvane::NetGameRulePointTracker>(data + 1, size - 1);
          break;
        case 1:
          ReadWriteRead<zyn::NetGameRuleVIPRespawn>(data + 1, size - 1);
          break;
        case 2:
          ReadWriteRead<zyn::NetGameRulePendingRespawn>(data + 1, size - 1);
          break;
        default:
          ReadWriteRead<Corvane::MemberVector<Corvane::DDLClassMetaType<Corvane::RoundInfo>>>(data + 1, size - 1);
          break;
      }
      break;
    case 43:
      if (size == 0) break;
      if (second % 2 == 0) {
        ReadWriteRead<zyn::NetInSightSensorArray>(data + 1, size - 1);
      } else {
        ReadOneDataSet(sensors, (second >> 1) % kSensorsIndices, data + 1, size - 1);
      }
      break;
    case 44:
      if (size == 0) break;
      if (second % 3 == 0) {
        Dispatch(game, kGameMethods, std::size(kGameMethods), (second >> 2) % 3, data + 1, size - 1);
      } else if (second % 3 == 1) {
        Execute(game, kGameActions, std::size(kGameActions), (second >> 2) % 3, data + 1, size - 1);
      } else {
        ReadAnswer(game, kGameMethods, std::size(kGameMethods), (second >> 2) % 6, data + 1, size - 1);
      }
      break;
    case 45:
      // The replicated instance's birth record, platform and motion as a duplica receives
      // them, with its birth and frames run; and the loot twin's.
      if (size == 0) break;
      if (second % 2 == 0) {
        ReadAllThenRun(instance, data + 1, size - 1);
      } else {
        ReadAllThenRun(loot, data + 1, size - 1);
      }
      break;
    case 46:
      // The flag and consumable twins: their datasets with their frames run, and their calls.
      if (size == 0) break;
      switch (second % 4) {
        case 0: ReadAllThenRun(flag, data + 1, size - 1); break;
        case 1: ReadAllThenRun(consumable, data + 1, size - 1); break;
        case 2: Dispatch(flag, kFlagMethods, std::size(kFlagMethods), (second >> 2) % 5, data + 1, size - 1); break;
        default:
          Dispatch(consumable, kConsumableMethods, std::size(kConsumableMethods), (second >> 2) % 5, data + 1,
                   size - 1);
          break;
      }
      break;
    default:
      if (size != 0) ReadAnswer(sessionCom, kSessionComAnswers, std::size(kSessionComAnswers), second % 6, data + 1,
                                size - 1);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzz_net::DiscardEventLog(), true);
  static_cast<void>(quiet);
  static const bool registered = RegisterGeneratedClasses();
  static_cast<void>(registered);
  if (size == 0 || size > 0xFFFF) return 0;
  // Everything an input makes is gone when it ends: a block left in the game heap is a leak
  // that would run a long fuzzing run out of memory.
  const int32_t liveBefore = zyn::GameHeap().GetLiveBlocks();
  RunInput(data, size);
  if (zyn::GameHeap().GetLiveBlocks() != liveBefore) std::abort();
  return 0;
}
