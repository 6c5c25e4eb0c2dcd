#pragma once
// A script type for the object node tests: a lever whose methods for the graphs' hand-overs
// count their calls into members, one member per method.

#include <cstdint>
#include <string>

namespace objectscript {

inline constexpr uint32_t kLeverType = 8120;
/// The lever's methods, each counting into its own member (at 24 + 4 x its index).
inline constexpr const char* kLeverMethods[] = {"GraphEnableComponent0", "GraphDisableComponent1",
                                                "GraphInteractProfileEnable", "GraphInteractForceStart",
                                                "GraphInteractForceEnd", "GraphHealthFlag"};
inline constexpr uint32_t kLeverMethodCount = sizeof kLeverMethods / sizeof kLeverMethods[0];

/// The member a method counts into.
inline uint32_t CountOffset(uint32_t method) { return 24 + 4 * method; }

inline std::string LeverTypes() {
  std::string text = "type lever 8120\n  package game \"code/game/script/game/game\"\n  base 8102\n  membersize " +
                     std::to_string(CountOffset(kLeverMethodCount)) + "\n";
  for (uint32_t m = 0; m < kLeverMethodCount; ++m)
    text += "  member int calls" + std::to_string(m) + " " + std::to_string(CountOffset(m)) + "\n";
  for (uint32_t m = 0; m < kLeverMethodCount; ++m) {
    const std::string at = std::to_string(CountOffset(m));
    text += std::string("  method ") + kLeverMethods[m] + "\n    arg int a 4\n    arg int b 8\n    member.addr " + at +
            "\n    member.w " + at + "\n    int 1\n    iadd\n    store.w\n    ret\n  endmethod\n";
  }
  return text + "end\n";
}

}  // namespace objectscript
