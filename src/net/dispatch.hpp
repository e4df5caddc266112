#pragma once
// Selects the handler of a received frame by its command.
#include <array>

#include "net/frame.hpp"

namespace tarvex {

struct Client;

using CommandHandler = void (*)(Client&, const FrameHeader&);

struct DispatchTable;
// The table of every command the client handles; each module's handlers are listed here.
void InstallCommandHandlers(DispatchTable& table);

struct DispatchTable {
    DispatchTable() { InstallCommandHandlers(*this); }
    std::array<CommandHandler, 256> handlers{};
};

// Runs the handler of the header's command; unknown commands are consumed without effect.
// A handler that fails (an index out of range, a conversion that cannot be made) takes the
// fatal path: logged with the command and the reason, the lobby restored, the client ended.
void Dispatch(Client& client, const FrameHeader& header);

}  // namespace tarvex
