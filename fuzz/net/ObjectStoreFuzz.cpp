// Drives a store of test objects through any sequence of operations: creation as master or
// duplica, publication, AddToStore and UpdateDataSet with stream bytes, RemoveFromStore,
// ChangeMasterStation with any version and reason, ChangeDupSet, FaultRecovery, updates and
// refreshes on the object, deletions, releases and dataset reads, revivals, discarded
// duplicas, leaving stations, received calls, migrations and fetch outcomes, with walks of
// the store.
// No crash, no hang, no access out of bounds; after every step the store's masters and
// duplicas agree with the objects' states (a disagreement traps).
//
// Input: a sequence of steps, each an operation byte, a slot byte and the operation's bytes;
// streams take a length byte and that many bytes.

#include <array>
#include <cstdint>
#include <vector>

#include "fuzz/net/DiscardedEventLog.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DOFilter.h"
#include "net/objects/DOIterator.h"
#include "net/objects/DOCore.h"
#include "net/objects/DuplicatedObjectStates.h"
#include "net/objects/MigrationContext.h"
#include "net/objects/RefTemplate.h"
#include "tests/net/objects/ObjectWorld.h"
#include "tests/support/DatasetObject.h"

namespace {

using Corvane::DOHandle;
using Corvane::DuplicatedObject;
using Corvane::DuplicatedObjectStates;
using objects_support::DatasetObject;

constexpr uint32_t kDatasetClass = 22;
constexpr uint32_t kSlots = 8;
constexpr uint32_t kObjectIds = 4;  // slots share ids: two objects may claim one handle
constexpr uint32_t kRemoteStations = 3;
// Never passed to AddStation, which gets 2 to 4, so operations can name a station this world did
// not add.
constexpr uint32_t kAbsentStation = 9;
// Bounds the work of one input: bytes left after 256 steps are ignored.
constexpr size_t kMaxSteps = 256;

// Reads past the end give 0 instead of failing, so a step cut short by the end of the input still
// runs, with zeros for its remaining choices.
struct Input {
  const uint8_t* bytes;
  size_t size;
  size_t next = 0;
  bool Done() const { return next >= size; }
  uint8_t Byte() { return next < size ? bytes[next++] : 0; }
  bool Bit() { return (Byte() & 1) != 0; }
  // A stream of the input's next bytes (a length byte first), read from its start.
  void Fill(Corvane::ByteStream& stream) {
    uint8_t length = Byte();
    // Stops at the end of the input as well as at the length: a length byte of 200 with 3 bytes
    // left gives a 3-byte stream.
    for (uint8_t i = 0; i < length && !Done(); ++i) {
      uint8_t b = Byte();
      stream.Append(&b, 1);
    }
    stream.Seek(0);
  }
};

// The values are the input format: Step takes the operation byte modulo kOpCount, so byte 26 is 26
// % 23 = 3, kAddToStore. Inserting, removing or reordering entries changes what saved inputs do,
// and kOpCount has to stay last.
enum Op : uint8_t {
  kCreateMaster,
  kMakeDuplica,
  kPublish,
  kAddToStore,
  kUpdateFromStream,
  kRemoveFromStore,
  kChangeMaster,
  kChangeDupSet,
  kFaultRecovery,
  kUpdateDataSet,
  kRefreshDataSet,
  kDelete,
  kDeleteMain,
  kRelease,
  kReadDataSets,
  kWalk,
  kRevive,
  kDiscardDuplica,
  kRemoveStation,
  kReceivedCall,
  kStartMigration,
  kEndMigration,
  kEndFetches,
  kOpCount
};

struct Fuzz {
  explicit Fuzz(Input& in) : in(in) {
    for (uint32_t s = 2; s < 2 + kRemoteStations; ++s) world.AddStation(s);
  }
  // Runs while the world member is still alive. Migrations end first, while the slots still hold
  // their references; each object then loses its main reference, if it has one, before the slot
  // lets go of it.
  ~Fuzz() {
    for (Corvane::MigrationContext*& migration : migrations) EndMigration(migration, false);
    for (Corvane::DORef& ref : slots) {
      DuplicatedObject* o = ref.Get();
      if (o != nullptr && o->HasFlag(DuplicatedObject::kFlagMainRef)) o->DeleteMain();
      ref.Release();
    }
  }

  DOHandle Station() {
    // Six outcomes: 0 is the null handle, 1 to 4 are the world's stations and 5 is the absent one.
    // Byte 11 gives 11 % 6 = 5, hence station 9.
    uint8_t b = in.Byte() % (kRemoteStations + 3);
    if (b == 0) return DOHandle();
    if (b == kRemoteStations + 2) return objects_test::StationHandle(kAbsentStation);
    return objects_test::StationHandle(b);  // 1 is the local station
  }
  // Slots 1 and 5 both map to object id 2, since 1 % 4 + 1 and 5 % 4 + 1 are equal. The + 1 keeps
  // id 0 out of the handles made here.
  static DOHandle HandleOf(uint32_t slot) { return DOHandle::Make(kDatasetClass, slot % kObjectIds + 1); }
  // The index runs from 0 to kDataSetCount + 1, and whatever GetDataSet returns for it goes on to
  // the object unchecked.
  Corvane::DataSet* PickDataSet(DatasetObject& o) { return o.GetDataSet(in.Byte() % (DatasetObject::kDataSetCount + 2)); }

  // Creation needs an empty slot and every other operation a filled one. Otherwise the step
  // returns having consumed just its first two bytes, and the next step starts at the byte after
  // them.
  void Step() {
    uint8_t op = in.Byte() % kOpCount;
    uint32_t slot = in.Byte() % kSlots;
    Corvane::DORef& ref = slots[slot];
    // The cast relies on slots being filled solely by the creation branch below, which uses
    // kDatasetClass for masters and duplicas alike.
    auto* o = static_cast<DatasetObject*>(ref.Get());
    if (op == kCreateMaster || op == kMakeDuplica) {
      if (o != nullptr) return;
      DuplicatedObject* made =
          op == kCreateMaster
              ? DuplicatedObject::CreateWithID(world.local, kDatasetClass, HandleOf(slot).GetObjectId())
              : DuplicatedObject::MakeDuplica(HandleOf(slot), Corvane::MasterStationRef(Station(), in.Byte()));
      // A failed creation leaves the slot empty, so a later step can try it again.
      if (made != nullptr) ref = Corvane::DORef(made, Corvane::DORef::kUser);
      return;
    }
    if (o == nullptr) return;
    // Fresh for each step. Operations get its address, so they must be executed before the step
    // returns.
    Corvane::ByteStream stream;
    switch (op) {
      case kPublish: o->Publish(0); break;
      case kAddToStore: {
        DOHandle origin = Station();
        bool byMaster = in.Bit();
        bool withStream = in.Bit();
        if (withStream) in.Fill(stream);
        // No stream and an empty stream are separate cases: a clear bit passes null, while a set
        // bit with length byte 0 passes a stream without bytes.
        Corvane::AddToStoreOperation add(o, origin, byMaster, withStream ? &stream : nullptr);
        Corvane::ExecuteOperation(*o, add);
        break;
      }
      case kUpdateFromStream: {
        DOHandle origin = Station();
        bool all = in.Bit();
        uint8_t index = in.Byte() % (DatasetObject::kDataSetCount + 3);
        in.Fill(stream);
        Corvane::UpdateDataSetOperation update(o, origin, all, index, &stream);
        Corvane::ExecuteOperation(*o, update);
        break;
      }
      case kRemoveFromStore: {
        bool removal = in.Bit();
        bool notify = in.Bit();
        Corvane::RemoveFromStoreOperation remove(o, removal, notify, Station());
        Corvane::ExecuteOperation(*o, remove);
        break;
      }
      case kChangeMaster: {
        // Each Station() call consumes input, so the order of these declarations is part of the
        // format.
        DOHandle origin = Station();
        DOHandle oldMaster = Station();
        DOHandle newMaster = Station();
        uint8_t version = in.Byte();
        // Up to three locations, which may repeat, be null or name the absent station.
        std::vector<DOHandle> locations(in.Byte() % 4);
        for (DOHandle& l : locations) l = Station();
        uint32_t reason = in.Byte() % 6;
        Corvane::ChangeMasterStationOperation change(o, origin, oldMaster, Corvane::MasterStationRef(newMaster, version),
                                                     locations, reason);
        Corvane::ExecuteOperation(*o, change);
        break;
      }
      case kChangeDupSet: {
        DOHandle station = Station();
        bool add = in.Bit();
        bool cached = in.Bit();
        Corvane::ChangeDupSetOperation change(o, station, add, in.Byte(), cached);
        Corvane::ExecuteOperation(*o, change);
        break;
      }
      case kFaultRecovery: {
        DOHandle newMaster = Station();
        Corvane::FaultRecoveryOperation recover(o, newMaster, in.Byte());
        Corvane::ExecuteOperation(*o, recover);
        break;
      }
      case kUpdateDataSet:
        // Both values change whichever dataset is then picked, so the picked one may or may not
        // hold a new value.
        o->plain.a = in.Byte();
        o->requested.value = in.Byte();
        o->UpdateDataSet(PickDataSet(*o), Corvane::Time{in.Byte()});
        break;
      case kRefreshDataSet: o->RefreshDataSet(PickDataSet(*o), Corvane::Time{in.Byte()}); break;
      case kDelete: o->Delete(); break;
      case kDeleteMain:
        // The flag may already be gone through an earlier step, so it is tested here just as in
        // the destructor.
        if (o->HasFlag(DuplicatedObject::kFlagMainRef)) o->DeleteMain();
        break;
      case kRelease: ref.Release(); break;
      case kReadDataSets: {
        uint8_t index = in.Byte() % (DatasetObject::kDataSetCount + 2);
        in.Fill(stream);
        // Index 0 selects reading all datasets; the others, up to kDataSetCount + 1, go to the
        // single read.
        if (index == 0) {
          classObject.ReadAllDataSets(*o, stream);
        } else {
          classObject.ReadDataSet(*o, stream, index);
        }
        break;
      }
      case kWalk: Walk(); break;
      case kRevive: o->Revive(); break;
      case kDiscardDuplica: o->DiscardDuplica(); break;
      case kRemoveStation: o->RemoveStation(Station()); break;
      case kReceivedCall: {
        // The mask lets through just these three flags, whatever else the input byte sets.
        uint32_t flags = in.Byte() & (Corvane::CallMethodOperation::kFlagNoResponse |
                                      Corvane::CallMethodOperation::kFlagMasterOnly |
                                      Corvane::CallMethodOperation::kFlagNeedsAuthority);
        auto* call = new Corvane::CallMethodOperation(in.Bit() ? o : nullptr, in.Byte(), Station(), in.Byte(), flags);
        in.Fill(call->GetArguments());
        call->GetArguments().Seek(0);
        Corvane::CallMethodOperation::RunReceived(call);
        break;
      }
      case kStartMigration: {
        // One migration per slot, kept apart from the object: releasing the slot does not end it,
        // and it blocks another start there until kEndMigration.
        if (migrations[slot] != nullptr) break;
        auto* migration = new Corvane::MigrationContext(*o, Station());
        if (migration->StartMigration()) {
          migrations[slot] = migration;
        } else {
          // A migration that did not start is released at once, so the array holds started ones
          // alone.
          migration->Release();
        }
        break;
      }
      case kEndMigration: EndMigration(migrations[slot], in.Bit()); break;
      case kEndFetches:
        Corvane::DOCore::CompleteFetchesOf(o->PeekHandle(), in.Bit() ? Corvane::kOutcomeCallSuccess
                                                                      : Corvane::kOutcomeErrorStationNotReached);
        break;
      default: break;
    }
  }

  // Does nothing on null and clears the caller's pointer, so the destructor can call it for every
  // slot. The outcome is set just for a call still in progress, because other steps may have
  // finished it; the reference is dropped either way.
  static void EndMigration(Corvane::MigrationContext*& migration, bool success) {
    if (migration == nullptr) return;
    if (migration->GetState() == Corvane::CallContext::kCallInProgress) {
      migration->SetOutcome(Corvane::Result(success ? Corvane::kOutcomeCallSuccess : Corvane::kOutcomeErrorStationNotReached));
    }
    migration->Release();
    migration = nullptr;
  }

  // Each walk yields members in ascending handle order, each of them published and held.
  void Walk() {
    // Stays null for choice 0, which walks the whole store unfiltered.
    Corvane::DOFilter* filter = nullptr;
    switch (in.Byte() % 4) {
      case 1: filter = new Corvane::IsADOFilter(kDatasetClass); break;
      case 2: filter = new Corvane::NotDOFilter(new Corvane::IsADuplicationMasterDOFilter); break;
      case 3: filter = new Corvane::AndDOFilter(new Corvane::IsADOFilter(5), new Corvane::IsADOFilter(6)); break;
      default: break;
    }
    Corvane::DOIterator it(&world.store.GetAll(), filter);
    // The walk comes after this release, so it depends on the iterator keeping its own hold on the
    // filter.
    if (filter != nullptr) filter->Release();
    uint32_t previous = 0;
    bool first = true;
    for (; !it.IsAtEnd(); it.Advance()) {
      DuplicatedObject* o = it.GetCurrent();
      uint32_t h = o->PeekHandle().GetValue();
      // Equal handles trap too, so an object yielded twice is caught. The first flag is needed
      // because previous starts at 0, and a first handle of value 0 would otherwise trap.
      if (!first && h <= previous) __builtin_trap();
      if (!o->HasFlag(DuplicatedObject::kFlagMainRef) || !o->HasFlag(DuplicatedObject::kFlagPublished)) __builtin_trap();
      previous = h;
      first = false;
    }
  }

  // The masters are the store's objects in a master state with an id, the duplicas those
  // in a duplica state, and no object is both.
  void Check() {
    Corvane::Selection& masters = world.store.GetMasters();
    Corvane::Selection& duplicas = world.store.GetDuplicas();
    // These two loops find objects that are in a selection wrongly; the loop over the slots finds
    // those missing from one.
    for (DuplicatedObject* o : masters) {
      if (!o->IsIn(&DuplicatedObjectStates::Master) || o->PeekHandle().GetObjectId() == 0) __builtin_trap();
      if (duplicas.Contains(o->PeekHandle())) __builtin_trap();
    }
    for (DuplicatedObject* o : duplicas) {
      if (!o->IsIn(&DuplicatedObjectStates::Duplica)) __builtin_trap();
    }
    for (Corvane::DORef& ref : slots) {
      DuplicatedObject* o = ref.Get();
      // Two slots can hold objects with the same handle, of which the store finds at most one. The
      // other is skipped, as the selections say nothing about it.
      if (o == nullptr || world.store.Find(o->PeekHandle()) != o) continue;
      bool master = o->IsIn(&DuplicatedObjectStates::Master) && o->PeekHandle().GetObjectId() != 0;
      // Compares pointers, not handles, so another object listed under the same handle counts as a
      // disagreement.
      if (master != (masters.Find(o->PeekHandle()) == o)) __builtin_trap();
      if (o->IsIn(&DuplicatedObjectStates::Duplica) != (duplicas.Find(o->PeekHandle()) == o)) __builtin_trap();
    }
  }

  Input& in;
  // Member order matters: the class object is built before the world and destroyed after it, and
  // the slots declared below go before the world does.
  objects_support::DatasetObjectClass classObject{kDatasetClass};
  objects_test::ObjectWorld world;
  std::array<Corvane::DORef, kSlots> slots;
  std::array<Corvane::MigrationContext*, kSlots> migrations{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    fuzz_net::DiscardEventLog();
    return true;
  }();
  (void)quiet;
  // Declared before the Fuzz that refers to it, so it outlives it.
  Input in{data, size};
  // A new world for each input, so that a failure depends on that input's steps and not on earlier
  // ones.
  Fuzz fuzz(in);
  for (size_t steps = 0; steps < kMaxSteps && !in.Done(); ++steps) {
    fuzz.Step();
    // Checking after each step makes a trap point at the operation that broke the agreement.
    fuzz.Check();
  }
  return 0;
}
