#pragma once
// The TCP connection to the game server, as the core sees it. Arrived data and a close by the
// peer come back as core events (OnSocketData, OnSocketClosed), never through this interface.
#include <cstdint>
#include <span>
#include <string>

namespace tarvex {

class Socket {
  public:
    virtual ~Socket() = default;
    virtual void Connect(const std::string& host, std::uint16_t port) = 0;
    virtual void Close() = 0;
    virtual bool IsConnected() const = 0;
    // Writes all bytes or, when not connected, nothing.
    virtual void Send(std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace tarvex
