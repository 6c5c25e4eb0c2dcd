// Any message read by the generated readers: the birth, owner, alliance and statistics
// datasets (the statistics with its whole and journal container forms), the inventory's and
// the markup manager's arrays of records, bare change-tracked vectors and lists, a dataset
// of queues (numbers and handles, and a record holding one), one of qBuffer fields; and the
// generated classes' operations on a received object: every dataset of a whole object, one
// dataset by index, a remote call by method (inventory, text chat, voice chat, debugger). No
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
#include "fuzz/net/DiscardedEventLog.h"
#include "game/net/MemberContainer.h"
#include "game/net/NetInventory.h"
#include "game/net/NetMarkupManager.h"
#include "game/net/NetPlayerInfoAlliance.h"
#include "game/net/NetPlayerInfoStats.h"
#include "game/net/generated/NetBirth_DDL.h"
#include "game/net/NetDebuggerCom.h"
#include "game/net/NetTextCom.h"
#include "game/net/NetVoiceComBase.h"
#include "game/net/generated/NetOwner_DDL.h"
#include "game/net/generated/QueueFields_DDL.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOOperations.h"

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

constexpr const char16_t* kInventoryMethods[] = {u"RMC_GiveAmmo", u"RMC_GiveItem", u"RMC_RequestInventoryReload",
                                                 u"RMC_SetAmmo"};
constexpr const char16_t* kTextComMethods[] = {u"RMC_SendMessage"};
constexpr const char16_t* kVoiceMethods[] = {u"RMC_ProcessVoiceData", u"RMC_SetBlockedComm", u"RMC_SetUsersList"};
constexpr const char16_t* kDebuggerMethods[] = {
    u"RMC_BreakDetection",     u"RMC_ChangeOptionBool8",   u"RMC_ChangeOptionFloat32", u"RMC_ChangeOptionInt16",
    u"RMC_ChangeOptionInt32",  u"RMC_ChangeOptionString",  u"RMC_ForceChangeHost",     u"RMC_IgnoreAssertForever",
    u"RMC_IgnoreAssertOneTime"};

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
  const uint8_t second = size != 0 ? data[0] : 0;
  switch (pick % 18) {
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
    default:
      if (size != 0) Dispatch(debugger, kDebuggerMethods, std::size(kDebuggerMethods), second % 10, data + 1, size - 1);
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
