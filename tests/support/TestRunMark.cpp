// Every test program is a test run however it is started: one run by hand, outside CTest,
// still keeps its sockets on the loopback and its other test-run behaviour. An explicit
// VALLORN_TEST in the environment is kept.

#include <cstdlib>

namespace {

[[maybe_unused]] const bool kTestRunMarked = setenv("VALLORN_TEST", "1", 0) == 0;

}  // namespace
