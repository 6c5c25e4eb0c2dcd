/*
 * Produces the assembly text of five script types; 7994 carries the natives and counting events,
 * and 7995 derives from it. ScaleformScriptTypes joins fixed type headers with method blocks made
 * by the helpers in scaleform_types_detail. Rows writes the handler table, and the row numbers
 * passed to Counting, Answer and Signals have to point at the matching names in it. The constants
 * repeat ids and member offsets that the text spells out, so the two must change together.
 */
#pragma once
// Script classes for the movie controller tests: the controller class with its natives and
// events at their positions (each event counts into a member), and a listening subclass
// whose external-call event answers kListenerAnswer and keeps the name and values it heard.

#include <cstdint>
#include <string>

namespace test {

inline constexpr uint32_t kControllerTypeId = 7994;
inline constexpr uint32_t kListenerTypeId = 7995;
inline constexpr int32_t kListenerAnswer = 5;
// Members the events write.
inline constexpr uint32_t kMenuOffset = 4;
inline constexpr uint32_t kUpdatesOffset = 8;
inline constexpr uint32_t kBoundOffset = 12;
inline constexpr uint32_t kStoppedOffset = 16;
// Answer and OnCall write their offsets (20, 28, 32, 36) as literals, so changing this constant or
// the kHeard ones alone does not move the stores.
inline constexpr uint32_t kAnswerOffset = 20;
inline constexpr uint32_t kSignalsOffset = 24;
inline constexpr uint32_t kHeardOffset = 28;
inline constexpr uint32_t kHeardNameOffset = 32;
inline constexpr uint32_t kHeardArgsOffset = 36;

namespace scaleform_types_detail {

// The body pushes the member's address, then its value plus one, and store.w writes that back, so
// a member holding 2 becomes 3. The locals size covers word 0 and the arguments from 4 on: two
// ints need 12.
inline std::string Counting(const std::string& name, int row, const std::string& args, uint32_t locals, uint32_t offset) {
  const std::string member = std::to_string(offset);
  return "  method " + name + " handler " + std::to_string(row) + " locals " + std::to_string(locals) + "\n" + args +
         "    member.addr " + member + "\n    member.w " + member + "\n    int 1\n    iadd\n    store.w\n    ret\n"
         "  endmethod\n";
}

// A firstRow of 7 puts OnSignal0 at row 7 and OnSignal4 at row 11. The five share one counter,
// which tells how many signals came but not which.
inline std::string Signals(int firstRow) {
  std::string text;
  for (int k = 0; k < 5; ++k)
    text += Counting("OnSignal" + std::to_string(k), firstRow + k, "    arg int a 4\n    arg int b 8\n", 12, kSignalsOffset);
  return text;
}

// Overwrites member 20 with the third argument, read from local 12, instead of counting, so a
// later call replaces the earlier value.
inline std::string Answer(int row) {
  return "  method OnAnswer handler " + std::to_string(row) +
         " locals 16\n    arg int a 4\n    arg int b 8\n    arg int c 12\n    member.addr 20\n    local.w 12\n"
         "    store.w\n    ret\n  endmethod\n";
}

// The order fixes the numbers: first is row 0, OnMenu 1, Nothing 5, OnAnswer 6 and OnSignal4 11.
// Inserting a name shifts the rows after it, and the literal rows in ScaleformScriptTypes must
// follow.
inline std::string Rows(const std::string& first) {
  std::string text = "  handler " + first + "\n";
  for (const char* name : {"OnMenu", "OnUpdate", "OnBound", "OnStopped", "Nothing", "OnAnswer", "OnSignal0", "OnSignal1",
                           "OnSignal2", "OnSignal3", "OnSignal4"})
    text += std::string("  handler ") + name + "\n";
  return text;
}

}  // namespace scaleform_types_detail

inline std::string ScaleformScriptTypes() {
  using namespace scaleform_types_detail;
  const std::string values = "array<native@7993:scaleformvalue>";
  const std::string value = "native@7993:scaleformvalue";
  std::string text = R"(
type corebase 7991
  package core "code/game/script/core/core"
end
type gamebase 7992
  package game "code/game/script/game/game"
  base 7991
end
type scaleformvalue 7993
  package game "code/game/script/game/game"
  nativevalue
end
type scaleformmoviecontroller 7994
  package game "code/game/script/game/game"
  base 7992
  membersize 32
  member int menus 4
  member int updates 8
  member int bound 12
  member int stopped 16
  member int answered 20
  member int signals 24
)";
  text += Rows("Command");
  // Methods take their positions from the order they are written in: Command 0, Call 1, OnMenu 6,
  // SetDevice 10, OnSignal4 17.
  text += "  method Command native handler 0 locals 12\n    arg string command 4\n    arg " + values +
          " values 8\n    result int\n  endmethod\n";
  text += "  method Call native locals 12\n    arg string function 4\n    arg " + values + " values 8\n    result " + value +
          "\n  endmethod\n";
  text += "  method Get native locals 8\n    arg string name 4\n    result " + value + "\n  endmethod\n";
  text += "  method Set native locals 32\n    arg string name 4\n    arg " + value + " value 8\n  endmethod\n";
  text += "  method Close native\n  endmethod\n";
  text += "  method Nothing native handler 5\n  endmethod\n";
  text += Counting("OnMenu", 1, "    arg int a 4\n    arg int b 8\n", 12, kMenuOffset);
  text += Counting("OnUpdate", 2, "    arg float dt 4\n", 8, kUpdatesOffset);
  text += Counting("OnBound", 3, "    arg object who 4\n", 8, kBoundOffset);
  text += Counting("OnStopped", 4, "", 4, kStoppedOffset);
  text += "  method SetDevice native locals 8\n    arg int device 4\n  endmethod\n";
  text += "  method GetDevice native\n    result int\n  endmethod\n";
  text += Answer(6);
  text += Signals(7);
  text += R"(end
type listener 7995
  package game "code/game/script/game/game"
  base 7994
  membersize 40
  member int heard 28
  member string heardName 32
  member )" + values + R"( heardArgs 36
)";
  // Row 0 names OnCall where the base has Command; the other rows keep the base's numbers.
  text += Rows("OnCall");
  // The result is stored through the address held in local 0, and the literal 5 has to equal
  // kListenerAnswer.
  text += "  method OnCall handler 0 locals 12\n    arg string name 4\n    arg " + values +
          " values 8\n    result int\n"
          "    member.addr 28\n    member.w 28\n    int 1\n    iadd\n    store.w\n"
          "    member.addr 32\n    local.w 4\n    store.str\n"
          "    member.addr 36\n    local.w 8\n    store.array\n"
          "    local.w 0\n    int 5\n    store.w\n    ret\n  endmethod\n";
  text += "  method Nothing handler 5\n    ret\n  endmethod\n";
  text += Counting("OnMenu", 1, "    arg int a 4\n    arg int b 8\n", 12, kMenuOffset);
  text += Counting("OnUpdate", 2, "    arg float dt 4\n", 8, kUpdatesOffset);
  text += Counting("OnBound", 3, "    arg object who 4\n", 8, kBoundOffset);
  text += Counting("OnStopped", 4, "", 4, kStoppedOffset);
  text += Answer(6);
  text += Signals(7);
  return text + "end\n";
}

}  // namespace test
