#pragma once
// Services of the game shell that the file layers call while they wait. The shell registers
// them at start-up (lower layers never call up directly); without a registration they do
// nothing.
//
//   zyn::SetFileWaitKeepAlive(&ShellNetKeepAlive);   // the shell's network keep-alive
//   zyn::SetDataRootHandler(&SetDataRoot);           // takes the main archive's name

namespace zyn {

using FileWaitKeepAlive = void (*)();
using DataRootHandler = void (*)(const char* archiveName);

/// Called by the waiting loops of the threaded and section layers.
void SetFileWaitKeepAlive(FileWaitKeepAlive keepAlive);
void CallFileWaitKeepAlive();

/// Receives the main archive's name when the game archives are mounted.
void SetDataRootHandler(DataRootHandler handler);
void CallDataRootHandler(const char* archiveName);

}  // namespace zyn
