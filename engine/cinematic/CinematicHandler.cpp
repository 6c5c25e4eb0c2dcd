/*
 * Keeps the global handler behind a pointer to a slot, so the slot itself can move into storage
 * the game owns. The getter, the setter and the camera adapter all go through that pointer and see
 * the move at once.
 */
#include "engine/cinematic/CinematicHandler.h"

#include <new>

#include "engine/camera/CameraHostServices.h"
#include "engine/cinematic/CinematicHandlerImpl.h"

namespace zyn {
namespace {

CinematicHandler* g_ownGlobal = nullptr;
CinematicHandler** g_global = &g_ownGlobal;

// The camera update's view of the cinematics: the global handler drives the camera.
class GlobalCinematicCamera final : public CameraCinematics {
 public:
  void ApplyCameraIfActive() override {
    if (CinematicHandler* handler = GetGlobalCinematicHandler()) handler->ApplyCamera();
  }
};

}  // namespace

CinematicStatistics& GetCinematicStatistics() {
  static CinematicStatistics statistics;
  return statistics;
}

CinematicHandler* CreateCinematicHandler() { return new (std::nothrow) CinematicHandlerImpl(); }

CinematicHandler* GetGlobalCinematicHandler() { return *g_global; }
void SetGlobalCinematicHandler(CinematicHandler* handler) { *g_global = handler; }

bool IsGlobalCinematicActive() {
  const CinematicHandler* handler = GetGlobalCinematicHandler();
  return handler != nullptr && handler->IsActive(false);
}

void InstallCinematicServices(CinematicHandler** globalStorage) {
  static GlobalCinematicCamera camera;
  CameraCinematicsSlot().Install(camera);
  *globalStorage = *g_global;
  // The current handler is copied into the new slot before the pointer moves, so one set earlier
  // stays global.
  g_global = globalStorage;
}

}  // namespace zyn
