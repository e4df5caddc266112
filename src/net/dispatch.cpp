/*
 * Maps each protocol command to its handler and runs the handler of a decoded header.
 * DispatchTable's constructor calls InstallCommandHandlers, which fills a 256-entry table indexed
 * by the command byte. Dispatch looks the command up there and skips empty entries. Any
 * std::exception a handler throws is passed to FailFatally.
 */
#include "net/dispatch.hpp"

#include <exception>
#include <string>

#include "chat/chat_receive.hpp"
#include "core/client.hpp"
#include "core/lifecycle.hpp"
#include "core/lobby_link.hpp"
#include "hand/match_start.hpp"
#include "hand/new_hand.hpp"
#include "hand/offer.hpp"
#include "hand/result_frames.hpp"
#include "net/leaving.hpp"
#include "net/login.hpp"
#include "net/reconnect.hpp"
#include "net/seating.hpp"
#include "turn/claims.hpp"
#include "turn/discards.hpp"
#include "turn/draws.hpp"
#include "turn/restore.hpp"
#include "turn/reveal.hpp"
#include "turn/wild_tile.hpp"

namespace tarvex {

void InstallCommandHandlers(DispatchTable& table) {
    // Each module adds its commands here as it is built; a command without a handler is
    // consumed and ignored, exactly like an unknown one.
    table.handlers[cmd::kHandResult] = HandleHandResult;
    table.handlers[cmd::kResultItems] = HandleResultItems;
    // Both forms write the same table. Each command number appears once, so no entry overwrites
    // another.
    auto& h = table.handlers;
    h[cmd::kMatchPlayer] = HandleMatchPlayer;
    h[cmd::kNewHand] = HandleNewHand;
    h[cmd::kReady] = HandlePlayerReady;
    h[cmd::kRestoreHeader] = HandleRestoreHeader;
    h[cmd::kRestoreSeat] = HandleRestore;
    h[cmd::kSeatStatus] = HandleSeatStatus;
    h[cmd::kLogin] = HandleLoginReply;
    h[cmd::kSeated] = HandleSeating;
    h[cmd::kPlayerLeft] = HandlePlayerLeft;
    h[cmd::kTableClosed] = HandleTableClosed;
    h[cmd::kReconnectReply] = HandleReconnectReply;
    h[cmd::kDeal] = HandleDeal;
    h[cmd::kDiscard] = HandleDiscard;
    h[cmd::kDraw] = HandleDraw;
    h[cmd::kWildTile] = HandleWildTile;
    h[cmd::kReveal] = HandleReveal;
    h[cmd::kOffer] = HandleOffer;
    h[cmd::kClaim] = HandleClaimFrame;
    h[cmd::kChat] = HandleChatFrame;
}

void Dispatch(Client& client, const FrameHeader& header) {
    // Masking with 0xFF keeps the index inside the 256 entries even for a negative command, e.g.
    // -1 becomes 255.
    const auto command = static_cast<std::size_t>(header.command) & 0xFF;
    const CommandHandler handler = client.dispatch.handlers[command];
    if (handler == nullptr) return;
    try {
        handler(client, header);
    } catch (const std::exception& e) {
        FailFatally(client, "command " + std::to_string(command) + ": " + e.what());
    }
}

}  // namespace tarvex
