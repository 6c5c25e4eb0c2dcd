#include "online/BalancingTool.h"

namespace zyn {

namespace {
BalancingTool* g_balancingTool = nullptr;
}  // namespace

void BalancingTool::Create() {
  static BalancingTool tool;
  g_balancingTool = &tool;
}

BalancingTool* BalancingTool::Get() { return g_balancingTool; }

}  // namespace zyn
