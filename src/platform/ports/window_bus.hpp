#pragma once
// Messages between top-level windows of different programs (the lobby link). Messages sent to
// the table window come back to the core as OnWindowMessage.
#include <cstdint>
#include <string>

namespace tarvex {

struct WindowMessage {
    std::int32_t message = 0;
    std::int32_t wParam = 0;
    std::int32_t lParam = 0;
};

inline constexpr std::int32_t kSysCommand = 0x0112;
inline constexpr std::int32_t kScRestore = 0xF120;
inline constexpr std::int32_t kScMinimize = 0xF020;

class WindowBus {
  public:
    virtual ~WindowBus() = default;
    virtual bool FindWindow(const std::string& title) = 0;
    // False when no window of that title takes the message.
    virtual bool PostMessage(const std::string& title, const WindowMessage& message) = 0;
};

}  // namespace tarvex
