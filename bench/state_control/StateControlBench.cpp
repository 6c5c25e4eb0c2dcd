// 256 state controls run for 1000 frames: 12 states in three levels (two roots, four
// children, six grandchildren), each state with three entries (do-nothing update handlers),
// two property values and five condition transitions on its time in state (entry 3), of
// which one can hold; one event a frame whose candidate holds after four frames in a state.
// The reference runs the same states and tests as a switch over the state with direct calls.
// Both print the state changes by condition and by event and a checksum of the final states.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlDefinitionCheck.h"
#include "tools/packer/objects/StateControlWriter.h"

namespace {

constexpr uint32_t kControls = 256;
constexpr uint32_t kFrames = 1000;
constexpr int kStates = 12;
constexpr int kTransitionsPerState = 5;
constexpr int kNever = 1000000;           // a time in state no run reaches
constexpr int kEventThreshold = 4;
constexpr uint32_t kEventKey = 0xE7E7;
constexpr int16_t kEntryTime = 3;
constexpr int16_t kFirstEntry = 100;      // entries with the base do-nothing handlers
constexpr int16_t kFirstValueEntry = 200;

constexpr int kParent[kStates] = {-1, -1, 0, 0, 1, 1, 2, 3, 4, 5, 2, 3};

constexpr int Threshold(int s, int k) { return k == s % kTransitionsPerState ? 2 + s % 6 : kNever; }
constexpr int Target(int s, int k) { return (s * 7 + k + 1) % kStates; }
constexpr int EventTarget(int s) { return (s + 5) % kStates; }

packer::StateControlDefinitionSource BenchDefinition() {
  packer::StateControlDefinitionSource d;
  for (int s = 0; s < kStates; ++s) {
    packer::StateSource state{.parent = static_cast<int16_t>(kParent[s])};
    for (int16_t e = 0; e < 3; ++e) state.entries.push_back(static_cast<int16_t>(kFirstEntry + s * 3 + e));
    state.values = {packer::FloatValue(static_cast<int16_t>(kFirstValueEntry + s), 1.0f),
                    packer::IntValue(static_cast<int16_t>(kFirstValueEntry + 20 + s), s)};
    for (int k = 0; k < kTransitionsPerState; ++k) {
      state.transitions.push_back(static_cast<int16_t>(s * kTransitionsPerState + k));
    }
    state.eventTransitions = {static_cast<int16_t>(s)};
    d.states.push_back(state);
  }
  for (int s = 0; s < kStates; ++s) {
    for (int k = 0; k < kTransitionsPerState; ++k) {
      d.transitions.push_back({.target = static_cast<int16_t>(Target(s, k)),
                               .conditions = {packer::Condition(kEntryTime, Threshold(s, k))}});
    }
  }
  for (int s = 0; s < kStates; ++s) {
    d.transitions.push_back({.target = static_cast<int16_t>(EventTarget(s)),
                             .conditions = {packer::Condition(kEntryTime, kEventThreshold)}});
    d.eventTransitions.push_back(
        {.key = kEventKey, .candidates = {static_cast<int16_t>(kStates * kTransitionsPerState + s)}});
  }
  return d;
}

// The definition placed in the game heap, as loading leaves it.
class PlacedDefinition {
 public:
  PlacedDefinition() {
    packer::ByteLayout layout;
    const uint32_t at = packer::AppendStateControlDefinitions(layout, {BenchDefinition()});
    size_ = static_cast<uint32_t>(layout.bytes.size());
    bytes_ = static_cast<uint8_t*>(zyn::GameHeap().Alloc(size_, zyn::kMemMisc));
    std::copy(layout.bytes.begin(), layout.bytes.end(), bytes_);
    for (const packer::RecordPointer& p : layout.pointers) {
      const auto word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes_ + p.target));
      std::memcpy(bytes_ + p.offset, &word, sizeof word);
    }
    definition_ = reinterpret_cast<zyn::StateControlDefinition*>(bytes_ + at);
    if (!zyn::CheckStateControlDefinition(definition_, Section(), nullptr)) std::abort();
  }
  ~PlacedDefinition() { zyn::GameHeap().Free(bytes_); }
  zyn::StateControlDefinition* Definition() const { return definition_; }
  zyn::StateControlSection Section() const { return {bytes_, size_}; }

 private:
  uint8_t* bytes_;
  uint32_t size_;
  zyn::StateControlDefinition* definition_;
};

struct Counts {
  int64_t transitions = 0;
  int64_t events = 0;
  int64_t checksum = 0;
};

void Report(benchmark::State& state, const Counts& c) {
  state.counters["transitions"] = static_cast<double>(c.transitions);
  state.counters["events"] = static_cast<double>(c.events);
  state.counters["checksum"] = static_cast<double>(c.checksum);
}

// The frames of each side, kept out of line so an instruction count (callgrind) can take them
// without the set-up.
[[gnu::noinline]] void StateControlFrames(std::vector<std::unique_ptr<zyn::StateControl>>& controls, Counts& counts) {
  for (uint32_t frame = 0; frame < kFrames; ++frame) {
    for (auto& c : controls) {
      const zyn::StateControlState* before = c->currentState;
      c->Update();
      counts.transitions += c->currentState != before;
      c->SendEvent(kEventKey);
      counts.events += c->eventTransitionsThisFrame;
    }
  }
}

void BM_StateControl(benchmark::State& state) {
  const PlacedDefinition placed;
  Counts counts;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<zyn::StateControl>> controls;
    for (uint32_t i = 0; i < kControls; ++i) {
      controls.push_back(std::make_unique<zyn::StateControl>(nullptr, placed.Definition(), placed.Section()));
      controls.back()->CopyTemplateEntries();
      controls.back()->Start();
    }
    counts = {};
    state.ResumeTiming();
    StateControlFrames(controls, counts);
    state.PauseTiming();
    for (auto& c : controls) {
      for (int s = 0; s < kStates; ++s) counts.checksum += c->currentState == c->Data().State(s) ? s : 0;
    }
    controls.clear();
    state.ResumeTiming();
  }
  Report(state, counts);
}

// --- The reference: the same machine as a switch with direct calls ---------------------------
// It does the work the state control is asked to do, written out by hand: the wait-time and
// pending checks around the condition search, the exit, pre-enter and enter passes of a state
// change (each entry's handler called), the values of the state, its ancestors and the
// default state set through an on-set call, and the chain and graph-on reads after a change.

constexpr int kValueSlots = 2 * kStates;

struct Plain {
  int state = 0;
  float timeInState = 0.0f;
  int32_t framesInState = 0;
  float values[kValueSlots] = {};
  bool setByDefault[kValueSlots] = {};
  const float* waitTime = nullptr;  // the wait-time entry's value: none in this definition
  const float* chain = nullptr;     // the chained-transition entry's value: none
  const float* graphOn = nullptr;   // the graph-on entry's value: none
  int pending = -1;                 // the waiting transition's target; -1 none
  int graphEvents = 0;              // graph events posted after changes
};

// The handlers and the test stay opaque calls (noipa): the compiler may not see through a
// test and drop the ones that follow from it, as a table of conditions cannot either.
[[gnu::noipa]] void NoUpdate(Plain&) { benchmark::ClobberMemory(); }
[[gnu::noipa]] void NoOnSet(Plain&, int) { benchmark::ClobberMemory(); }
[[gnu::noipa]] bool TimeAtLeast(const Plain& p, int frames) { return static_cast<int>(p.timeInState) >= frames; }

constexpr bool InChain(int s, int ancestor) {
  for (; s >= 0; s = kParent[s]) {
    if (s == ancestor) return true;
  }
  return false;
}

void EntryHandlers(Plain& p) {
  NoUpdate(p);
  NoUpdate(p);
  NoUpdate(p);
}

template <int S>
void UpdatePass(Plain& p) {
  if constexpr (kParent[S] >= 0) UpdatePass<kParent[S]>(p);
  EntryHandlers(p);
}

// The exit pass: the entries of the old chain the new one does not list.
void ExitPass(Plain& p, int old, int target) {
  for (int s = old; s >= 0; s = kParent[s]) {
    if (!InChain(target, s)) EntryHandlers(p);
  }
}

// The pre-enter and enter passes: every entry of the new chain.
void EnterPasses(Plain& p, int target) {
  for (int pass = 0; pass < 2; ++pass) {
    for (int s = target; s >= 0; s = kParent[s]) EntryHandlers(p);
  }
}

void SetValue(Plain& p, int slot, float value, bool fromDefault) {
  if (fromDefault && p.setByDefault[slot]) return;
  p.setByDefault[slot] = fromDefault;
  NoOnSet(p, slot);
  p.values[slot] = value;
}

void SetStateValues(Plain& p, int s) {
  SetValue(p, s, 1.0f, s == 0);
  SetValue(p, kStates + s, static_cast<float>(s), s == 0);
}

// The values of the state and its ancestors, then the default state's when it is not the root.
void ApplyValues(Plain& p) {
  int root = p.state;
  for (int s = p.state; s >= 0; s = kParent[s]) {
    SetStateValues(p, s);
    root = s;
  }
  if (root != 0) SetStateValues(p, 0);
}

float WaitTime(const Plain& p) { return p.waitTime != nullptr ? *p.waitTime : 0.0f; }
bool ReadsTrue(const float* value) { return value != nullptr && *value != 0.0f; }

void Enter(Plain& p, int target) {
  const int old = p.state;
  p.framesInState = 0;
  ExitPass(p, old, target);
  p.state = target;
  p.timeInState = 0.0f;
  ApplyValues(p);
  EnterPasses(p, target);
}

bool RunTransitions(Plain& p);

// A state change, then the chain and graph-on reads that follow one.
void TakeAndSettle(Plain& p, int target) {
  Enter(p, target);
  if (ReadsTrue(p.chain)) RunTransitions(p);
  p.graphEvents += ReadsTrue(p.graphOn);
}

template <int S, int K = 0>
int FindTransition(Plain& p) {
  if constexpr (K < kTransitionsPerState) {
    if (TimeAtLeast(p, Threshold(S, K))) return Target(S, K);
    return FindTransition<S, K + 1>(p);
  } else if constexpr (kParent[S] >= 0) {
    return FindTransition<kParent[S]>(p);
  } else {
    return -1;
  }
}

template <int S>
bool Transitions(Plain& p) {
  const int pending = p.pending;
  if (pending >= 0 && WaitTime(p) < p.timeInState) {
    p.pending = -1;
    TakeAndSettle(p, pending);
    return true;
  }
  const int target = FindTransition<S>(p);
  if (target < 0) return false;
  // A transition to the current state is consumed without a change.
  if (target == p.state) return false;
  TakeAndSettle(p, target);
  return true;
}

template <int S>
bool Event(Plain& p) {
  if (!TimeAtLeast(p, kEventThreshold)) return false;
  TakeAndSettle(p, EventTarget(S));
  return true;
}

#define STATE_SWITCH(p, call)                                                       \
  switch ((p).state) {                                                              \
    case 0: return call<0>(p);   case 1: return call<1>(p);   case 2: return call<2>(p);   \
    case 3: return call<3>(p);   case 4: return call<4>(p);   case 5: return call<5>(p);   \
    case 6: return call<6>(p);   case 7: return call<7>(p);   case 8: return call<8>(p);   \
    case 9: return call<9>(p);   case 10: return call<10>(p); default: return call<11>(p); \
  }

void RunUpdatePass(Plain& p) { STATE_SWITCH(p, UpdatePass) }
bool RunTransitions(Plain& p) { STATE_SWITCH(p, Transitions) }
bool RunEvent(Plain& p) { STATE_SWITCH(p, Event) }

[[gnu::noinline]] void SwitchFrames(std::vector<Plain>& controls, Counts& counts) {
  for (uint32_t frame = 0; frame < kFrames; ++frame) {
    for (Plain& p : controls) {
      p.timeInState += 1.0f;
      p.framesInState += 1;
      RunUpdatePass(p);
      counts.transitions += RunTransitions(p);
      counts.events += RunEvent(p);
    }
  }
}

void BM_SwitchReference(benchmark::State& state) {
  Counts counts;
  for (auto _ : state) {
    std::vector<Plain> controls(kControls, Plain{});
    for (Plain& p : controls) {
      ApplyValues(p);
      EnterPasses(p, p.state);
    }
    counts = {};
    SwitchFrames(controls, counts);
    for (const Plain& p : controls) counts.checksum += p.state;
  }
  Report(state, counts);
}

BENCHMARK(BM_StateControl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchReference)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
