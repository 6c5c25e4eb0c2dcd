#include "online/DlcSystem.h"

namespace zyn {
namespace {
bool g_created = false;  // main thread only
}  // namespace

void CreateDlcSystem() { g_created = true; }

void DestroyDlcSystem() { g_created = false; }

bool IsDlcSystemCreated() { return g_created; }

}  // namespace zyn
