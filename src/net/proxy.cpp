#include "net/proxy.hpp"

#include <cstring>
#include <string>
#include <vector>

#include "core/client.hpp"
#include "core/lifecycle.hpp"
#include "core/lobby_link.hpp"
#include "core/pacing.hpp"
#include "net/frame_codec.hpp"
#include "net/lobby_messages.hpp"
#include "net/login.hpp"
#include "net/main_loop.hpp"
#include "ui/status_area.hpp"

namespace tarvex {
namespace {

constexpr double kConnectPollSeconds = 0.05;
constexpr std::size_t kMaxCredentialLength = 255;  // the length travels as one byte
constexpr std::size_t kMaxHostNameLength = 255;    // so does a host name's

void Fail(Client& client, const std::string& text) {
    client.conn.proxy.ProxyStep = 0;
    ShowMessageBox(client, "Tarvex", text);
    client.ports.socket->Close();
}

void SendMessage(Client& client, const std::vector<std::uint8_t>& message, std::uint8_t nextStep) {
    client.conn.proxy.ProxyBuffer.clear();
    client.ports.socket->Send(message);
    client.conn.proxy.ProxyStep = nextStep;
}

void SendCredentials(Client& client) {
    const std::string& user = client.launch.proxyUser;
    const std::string& password = client.launch.proxyPassword;
    const std::size_t userLength = std::min(user.size(), kMaxCredentialLength);
    const std::size_t passwordLength = std::min(password.size(), kMaxCredentialLength);
    std::vector<std::uint8_t> message{0x01, static_cast<std::uint8_t>(userLength)};
    message.insert(message.end(), user.begin(),
                   user.begin() + static_cast<std::ptrdiff_t>(userLength));
    message.push_back(static_cast<std::uint8_t>(passwordLength));
    message.insert(message.end(), password.begin(),
                   password.begin() + static_cast<std::ptrdiff_t>(passwordLength));
    SendMessage(client, message, proxy_step::kCredentialsSent);
}

void SendConnectRequest(Client& client) {
    const std::string& host = client.launch.serverHost;
    // The address with its type byte in front: four bytes for a dotted address, else the name
    // with its length, for the proxy to resolve (address type 3); sent as 0.0.0.0 a name would
    // ask the proxy for a server nobody runs.
    std::vector<std::uint8_t> address;
    if (const auto dotted = DottedAddress(host)) {
        address = {0x01, (*dotted)[0], (*dotted)[1], (*dotted)[2], (*dotted)[3]};
    } else if (!host.empty() && host.size() <= kMaxHostNameLength) {
        address.resize(2 + host.size());
        address[0] = 0x03;
        address[1] = static_cast<std::uint8_t>(host.size());
        std::memcpy(address.data() + 2, host.data(), host.size());
    } else {
        Fail(client, "游戏服务器地址无效：" + host);
        return;
    }
    const auto port = static_cast<std::uint16_t>(client.launch.serverPort);
    std::vector<std::uint8_t> message(3 + address.size() + 2);
    message[0] = 0x05;  // SOCKS5
    message[1] = 0x01;  // connect
    std::memcpy(message.data() + 3, address.data(), address.size());
    message[message.size() - 2] = static_cast<std::uint8_t>(port >> 8);
    message[message.size() - 1] = static_cast<std::uint8_t>(port & 0xFF);
    SendMessage(client, message, proxy_step::kConnectSent);
}

// Length of the whole connect reply once enough of it is there to tell; 0 until then.
std::size_t ConnectReplyLength(const std::vector<std::uint8_t>& reply) {
    if (reply.size() < 4) return 0;
    switch (reply[3]) {
        case 0x01:
            return 4 + 4 + 2;
        case 0x04:
            return 4 + 16 + 2;
        case 0x03:
            return reply.size() < 5 ? 0 : 4 + 1 + std::size_t{reply[4]} + 2;
        default:
            return 4 + 4 + 2;  // an unknown address type: read it as IPv4
    }
}

void Complete(Client& client, std::span<const std::uint8_t> following) {
    client.conn.proxy.ProxyStep = 0;
    client.conn.toProxy = false;
    PostToLobby(client, lobby::kLeaveRequest);
    SetStatusLine(client, 0, "连接代理服务器成功！");
    SendLoginFrame(client);
    StartTimerBong(client);
    // Game bytes that came in the same chunk as the end of the reply belong to the ring.
    if (!following.empty() && !AppendReceived(client, following))
        FailFatally(client, kReceiveOverflow);
}

}  // namespace

std::optional<std::array<std::uint8_t, 4>> DottedAddress(std::string_view host) {
    std::array<std::uint8_t, 4> parts{};
    std::size_t part = 0;
    std::size_t digits = 0;
    unsigned value = 0;
    for (const char c : host) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + static_cast<unsigned>(c - '0');
            if (++digits > 3 || value > 255) return std::nullopt;
        } else if (c == '.') {
            if (digits == 0 || part == 3) return std::nullopt;
            parts[part++] = static_cast<std::uint8_t>(value);
            value = 0;
            digits = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || part != 3) return std::nullopt;
    parts[3] = static_cast<std::uint8_t>(value);
    return parts;
}

void ProxyConnect(Client& client) {
    ConnectionState& conn = client.conn;
    conn.toProxy = true;
    conn.proxy.ProxyStep = 0;
    conn.proxy.ProxyBuffer.clear();
    const std::uint64_t attempt = ++conn.proxyAttempt;
    client.ports.socket->Connect(client.launch.proxyHost,
                                 static_cast<std::uint16_t>(client.launch.proxyPort));

    // Wait for the proxy, letting other events run, but not for ever.
    double waited = 0;
    while (!client.ports.socket->IsConnected()) {
        if (waited >= kProxyConnectSeconds) {
            client.ports.socket->Close();
            ShowMessageBox(client, "Tarvex", "连接代理服务器超时！");
            return;
        }
        WaitSeconds(client, kConnectPollSeconds);
        waited += kConnectPollSeconds;
        // Leaving the table or another connect while we waited ends this one.
        if (client.terminated || conn.proxyAttempt != attempt || !conn.toProxy) return;
    }
    client.net.LoginPending = true;
    SendMessage(client, {0x05, 0x02, 0x00, 0x02}, proxy_step::kGreetingSent);
    ArmSlot(client, TickSlotId::ConnectionWatch);
}

void ProxyReceived(Client& client, std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t>& reply = client.conn.proxy.ProxyBuffer;
    if (reply.size() + bytes.size() >= kProxyBufferSize) {
        FailFatally(client, "proxy buffer overflow");
        return;
    }
    reply.insert(reply.end(), bytes.begin(), bytes.end());
    // A reply may come in pieces: nothing is judged before its first two bytes are here.
    if (reply.size() < 2) return;

    switch (client.conn.proxy.ProxyStep) {
        case proxy_step::kGreetingSent:
            if (reply[0] != 0x05 || (reply[1] != 0x00 && reply[1] != 0x02))
                return Fail(client, "请求代理失败！");
            if (reply[1] == 0x02) return SendCredentials(client);
            return SendConnectRequest(client);
        case proxy_step::kCredentialsSent:
            if (reply[0] != 0x01 || reply[1] != 0x00)
                return Fail(client, "代理服务器用户验证失败！");
            return SendConnectRequest(client);
        case proxy_step::kConnectSent: {
            if (reply[0] != 0x05 || reply[1] != 0x00) return Fail(client, "通过代理连接主站失败！");
            const std::size_t length = ConnectReplyLength(reply);
            if (length == 0 || reply.size() < length)
                return;  // the rest of the reply is on its way
            const std::vector<std::uint8_t> following(
                reply.begin() + static_cast<std::ptrdiff_t>(length), reply.end());
            reply.clear();
            return Complete(client, following);
        }
        default:
            return;
    }
}

}  // namespace tarvex
