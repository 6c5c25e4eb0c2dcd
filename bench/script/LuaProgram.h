#pragma once
// The Lua side of the script benchmarks: a program defining one function `run` (no
// arguments, one result), loaded once and called once per benchmark iteration.
//
//   RunLuaProgram(state, "function run() return 1 end");
//   RunLuaProgram(state, source, [](lua_State* lua) { lua_register(lua, "cosine", &LuaCosine); });

#include <benchmark/benchmark.h>

#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

inline void RunLuaProgram(benchmark::State& state, const std::string& source,
                          void (*registerFunctions)(lua_State*) = nullptr) {
  lua_State* lua = luaL_newstate();
  luaL_openlibs(lua);
  if (registerFunctions != nullptr) registerFunctions(lua);
  if (luaL_dostring(lua, source.c_str()) != LUA_OK) {
    state.SkipWithError(lua_tostring(lua, -1));
    lua_close(lua);
    return;
  }
  for (auto _ : state) {
    lua_getglobal(lua, "run");
    lua_call(lua, 0, 1);
    benchmark::DoNotOptimize(lua_tonumber(lua, -1));
    lua_pop(lua, 1);
  }
  lua_close(lua);
}
