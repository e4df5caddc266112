/*
 * Builds and sends the local player's turn frames. Each one carries a command, the seat of
 * Players[0] and four values. Frames sent through SendAnswer also mark ReplySent; the discard and
 * the win answer go out through SendTurnFrame alone and leave it as it is.
 */
#include "hand/answer_frames.hpp"

#include "core/client.hpp"
#include "model/claim_type.hpp"
#include "net/frame_codec.hpp"

namespace tarvex {
namespace {

void SendTurnFrame(Client& client, int command, std::array<std::int16_t, 4> values) {
    FrameHeader header;
    header.command = static_cast<std::int16_t>(command);
    header.seat = client.table.Players[0].Seat;
    // The four values are copied into the header in order, value[0] to value[3].
    header.value = values;
    SendFrame(client, header);
}

void SendAnswer(Client& client, std::array<std::int16_t, 4> values) {
    SendTurnFrame(client, cmd::kClaim, values);
    client.table.ReplySent = kSet;
}

}  // namespace

void SendDiscard(Client& client, TileCode tile) {
    // Only the tile's low 12 bits are kept, under the discard tag: tile 0x0013 goes out as 0x4013.
    SendTurnFrame(client, cmd::kDiscard, {0, 0, 0, DiscardValue(tile)});
}

void SendPass(Client& client) {
    SendAnswer(client, {claim::kPass, 0, 0, 0});
}

void SendMeldAnswer(Client& client, int type, TileCode first, TileCode second, TileCode third) {
    SendAnswer(client, {static_cast<std::int16_t>(type), AnswerValue(first), AnswerValue(second),
                        AnswerValue(third)});
}

void SendOneTileKong(Client& client, TileCode tile) {
    // The kong's tile goes in value[3], tagged with kAnswerTag, and value[1] and value[2] stay 0.
    SendAnswer(client, {claim::kOneTileKong, 0, 0, AnswerValue(tile)});
}

void SendWinAnswer(Client& client) {
    SendTurnFrame(client, cmd::kClaim, {claim::kWin, 0, 0, 0});
}

}  // namespace tarvex
