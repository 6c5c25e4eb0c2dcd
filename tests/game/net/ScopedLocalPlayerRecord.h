#pragma once
// This machine's player record with a network number for a test's scope: the record in force
// (another test may have left one) or a local one acquired for slot 0, its number put back or
// the record released after.
//
//   test::ScopedLocalPlayerRecord local(9);
//   zyn::NetPlayer* player = zyn::NetPlayer::CreateForLocalPlayer(instance);   // object id 9

#include <gtest/gtest.h>

#include <cstdint>

#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"

namespace test {

class ScopedLocalPlayerRecord {
 public:
  explicit ScopedLocalPlayerRecord(uint32_t networkId) : record_(zyn::GetPlayerInfoList().GetLocalPlayerInfo()) {
    if (record_ == nullptr) {
      EXPECT_EQ(zyn::GetPlayerInfoList().AcquireLocal(0, &record_), zyn::PlayerInfoList::kAcquired);
      acquired_ = true;
    }
    previous_ = record_->networkId;
    record_->networkId = networkId;
  }
  ~ScopedLocalPlayerRecord() {
    record_->networkId = previous_;
    if (acquired_) zyn::GetPlayerInfoList().Release(record_);
  }
  ScopedLocalPlayerRecord(const ScopedLocalPlayerRecord&) = delete;
  ScopedLocalPlayerRecord& operator=(const ScopedLocalPlayerRecord&) = delete;

 private:
  zyn::PlayerInfo* record_;
  uint32_t previous_ = 0;
  bool acquired_ = false;
};

}  // namespace test
