#pragma once
// How often the world's frame steps that have no other visible trace ran: cell streaming, the
// cinematic stream slots, the immediate-draw flushes, the stand-alone frames and the IMF
// job runs. The benchmark log shows them so a headless run proves the frame reached them.
//
//   ++zyn::GetWorldFrameSteps().cellStreaming;   // inside the step
//   zyn::LogWorldFrameSteps();                    // end of a benchmark
//
// Main thread only.

#include <cstdint>
#include <string>

namespace zyn {

struct WorldFrameSteps {
  uint32_t cellStreaming = 0;
  uint32_t cinstreams = 0;
  uint32_t immediateFlushes = 0;
  uint32_t standaloneFrames = 0;
  uint32_t imfJobRuns = 0;
};

WorldFrameSteps& GetWorldFrameSteps();
std::string WorldFrameStepsText();
void LogWorldFrameSteps();

}  // namespace zyn
