/*
 * Lets a state play, stop or hold the player's animation channels. Play and Stop read the same two
 * entries, so Stop reaches the channels Play started as long as those entries still name them.
 * Hold sets, steps and applies channels 1 and 0 on every call and then marks channel 0 as held;
 * HoldExit hands channel 0 back only while that mark stands. Starting and holding require local
 * control, while stopping and leaving do not.
 */
#include "game/player/activities/AnimChannelActivities.h"

#include <cstdint>

#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/animation/PlayerAnimChannels.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace anim_channel_activities {

constexpr int16_t kChannelEntries[] = {577, 578};
constexpr int16_t kEntryPlayFlags = 579;
/// Played without entry 579, a channel takes flag 1.
constexpr uint32_t kDefaultPlayFlags = 1;
constexpr uint32_t kFlagsByteMask = 0xFF;
constexpr int16_t kEntryChannel1Node = 448, kEntryChannel0Node = 449;
constexpr uint32_t kFirstChannel = 0, kSecondChannel = 1;

bool IsLocal(const Player& player) { return player.controlKind == Player::kControlLocal; }

// Her object data's default node of a channel.
PlayerAnimNode DefaultNode(const Player& player, uint32_t channel) {
  // The defaults lie one after another, so channel 1 starts one stored node after channel 0. Each
  // is read as a signed word followed by an unsigned word 4 bytes on.
  const uint32_t at = PlayerRecordField::kAnimChannelDefaults + channel * sizeof(StoredPlayerAnimNode);
  const StoredPlayerAnimNode stored{player.data.I32(at), static_cast<uint32_t>(player.data.I32(at + 4))};
  return PlayerAnimNode::FromStored(stored);
}

// A state names a node by its animation index; no value, another type or -1 names none.
PlayerAnimNode NodeOf(const StateControl* ctx, const Player& player, int16_t entry, uint32_t channel) {
  const StateControlValue* value = ctx->Entry(entry).value;
  if (value != nullptr && StateControlValue::IsNumberType(value->type)) {
    const int32_t animation = StateControlValue::ToInt(value, ctx);
    // A node named by an entry gets flags 0, whereas a default node is built from both stored
    // words.
    if (animation != PlayerAnimNode::kNoAnimation) return {animation, 0};
  }
  return DefaultNode(player, channel);
}

void Hold(StateControl* ctx, Player& player, int16_t entry, uint32_t channel) {
  PlayerAnimChannels& channels = player.animChannels;
  // The node is set before the step and the apply, so both work on the node chosen this frame.
  channels.SetNode(channel, NodeOf(ctx, player, entry, channel));
  channels.Step(channel, activity::FrameStep());
  channels.Apply(*ctx->owner, channel);
}

}  // namespace anim_channel_activities

void AnimChannels_Play(StateControl* ctx) {
  using namespace anim_channel_activities;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || !IsLocal(*player)) return;
  const StateControlValue* flagsValue = ctx->Entry(kEntryPlayFlags).value;
  // The low byte of the payload is used whatever the value's type, so 0x1FF gives 0xFF. A value
  // with payload 0 gives flags 0, not the default.
  const uint32_t flags = flagsValue != nullptr ? flagsValue->payload & kFlagsByteMask : kDefaultPlayFlags;
  for (const int16_t entry : kChannelEntries) {
    int32_t channel = 0;
    if (activity::ReadChannel(ctx, entry, &channel)) player->animChannels.Play(static_cast<uint32_t>(channel), flags);
  }
}

void AnimChannels_Stop(StateControl* ctx) {
  using namespace anim_channel_activities;
  Player* player = activity::PlayerOf(ctx);
  // Local control is not asked for here, so channels started under it are still stopped if control
  // has changed since.
  if (player == nullptr) return;
  for (const int16_t entry : kChannelEntries) {
    int32_t channel = 0;
    if (activity::ReadChannel(ctx, entry, &channel)) player->animChannels.Stop(static_cast<uint32_t>(channel));
  }
}

void AnimChannels_Hold(StateControl* ctx) {
  using namespace anim_channel_activities;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || !IsLocal(*player)) return;
  Hold(ctx, *player, kEntryChannel1Node, kSecondChannel);
  Hold(ctx, *player, kEntryChannel0Node, kFirstChannel);
  PlayerAnimChannels& channels = player->animChannels;
  // Read after Hold has set the node, so the test concerns this frame's node.
  if ((channels.At(kFirstChannel).node.flags & PlayerAnimNode::kFlagUnbound) == 0)
    channels.Bind(kFirstChannel, ctx->owner);
  channels.channel0State = PlayerAnimChannels::kChannel0Held;
}

void AnimChannels_HoldExit(StateControl* ctx) {
  using namespace anim_channel_activities;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  PlayerAnimChannels& channels = player->animChannels;
  // Without a value in the entry, Hold already kept the channel on its default node, so nothing
  // needs restoring.
  if (activity::HasValue(ctx, kEntryChannel1Node)) channels.SetNode(kSecondChannel, DefaultNode(*player, kSecondChannel));
  // If the state is no longer held, something else has changed it since Hold, and channel 0 is
  // left alone.
  if (activity::HasValue(ctx, kEntryChannel0Node) && channels.channel0State == PlayerAnimChannels::kChannel0Held) {
    channels.SetNode(kFirstChannel, DefaultNode(*player, kFirstChannel));
    channels.channel0State = PlayerAnimChannels::kChannel0Free;
  }
}

}  // namespace zyn
