#pragma once
// Lines the state control writes on its log channels ("SC State", "SC Transition"): the
// channel's name leads the line, so a channel's lines can be told apart (and gated in one
// place once channel levels gate the log).
//
//   zyn::LogOn(zyn::logchannel::SCTransition, "replicated transition %u ignored", index);

#include "engine/core/log/LogChannels.h"

namespace zyn {

void LogOn(const LogChannel& channel, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace zyn
