// Object-duplication messages at game scale: 10,000 UPDATE messages of a 32-byte dataset
// received (checksum checked, queued, one job each) and run as UpdateDataSet operations
// on 10,000 duplicas; and the master's side, each of 10,000 objects sending its update to
// the 8 stations of its duplication set through their bundles and end points. Beside them
// a plain reference written here: parse the frame, switch on its type, copy the fields
// into a struct; and a copy of the fields into a byte vector per station.
// Counters: messages, bytes, jobs, operations (the reference counts its parses and
// copies the same way), and the datagrams the sending side's bundles took; the receiving
// side must show 10,000 messages, jobs and operations, the sending side 80,000 messages
// from 10,000 updates.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "engine/core/statics/Service.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/statistics/KitGauges.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/objects/DOClassTemplate.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DataSet.h"
#include "net/objects/OperationRegistry.h"
#include "net/objects/builtin/RootDOClass.h"
#include "net/objects/UpdateProtocol.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "net/objects/protocol/ObjDupMessages.h"
#include "net/transport/inet/InetAddress.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/prudp/PRUDPStream.h"
#include "net/transport/sockets/SocketDriver.h"
#include "net/transport/udp/UDPTransport.h"
#include "net/transport/urls/StationURL.h"

namespace {

// Measures receiving and sending dataset updates through the real protocol stack, each next to a
// hand-written loop that moves the same fields. Kit builds the stack on a socket driver that only
// counts, and its destructor takes it down again. UpdateFrames supplies the framed messages for
// both receiving benchmarks, which either hand them to the protocol and dispatch the queued jobs
// or parse them directly. The sending benchmarks update every object once per pass, then flush the
// bundles or append to byte vectors. Each benchmark adds into a Tally over all its passes, and
// Report divides the sums by the pass count.
constexpr uint32_t kMessages = 10000;
constexpr uint32_t kStations = 8;
constexpr uint32_t kStationClass = 3;
constexpr uint32_t kObjectClass = 30;
// Ties together the descriptor registered by WordsClass, the index written into the frames and the
// index passed to Update, so all of them must use the same value.
constexpr uint8_t kDataSetIndex = 1;
constexpr uint32_t kFields = 8;
constexpr uint8_t kStreamId = 1;
// A frame starts with a 4-byte length, so the type byte sits at 4, the handle at 5 to 8, the
// dataset index at 9 and the eight words at 10 to 41.
constexpr uint32_t kTypeOffset = 4;
constexpr uint16_t kFarPort = 5000;

// Holds sums over all passes, not figures for one pass; setup work is wiped by assigning a fresh
// Tally before the timed loop.
struct Tally {
  uint64_t messages = 0;
  uint64_t bytes = 0;
  uint64_t jobs = 0;
  uint64_t operations = 0;
  uint64_t datagrams = 0;
};

// The 32-byte dataset: eight words.
struct Words : Corvane::DataSet {
  uint32_t w[kFields] = {};
  // Appends the words in array order with no count or tag, so Read has to extract the same number
  // in the same order.
  void Write(Corvane::ByteStream& s) {
    for (uint32_t v : w) s.AppendValue(v);
  }
  // Stops at the first word the stream cannot supply and returns false; the words before it have
  // already been overwritten by then.
  bool Read(Corvane::ByteStream& s) {
    for (uint32_t& v : w) {
      if (!s.ExtractValue(v)) return false;
    }
    return true;
  }
  void CountUpdateSent(uint32_t) {}
};
static_assert(sizeof(uint32_t) * kFields == 32, "the benchmark's dataset is 32 bytes");

class WordsObject : public Corvane::RootDO {
 public:
  Words words;
};

class WordsClass : public Corvane::DOClassTemplate<WordsObject, Corvane::_DOC_RootDO> {
 public:
  // Inside a constructor the virtual call resolves to this class's own override, so the descriptor
  // exists as soon as the class object does.
  explicit WordsClass(uint32_t classId) : DOClassTemplate(classId) { RegisterUpdateProtocols(0); }
  const char16_t* GetClassName() const override { return u"Words"; }
  void RegisterUpdateProtocols(uint32_t phase) override {
    if (phase != 0) return;
    // Unreliable updates: each goes as a datagram, nothing waits for an acknowledgement.
    MakeDataSetDescriptor(kDataSetIndex).SetUpdateProtocol(new Corvane::BasicUpdateProtocol<Words>(false));
  }
  // An index without a descriptor returns false before anything is taken from the stream.
  // Otherwise the descriptor decodes into words, whatever the index was.
  bool ReadDataSet(Corvane::DuplicatedObject& object, Corvane::ByteStream& stream, uint8_t index) override {
    auto& o = static_cast<WordsObject&>(object);
    Corvane::DataSetDescriptor* d = GetDataSetDescriptor(index);
    return d != nullptr && d->ReadUpdate(o, o.words, index, stream);
  }
  // The dataset is recognised by its address inside the object; any other pointer goes to the base
  // class. The descriptor is used without a null check because the constructor has registered it.
  bool UpdateDataSets(Corvane::DuplicatedObject& object, Corvane::DataSet* dataset, Corvane::Time time) override {
    auto& o = static_cast<WordsObject&>(object);
    if (dataset != &o.words) return DOClass::UpdateDataSets(object, dataset, time);
    GetDataSetDescriptor(kDataSetIndex)->Update(o, o.words, kDataSetIndex, time);
    return true;
  }
};

// Every executed operation passes its first callbacks once.
class OperationCounter final : public Corvane::OperationCallback {
 public:
  explicit OperationCounter(Tally& tally) : OperationCallback(kFirstPriority), tally_(tally) {}
  // Filters by operation kind, so adding objects to the store or deleting them leaves the count
  // alone.
  void OnOperation(Corvane::Operation& operation) override {
    if (operation.GetID() == Corvane::kOpUpdateDataSet) ++tally_.operations;
  }

 private:
  static constexpr int kFirstPriority = -1024;
  Tally& tally_;
};

// Datagrams counted and dropped: the stations at the far end are not there.
class CountingSocketDriver final : public Corvane::SocketDriver {
 public:
  class CountingSocket final : public Socket {
   public:
    explicit CountingSocket(CountingSocketDriver& driver) : driver_(driver) {}
    bool Open(bool) override { return true; }
    void Close() override {}
    // Writes the fixed port back into the caller's address record, which is how the caller learns
    // which port it was given.
    bool Bind(AddressRecord& address) override {
      address.port = kPort;
      return true;
    }
    // Reports zero bytes and an operation still in progress, so no datagram ever arrives and no
    // acknowledgement can come back.
    uint32_t RecvFrom(void*, uint32_t, AddressRecord&, uint32_t& received) override {
      received = 0;
      return kInProgress;
    }
    // Claims the full length as sent, so the sender sees a completed send with nothing left over.
    // The totals go to the driver and are therefore shared by all its sockets.
    uint32_t SendTo(const void*, uint32_t length, const AddressRecord&, uint32_t& sent) override {
      ++driver_.datagrams;
      driver_.bytes += length;
      sent = length;
      return kDone;
    }
    uint32_t Recv(void*, uint32_t, uint32_t& received) override {
      received = 0;
      return kFailed;
    }
    uint32_t Send(const void*, uint32_t, uint32_t& sent) override {
      sent = 0;
      return kFailed;
    }

   private:
    CountingSocketDriver& driver_;
  };
  static constexpr uint16_t kPort = 4300;
  // The driver owns the sockets. They are held by unique_ptr, so the raw pointers handed out stay
  // valid when the vector grows.
  Socket* CreateSocket() override {
    sockets_.push_back(std::make_unique<CountingSocket>(*this));
    return sockets_.back().get();
  }
  // Does nothing, since a socket lives until the driver itself is destroyed.
  void DestroySocket(Socket*) override {}
  bool Select(SelectEntry*, uint32_t, uint32_t) override { return false; }
  // Running totals that are never reset; BM_SendUpdates takes the difference across each pass.
  uint64_t datagrams = 0;
  uint64_t bytes = 0;

 private:
  std::vector<std::unique_ptr<CountingSocket>> sockets_;
};

Corvane::DOHandle Station(uint32_t id) { return Corvane::DOHandle::Make(kStationClass, id); }

// The division is done on integers before the cast, so a remainder is dropped: 25 datagrams over
// 10 passes show as 2. The iteration count must not be zero.
void Report(benchmark::State& state, const Tally& tally, uint64_t iterations) {
  state.counters["messages"] = static_cast<double>(tally.messages / iterations);
  state.counters["bytes"] = static_cast<double>(tally.bytes / iterations);
  state.counters["jobs"] = static_cast<double>(tally.jobs / iterations);
  state.counters["operations"] = static_cast<double>(tally.operations / iterations);
  state.counters["datagrams"] = static_cast<double>(tally.datagrams / iterations);
}

/// One kit with the DOCore's protocols, stations 2-9 connected through end points that
/// send into the counting driver, and 10,000 objects of the words class.
struct Kit {
  // Members are initialised in declaration order, so the driver is built and installed before the
  // transport and stream members are constructed.
  Kit() : previousDriver(Corvane::SetSocketDriver(&driver)) {
    // Everything runs on the benchmark's own thread; jobs queued by the protocols wait until
    // Dispatch is called.
    Corvane::SetThreadedMode(false);
    Corvane::SetSchedulerThreadEnabled(false);
    Corvane::SetThreadSafetyEnabled(false);
    core = Corvane::Core::Acquire();
    // Listen gets the address of port, and the next line passes that value to the stream, so the
    // two cannot be swapped.
    transport.Listen(0, &port, false, 0);
    stream.SetLocalPortOverride(port);
    uint8_t id = 0;
    stream.Register(kStreamId, id);
    doCore.SetLocalStation(Station(1));
    // The local station's object is in the store before the protocols start, so it is
    // never fetched from its own station.
    AddStation(Station(1), nullptr);
    // Needs the core acquired above for its scheduler, and must exist before the first AddStation
    // call that passes an end point.
    protocols = std::make_unique<Corvane::DOCoreProtocols>(*core->GetScheduler());
    for (uint32_t s = 0; s < kStations; ++s) {
      Corvane::StationURL url;
      const std::u16string address = u"127.0.0." + std::u16string(1, static_cast<char16_t>(u'2' + s));
      url.SetInetAddress(Corvane::InetAddress(address.c_str(), kFarPort, Corvane::InetAddress::Lookup::kDottedOnly));
      url.SetStreamID(kStreamId);
      Corvane::PRUDPEndPoint* endPoint = stream.CreateEndPoint(url);
      // The state is set by hand because nobody at the far end could answer a connection request.
      endPoint->SetState(Corvane::PRUDPEndPoint::kConnected);
      AddStation(Station(s + 2), endPoint);
      // The constructor lets go of the end point only after AddStation has handed it to the
      // station links.
      stream.ReleaseEndPoint(endPoint);
    }
    protocols->GetBundlingPolicy().StartFlushJob();
    doCore.GetOperationRegistry().RegisterOperationCallback(&counter);
  }
  // Order matters here. Objects go before the stations they were duplicated to, the protocols go
  // before the core whose scheduler they were built on, and the previous socket driver comes back
  // last, once listening has stopped.
  ~Kit() {
    doCore.GetOperationRegistry().UnregisterOperationCallback(&counter);
    for (Corvane::DuplicatedObject* object : objects) object->DeleteMain();
    for (Corvane::DuplicatedObject* station : stations) station->DeleteMain();
    protocols.reset();
    transport.StopListeningAll();
    Corvane::Core::ReleaseInstance();
    Corvane::SetSocketDriver(previousDriver);
  }
  // Makes the station a duplica that names itself as its master, and runs the store operation
  // directly. A null end point skips the links, which is what lets the local station be added
  // before protocols exists.
  void AddStation(Corvane::DOHandle handle, Corvane::PRUDPEndPoint* endPoint) {
    auto* station = Corvane::DuplicatedObject::MakeDuplica(handle, Corvane::MasterStationRef(handle, 1));
    Corvane::AddToStoreOperation add(station, handle, false);
    Corvane::ExecuteOperation(*station, add);
    stations.push_back(station);
    if (endPoint != nullptr) protocols->GetStationLinks().SetEndPoint(handle, endPoint);
  }
  void Dispatch() { core->GetScheduler()->Dispatch(Corvane::Scheduler::kNoTimeout, 0); }

  // Declared ahead of counter, which keeps a reference to it.
  Tally tally;
  CountingSocketDriver driver;
  Corvane::SocketDriver* previousDriver;
  Corvane::_DOC_RootDO stationClass{kStationClass};
  WordsClass wordsClass{kObjectClass};
  Corvane::Core* core = nullptr;
  Corvane::UDPTransport transport;
  uint16_t port = 0;
  Corvane::PRUDPStream stream{Corvane::kStreamTypeGame, &transport};
  Corvane::DOCore doCore;
  std::unique_ptr<Corvane::DOCoreProtocols> protocols;
  OperationCounter counter{tally};
  // Index 0 is the local station and 1 to 8 are the far ones, in the order the constructor adds
  // them.
  std::vector<Corvane::DuplicatedObject*> stations;
  std::vector<WordsObject*> objects;
};

// The caller takes over the buffers and must release each one. Object ids start at 1 while the
// words start at the loop index: frame 2 addresses object 3 and carries the words 2 to 9.
std::vector<Corvane::Buffer*> UpdateFrames() {
  std::vector<Corvane::Buffer*> frames;
  for (uint32_t i = 0; i < kMessages; ++i) {
    auto update = Corvane::NewUpdate(Corvane::DOHandle::Make(kObjectClass, i + 1), kDataSetIndex);
    for (uint32_t f = 0; f < kFields; ++f) update->AppendValue<uint32_t>(i + f);
    frames.push_back(Corvane::FrameMessage(*update));
  }
  return frames;
}

void BM_ReceiveUpdates(benchmark::State& state) {
  Kit kit;
  for (uint32_t i = 0; i < kMessages; ++i) {
    // The duplicas get the same class and ids as the frames, so each update finds its object.
    // Station 2 is their master and is also the sender named to OnReceive.
    auto* copy = Corvane::DuplicatedObject::MakeDuplica(Corvane::DOHandle::Make(kObjectClass, i + 1),
                                                        Corvane::MasterStationRef(Station(2), 1));
    Corvane::AddToStoreOperation arrive(copy, Station(2), false);
    Corvane::ExecuteOperation(*copy, arrive);
    kit.objects.push_back(static_cast<WordsObject*>(copy));
  }
  std::vector<Corvane::Buffer*> frames = UpdateFrames();
  // Drops whatever the counter picked up during setup, so only the timed passes are reported.
  kit.tally = Tally();
  uint64_t iterations = 0;
  Corvane::GaugeCounter& inProgress = Corvane::GetObjDupMessagesInProgress();
  // Received buffers are opened in place: each pass refills the same buffers, as a
  // transport reuses its receive buffers.
  std::vector<Corvane::Buffer*> received;
  for (Corvane::Buffer* frame : frames) received.push_back(new Corvane::Buffer(*frame));
  for (auto _ : state) {
    state.PauseTiming();
    for (uint32_t i = 0; i < kMessages; ++i) received[i]->Assign(*frames[i]);
    state.ResumeTiming();
    const uint32_t before = inProgress.GetValue();
    for (Corvane::Buffer* buffer : received) {
      // The length is read before OnReceive, which opens the buffer in place.
      kit.tally.bytes += buffer->GetLength();
      kit.protocols->GetProtocol().OnReceive(Station(2), buffer);
    }
    // The growth of the in-progress gauge gives the number of jobs queued. It has to be read
    // before Dispatch, which runs those jobs.
    kit.tally.jobs += inProgress.GetValue() - before;
    kit.Dispatch();
    // Added as a constant, not observed; the operations counter is the one that shows the updates
    // really ran.
    kit.tally.messages += kMessages;
    ++iterations;
  }
  for (Corvane::Buffer* buffer : received) buffer->Release();
  for (Corvane::Buffer* frame : frames) frame->Release();
  // Reads a decoded word so the results count as used. The last object received the last frame, so
  // its first word is 9999.
  benchmark::DoNotOptimize(kit.objects.back()->words.w[0]);
  Report(state, kit.tally, iterations);
}

void BM_SendUpdates(benchmark::State& state) {
  Kit kit;
  for (uint32_t i = 0; i < kMessages; ++i) {
    auto* o = static_cast<WordsObject*>(Corvane::DuplicatedObject::CreateWithID(Station(1), kObjectClass, i + 1));
    o->Publish(0);
    // Starts at 1 to skip the local station, which masters these objects and needs no update of
    // its own.
    for (uint32_t s = 1; s <= kStations; ++s) o->GetDuplicationSet().Add(*kit.stations[s]);
    kit.objects.push_back(o);
  }
  kit.tally = Tally();
  uint64_t iterations = 0;
  for (auto _ : state) {
    const uint64_t datagrams = kit.driver.datagrams;
    const uint64_t bytes = kit.driver.bytes;
    for (WordsObject* o : kit.objects) {
      o->words.w[0] = static_cast<uint32_t>(iterations);
      if (o->UpdateDataSet(&o->words, Corvane::Time{0})) ++kit.tally.operations;
    }
    // Bundles are pushed out first and the transport's outgoing queue second; both must happen
    // before the driver's totals are read, or datagrams would be credited to the next pass.
    Corvane::GetStationFlush().FlushAllStations();
    kit.transport.FlushOutgoing();
    kit.tally.messages += kMessages * kStations;
    kit.tally.datagrams += kit.driver.datagrams - datagrams;
    // These are whole datagram lengths as the socket saw them, so they cover more than the dataset
    // fields.
    kit.tally.bytes += kit.driver.bytes - bytes;
    ++iterations;
  }
  Report(state, kit.tally, iterations);
}

// The reference's record of one received update.
struct PlainUpdate {
  uint32_t handle;
  // Alignment usually leaves padding after this byte, so the benchmarks copy field by field and
  // never the struct as a whole.
  uint8_t index;
  uint32_t w[kFields];
};

// Only reads the frames, so unlike BM_ReceiveUpdates it can reuse them on every pass without
// refilling.
void BM_PlainReceiveReference(benchmark::State& state) {
  std::vector<Corvane::Buffer*> frames = UpdateFrames();
  std::vector<PlainUpdate> records(kMessages);
  Tally tally;
  uint64_t iterations = 0;
  for (auto _ : state) {
    for (uint32_t i = 0; i < kMessages; ++i) {
      Corvane::Buffer& frame = *frames[i];
      const unsigned char* data = frame.GetData();
      tally.bytes += frame.GetLength();
      switch (data[kTypeOffset]) {
        case Corvane::kMessageUpdate: {
          PlainUpdate& record = records[i];
          // Copied with memcpy because offset 5 is not aligned for a 32-bit load.
          std::memcpy(&record.handle, data + kTypeOffset + 1, sizeof record.handle);
          record.index = data[kTypeOffset + 5];
          std::memcpy(record.w, data + kTypeOffset + 6, sizeof record.w);
          ++tally.operations;
          break;
        }
        default:
          break;
      }
      ++tally.messages;
      // Nothing is queued here; one job per message is counted to match the other side's figures.
      ++tally.jobs;
    }
    benchmark::DoNotOptimize(records.data());
    ++iterations;
  }
  for (Corvane::Buffer* frame : frames) frame->Release();
  Report(state, tally, iterations);
}

void BM_PlainSendReference(benchmark::State& state) {
  std::vector<std::vector<unsigned char>> perStation(kStations);
  std::vector<PlainUpdate> records(kMessages);
  // Handles are filled in once, outside the timed loop, since they stay the same on every pass.
  for (uint32_t i = 0; i < kMessages; ++i) records[i].handle = Corvane::DOHandle::Make(kObjectClass, i + 1).GetValue();
  Tally tally;
  uint64_t iterations = 0;
  for (auto _ : state) {
    // Clearing keeps the capacity, so the vectors grow during the first pass and later passes only
    // copy.
    for (std::vector<unsigned char>& bytes : perStation) bytes.clear();
    for (PlainUpdate& record : records) {
      record.w[0] = static_cast<uint32_t>(iterations);
      unsigned char message[4 + 1 + 4 + 1 + sizeof record.w];
      // The length field leaves out its own 4 bytes: the message is 42 bytes and the body 38. With
      // 80,000 messages a pass writes 3,360,000 bytes.
      const uint32_t body = sizeof message - 4;
      std::memcpy(message, &body, 4);
      message[4] = Corvane::kMessageUpdate;
      std::memcpy(message + 5, &record.handle, 4);
      message[9] = kDataSetIndex;
      std::memcpy(message + 10, record.w, sizeof record.w);
      for (std::vector<unsigned char>& bytes : perStation) {
        bytes.insert(bytes.end(), message, message + sizeof message);
        ++tally.messages;
        tally.bytes += sizeof message;
      }
      ++tally.operations;
    }
    benchmark::DoNotOptimize(perStation.data());
    ++iterations;
  }
  Report(state, tally, iterations);
}

BENCHMARK(BM_ReceiveUpdates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReceiveReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendUpdates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSendReference)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
