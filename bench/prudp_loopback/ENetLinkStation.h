#pragma once
// An ENet 1.3 host for the benchmark's link, the reference beside PRUDP: the receiver is
// serviced on a thread of its own, the sender by the thread that sends; loss is drawn per
// received datagram in ENet's receive intercept. Made only in the process that owns it.

#include <memory>

#include "bench/prudp_loopback/LinkStation.h"

namespace prudp_bench {

std::unique_ptr<LinkStation> MakeENetStation(LinkRole role, bool echo, LinkShared& shared);

}  // namespace prudp_bench
