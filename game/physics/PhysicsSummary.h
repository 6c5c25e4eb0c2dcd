#pragma once
// The physics line of the benchmark run's log: what the multibody client's world holds
// and how far it has stepped.
//
//   zyn::LogPhysicsSummary();   // "Physics: 0 bodies (0 asleep), 0 shapes, 0 joints, 812 steps (3 split), peak 0 contacts, 0 contact messages"
//   zyn::LogPhysicsLeftovers(); // level teardown: what no instance gave back

#include <cstdint>
#include <string>

namespace zyn {

/// The summary text; "Physics: no world" before the client is initialised.
std::string PhysicsSummaryText();
/// Writes the summary to the log.
void LogPhysicsSummary();
/// Once the instances are gone nothing should be left in the world: logs the bodies, shapes
/// and joints still in use, when any are; their sum.
uint32_t LogPhysicsLeftovers();

}  // namespace zyn
