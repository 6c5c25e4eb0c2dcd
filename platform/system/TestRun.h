#pragma once
// Whether this process is one of the project's tests: CTest sets VALLORN_TEST for every
// test program, and the platform layers then keep away from the machine's own devices
// unless a test asks for one.

namespace platform {

/// True when VALLORN_TEST is set to anything but "" or "0".
bool IsTestRun();

}  // namespace platform
