#pragma once
// The network debugger's state that the network manager owns: the text buffer into which the
// replicated objects' debug dumps append their lines. The operation counts and the tables the
// debugger's remote object drives join it with the debugger.
//
//   zyn::NetDebugger* debugger = manager.GetNetDebugger();
//   zyn::AppendNetDebugText(debugger->text, "(Updates %s) (%s)", "Enabled", name);

#include <cstdint>

namespace zyn {

/// A debug text buffer and its fill count: full once the count reaches the capacity.
struct NetDebugText {
  static constexpr int32_t kCapacity = 4096;
  char chars[kCapacity] = {};
  int32_t count = 0;

  bool IsFull() const { return count >= kCapacity; }
  void Clear() {
    count = 0;
    chars[0] = '\0';
  }
};

/// Appends printf-style text. When it does not fit the buffer counts as full and -1 is
/// returned (a full buffer takes nothing more); otherwise the characters written.
int AppendNetDebugText(NetDebugText& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

class NetDebugger {
 public:
  NetDebugger() = default;
  NetDebugger(const NetDebugger&) = delete;
  NetDebugger& operator=(const NetDebugger&) = delete;

  /// Where the objects' debug dumps write.
  NetDebugText text;
};

}  // namespace zyn
