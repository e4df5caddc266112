/*
 * Turns the lobby window's numbered messages into table actions. A leave request is refused while
 * a login is pending or a hand runs, and otherwise leaves and confirms with kForcedLeave. A forced
 * leave leaves without asking. A state query is answered with whether a hand is running.
 */
#include "net/lobby_messages.hpp"

#include "core/client.hpp"
#include "core/lobby_link.hpp"
#include "hand/clear_table.hpp"
#include "net/leaving.hpp"
#include "net/main_loop.hpp"
#include "net/reconnect.hpp"

namespace tarvex {
namespace {

// The leave frame goes out only over a live connection, with the connection watch disarmed first;
// the local reset runs either way.
void LeaveOnRequest(Client& client) {
    if (client.ports.socket->IsConnected()) {
        DisarmSlot(client, TickSlotId::ConnectionWatch);
        LeaveSequence(client);
    }
    LeaveTable(client);
}

}  // namespace

void HandleLobbyMessage(Client& client, const WindowMessage& message) {
    switch (message.message) {
        case lobby::kRelogin:
            Relogin(client);
            break;
        case lobby::kLeaveRequest:
            // With no lobby window to answer, the request is dropped.
            if (!FindLobby(client)) return;
            if (client.net.LoginPending) {
                PostToLobby(client, lobby::kLoginPending);
            } else if (client.hand.HandInProgress) {
                PostToLobby(client, lobby::kStateQuery);
            } else {
                LeaveOnRequest(client);
                ClearTable(client);
                PostToLobby(client, lobby::kForcedLeave);
            }
            break;
        case lobby::kForcedLeave:
            LeaveOnRequest(client);
            break;
        case lobby::kStateQuery:
            if (FindLobby(client)) {
                PostToLobby(client,
                            client.hand.HandInProgress ? lobby::kStateQuery : lobby::kForcedLeave);
            }
            break;
        default:
            break;
    }
}

}  // namespace tarvex
