#pragma once
// Builds the file-system stack and keeps it up to date when the languages change.
//
//   zyn::MountBaseFileSystems();         // start-up: native file system, empty base multi
//   zyn::MountGameArchives();            // BIGFILE, TITLE, PATCH ... into the base multi
//   zyn::SetArchiveLanguages(1, 0);      // mounts BIGFILE_FRENCH / BIGFILE_ENGLISH in front
//   zyn::PushThreadedFileSystem();       // game start: the "FileSystem" thread
//   ...
//   zyn::ShutdownFileSystems();          // pushed layers top first, then archives and bases
//
// Search order of the base: second patch (or Japanese content), patch, title, main.
// Layers that later subsystems put on top (decompressing, section layers) are pushed with
// PushFileSystemLayer, so shutdown destroys them in order before what lies below them.

#include <cstdint>

#include "engine/file/ArchiveFileSystemBase.h"
#include "engine/file/MSFileSystem.h"
#include "engine/file/MultiFileSystem.h"

namespace zyn {

/// Creates the base multi file system (once) and the native file system with the sources
/// "native" and "local" (default); the base becomes the top.
void MountBaseFileSystems();
/// Mounts the main, title, patch and second patch or Japanese content archives; archive mode
/// follows whether "BIGFILE.000.verod" exists. A missing main archive is fatal.
void MountGameArchives();
/// Mounts an optional archive ("TITLE.000.verod") at the front of the base; null when it is
/// missing, archive mode is off, the stack is not made yet, or it cannot be opened. The stack owns it: ShutdownFileSystems
/// unmounts and deletes it.
ArchiveFileSystemBase* MountArchive(const char* fileName, bool alreadyPaused);
/// A new, unopened archive of the current mode over `lower`.
ArchiveFileSystemBase* CreateArchiveFileSystem(FileSystem* lower);
/// Sets the text and voice archive languages (-1: none) and remounts the language archives.
void SetArchiveLanguages(int32_t textLanguage, int32_t voiceLanguage);
/// The archive language of slot 0 (text) or 1 (voice).
int32_t GetArchiveLanguage(int slot);
/// Puts a layer on top of the stack (it owns nothing below); shutdown deletes it.
void PushFileSystemLayer(FileSystem* layer);
/// Creates the threaded layer over the top; it becomes the top.
void PushThreadedFileSystem();
/// Deletes the pushed layers top first, then the archives, the native and the base file
/// systems, and clears the top.
void ShutdownFileSystems();

/// Whether the ".verod" archives are in use (else the older pack format).
bool IsArchiveMode();
MSFileSystem* GetNativeFileSystem();
MultiFileSystem* GetBaseFileSystem();
ArchiveFileSystemBase* GetMainArchive();

}  // namespace zyn
