#pragma once
// A query of the least back end: what it was asked (begins, ends, result reads) and the
// results a test scripts for it. A result is ready once the query has ended as many times as
// the answers before it took; an unscripted answer is late, so the reader never gets one.
//
//   query.answers.push_back({true, 640});    // the next result read is 640 pixels
//   query.answers.push_back({false, 0});     // the one after that is late once

#include <cstdint>
#include <deque>

#include "engine/render/device/RenderQuery.h"

namespace zyn {

class NullRenderQuery final : public RenderQuery {
 public:
  struct Answer {
    bool ready;
    uint64_t samples;
  };

  NullRenderQuery(uint32_t kind, uint32_t flags) : kind(kind), flags(flags) {}

  /// The next scripted answer: a ready one is used up, a late one too; none left is late.
  bool TakeAnswer(uint64_t& samples) {
    if (answers.empty()) return false;
    const Answer answer = answers.front();
    answers.pop_front();
    if (answer.ready) samples = answer.samples;
    return answer.ready;
  }

  const uint32_t kind;
  const uint32_t flags;
  std::deque<Answer> answers;
  uint32_t begins = 0;
  uint32_t ends = 0;
  uint32_t reads = 0;
  bool released = false;
};

}  // namespace zyn
