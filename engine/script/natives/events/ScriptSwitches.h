#pragma once
// Engine switches that scripts set through their core natives.
//
//   if (zyn::MonitorDisplaySwitch()) ...   // monitors render their camera view

namespace zyn {

/// Lets monitor drawables render their camera view; off at start.
bool& MonitorDisplaySwitch();

}  // namespace zyn
