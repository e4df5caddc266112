// A server that sends far faster than the table plays: the real socket on loopback hands the
// core only what its receive ring can take and leaves the rest to TCP, so a burst of frames
// during an animation pause slows the server down instead of ending the client.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdint>
#include <vector>

#include "app/events.hpp"
#include "fakes.hpp"
#include "net/byte_ring.hpp"
#include "net/main_loop.hpp"
#include "platform/qt/qt_ports.hpp"

namespace tarvex {
namespace {

std::vector<int> handled;

// Numbers each frame in V0 (low byte) and V1 (high byte); the first one pauses like the deal's
// animation does, so the whole burst arrives while the table takes nothing.
void CountingHandler(Client& c, const FrameHeader& header) {
    handled.push_back(header.value[0] + 256 * header.value[1]);
    if (handled.size() == 1) PauseSeconds(c, 1.0);
}

TEST(SocketBackpressure, FiveHundredFramesSentAtOnceAreAllHandledInOrder) {
    constexpr int kFrames = 500;
    static_assert(kFrames * kFrameSize > 3 * kRingSize, "the burst must not fit the ring");
    handled.clear();
    testing::Harness h;
    Client& c = h.c();
    qt::CoreLink link;
    qt::QtTimers timers(link);
    qt::QtSocket socket(link);
    c.ports.socket = &socket;
    c.ports.timers = &timers;
    c.dispatch.handlers[5] = CountingHandler;
    link.Attach(&c, [&] { socket.Pump(); });

    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* peer = server.nextPendingConnection();
        QByteArray burst;
        for (int i = 0; i < kFrames; ++i) {
            const Frame f = testing::ServerFrame(
                5, 1,
                {static_cast<std::int16_t>(i % 256), static_cast<std::int16_t>(i / 256), 0, 0});
            burst.append(reinterpret_cast<const char*>(f.data()), static_cast<qsizetype>(f.size()));
        }
        peer->write(burst);
    });
    socket.Connect("127.0.0.1", server.serverPort());
    StartTimerBong(c);

    QElapsedTimer clock;
    clock.start();
    while (static_cast<int>(handled.size()) < kFrames && !h.process.terminated &&
           clock.elapsed() < 90000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    link.Attach(nullptr, {});
    EXPECT_FALSE(h.process.terminated) << (h.process.logs.empty() ? "" : h.process.logs.back());
    ASSERT_EQ(handled.size(), static_cast<std::size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) ASSERT_EQ(handled[static_cast<std::size_t>(i)], i);
}

}  // namespace
}  // namespace tarvex
