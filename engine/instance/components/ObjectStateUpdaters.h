#pragma once
// The per-frame passes of the health, flammable and portable arrays: the frame runs the update pass of
// each array, and these updaters turn it into the components' own frame steps.
//
//   zyn::InstallObjectStateUpdaters();   // start-up, after the arrays are constructed
//   zyn::RunComponentPass(&zyn::HealthComponentArray(), zyn::ComponentPass::kUpdate);

namespace zyn {

/// Puts the updaters on the health, flammable and portable arrays. The health pass replays
/// every component's queued damage before the first update of the frame; the flammable pass
/// burns by the frame time scale's step and then steps the fire state; the portable pass runs
/// each component's carrying step.
void InstallObjectStateUpdaters();

}  // namespace zyn
