/*
 * Keeps one process-wide hook and passes it each reported callback; with none installed, reports
 * do nothing.
 */
#include "engine/instance/componentcore/NetInstanceCallback.h"

namespace zyn {
namespace {

NetCallbackGoneHook g_goneHook = nullptr;

}  // namespace

void SetNetCallbackGoneHook(NetCallbackGoneHook hook) { g_goneHook = hook; }

void ReportNetCallbackGone(NetInstanceCallback& callback) {
  if (g_goneHook != nullptr) g_goneHook(callback);
}

}  // namespace zyn
