#pragma once
// The physics line of the benchmark run's log: what the multibody client's world holds
// and how far it has stepped.
//
//   zyn::LogPhysicsSummary();   // "Physics: 0 bodies, 0 shapes, 0 joints, 812 steps, peak 0 contacts"

#include <string>

namespace zyn {

/// The summary text; "Physics: no world" before the client is initialised.
std::string PhysicsSummaryText();
/// Writes the summary to the log.
void LogPhysicsSummary();

}  // namespace zyn
