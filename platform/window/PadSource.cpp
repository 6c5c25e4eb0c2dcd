/*
 * Keeps one replaceable pad source, starting with a built-in one that reports every pad as
 * disconnected.
 */
#include "platform/window/PadSource.h"

namespace platform {
namespace {

class NoPads : public PadSource {
 public:
  bool GetState(int, PadState*) override { return false; }
  bool SetMotors(int, uint16_t, uint16_t) override { return false; }
};

NoPads g_noPads;
PadSource* g_source = &g_noPads;

}  // namespace

PadSource* GetPadSource() { return g_source; }

// The fallback replaces null, so GetPadSource never returns null.
void SetPadSource(PadSource* source) { g_source = source ? source : &g_noPads; }

bool IsPadSourceInstalled() { return g_source != &g_noPads; }

}  // namespace platform
