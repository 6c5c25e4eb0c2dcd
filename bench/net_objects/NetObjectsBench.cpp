// 10,000 duplicated objects of the test dataset class, each created and published, its
// plain dataset updated to the 8 stations of its duplication set through a counting
// outbox, found again by a walk of the store filtered by class, and deleted (DELETE to its
// 8 stations); beside a plain reference written here doing the same work: an ordered map
// of structs, a byte vector per station, a copy of the fields per station and update.
// Counters: objects, operations run, messages and bytes written, objects visited; both
// must show 10,000 objects and visits, 160,000 messages and the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <vector>

#include "engine/core/statics/Service.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/objects/CoreClasses.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOFilter.h"
#include "net/objects/DOIterator.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/DOStore.h"
#include "net/objects/OperationRegistry.h"
#include "tests/support/ConnectedDOEnvironment.h"
#include "tests/support/DatasetObject.h"
#include "tests/support/DuplicaStations.h"

namespace {

// Times the full life of duplicated objects, from creation through update and store walk to
// deletion, against the same steps on a std::map. The library side runs in a test environment
// whose outbox only counts, while a callback on the operation registry counts the operations. The
// reference adds to the same kind of Tally by hand. Both sides start and end each pass without
// objects, so the same ids can be used again, and Report turns the sums into figures per pass.
constexpr uint32_t kObjects = 10000;
constexpr uint32_t kStations = 8;
constexpr uint32_t kDatasetClass = 22;
// The payload counted for a DELETE: just the object's handle, with no framing.
constexpr uint32_t kHandleBytes = 4;

struct Tally {
  uint64_t objects = 0;
  uint64_t operations = 0;
  uint64_t messages = 0;
  uint64_t bytes = 0;
  uint64_t visited = 0;
};

// Every executed operation passes its first callbacks once.
class OperationCounter final : public Corvane::OperationCallback {
 public:
  explicit OperationCounter(Tally& tally) : OperationCallback(kFirstPriority), tally_(tally) {}
  // Counts operations of every kind, so creation, storing and deletion all show up.
  void OnOperation(Corvane::Operation&) override { ++tally_.operations; }

 private:
  static constexpr int kFirstPriority = -1024;
  Tally& tally_;
};

// Takes the place of the network: each send is reduced to a message count and a payload size, and
// nothing is kept or delivered. Sends that take a selection count once per station in it, those
// with a single target count once.
class CountingOutbox final : public Corvane::DOOutbox {
 public:
  explicit CountingOutbox(Tally& tally) : tally_(tally) {}
  void SendDelete(Corvane::DOHandle, const Corvane::Selection& stations, uint32_t) override {
    // Eight stations add 8 messages and 32 bytes; an empty selection adds nothing.
    for (uint32_t i = 0; i < stations.Size(); ++i) Count(kHandleBytes);
  }
  void SendCreate(Corvane::DOHandle, Corvane::DOHandle, uint8_t, uint16_t, const Corvane::Buffer& datasets,
                  Corvane::DOHandle, uint32_t) override {
    // Only the dataset bytes are counted; the handles and other arguments are left out.
    Count(Length(datasets));
  }
  void SendUpdate(Corvane::DOHandle, uint8_t, const Corvane::Buffer& fields, const Corvane::Selection& stations,
                  uint32_t) override {
    uint32_t length = Length(fields);
    for (uint32_t i = 0; i < stations.Size(); ++i) Count(length);
  }
  void SendAction(Corvane::DOHandle, uint16_t, const Corvane::Buffer& arguments, Corvane::DOHandle, uint32_t) override {
    Count(Length(arguments));
  }
  void SendFetch(uint32_t, Corvane::DOHandle, Corvane::DOHandle, Corvane::DOHandle, uint32_t) override {
    Count(kHandleBytes);
  }
  void SendMigration(uint32_t, Corvane::DOHandle, Corvane::DOHandle, Corvane::DOHandle, uint8_t,
                     const std::vector<Corvane::DOHandle>& duplicationSet, Corvane::DOHandle, uint32_t) override {
    // Four bytes per entry of the duplication set, so an empty set still counts as one message of
    // zero bytes.
    Count(kHandleBytes * static_cast<uint32_t>(duplicationSet.size()));
  }
  Corvane::CallContext* StartCall(Corvane::DOHandle, uint16_t, const Corvane::Buffer& arguments, Corvane::DOHandle,
                                  const std::vector<void*>&) override {
    Count(Length(arguments));
    // The new context is handed to the caller, and the outbox keeps no pointer to it.
    auto* call = new Corvane::CallContext;
    call->Start();  // nobody answers: the call stays in progress, as one on its way would
    return call;
  }
  bool SendOneWayCall(Corvane::DOHandle, uint16_t, const Corvane::Buffer&, Corvane::DOHandle, uint32_t) override {
    return true;
  }
  void SendResponse(uint16_t, const Corvane::Buffer& response, Corvane::DOHandle, uint32_t) override {
    Count(Length(response));
  }
  bool SendMessage(Corvane::DOHandle, const Corvane::Buffer& message, uint32_t) override {
    Count(Length(message));
    return true;
  }

 private:
  // Callers hold const buffers while GetLength is called on a non-const one, hence the cast; only
  // the length is read.
  static uint32_t Length(const Corvane::Buffer& buffer) { return const_cast<Corvane::Buffer&>(buffer).GetLength(); }
  void Count(uint32_t bytes) {
    ++tally_.messages;
    tally_.bytes += bytes;
  }
  Tally& tally_;
};

// Integer division per pass, so remainders are dropped, and iterations must be above zero.
void Report(benchmark::State& state, const Tally& tally, uint64_t iterations) {
  state.counters["objects"] = static_cast<double>(tally.objects / iterations);
  state.counters["operations"] = static_cast<double>(tally.operations / iterations);
  state.counters["messages"] = static_cast<double>(tally.messages / iterations);
  state.counters["bytes"] = static_cast<double>(tally.bytes / iterations);
  state.counters["visited"] = static_cast<double>(tally.visited / iterations);
}

void BM_DuplicatedObjects(benchmark::State& state) {
  Corvane::SetThreadedMode(false);
  Tally tally;
  ::test::ConnectedDOEnvironment env;
  CountingOutbox outbox(tally);
  // Both services are installed before the core is built. Locals are destroyed in reverse order,
  // so they also stay in place until the core is gone.
  zyn::ScopedService<Corvane::DOEnvironment> useEnv(Corvane::DOEnvironmentSlot(), env);
  zyn::ScopedService<Corvane::DOOutbox> useOutbox(Corvane::DOOutboxSlot(), outbox);
  Corvane::_DOC_Station stationClass(Corvane::Station::kClassId);
  objects_support::DatasetObjectClass objectClass(kDatasetClass);
  Corvane::DOCore core;
  const Corvane::DOHandle local = Corvane::DOHandle::Make(Corvane::Station::kClassId, 1);
  core.SetLocalStation(local);
  Corvane::DOStore& store = core.GetStore();
  OperationCounter counter(tally);
  core.GetOperationRegistry().RegisterOperationCallback(&counter);
  const std::vector<Corvane::DuplicatedObject*> stations = ::test::AddDuplicaStations(kStations);
  // Discards the operations that adding the stations caused.
  tally = Tally();
  // One filter serves the walks of all passes, so it is released only after the loop.
  Corvane::IsADOFilter* classFilter = new Corvane::IsADOFilter(kDatasetClass);
  std::vector<objects_support::DatasetObject*> objects(kObjects);
  uint64_t iterations = 0;
  for (auto _ : state) {
    for (uint32_t i = 0; i < kObjects; ++i) {
      // Ids run from 1 to 10,000 and repeat on each pass, which relies on the deletions at the end
      // of the previous one.
      auto* o = static_cast<objects_support::DatasetObject*>(
          Corvane::DuplicatedObject::CreateWithID(local, kDatasetClass, i + 1));
      o->Publish(0);
      for (Corvane::DuplicatedObject* station : stations) o->GetDuplicationSet().Add(*station);
      objects[i] = o;
      ++tally.objects;
    }
    for (objects_support::DatasetObject* o : objects) {
      // Gives each object its own value: the object with id 1 gets 1, the last one 10,000. The
      // reference derives the same numbers from its map keys.
      o->plain.a = static_cast<int32_t>(o->PeekHandle().GetObjectId());
      o->UpdateDataSet(&o->plain, Corvane::Time{0});
    }
    for (Corvane::DOIterator it(&store.GetAll(), classFilter); !it.IsAtEnd(); it.Advance()) ++tally.visited;
    for (objects_support::DatasetObject* o : objects) o->Delete();
    ++iterations;
  }
  classFilter->Release();
  Report(state, tally, iterations);
  // The stations go after the report, so their deletion does not enter the figures.
  for (Corvane::DuplicatedObject* station : stations) station->DeleteMain();
}

// The reference: the same records in an ordered map, one byte vector per station.
struct PlainRecord {
  uint32_t classId;
  // Only a and b are written out per update, 8 bytes together; the other fields just give the
  // record its size and content.
  int32_t a;
  float b;
  uint32_t id;
  uint16_t value;
  uint8_t stations[kStations];
};

void BM_PlainReference(benchmark::State& state) {
  Tally tally;
  std::vector<std::vector<unsigned char>> perStation(kStations);
  uint64_t iterations = 0;
  for (auto _ : state) {
    // Built anew inside the loop, so the node allocations are part of the measured time.
    std::map<uint32_t, PlainRecord> records;
    for (uint32_t i = 0; i < kObjects; ++i) {
      PlainRecord record{};
      record.classId = kDatasetClass;
      // Station numbers 2 to 9.
      for (uint32_t s = 0; s < kStations; ++s) record.stations[s] = static_cast<uint8_t>(s + 2);
      // The key packs the class above a 22-bit object id. That shift merely equals the class
      // number here: the first key is 22 * 4,194,304 + 1 = 92,274,689.
      records.emplace(kDatasetClass << 22 | (i + 1), record);
      ++tally.objects;
      tally.operations += 2;  // made, stored
    }
    for (auto& [handle, record] : records) {
      // Masks the class away again, so key 92,274,689 yields 1.
      record.a = static_cast<int32_t>(handle & 0x3FFFFF);
      unsigned char fields[sizeof(record.a) + sizeof(record.b)];
      std::memcpy(fields, &record.a, sizeof(record.a));
      std::memcpy(fields + sizeof(record.a), &record.b, sizeof(record.b));
      for (uint32_t s = 0; s < kStations; ++s) {
        std::vector<unsigned char> copy(fields, fields + sizeof(fields));
        perStation[s].insert(perStation[s].end(), copy.begin(), copy.end());
        ++tally.messages;
        tally.bytes += copy.size();
      }
    }
    for (auto& [handle, record] : records) {
      // Every record has this class, so the test always passes; it stands for the filter's work in
      // the walk of the store.
      if (record.classId == kDatasetClass) ++tally.visited;
    }
    for (auto it = records.begin(); it != records.end();) {
      for (uint32_t s = 0; s < kStations; ++s) {
        uint32_t handle = it->first;
        // Viewing the integer through unsigned char is allowed by the aliasing rules; the bytes
        // come out in the machine's own order.
        auto* bytes = reinterpret_cast<const unsigned char*>(&handle);
        perStation[s].insert(perStation[s].end(), bytes, bytes + kHandleBytes);
        ++tally.messages;
        tally.bytes += kHandleBytes;
      }
      // Erasing invalidates the iterator, so the loop continues from the one erase returns and has
      // no increment in its header.
      it = records.erase(it);
      // With the two counted at insertion this makes 3 operations per object, 30,000 a pass.
      ++tally.operations;
    }
    // Each vector holds 120,000 bytes by now, 80,000 from updates and 40,000 from deletes.
    // Clearing keeps the capacity for the next pass.
    for (auto& bytes : perStation) bytes.clear();
    ++iterations;
  }
  Report(state, tally, iterations);
}

BENCHMARK(BM_DuplicatedObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReference)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
