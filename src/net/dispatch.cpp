#include "net/dispatch.hpp"

#include <exception>
#include <string>

#include "app/client.hpp"
#include "app/lifecycle.hpp"
#include "app/lobby_link.hpp"
#include "hand/result_frames.hpp"

namespace tarvex {

void InstallCommandHandlers(DispatchTable& table) {
    // Each module adds its commands here as it is built; a command without a handler is
    // consumed and ignored, exactly like an unknown one.
    table.handlers[cmd::kHandResult] = HandleHandResult;
    table.handlers[cmd::kResultItems] = HandleResultItems;
}

void Dispatch(Client& client, const FrameHeader& header) {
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
