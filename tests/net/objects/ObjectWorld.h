#pragma once
// A small world of duplicated objects for tests: a DOCore with its store, a station class (id 3) and a
// thing class, the local station 1, a scripted environment (session, connections) and an outbox
// that records what would be sent.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/statics/Service.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/core/Core.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/DOStore.h"
#include "net/objects/calls/CallRegister.h"
#include "net/objects/RMCReturn.h"
#include "net/objects/builtin/RootDO.h"

namespace objects_test {

using Corvane::DOHandle;
using Corvane::DuplicatedObject;

/// An object that writes its hooks into a journal.
class TestObject : public Corvane::RootDO {
 public:
  explicit TestObject(uint32_t classId, std::vector<std::string>* journal) : journal_(journal) { SetClassId(classId); }
  bool SurvivesMasterFault() override { return survives; }
  bool MigratesOnLocalLeave(uint32_t) override { return migrates; }
  void OperationBegin(Corvane::DOOperation& op) override { Note("begin ", op); }
  void OperationEnd(Corvane::DOOperation& op) override { Note("end ", op); }
  void OperationCompleted(Corvane::DOOperation& op) override { Note("completed ", op); }
  void DataSetOperationHook(Corvane::DOOperation& op, uint32_t phase) override {
    Note(phase == 0 ? "datasets before " : "datasets after ", op);
  }
  void MarkForUpdate() override { ++marked; }
  /// Stations (and the classes below them) are the kit's own; the things are the game's.
  bool IsACoreDO() override { return PeekHandle().GetClassId() <= kStationClassId; }

  bool survives = false;
  bool migrates = false;
  int marked = 0;

 private:
  void Note(const char* what, Corvane::DOOperation& op) {
    if (journal_ != nullptr) journal_->push_back(std::string(what) + op.GetName());
  }
  std::vector<std::string>* journal_;
};

class TestClass : public Corvane::DOClass {
 public:
  TestClass(uint32_t classId, const char16_t* name, std::vector<std::string>* journal = nullptr)
      : DOClass(classId), name_(name), journal_(journal) {}
  DuplicatedObject* CreateObject() override {
    ++created;
    return new TestObject(GetClassID(), journal_);
  }
  void DeleteObject(DuplicatedObject* object) override {
    ++deleted;
    delete object;
  }
  bool IsAKindOf(uint32_t classId) const override {
    return classId == GetClassID() || classId == Corvane::RootDO::kClassId || DOClass::IsAKindOf(classId);
  }
  const char16_t* GetClassName() const override { return name_; }

  int created = 0;
  int deleted = 0;

 private:
  const char16_t* name_;
  std::vector<std::string>* journal_;
};

class FakeEnvironment : public Corvane::DOEnvironment {
 public:
  uint32_t GetSessionRole() override { return sessionRole; }
  Connection ConnectStation(DOHandle station) override {
    auto it = connections.find(station.GetValue());
    return it != connections.end() ? it->second : Connection::kUnreachable;
  }
  void QueueOnStation(DOHandle station, Corvane::DOOperation* operation) override {
    queued.emplace_back(station, std::unique_ptr<Corvane::DOOperation>(operation));
  }
  void StationAdded(DuplicatedObject&) override { ++stationsAdded; }
  void StationRemoved(DuplicatedObject&) override { ++stationsRemoved; }
  bool IsSessionDestroying() override { return false; }
  bool IsStationLeaving(DOHandle station) override { return leaving.count(station.GetValue()) != 0; }
  DOHandle FindStationToTakeOver() override { return takeOver; }
  void ObjectLeftBehind(DuplicatedObject& object) override { leftBehind.push_back(object.PeekHandle()); }
  void StationFaulted(DOHandle station, uint32_t reason) override {
    faulted.push_back(station);
    faultReasons.push_back(reason);
  }
  void SignalEndPointFault(DOHandle station, uint32_t reason) override {
    endPointFaults.emplace_back(station.GetObjectId(), reason);
  }
  bool GetRoundTrip(DOHandle station, uint32_t* milliseconds) override {
    auto it = roundTrips.find(station.GetValue());
    if (it == roundTrips.end()) return false;
    *milliseconds = it->second;
    return true;
  }
  DOHandle GetSessionMasterStation() override { return sessionMaster; }
  void StopRoutingThrough(DOHandle station) override { routingStopped.push_back(station); }
  void ListenOnWellKnown() override { ++wellKnownListens; }
  uint16_t GetPublicPort() override { return publicPort; }

  uint32_t sessionRole = 0;
  std::map<uint32_t, Connection> connections;
  /// Round trips (ms) by station handle value; a station not listed has no connection.
  std::map<uint32_t, uint32_t> roundTrips;
  std::vector<std::pair<DOHandle, std::unique_ptr<Corvane::DOOperation>>> queued;
  std::set<uint32_t> leaving;
  DOHandle takeOver;
  std::vector<DOHandle> leftBehind;
  std::vector<uint32_t> faultReasons;
  std::vector<DOHandle> faulted;
  std::vector<std::pair<uint32_t, uint32_t>> endPointFaults;  // station id, reason
  DOHandle sessionMaster;
  std::vector<DOHandle> routingStopped;
  int stationsAdded = 0;
  int stationsRemoved = 0;
  int wellKnownListens = 0;
  uint16_t publicPort = 0;
};

struct SentMessage {
  std::string kind;
  DOHandle object;
  DOHandle station;
  uint32_t extra = 0;  // method id; the creation's master; an update's index | flags << 8
  std::vector<unsigned char> bytes;
};

class RecordingOutbox : public Corvane::DOOutbox {
 public:
  void SendDelete(DOHandle object, const Corvane::Selection& stations, uint32_t flags) override {
    for (DuplicatedObject* station : stations) Record({"DELETE", object, station->PeekHandle(), flags, {}});
  }
  void SendCreate(DOHandle object, DOHandle master, uint8_t, uint16_t, const Corvane::Buffer& datasets,
                  DOHandle station, uint32_t) override {
    Record({"CREATE", object, station, master.GetValue(), Bytes(datasets)});
  }
  void SendUpdate(DOHandle object, uint8_t index, const Corvane::Buffer& fields, const Corvane::Selection& stations,
                  uint32_t flags) override {
    ++updateMessages;
    for (DuplicatedObject* station : stations) {
      Record({"UPDATE", object, station->PeekHandle(), uint32_t{index} | flags << 8, Bytes(fields)});
    }
  }
  void SendAction(DOHandle object, uint16_t methodId, const Corvane::Buffer& arguments, DOHandle station,
                  uint32_t) override {
    Record({"ACTION", object, station, methodId, Bytes(arguments)});
  }
  void SendFetch(uint32_t callId, DOHandle object, DOHandle, DOHandle master, uint32_t) override {
    Record({"FETCH", object, master, callId, {}});
  }
  void SendMigration(uint32_t callId, DOHandle, DOHandle object, DOHandle newMaster, uint8_t version,
                     const std::vector<DOHandle>& duplicationSet, DOHandle station, uint32_t) override {
    Record({"MIGRATE", object, station, callId, {version}});
    migrationTargets.push_back(newMaster);
    migrationSets.push_back(duplicationSet);
  }
  /// Records the call and keeps it in progress until the test answers it.
  Corvane::CallContext* StartCall(DOHandle object, uint16_t methodId, const Corvane::Buffer& arguments,
                                  DOHandle station, const std::vector<void*>& returnSlots) override {
    Record({"CALL", object, station, methodId, Bytes(arguments)});
    callMethods.push_back(methodId);
    auto* call = new Corvane::CallContext;
    call->Start();
    call->AddRef();  // the outbox's, until the test answers
    calls.push_back({call, object, methodId, returnSlots});
    return call;
  }
  /// Answers the oldest open call with the response bytes as its master would: the target's
  /// class reads them into the call's return slots, and the call succeeds when it could.
  void AnswerCall(const std::vector<uint32_t>& words) {
    ASSERT_FALSE(calls.empty());
    OpenCall open = calls.front();
    calls.erase(calls.begin());
    Corvane::Buffer buffer;
    Corvane::ByteStream stream(&buffer);
    for (uint32_t word : words) stream.AppendValue(word);
    stream.Seek(0);
    Corvane::RMCReturn answer(open.methodId);
    for (void* slot : open.returnSlots) answer.AddReturnSlot(slot);
    answer.SetResponseStream(&stream);
    Corvane::DOClass* target = Corvane::DOClass::FromClassID(open.object.GetClassId());
    if (open.call->GetState() == Corvane::CallContext::kCallInProgress) {
      const bool read = target != nullptr && target->ReadRMCReturn(answer);
      open.call->SetOutcome(Corvane::Result(read ? Corvane::kOutcomeCallSuccess : Corvane::kOutcomeErrorInvalidParameters));
    }
    open.call->Release();
  }
  ~RecordingOutbox() override {
    for (OpenCall& open : calls) open.call->Release();
  }
  bool SendOneWayCall(DOHandle object, uint16_t methodId, const Corvane::Buffer& arguments, DOHandle station,
                      uint32_t callFlags) override {
    Record({"ONEWAY", object, station, methodId, Bytes(arguments)});
    oneWayFlags.push_back(callFlags);
    return true;
  }
  void SendResponse(uint16_t callId, const Corvane::Buffer& response, DOHandle station, uint32_t) override {
    Record({"RESPONSE", DOHandle(), station, callId, Bytes(response)});
  }
  bool SendMessage(DOHandle station, const Corvane::Buffer& message, uint32_t options) override {
    if (refused.count(station.GetValue()) != 0) return false;
    Record({"MESSAGE", DOHandle(), station, options, Bytes(message)});
    return true;
  }
  /// The messages of one kind, in order.
  std::vector<SentMessage> Sent(const std::string& kind) const {
    std::vector<SentMessage> found;
    for (const SentMessage& m : sent) {
      if (m.kind == kind) found.push_back(m);
    }
    return found;
  }
  std::vector<SentMessage> sent;
  /// Stations whose send path refuses whole messages.
  std::set<uint32_t> refused;
  /// Called with each message as it is sent: a test's scripted answer.
  std::function<void(const SentMessage&)> onSent;
  std::vector<DOHandle> migrationTargets;
  std::vector<uint16_t> callMethods;
  std::vector<uint32_t> oneWayFlags;
  struct OpenCall {
    Corvane::CallContext* call;
    DOHandle object;
    uint16_t methodId;
    std::vector<void*> returnSlots;
  };
  std::vector<OpenCall> calls;  // started, not yet answered
  std::vector<std::vector<DOHandle>> migrationSets;
  int updateMessages = 0;

 private:
  void Record(SentMessage message) {
    sent.push_back(std::move(message));
    if (onSent) onSent(sent.back());
  }
  static std::vector<unsigned char> Bytes(const Corvane::Buffer& buffer) {
    auto& b = const_cast<Corvane::Buffer&>(buffer);
    return std::vector<unsigned char>(b.GetData(), b.GetData() + b.GetLength());
  }
};

constexpr uint32_t kStationClass = 3;
constexpr uint32_t kThingClass = 20;

inline DOHandle StationHandle(uint32_t objectId) { return DOHandle::Make(kStationClass, objectId); }

/// The world: the local station is station 1 and a session exists unless a test says not.
struct ObjectWorld {
  ObjectWorld() {
    core.SetLocalStation(local);
    env.sessionRole = 1;
  }
  ~ObjectWorld() {
    // Whatever a test left published goes the way a deletion takes it.
    std::vector<DuplicatedObject*> left;
    for (DuplicatedObject* o : store.GetAll()) left.push_back(o);
    for (DuplicatedObject* o : left) o->DeleteMain();
    Corvane::WellKnownDOHandle::ResetAll();
  }

  /// A published station object, its own master with version 1, connected.
  DuplicatedObject* AddStation(uint32_t objectId) {
    env.connections[StationHandle(objectId).GetValue()] = Corvane::DOEnvironment::Connection::kConnected;
    DuplicatedObject* s = DuplicatedObject::MakeDuplica(StationHandle(objectId), Corvane::MasterStationRef(StationHandle(objectId), 1));
    Corvane::AddToStoreOperation add(s, StationHandle(objectId), false);
    Corvane::ExecuteOperation(*s, add);
    return s;
  }
  /// A published master thing of the local station.
  DuplicatedObject* AddThing(uint32_t objectId) {
    DuplicatedObject* o = DuplicatedObject::CreateWithID(local, kThingClass, objectId);
    o->Publish(0);
    return o;
  }
  /// Adds the station to the object's duplication set as the master would.
  static void Duplicate(DuplicatedObject& object, DOHandle station) {
    Corvane::ChangeDupSetOperation add(&object, station, true, 0, false);
    Corvane::ExecuteOperation(object, add);
  }

  const DOHandle local = StationHandle(1);
  FakeEnvironment env;
  RecordingOutbox outbox;
  zyn::ScopedService<Corvane::DOEnvironment> useEnv{Corvane::DOEnvironmentSlot(), env};
  zyn::ScopedService<Corvane::DOOutbox> useOutbox{Corvane::DOOutboxSlot(), outbox};
  std::vector<std::string> journal;
  TestClass stations{kStationClass, u"Station"};
  TestClass things{kThingClass, u"Thing", &journal};
  Corvane::DOCore core;
  Corvane::DOStore& store = core.GetStore();
  /// Where fetches take their call ids and their answers find them, as the
  /// object-duplication protocol's register does (with a kit core to run its jobs).
  std::unique_ptr<Corvane::CallRegister> calls =
      Corvane::Core::GetInstance() != nullptr
          ? std::make_unique<Corvane::CallRegister>(*Corvane::Core::GetInstance()->GetScheduler())
          : nullptr;
};

/// Runs a function from the scheduler: work that stands in the queue beside a test's.
struct RunJob : Corvane::Job {
  explicit RunJob(std::function<void()> work) : work(std::move(work)) {}
  void Execute() override { work(); }
  std::function<void()> work;
};

/// A kit core with its scheduler, single-threaded, that the test dispatches itself.
struct DispatchedCore {
  // Bounded: work that never ends fails the test instead of hanging it.
  static constexpr int kMaxDispatches = 500;
  static constexpr int32_t kDispatchMs = 5;

  DispatchedCore() {
    Corvane::SetSchedulerThreadEnabled(false);
    Corvane::SetThreadSafetyEnabled(false);
    core = Corvane::Core::Acquire();
    ownJobs = GetScheduler().CountJobs();
  }
  ~DispatchedCore() { Corvane::Core::ReleaseInstance(); }
  Corvane::Scheduler& GetScheduler() { return *core->GetScheduler(); }
  /// Dispatches until the job completes; false when it never does.
  bool RunUntilCompleted(Corvane::Job* job) {
    for (int i = 0; i < kMaxDispatches && job->GetState() != Corvane::Job::kCompleted; ++i) {
      GetScheduler().Dispatch(kDispatchMs, Corvane::Scheduler::kKeepDispatching);
    }
    return job->GetState() == Corvane::Job::kCompleted;
  }
  /// Dispatches until only the core's own jobs are left; false when others never end.
  bool RunUntilIdle() {
    for (int i = 0; i < kMaxDispatches && GetScheduler().CountJobs() > ownJobs; ++i) {
      GetScheduler().Dispatch(kDispatchMs, Corvane::Scheduler::kKeepDispatching);
    }
    return GetScheduler().CountJobs() == ownJobs;
  }
  Corvane::Core* core;
  uint32_t ownJobs = 0;  // the core's periodic work
};

}  // namespace objects_test
