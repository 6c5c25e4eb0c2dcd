// A duplication space's cell match: 16 cells mastered here on a 4 x 4 grid, 1,200 objects
// mastered here and 800 observers mastered on 8 other stations, placed on the grid by a
// fixed sequence; each cell sorts the store's members lying in it and tests every object
// against every observer of the cell (range 30). Beside it plain arrays do the same: one
// scan of the members per cell into two lists, then the pair loop.
// Counters: cells, range tests and pairs in range; both must show the same three.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/statics/Service.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/objects/DOClassTemplate.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/builtin/RootDOClass.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/spaces/DuplicationSpace.h"
#include "tests/support/ConnectedDOEnvironment.h"
#include "tests/support/SilentOutbox.h"

namespace {

constexpr uint32_t kSpaceId = 1;
constexpr uint32_t kObjectClass = 22;
constexpr uint32_t kObserverClass = 23;
constexpr uint32_t kCellClass = 24;
constexpr uint32_t kGridSide = 4;
constexpr uint32_t kCells = kGridSide * kGridSide;
constexpr float kCellSize = 100.0f;
constexpr uint32_t kObjects = 1200;
constexpr uint32_t kObservers = 800;
constexpr uint32_t kStations = 8;
constexpr float kRange = 30.0f;

/// A duplicated object with a place on the grid (a cell knows its own index).
class PlacedObject : public Corvane::RootDO {
 public:
  float x = 0;
  float y = 0;
  uint32_t cell = 0;
};

template <uint32_t kRole>
class PlacedClass : public Corvane::DOClassTemplate<PlacedObject, Corvane::_DOC_RootDO> {
 public:
  using DOClassTemplate::DOClassTemplate;
  const char16_t* GetClassName() const override { return u"Placed"; }
  void GetDuplicationSpaces(uint32_t role, uint32_t* ids, uint32_t* count) override {
    *count = role == kRole ? 1 : 0;
    if (ids != nullptr && *count == 1) ids[0] = kSpaceId;
  }
};

struct Tally {
  uint64_t cells = 0;
  uint64_t rangeTests = 0;
  uint64_t inRange = 0;
};

bool InRange(float ax, float ay, float bx, float by) {
  const float dx = ax - bx;
  const float dy = ay - by;
  return dx * dx + dy * dy < kRange * kRange;
}

class GridSpace final : public Corvane::DuplicationSpace {
 public:
  explicit GridSpace(Tally& tally) : tally_(tally) {
    SetID(kSpaceId);
    SetRefreshBeforeMatching(false);
  }
  const char16_t* GetName() const override { return u"GridSpace"; }
  bool IsInRange(Corvane::DuplicatedObject& object, Corvane::DuplicatedObject& observer, uint32_t) override {
    ++tally_.rangeTests;
    auto& a = static_cast<PlacedObject&>(object);
    auto& b = static_cast<PlacedObject&>(observer);
    const bool in = InRange(a.x, a.y, b.x, b.y);
    tally_.inRange += in;
    return in;
  }
  bool IsInCell(Corvane::DuplicatedObject& member, Corvane::DuplicatedObject& cell, uint32_t) override {
    return static_cast<PlacedObject&>(member).cell == static_cast<PlacedObject&>(cell).cell;
  }
  void OnSessionCreated() override {}

 private:
  Tally& tally_;
};


/// One place on the grid: the same fixed sequence for both benchmarks.
struct Place {
  float x;
  float y;
  uint32_t cell;
};

std::vector<Place> MakePlaces(uint32_t count, uint32_t seed) {
  std::vector<Place> places(count);
  uint32_t state = seed;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  const float side = kCellSize * kGridSide;
  for (Place& p : places) {
    p.x = next() * side;
    p.y = next() * side;
    p.cell = static_cast<uint32_t>(p.x / kCellSize) + kGridSide * static_cast<uint32_t>(p.y / kCellSize);
  }
  return places;
}

Corvane::DOHandle StationHandle(uint32_t id) { return Corvane::DOHandle::Make(Corvane::Station::kClassId, id); }

void Report(benchmark::State& state, const Tally& tally, uint64_t iterations) {
  state.counters["cells"] = static_cast<double>(tally.cells / iterations);
  state.counters["rangeTests"] = static_cast<double>(tally.rangeTests / iterations);
  state.counters["inRange"] = static_cast<double>(tally.inRange / iterations);
}

void BM_CellMatch(benchmark::State& state) {
  Corvane::SetThreadedMode(false);
  Tally tally;
  ::test::ConnectedDOEnvironment env;
  // Sends nothing: the duplicas asked for once are all this benchmark causes.
  test::SilentOutbox outbox;
  zyn::ScopedService<Corvane::DOEnvironment> useEnv(Corvane::DOEnvironmentSlot(), env);
  zyn::ScopedService<Corvane::DOOutbox> useOutbox(Corvane::DOOutboxSlot(), outbox);
  Corvane::_DOC_Station stationClass(Corvane::Station::kClassId);
  PlacedClass<Corvane::DuplicationSpace::kRoleObject> objectClass(kObjectClass);
  PlacedClass<Corvane::DuplicationSpace::kRoleObserver> observerClass(kObserverClass);
  PlacedClass<Corvane::DuplicationSpace::kRoleCell> cellClass(kCellClass);
  Corvane::DOCore core;
  core.SetLocalStation(StationHandle(1));
  std::vector<Corvane::DuplicatedObject*> made;
  auto arrive = [&made](Corvane::DOHandle handle, Corvane::DOHandle master) {
    auto* o = Corvane::DuplicatedObject::MakeDuplica(handle, Corvane::MasterStationRef(master, 1));
    Corvane::AddToStoreOperation add(o, master, false);
    Corvane::ExecuteOperation(*o, add);
    made.push_back(o);
    return o;
  };
  auto* self = Corvane::DuplicatedObject::CreateWithID(StationHandle(1), Corvane::Station::kClassId, 1);
  self->Publish(0);
  made.push_back(self);
  for (uint32_t s = 0; s < kStations; ++s) arrive(StationHandle(s + 2), StationHandle(s + 2));
  for (uint32_t c = 0; c < kCells; ++c) {
    auto* cell = static_cast<PlacedObject*>(Corvane::DuplicatedObject::CreateWithID(StationHandle(1), kCellClass, c + 1));
    cell->cell = c;
    cell->Publish(0);
    made.push_back(cell);
  }
  const std::vector<Place> objectPlaces = MakePlaces(kObjects, 1);
  for (uint32_t i = 0; i < kObjects; ++i) {
    auto* o = static_cast<PlacedObject*>(Corvane::DuplicatedObject::CreateWithID(StationHandle(1), kObjectClass, i + 1));
    o->x = objectPlaces[i].x;
    o->y = objectPlaces[i].y;
    o->cell = objectPlaces[i].cell;
    o->Publish(0);
    made.push_back(o);
  }
  const std::vector<Place> observerPlaces = MakePlaces(kObservers, 2);
  for (uint32_t i = 0; i < kObservers; ++i) {
    auto* o = static_cast<PlacedObject*>(
        arrive(Corvane::DOHandle::Make(kObserverClass, i + 1), StationHandle(2 + i % kStations)));
    o->x = observerPlaces[i].x;
    o->y = observerPlaces[i].y;
    o->cell = observerPlaces[i].cell;
  }
  GridSpace space(tally);
  space.Acquire();
  space.Match();  // the duplication sets fill once; later runs find them full
  tally = Tally();
  uint64_t iterations = 0;
  for (auto _ : state) {
    space.Match();
    tally.cells += kCells;
    ++iterations;
  }
  Report(state, tally, iterations);
  space.Release();
  for (Corvane::DuplicatedObject* o : made) o->DeleteMain();
}

/// The reference: the members in one array, a scan per cell into two lists, the pairs.
void BM_PlainCellMatch(benchmark::State& state) {
  struct Member {
    float x;
    float y;
    uint32_t cell;
    bool isObject;
  };
  std::vector<Member> members;
  for (const Place& p : MakePlaces(kObjects, 1)) members.push_back({p.x, p.y, p.cell, true});
  for (const Place& p : MakePlaces(kObservers, 2)) members.push_back({p.x, p.y, p.cell, false});
  Tally tally;
  std::vector<const Member*> objects;
  std::vector<const Member*> observers;
  uint64_t iterations = 0;
  for (auto _ : state) {
    for (uint32_t c = 0; c < kCells; ++c) {
      objects.clear();
      observers.clear();
      for (const Member& m : members) {
        if (m.cell != c) continue;
        (m.isObject ? objects : observers).push_back(&m);
      }
      for (const Member* o : objects) {
        for (const Member* v : observers) {
          ++tally.rangeTests;
          tally.inRange += InRange(o->x, o->y, v->x, v->y);
        }
      }
      ++tally.cells;
    }
    benchmark::DoNotOptimize(tally);
    ++iterations;
  }
  Report(state, tally, iterations);
}

BENCHMARK(BM_CellMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCellMatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
