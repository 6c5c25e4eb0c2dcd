/*
 * Keeps one set of frame step counters and turns them into a line for the log. Code that runs a
 * step raises its counter through the returned reference, as EndStandaloneFrame does.
 */
#include "engine/world/frame/WorldFrameSteps.h"

#include <cstdio>

#include "engine/core/log/Log.h"

namespace zyn {

WorldFrameSteps& GetWorldFrameSteps() {
  static WorldFrameSteps steps;
  return steps;
}

std::string WorldFrameStepsText() {
  const WorldFrameSteps& steps = GetWorldFrameSteps();
  // snprintf cuts a longer text to 199 characters and keeps it terminated.
  char text[200];
  std::snprintf(text, sizeof text,
                "World frame steps: %u cell streaming, %u cinstream updates, %u immediate-draw flushes, "
                "%u stand-alone frames, %u IMF job runs",
                steps.cellStreaming, steps.cinstreams, steps.immediateFlushes, steps.standaloneFrames,
                steps.imfJobRuns);
  return text;
}

void LogWorldFrameSteps() { Log("%s", WorldFrameStepsText().c_str()); }

}  // namespace zyn
