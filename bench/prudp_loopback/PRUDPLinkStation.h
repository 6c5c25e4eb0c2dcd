#pragma once
// A PRUDP station for the benchmark's link: the kit in threaded mode (its transport on a
// thread of its own), real loopback sockets through the lossy socket driver, the stream
// type's default timers. Made only in the process that owns it.

#include <memory>

#include "bench/prudp_loopback/LinkStation.h"

namespace prudp_bench {

std::unique_ptr<LinkStation> MakePRUDPStation(LinkRole role, bool echo, LinkShared& shared);

}  // namespace prudp_bench
