#include "game/net/NetGameTimer.h"

namespace zyn {

namespace {
NetGameTimer* g_timer = nullptr;
}

NetGameTimer* NetGameTimer::GetInstance() { return g_timer; }
void NetGameTimer::SetInstance(NetGameTimer* timer) { g_timer = timer; }

}  // namespace zyn
