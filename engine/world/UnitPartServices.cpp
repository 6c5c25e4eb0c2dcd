/*
 * Supplies the slot for the unit part services, with a least implementation whose wait step sleeps
 * the calling thread for 5 milliseconds.
 */
#include "engine/world/UnitPartServices.h"

#include <chrono>
#include <thread>

#include "engine/world/LeastUnitPartServices.h"

namespace zyn {

namespace {
constexpr auto kWaitSleep = std::chrono::milliseconds(5);
}  // namespace

void LeastUnitPartServices::WaitStep() { std::this_thread::sleep_for(kWaitSleep); }

ServiceSlot<UnitPartServices>& UnitPartServicesSlot() {
  // Declared before the slot that is built on it, so it is also destroyed after it.
  static LeastUnitPartServices least;
  static ServiceSlot<UnitPartServices> slot(least);
  return slot;
}

}  // namespace zyn
