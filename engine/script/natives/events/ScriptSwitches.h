#pragma once
// Engine switches that scripts set through their core natives.
//
//   if (zyn::MonitorDisplaySwitch()) ...   // the unit-view monitor renders during cinematics

namespace zyn {

/// Lets the current unit-view monitor render during cinematics (core native 31); off at
/// start, cleared by each new unit-view monitor.
bool& MonitorDisplaySwitch();

}  // namespace zyn
