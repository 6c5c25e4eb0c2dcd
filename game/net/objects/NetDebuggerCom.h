#pragma once
// The network debugger's remote control, over the generated NetDebuggerCom: another station
// drives this station's debugger (the network manager's) through its calls. The session master
// makes and publishes one when it creates a session; the first one set up becomes the
// debugger's link, and its removal from the store clears it. The option changes are accepted
// and change nothing.

#include <cstdint>

#include "game/net/generated/NetDebuggerCom_DO.h"
#include "net/kit/text/String.h"

namespace zyn {

class NetDebugger;

class NetDebuggerCom : public Corvane::_DO_NetDebuggerCom {
 public:
  NetDebuggerCom() = default;

  /// Becomes the debugger's link when it has none, then the base's set-up.
  void OnSetUp() override;
  /// A removal from the store clears the debugger's link to this object.
  void OnOperationBegin(Corvane::DOOperation& operation) override;

  void RMC_ChangeOptionBool8(const Corvane::String& option, bool bValue);
  void RMC_ChangeOptionInt32(const Corvane::String& option, int32_t value);
  void RMC_ChangeOptionInt16(const Corvane::String& option, int16_t value);
  void RMC_ChangeOptionFloat32(const Corvane::String& option, float value);
  void RMC_ChangeOptionString(const Corvane::String& option, const Corvane::String& value);
  /// Puts the calling station under break detection.
  void RMC_BreakDetection(Corvane::CallMethodOperation& call);
  /// Only on the settled master: the network manager migrates the objects with the calling
  /// station.
  void RMC_ForceChangeHost(Corvane::CallMethodOperation& call);
  void RMC_IgnoreAssertOneTime(uint32_t ignoreAssertMapKey);
  void RMC_IgnoreAssertForever(uint32_t ignoreAssertMapKey);

 private:
  /// The network manager's debugger, or null without a manager.
  static NetDebugger* Debugger();
};

}  // namespace zyn
