#pragma once
// The section handler table as InitResolve fills it, and the resource-type table's
// start-up entries.

namespace zyn {

/// Installs the handlers of the section types this layer owns (0 generic, 1 empty, 7 design
/// data, 13 collision meshes). The subsystems that own the other kinds of resource install
/// their handlers when they start (zyn::InstallRenderSections for 5, 9, 10 and 12 and the
/// light resource type), so this layer never calls up into them.
void InstallSectionHandlers();

}  // namespace zyn
