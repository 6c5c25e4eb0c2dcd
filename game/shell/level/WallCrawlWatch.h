#pragma once
// The benchmark's crawlable wall: her first controller's wall-crawl state (the one holding the
// crawl's attach entry) takes hold of the wall her attach sweep finds, and the stick moves her
// over it. Each frame counts the crawls and their frames, the frames her step's probes find
// crawlable surface, and where she was on the wall; at the benchmark's end one log line says
// where she crawled from and to, how far along the wall and how far up it.
//
//   StartWallCrawlWatch();   // the level start
//   UpdateWallCrawlWatch();  // each frame, after the physics
//   LogWallCrawlWatch();     // the benchmark's end

namespace zyn {

void StartWallCrawlWatch();
void UpdateWallCrawlWatch();
void LogWallCrawlWatch();

}  // namespace zyn
