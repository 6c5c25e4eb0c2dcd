#pragma once
// Names threads so debuggers, `ps -L` and crash reports show what each one does.
//
//   zyn::SetThreadName(platform::GetCurrentThreadId(), "FileSystem");
//
// The program's named threads: "FileSystem", "MSFileSource Read Helper", "zynMulticore",
// "BFX multicore", "SteamCloudHelper". The kernel keeps 15 characters of a name.

#include <cstdint>

namespace zyn {

/// Names the thread with the given id in this process (0xFFFFFFFF: the calling thread);
/// a thread that does not exist is left alone.
void SetThreadName(uint32_t threadId, const char* name);

}  // namespace zyn
