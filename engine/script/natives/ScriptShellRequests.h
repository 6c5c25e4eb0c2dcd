#pragma once
// What the core natives ask of the game shell: a screenshot (queued when the screenshot
// system is on) and a reset of the raw keyboard and mouse, so nothing held before acts
// after. Both belong to the shell above the script layer; the least shell does neither.
//
//   zyn::GetScriptShellRequests().TakeScreenshot();   // core native 30
//   zyn::ScopedService<zyn::ScriptShellRequests> use(zyn::ScriptShellRequestsSlot(), fake);

#include "engine/core/statics/Service.h"

namespace zyn {

class ScriptShellRequests {
 public:
  virtual ~ScriptShellRequests() = default;
  /// Captures the screen and saves it as a new file, when screenshots are on.
  virtual void TakeScreenshot() = 0;
  /// Lets the raw keyboard and mouse release every key and button.
  virtual void ResetRawInput() = 0;
};

ServiceSlot<ScriptShellRequests>& ScriptShellRequestsSlot();
/// ScriptShellRequestsSlot().Get(): never null.
ScriptShellRequests& GetScriptShellRequests();

}  // namespace zyn
