#pragma once
// The game start's share of the file-system stack and of the section loader.
//
//   zyn::PushGameFileSystemLayers();   // decompressing, threaded and (archive mode) section layers
//   ...
//   zyn::SetUpSectionLoader();         // the data prefix, the handlers and resource types

namespace zyn {

/// Puts the decompressing and threaded layers over the mounted base file systems and, in
/// archive mode, the section layer on top; nothing without base file systems.
void PushGameFileSystemLayers();
/// Starts the section loader on the data prefix and registers the section handlers and
/// resource types of the render, animation, camera, script and sound systems.
void SetUpSectionLoader();

}  // namespace zyn
