/*
 * The methods that act instead of giving a fixed answer: two log the key they get, the third
 * blocks the caller for the given time.
 */
#include "game/shell/save/LeastSaveServices.h"

#include "engine/core/log/Log.h"
#include "platform/threads/Thread.h"

namespace zyn {

void LeastSaveServices::ShowMessage(const char* key) { Log("Save message: %s", key); }

void LeastSaveServices::ShowProfileErrorPrompt(const char* key) { Log("Save prompt: %s", key); }

void LeastSaveServices::SleepMs(uint32_t milliseconds) { platform::SleepMs(milliseconds); }

}  // namespace zyn
