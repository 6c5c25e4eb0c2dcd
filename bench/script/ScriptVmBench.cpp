// The script virtual machine beside Lua 5.4 in the same run, on four programs written in
// both: recursive fib, an int and float arithmetic loop, method calls on another object,
// and allocation churn (an object and an array dropped each iteration; the collector
// stepped per program run as the shell steps it each frame, then fully collected at the
// end; Lua with its default collector). Compare each BM_Vm* with its BM_Lua* twin.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/symbols/Symbol.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptValue.h"
#include "bench/script/LuaProgram.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tools/packer/script/ScriptAssembler.h"

namespace {

constexpr int32_t kFibArgument = 24;
constexpr int32_t kArithmeticLoops = 100000;
constexpr int32_t kCallLoops = 100000;
constexpr int32_t kChurnLoops = 1000;
// As the shell's frame step: a sixteenth of the live objects, at least this many.
constexpr int32_t kMinCollectionBudget = 100;

constexpr const char* kPrograms = R"(
type benchcounter 7502
  package bpk "bench/vm"
  membersize 8
  member int total 4
  method Add
    arg int value 4
    member.addr 4
    member.w 4
    local.w 4
    iadd
    store.w
    ret
  endmethod
  method Clear
    member.addr 4
    int 0
    store.w
    ret
  endmethod
  method Total
    result int
    local.w 0
    member.w 4
    store.w
    ret
  endmethod
end
type benchvm 7501
  package bpk "bench/vm"
  base 7502
  membersize 32
  member int out 8
  member object@7502:benchcounter other 12 = new@7502
  member float fout 16
  method Fib
    arg int n 4
    result int
    local int a 8
    local int b 12
    local.w 4
    int 2
    ilt
    jumpf recurse
    local.w 0
    local.w 4
    store.w
    ret
  recurse:
    local.addr 8
    local.w 4
    int 1
    isub
    call Fib
    local.addr 12
    local.w 4
    int 2
    isub
    call Fib
    local.w 0
    local.w 8
    local.w 12
    iadd
    store.w
    ret
  endmethod
  method RunFib
    member.addr 8
    int 24
    call Fib
    ret
  endmethod
  method Arithmetic
    local int i 4
    local int acc 8
    local float f 12
  loop:
    local.w 4
    int 100000
    ilt
    jumpf done
    local.addr 8
    local.w 8
    local.w 4
    int 3
    imul
    iadd
    int 7
    bxor
    store.w
    local.addr 12
    local.w 12
    lit 0.5
    fmul
    local.w 4
    i2f
    fadd
    store.w
    local.addr 4
    local.w 4
    int 1
    iadd
    store.w
    jump loop
  done:
    member.addr 8
    local.w 8
    store.w
    member.addr 16
    local.w 12
    store.w
    ret
  endmethod
  method Calls
    local int i 4
    member.w 12
    callobj 0 Clear
  loop:
    local.w 4
    int 100000
    ilt
    jumpf done
    local.w 4
    member.w 12
    callobj 1 Add
    local.addr 4
    local.w 4
    int 1
    iadd
    store.w
    jump loop
  done:
    member.addr 8
    member.w 12
    callobj 1 Total
    ret
  endmethod
  method MakeArray
    local array<int> items 4
    int 5
    local.w 4
    native array.Push
    ret
  endmethod
  method Churn
    local int i 4
    local object@7502:benchcounter made 8
  loop:
    local.w 4
    int 1000
    ilt
    jumpf done
    local.addr 8
    new 7502
    store.obj
    call MakeArray
    local.addr 4
    local.w 4
    int 1
    iadd
    store.w
    jump loop
  done:
    ret
  endmethod
end
)";

enum Method : uint32_t { kFib = 0, kRunFib = 1, kArithmetic = 2, kCalls = 3, kMakeArray = 4, kChurn = 5 };

// The assembled programs, loaded once, and one object to run them on.
class VmPrograms {
 public:
  VmPrograms() : types_(Assemble()), object_(types_.Find(7501) != nullptr ? types_.Find(7501)->CreateObject() : nullptr) {}
  zyn::ScriptObject* Object() const { return static_cast<zyn::ScriptObject*>(object_.Get()); }
  const zyn::MethodRecord* Method(uint32_t position) const { return &types_.Find(7501)->View().methods[position]; }
  bool Ok() const { return object_.Get() != nullptr; }

 private:
  std::vector<packer::SectionFileSection> Assemble() {
    std::vector<packer::SectionFileSection> sections;
    std::string error;
    packer::ScriptSymbols symbols = [this](const std::string& name, uint16_t* id) {
      zyn::Symbol symbol;
      zyn::Symbol::FromName(symbol, name.c_str(), true);
      held_.push_back(symbol);
      *id = symbol.Id();
      return true;
    };
    if (!packer::AssembleScript(kPrograms, "bench", symbols, &sections, &error)) fprintf(stderr, "%s\n", error.c_str());
    return sections;
  }

  std::vector<zyn::Symbol> held_;
  test::LoadedScriptTypes types_;
  zyn::GCObjectRef object_;
};

VmPrograms& Programs() {
  static auto* programs = new VmPrograms();
  return *programs;
}

// Script words read back as counters, and the ones the Lua side masks to the VM's width.
double IntMember(const zyn::ScriptObject* object, uint32_t offset) {
  return static_cast<int32_t>(zyn::LoadWord(object->Members() + offset));
}
double WordMember(const zyn::ScriptObject* object, uint32_t offset) { return zyn::LoadWord(object->Members() + offset); }
double FloatMember(const zyn::ScriptObject* object, uint32_t offset) {
  const uint32_t word = zyn::LoadWord(object->Members() + offset);
  float value;
  memcpy(&value, &word, sizeof value);
  return value;
}

// Each program leaves its result in the object's members; they are cleared first, so the
// counters read after the timed loop are the last iteration's own.
void RunVm(benchmark::State& state, uint32_t method, bool stepCollector) {
  VmPrograms& programs = Programs();
  zyn::ScriptObject* object = programs.Object();
  zyn::StoreWord(object->Members() + 8, 0);
  zyn::StoreWord(object->Members() + 16, 0);
  zyn::IncrementalCollector& collector = zyn::RealGarbageCollector();
  for (auto _ : state) {
    object->CallMethod(programs.Method(method), 0, nullptr, nullptr);
    if (stepCollector) {
      collector.StartCollection();
      collector.Step(std::max(collector.GetLiveCount() / 16, kMinCollectionBudget));
    }
  }
  if (stepCollector) collector.FullCollect();
}

bool ProgramsLoaded(benchmark::State& state) {
  if (!Programs().Ok()) state.SkipWithError("the programs did not load");
  return Programs().Ok();
}

void BM_VmFib(benchmark::State& state) {
  if (!ProgramsLoaded(state)) return;
  RunVm(state, kRunFib, false);
  state.counters["fib"] = IntMember(Programs().Object(), 8);
}

// The int sum wraps at 32 bits; the float is the script's single precision.
void BM_VmArithmetic(benchmark::State& state) {
  if (!ProgramsLoaded(state)) return;
  RunVm(state, kArithmetic, false);
  state.counters["sum"] = WordMember(Programs().Object(), 8);
  state.counters["float"] = FloatMember(Programs().Object(), 16);
}

// The callee's total after one run: the arguments 0 .. kCallLoops - 1 each added once,
// wrapped at 32 bits.
void BM_VmMethodCalls(benchmark::State& state) {
  if (!ProgramsLoaded(state)) return;
  RunVm(state, kCalls, false);
  state.counters["sum"] = WordMember(Programs().Object(), 8);
}

// The objects one run makes, counted by the collector from a collected start, and those
// left alive once the timed runs' garbage is fully collected.
void BM_VmChurn(benchmark::State& state) {
  if (!ProgramsLoaded(state)) return;
  zyn::IncrementalCollector& collector = zyn::RealGarbageCollector();
  collector.FullCollect();
  const int32_t before = collector.GetLiveCount();
  Programs().Object()->CallMethod(Programs().Method(kChurn), 0, nullptr, nullptr);
  const int32_t made = collector.GetLiveCount() - before;
  collector.FullCollect();
  RunVm(state, kChurn, true);
  state.counters["made"] = made;
  state.counters["left"] = collector.GetLiveCount() - before;
}

void BM_LuaFib(benchmark::State& state) {
  RunLuaProgram(state, "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
                "function run() return fib(" + std::to_string(kFibArgument) + ") end", {"fib"});
}
// Lua's integers are 64-bit: the sum is masked to the VM's 32 once, after the loop (the
// sum's and xor's low bits never depend on the high ones).
void BM_LuaArithmetic(benchmark::State& state) {
  RunLuaProgram(state, "function run() local acc, f = 0, 0.0\n"
                "for i = 0, " + std::to_string(kArithmeticLoops - 1) + " do acc = (acc + i * 3) ~ 7; f = f * 0.5 + i end\n"
                "return acc & 0xFFFFFFFF, f end", {"sum", "float"});
}
void BM_LuaMethodCalls(benchmark::State& state) {
  RunLuaProgram(state, "local Counter = {}; Counter.__index = Counter\n"
                "function Counter:add(v) self.total = self.total + v end\n"
                "local c = setmetatable({total = 0}, Counter)\n"
                "function run() c.total = 0\n"
                "for i = 0, " + std::to_string(kCallLoops - 1) + " do c:add(i) end return c.total & 0xFFFFFFFF end",
                {"sum"});
}
// Lua counts the tables one run makes; what is left after the timed runs is in bytes.
void BM_LuaChurn(benchmark::State& state) {
  LuaProgram program(state, "local Counter = {}; Counter.__index = Counter\n"
                     "local function makeArray() local items = {}; items[#items + 1] = 5; return items end\n"
                     "function run() local made\n"
                     "for i = 1, " + std::to_string(kChurnLoops) + " do made = setmetatable({total = 0}, Counter); makeArray() end\n"
                     "return 0 end");
  if (!program.Ok()) return;
  const double made = program.TablesMadeByOneRun();
  const double before = program.BytesAfterFullCollect();
  program.Time(state, {});
  state.counters["made"] = made;
  state.counters["left"] = program.BytesAfterFullCollect() - before;
}

BENCHMARK(BM_VmFib)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LuaFib)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VmArithmetic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LuaArithmetic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VmMethodCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LuaMethodCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VmChurn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LuaChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
