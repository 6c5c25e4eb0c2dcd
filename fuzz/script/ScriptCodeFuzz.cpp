// Script code from random words: the input's words replace the code of one latent method of
// an assembled class (with members, locals, other methods and a base class to name), the
// code verifier judges it at linking, and accepted code runs under a step budget for a few
// frames. Nothing may crash, hang or touch memory outside its blocks. With
// VALLORN_FUZZ_SEEDS naming a folder, a seed (a loop, calls, a fork and a sleep) is written.
//
// Members and locals are of every kind (texts, containers, objects, a holder, structs, a
// fixed array, a native value), so the verifier's kinds and reaches are what keeps stores
// in their slots; the class has a plain and a latent native of its own, and a function
// calling on through functions to a native.
//
// Built with VALLORN_FUZZ_GAME_NATIVES (the target fuzz_script_code_game), the game's native
// types are registered too and the class holds values of its later value types (spawn points,
// waypoint sets, planner obstacles, the session manager, the objective manager, gather points
// and player-infos), which the seed calls natives of.
//
// Input: up to 64 code words (little-endian); fewer words leave the rest as nops.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/symbols/Symbol.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/GarbageCollector.h"
#include "engine/script/execution/ScriptExec.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/NativeScriptType.h"
#include "engine/script/types/ScriptRecords.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/values/ScriptSequence.h"
#include "engine/script/types/ScriptType.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tools/packer/script/ScriptAssembler.h"
#if VALLORN_FUZZ_GAME_NATIVES
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "game/shell/scripts/natives/GameNatives.h"
#endif

namespace {

constexpr uint32_t kCodeWords = 64;
constexpr uint32_t kTypeId = 5102;
#if VALLORN_FUZZ_GAME_NATIVES
/// The game's value types the class holds: type id, name, native count, member offset.
struct GameValue {
  uint32_t id;
  const char* name;
  uint32_t natives;
  uint32_t offset;
};
constexpr GameValue kGameValues[] = {{5111, "spawnpoint", 5, 100},        {5112, "waypointset", 3, 112},
                                     {5113, "plannerobstacle", 1, 120},   {5114, "netsessionmanager", 19, 132},
                                     {5115, "missionobjectivemanager", 7, 148}, {5116, "gatherpoint", 7, 152},
                                     {5117, "netplayerinfo", 14, 168}};
constexpr uint32_t kGameMemberSize = 224;
/// The signatures of the natives the seed calls (the others leave theirs undeclared).
struct NativeSignature {
  uint32_t id;
  uint32_t position;
  const char* lines;
};
constexpr NativeSignature kCalledNatives[] = {{5111, 3, " locals 8\n    arg int on 4"},
                                              {5115, 3, " locals 4\n    result bool"},
                                              {5114, 15, " locals 8\n    arg int mode 4"},
                                              {5117, 8, " locals 4\n    result int"}};
constexpr uint32_t kGameTypes = sizeof kGameValues / sizeof kGameValues[0];
#else
constexpr uint32_t kGameTypes = 0;
#endif
constexpr uint32_t kFuzzedSection = 2 + kGameTypes;  // after the base, the value types
constexpr uint32_t kMeasurePosition = 0;
constexpr uint32_t kPausePosition = 1;
constexpr uint32_t kFuzzedPosition = 3;
constexpr int64_t kStepBudget = 64;  // below the nesting limit of contexts in contexts
constexpr uint32_t kFrames = 4;

std::string Template() {
  std::string text = R"(
type fzcodebase 5101
  package fzcode "fuzz/code"
  membersize 8
  member int base 4
  method Helper
    arg int value 4
    result int
    local.w 0
    local.w 4
    store.w
    ret
  endmethod
end
type fzword 5103
  package fzcode "fuzz/code"
  nativevalue
  method Bump native
    arg int by 4
    result int
  endmethod
end
type fzcode 5102
  package fzcode "fuzz/code"
  base 5101
  membersize 100
  state idle
  state busy
  struct pair size 12
    field string name 0 = "none"
    field int score 4 = 5
    field object target 8
  endstruct
  member int count 8 = 1
  member string label 12 = "x"
  member array<int> list 16 = {0: 1, 1: 2}
  member object@5101:fzcodebase other 24 = new@5101
  member float ratio 28 = 0.5
  member map<string> names 32 = {"a": "b"}
  member structref:pair holder 36
  member struct:pair best 40 = {score: 9}
  member int[3] triple 52 = {0: 4, 2: 6}
  member array<string> words 64 = {0: "p", 1: "q"}
  member struct:pair[2] pairs 68
  member native@5103:fzword counter 92
  method Measure native
    arg string text 4
    result int
  endmethod
  method Pause native
    arg float seconds 4
  endmethod
  method Twice
    arg int value 4
    result int
    local.w 0
    local.w 4
    int 2
    imul
    store.w
    ret
  endmethod
  method Fuzzed kind 2 stack 8 locals 64
    local string name 4 = "n"
    local float ratio 8
    local int n 12
    local struct:pair mine 16
    local array<int> items 28
    local object@5101:fzcodebase friend 32
    local int[4] four 36
    local map<int> counts 52
    local native@5103:fzword word 60
)";
  // A function calling functions on its own and another object, then a native: the calls
  // the interpreter makes without frame records, and a call out from inside them.
  const char* relay = R"(
  method Relay
    arg int value 4
    result int
    local int t 8
    local.addr 8
    local.w 4
    call Twice
    local.addr 8
    local.w 8
    member.w 24
    callobj 2 Helper
    local.addr 8
    member.w 12
    self
    native Measure
    local.w 0
    local.w 8
    store.w
    ret
  endmethod
)";
  // The seed's code: count += Twice(3); a loop of four; a fork; a short sleep.
  const char* seed = R"(
    member.addr 8
    local.addr 12
    int 3
    call Twice
    drop
    local.addr 12
    int 5
    call Relay
    forkgo after
    local.addr 12
    int 1
    store.w
    ret
  after:
    lit 0.01
    sleep
  loop:
    local.w 12
    int 4
    ilt
    jumpf done
    local.addr 12
    local.w 12
    int 1
    iadd
    store.w
    jump loop
  done:
    local.addr 12
    int 7
    member.w 24
    callobj 2 Helper
    local.addr 12
    local.w 4
    self
    native Measure
    local.addr 60
    member.addr 92
    store.native @5103
    lit 0.0
    self
    waitnative Pause
    ret
)";
#if VALLORN_FUZZ_GAME_NATIVES
  // The game's value types go before the fuzzed class; the class holds one of each, and the
  // seed calls natives of four of them.
  std::string games;
  for (const GameValue& value : kGameValues) {
    games += "type " + std::string(value.name) + " " + std::to_string(value.id) +
             "\n  package game \"code/game/script/game/game\"\n  nativevalue\n";
    for (uint32_t i = 0; i < value.natives; ++i) {
      games += "  method " + std::string(value.name) + "native" + std::to_string(i) + " native";
      for (const NativeSignature& signature : kCalledNatives)
        if (signature.id == value.id && signature.position == i) games += signature.lines;
      games += "\n  endmethod\n";
    }
    games += "end\n";
  }
  const std::string classStart = "type fzcode 5102";
  text.insert(text.find(classStart), games);
  std::string members;
  for (const GameValue& value : kGameValues)
    members += "  member native@" + std::to_string(value.id) + ":" + value.name + " " + value.name + "value " +
               std::to_string(value.offset) + "\n";
  const std::string lastMember = "  member native@5103:fzword counter 92\n";
  text.insert(text.find(lastMember) + lastMember.size(), members);
  text.replace(text.find("membersize 100"), 14, "membersize " + std::to_string(kGameMemberSize));
  std::string calls = seed;
  calls.insert(calls.find("    lit 0.0\n    self\n    waitnative Pause"), R"(    int 1
    member.addr 100
    native @5111:3
    local.addr 12
    member.addr 148
    native @5115:3
    int 2
    member.addr 132
    native @5114:15
    local.addr 12
    member.addr 168
    native @5117:8
)");
  text += calls;
#else
  text += seed;
#endif
  for (int i = 0; i < 40; ++i) text += "    nop\n";
  text += "  endmethod\n";
  return text + relay + "end\n";
}

// The natives the fuzzed code can reach: a plain native reading a text argument and a
// latent one returning a short wait; and a value type whose values the code can copy.
class FuzzWord final : public zyn::NativeScriptType {
 public:
  FuzzWord() : NativeScriptType("fuzz/code", "fzword", true, false, 4, 4) {}
  bool Bind(zyn::ScriptType* type) override {
    NativeScriptType::Bind(type);
    BindNative(0, &Bump);
    return true;
  }
  void Assign(uint8_t* to, const uint8_t* from) override { memcpy(to, from, 4); }
  uint32_t GetValueSize() const override { return 4; }
  static void Bump(void* self, uint32_t, const uint32_t* arguments, void* result) {
    uint32_t word;
    memcpy(&word, self, 4);
    word += arguments[0];
    memcpy(self, &word, 4);
    if (result != nullptr) memcpy(result, &word, 4);
  }
};

class FuzzWait final : public zyn::ScriptSequence {
 public:
  bool IsPending() const override { return left_ > 0; }
  void Stop() override { left_ = 0; }
  void Update(float) override { --left_; }

 private:
  int left_ = 2;
};

class FuzzCode final : public zyn::NativeScriptType {
 public:
  FuzzCode() : NativeScriptType("fuzz/code", "fzcode", false, false, 0, 0) {}
  bool Bind(zyn::ScriptType* type) override {
    NativeScriptType::Bind(type);
    BindNative(kMeasurePosition, &Measure);
    BindNative(kPausePosition, &Pause);
    return true;
  }
  static void Measure(void*, uint32_t, const uint32_t* arguments, void* result) {
    const char* text = zyn::Ptr32<const char>::FromWord(arguments[0]).Get();
    const uint32_t length = text != nullptr ? static_cast<uint32_t>(strlen(text)) : 0;
    if (result != nullptr) memcpy(result, &length, 4);
  }
  static zyn::ScriptSequence* Pause(void*, uint32_t, const uint32_t*) { return new FuzzWait(); }
};

struct Assembled {
  std::vector<zyn::Symbol> held;
  std::vector<packer::SectionFileSection> sections;
  uint32_t codeOffset = 0;  // of the fuzzed method's code in its section
  uint32_t codeCount = 0;
};

uint32_t TargetOf(const packer::SectionFileSection& section, uint32_t offset) {
  for (const auto& pointer : section.relocations.internalPointers)
    if (pointer.offset == offset) return pointer.target;
  return 0;
}

Assembled& Programs() {
  static Assembled* assembled = [] {
#if VALLORN_FUZZ_GAME_NATIVES
    zyn::InstallGameNatives();
    zyn::RegisterNativeScriptTypes();
#endif
    zyn::GetScriptRegistry().RegisterNativeType(new FuzzWord());
    zyn::GetScriptRegistry().RegisterNativeType(new FuzzCode());
    atexit([] {  // the registry's copies of the names would be reported as leaks at exit
      zyn::GetScriptRegistry().UnregisterNativeType("fuzz/code", "fzword");
      zyn::GetScriptRegistry().UnregisterNativeType("fuzz/code", "fzcode");
#if VALLORN_FUZZ_GAME_NATIVES
      zyn::UnregisterNativeScriptTypes();
      zyn::UninstallGameNatives();
#endif
    });
    auto* result = new Assembled();
    std::string error;
    packer::ScriptSymbols symbols = [result](const std::string& name, uint16_t* id) {
      zyn::Symbol symbol;
      zyn::Symbol::FromName(symbol, name.c_str(), true);
      result->held.push_back(symbol);
      *id = symbol.Id();
      return true;
    };
    if (!packer::AssembleScript(Template(), "fuzz", symbols, &result->sections, &error)) abort();
    const packer::SectionFileSection& section = result->sections[kFuzzedSection];
    const uint32_t methods = TargetOf(section, offsetof(zyn::TypeRecord, methods));
    const uint32_t method = methods + kFuzzedPosition * sizeof(zyn::MethodRecord);
    result->codeOffset = TargetOf(section, method + offsetof(zyn::MethodRecord, code));
    memcpy(&result->codeCount, section.data.data() + result->codeOffset - 4, 4);
    return result;
  }();
  return *assembled;
}

void WriteSeed(const Assembled& programs) {
  const char* folder = getenv("VALLORN_FUZZ_SEEDS");
  if (folder == nullptr) return;
  std::ofstream out(std::string(folder) + "/seed-code", std::ios::binary);
  out.write(reinterpret_cast<const char*>(programs.sections[kFuzzedSection].data.data() + programs.codeOffset),
            std::min(programs.codeCount, kCodeWords) * 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Assembled& programs = Programs();
  static bool seeded = (WriteSeed(programs), true);
  (void)seeded;
  std::vector<packer::SectionFileSection> sections = programs.sections;
  uint8_t* code = sections[kFuzzedSection].data.data() + programs.codeOffset;
  const uint32_t words = std::min<uint32_t>(static_cast<uint32_t>(size / 4), std::min(programs.codeCount, kCodeWords));
  memset(code, 0, programs.codeCount * 4);  // nops
  memcpy(code, data, words * 4);
  {
    test::LoadedScriptTypes types(sections);
    if (zyn::ScriptType* type = types.Find(kTypeId); type != nullptr && type->IsLinked()) {
      zyn::ScriptObject* object = type->CreateObject();
      zyn::GCObjectRef held(object);
      zyn::ScriptExec::SetStepBudget(kStepBudget);
      object->CallMethod(&type->View().methods[kFuzzedPosition], 0, nullptr, nullptr);
      for (uint32_t frame = 0; frame < kFrames && object->ContextCount() != 0; ++frame) object->Update(0.02f);
      object->Reset();
      zyn::FlushDeferredReleases();
    }
  }
  zyn::GetGarbageCollector().FullCollect();
  return 0;
}
