// Script code calling engine natives beside Lua calling C functions, in the same run: a
// loop of core maths natives (square root and cosine on the object itself) and the same
// loop in Lua over two registered C functions. Compare BM_VmNativeCalls with BM_LuaCCalls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/symbols/Symbol.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "bench/script/LuaProgram.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tools/packer/script/ScriptAssembler.h"

namespace {

constexpr int32_t kNativeLoops = 100000;

// corebase declares its natives up to cosine (11) and square root (17) at their positions;
// the ones between stand in by position only.
std::string CoreBaseSource() {
  std::string source = "type corebase 7601\n  package core \"code/game/script/core/core\"\n  membersize 4\n";
  for (int position = 0; position <= 17; ++position) {
    if (position == 11 || position == 17) {
      source += std::string("  method ") + (position == 11 ? "Cosine" : "SquareRoot") +
                " native locals 8\n    arg float value 4\n    result float\n  endmethod\n";
    } else {
      source += "  method Native" + std::to_string(position) + " native\n  endmethod\n";
    }
  }
  return source + "end\n";
}

constexpr const char* kLoop = R"(
type benchnatives 7602
  package core "code/game/script/core/core"
  base 7601
  membersize 8
  member float out 4
  method Run
    local int i 4
    local float acc 8
    local float t 12
  loop:
    local.w 4
    int 100000
    ilt
    jumpf done
    local.addr 12
    local.w 4
    i2f
    self
    callobj 2 SquareRoot
    local.addr 12
    local.w 12
    self
    callobj 2 Cosine
    local.addr 8
    local.w 8
    local.w 12
    fadd
    store.w
    local.addr 4
    local.w 4
    int 1
    iadd
    store.w
    jump loop
  done:
    member.addr 4
    local.w 8
    store.w
    ret
  endmethod
end
)";

class NativePrograms {
 public:
  NativePrograms() : registered_(Register()), types_(Assemble()) {
    if (zyn::ScriptType* type = types_.Find(7602)) object_.Assign(type->CreateObject());
  }
  ~NativePrograms() { zyn::UnregisterNativeScriptTypes(); }
  zyn::ScriptObject* Object() const { return static_cast<zyn::ScriptObject*>(object_.Get()); }
  const zyn::MethodRecord* Run() const { return &types_.Find(7602)->View().methods[0]; }

 private:
  static bool Register() {
    zyn::RegisterNativeScriptTypes();
    return true;
  }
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
    if (!packer::AssembleScript(CoreBaseSource() + kLoop, "bench", symbols, &sections, &error))
      fprintf(stderr, "%s\n", error.c_str());
    return sections;
  }

  bool registered_;
  std::vector<zyn::Symbol> held_;
  test::LoadedScriptTypes types_;
  zyn::GCObjectRef object_;
};

// The sum of one run's cosine(square root(i)), accumulated in the script's single
// precision; the object's member is cleared first so the counter is the last run's.
void BM_VmNativeCalls(benchmark::State& state) {
  static auto* programs = new NativePrograms();
  if (programs->Object() == nullptr) {
    state.SkipWithError("the programs did not load");
    return;
  }
  uint8_t* out = programs->Object()->Members() + 4;
  zyn::StoreWord(out, 0);
  for (auto _ : state) programs->Object()->CallMethod(programs->Run(), 0, nullptr, nullptr);
  const uint32_t word = zyn::LoadWord(out);
  float sum;
  memcpy(&sum, &word, sizeof sum);
  state.counters["sum"] = sum;
}

int LuaSquareRoot(lua_State* lua) {
  lua_pushnumber(lua, std::sqrt(static_cast<float>(luaL_checknumber(lua, 1))));
  return 1;
}

int LuaCosine(lua_State* lua) {
  lua_pushnumber(lua, std::cos(static_cast<float>(luaL_checknumber(lua, 1))));
  return 1;
}

void BM_LuaCCalls(benchmark::State& state) {
  const std::string source = "function run() local acc = 0.0\n"
                             "for i = 0, " + std::to_string(kNativeLoops - 1) +
                             " do acc = acc + cosine(squareroot(i)) end\nreturn acc end";
  RunLuaProgram(state, source, {"sum"}, [](lua_State* lua) {
    lua_register(lua, "squareroot", &LuaSquareRoot);
    lua_register(lua, "cosine", &LuaCosine);
  });
}

}  // namespace

BENCHMARK(BM_VmNativeCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LuaCCalls)->Unit(benchmark::kMicrosecond);
