/*
 * Turns the shared component pass into per-type frame steps for three arrays. An updater is handed
 * a slot, fetches that slot's component from the matching global array and steps it; passes other
 * than the update pass are ignored. The updaters keep no state of their own, so one static object
 * per array is enough.
 */
#include "engine/instance/components/ObjectStateUpdaters.h"

#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/components/PortableComponent.h"

namespace zyn {

namespace {

class HealthUpdater final : public ComponentUpdater {
 public:
  void UpdateComponent(ComponentArrayBase& array, uint16_t slot, ComponentPass pass, float /*step*/,
                       void* /*context*/) override {
    if (pass != ComponentPass::kUpdate) return;
    // The walk starts at the first used slot: every queued record lands before any update.
    if (slot == array.FirstUsedSlot()) ReplayAllPendingDamage();
    // The result is used without a null test, so the slot passed in must be in use.
    HealthComponentArray().FindUnchecked(slot)->Update();
  }
};

class FlammableUpdater final : public ComponentUpdater {
 public:
  void UpdateComponent(ComponentArrayBase& /*array*/, uint16_t slot, ComponentPass pass, float /*step*/,
                       void* /*context*/) override {
    if (pass != ComponentPass::kUpdate) return;
    FlammableComponent* component = FlammableComponentArray().FindUnchecked(slot);
    // Without a fire state the component neither burns nor steps this frame.
    if (component->fireState == nullptr) return;
    // Burning takes its seconds from the frame time scale; the step argument is unused.
    component->Burn(GetFrameTimeScale().Seconds());
    component->fireState->Step(0, component->updateFlag);
  }
};

class PortableUpdater final : public ComponentUpdater {
 public:
  void UpdateComponent(ComponentArrayBase& /*array*/, uint16_t slot, ComponentPass pass, float /*step*/,
                       void* /*context*/) override {
    if (pass != ComponentPass::kUpdate) return;
    PortableRulesSlot().Get().Step(*PortableComponentArray().FindUnchecked(slot));
  }
};

// The arrays hold plain addresses of these objects, so they need static lifetime.
HealthUpdater g_healthUpdater;
FlammableUpdater g_flammableUpdater;
PortableUpdater g_portableUpdater;

}  // namespace

void InstallObjectStateUpdaters() {
  HealthComponentArray().updater = &g_healthUpdater;
  FlammableComponentArray().updater = &g_flammableUpdater;
  PortableComponentArray().updater = &g_portableUpdater;
}

}  // namespace zyn
