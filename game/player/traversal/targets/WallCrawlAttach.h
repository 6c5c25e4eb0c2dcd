#pragma once
// Taking hold of a crawlable wall: entering the crawl drops her jump target, tells the world
// she clings to the wall, optionally places her on the wall her placement probe finds, and
// starts the crawl's step, which runs once at once.
//
//   Running(68, &zyn::WallCrawl_Attach, &zyn::WallCrawl_InstallStep, &zyn::WallCrawl_Detach, nullptr)

namespace zyn {

class StateControl;

/// Entry 68's Enter. The placement (entry 151 set) needs her placement probe to exist and to
/// have hit; otherwise she stays where she is and the step takes her from there.
void WallCrawl_Attach(StateControl* ctx);

}  // namespace zyn
