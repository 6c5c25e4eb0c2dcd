#pragma once
// The network debugger's remote control, over the generated NetDebuggerCom. The game's
// network layer makes it on the session master's station when its debugger is on. The
// options behind the option changes are the debugger's own, which these handlers ignore;
// break detection and the change of host belong to the game's network manager, so until it
// takes them the object keeps what was asked.

#include <cstdint>
#include <map>

#include "game/net/generated/NetDebuggerCom_DO.h"
#include "net/kit/objects/DOHandle.h"
#include "net/kit/text/String.h"

namespace zyn {

class NetDebuggerCom : public Corvane::_DO_NetDebuggerCom {
 public:
  /// The value break detection stores for the calling station.
  static constexpr uint32_t kBreakDetectionValue = 750;
  /// The count of an assertion ignored for good.
  static constexpr int32_t kIgnoredForever = -1;

  NetDebuggerCom() = default;

  void RMC_ChangeOptionBool8(const Corvane::String& option, bool bValue);
  void RMC_ChangeOptionInt32(const Corvane::String& option, int32_t value);
  void RMC_ChangeOptionInt16(const Corvane::String& option, int16_t value);
  void RMC_ChangeOptionFloat32(const Corvane::String& option, float value);
  void RMC_ChangeOptionString(const Corvane::String& option, const Corvane::String& value);
  /// Stores the break-detection value under the call's origin station.
  void RMC_BreakDetection(Corvane::CallMethodOperation& call);
  /// Only on the master with no operation pending: the call's origin station is to become
  /// the host.
  void RMC_ForceChangeHost(Corvane::CallMethodOperation& call);
  /// An absent key counts 1, a present one 1 more, unless it is ignored for good.
  void RMC_IgnoreAssertOneTime(uint32_t ignoreAssertMapKey);
  void RMC_IgnoreAssertForever(uint32_t ignoreAssertMapKey);

  const std::map<uint32_t, int32_t>& GetIgnoredAsserts() const { return ignoredAsserts_; }
  /// Station handle value -> stored value.
  const std::map<uint32_t, uint32_t>& GetBreakDetections() const { return breakDetections_; }
  /// The station asked to become the host (0: none).
  Corvane::DOHandle GetRequestedHost() const { return requestedHost_; }

 private:
  std::map<uint32_t, int32_t> ignoredAsserts_;
  std::map<uint32_t, uint32_t> breakDetections_;
  Corvane::DOHandle requestedHost_;
};

}  // namespace zyn
