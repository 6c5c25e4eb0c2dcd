#pragma once
// The section handler table as InitResolve fills it, and the resource-type table's
// start-up entries.

namespace zyn {

/// Installs the handlers of the section types this layer owns and the resource types
/// registered at start-up; higher layers install theirs (wave sections) when they start.
void InstallSectionHandlers();

}  // namespace zyn
