#pragma once
// The Lua side of the script benchmarks: a program defining one function `run` (no
// arguments), loaded once and called once per benchmark iteration. The results `run`
// gives on the last iteration become the benchmark's counters, named in order, so a
// table shows beside the time that the Lua side reached the same answers as the VM.
//
//   RunLuaProgram(state, "function run() return 1 end", {"one"});
//   RunLuaProgram(state, source, {"sum"}, [](lua_State* lua) { lua_register(lua, "cosine", &LuaCosine); });
//
//   LuaProgram program(state, source);   // for counters taken around the timed loop
//   if (program.Ok()) program.Time(state, {});

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

class LuaProgram {
 public:
  LuaProgram(benchmark::State& state, const std::string& source, void (*registerFunctions)(lua_State*) = nullptr)
      : lua_(luaL_newstate()) {
    luaL_openlibs(lua_);
    if (registerFunctions != nullptr) registerFunctions(lua_);
    if (luaL_dostring(lua_, source.c_str()) != LUA_OK) state.SkipWithError(lua_tostring(lua_, -1));
    else ok_ = true;
  }
  ~LuaProgram() { lua_close(lua_); }
  LuaProgram(const LuaProgram&) = delete;
  LuaProgram& operator=(const LuaProgram&) = delete;

  bool Ok() const { return ok_; }

  /// Calls `run` once per iteration; the last iteration's results are the named counters.
  void Time(benchmark::State& state, std::initializer_list<const char*> resultNames) {
    const int results = static_cast<int>(resultNames.size());
    for (auto _ : state) {
      lua_settop(lua_, 0);
      lua_getglobal(lua_, "run");
      lua_call(lua_, 0, results);
    }
    int position = 1;
    for (const char* name : resultNames) state.counters[name] = lua_tonumber(lua_, position++);
    lua_settop(lua_, 0);
  }

  /// The tables one call of `run` makes, counted by the allocator, which Lua tells the kind
  /// of each new object; the program's own allocator is back in place afterwards.
  double TablesMadeByOneRun() {
    void* original = nullptr;
    const lua_Alloc allocate = lua_getallocf(lua_, &original);
    AllocationCount count{allocate, original, 0};
    lua_setallocf(lua_, &CountingAllocate, &count);
    lua_getglobal(lua_, "run");
    lua_call(lua_, 0, 0);
    lua_setallocf(lua_, allocate, original);
    return static_cast<double>(count.tables);
  }

  /// The bytes Lua holds after a full collection.
  double BytesAfterFullCollect() {
    lua_gc(lua_, LUA_GCCOLLECT);
    return lua_gc(lua_, LUA_GCCOUNT) * 1024.0 + lua_gc(lua_, LUA_GCCOUNTB);
  }

 private:
  struct AllocationCount {
    lua_Alloc allocate;
    void* original;
    long tables;
  };

  // A new block (no old one) carries its object's kind in its old size.
  static void* CountingAllocate(void* user, void* block, size_t oldSize, size_t newSize) {
    auto* count = static_cast<AllocationCount*>(user);
    if (block == nullptr && oldSize == LUA_TTABLE && newSize != 0) ++count->tables;
    return count->allocate(count->original, block, oldSize, newSize);
  }

  lua_State* lua_;
  bool ok_ = false;
};

inline void RunLuaProgram(benchmark::State& state, const std::string& source,
                          std::initializer_list<const char*> resultNames,
                          void (*registerFunctions)(lua_State*) = nullptr) {
  LuaProgram program(state, source, registerFunctions);
  if (program.Ok()) program.Time(state, resultNames);
}
