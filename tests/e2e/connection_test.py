"""The connection paths of the table client end to end: login through the lobby, seating,
leaving, the table closed by the server, a refused login, one client per user, stale window-bus
sockets and the reconnect after a real drop."""
import os
import socket
import subprocess
import time

from tarvex_e2e import BIN, Server, check, frame, log_in, main, seat_everyone


def login_and_leave(run):
    server = Server()
    lobby = run.lobby("--port", str(server.port), "--user", "alice", "--key", "k3y", "--location", "武汉三镇")
    conn = log_in(server, lobby, run)
    got = lobby.received()
    check(got[:2] == ["22", "771"] or (got.count("22") >= 1 and "771" in got), "lobby heard %s" % got)
    check(got.index("22") < got.index("771"), "22 comes before 771: %s" % got)

    state = seat_everyone(conn, run)
    check(state["elements"]["Nid"][0]["text"] == "[新手] 爱丽丝", state["elements"]["Nid"][0])
    check(state["elements"]["Cash"][0]["text"] == "10000金币", state["elements"]["Cash"][0])
    check([state["players"][n]["Name"] for n in (1, 2, 3)] == ["bob", "carol", "dave"], state["players"])
    check(state["elements"]["Location"][0]["text"] == "武汉三镇", state["elements"]["Location"])
    check(not state["window"]["minimized"], "table window restored once the table is full")
    lobby.wait_line("received minimise")

    # The lobby asks us to leave: exactly one frame, the leave frame, then the socket closes.
    lobby.send("771")
    frames = conn.frames_until_close(10)
    leaves = [f for f in frames if f[3] == 16]
    check(len(leaves) == 1, "one leave frame, got %d" % len(leaves))
    check(frames[-1] is leaves[0], "nothing after the leave frame")
    state = run.wait_state(lambda s: s["window"]["minimized"] and not s["net"]["LoginPending"], "idle")
    leave = leaves[0]
    check(leave[6] == state["players"][0]["Seat"] or state["players"][0]["Seat"] == 0, "own seat bit")
    check(leave[15] == 0 and all(b == 0 for i, b in enumerate(leave) if i not in (3, 6)), "all else zero")
    lobby.wait_line("received 1024")
    check(state["net"]["SeatedCount"] == 0, state["net"])
    check(all(e["text"] == "" for e in state["elements"]["Nid"]), "names cleared")

    # Back to a table through message 22: a fresh login frame on a fresh connection.
    lobby.send("22")
    conn2 = server.accept()
    again = conn2.recv_frame(10)
    check(again is not None and again[3] == 18, "relogin sends 18")
    conn2.close()
    conn.close()


def table_closed(run):
    server = Server()
    lobby = run.lobby("--port", str(server.port), "--user", "alice", "--key", "k3y")
    conn = log_in(server, lobby, run)
    seat_everyone(conn, run)
    conn.send(frame(22, 1, payload="桌子已关闭，请返回大厅".encode("gbk")))
    state = run.wait_state(lambda s: s["windows"]["frmOtherExit"]["visible"], "other-exit dialog", 20)
    check(state["windows"]["frmOtherExit"]["elements"]["Label1"][0]["text"] == "桌子已关闭，请返回大厅",
          state["windows"]["frmOtherExit"])
    frames = conn.frames_until_close(5)
    check([f[3] for f in frames].count(16) == 1, "one leave frame: %s" % [f[3] for f in frames])


def refused_login(run):
    server = Server()
    lobby = run.lobby("--port", str(server.port), "--user", "alice", "--key", "bad", "--exit-with-client")
    conn = server.accept()
    check(conn.recv_frame(20)[3] == 18, "login frame")
    conn.send(frame(18, 1, (0, 0, 0, 0)))
    lobby.wait_line("client exited")
    got = lobby.received()
    check(got[-2:] == ["22", "restore"], "refusal: 22 then restore, got %s" % got)
    check(lobby.proc.wait(10) == 0, "lobby ends with the client")


def single_instance(run):
    server = Server()
    lobby = run.lobby("--port", str(server.port))
    conn = log_in(server, lobby, run, user="player1", key="key")
    second = subprocess.run([os.path.join(BIN, "tarvex-table"), "x$k$127.0.0.1$%d$l$0$$0$$$0$$$" % server.port],
                            env=run.env(), capture_output=True, text=True, timeout=60)
    check(second.returncode != 0, "second client ends")
    check("dialog: 警告 | Tarvex游戏已经运行！" in second.stderr, second.stderr)
    conn.close()


def stale_bus(run):
    # A lobby that died left its socket file behind; a new lobby and the client still find
    # each other, and a message to a dead window fails at once instead of hanging.
    dead = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
    dead.bind(os.path.join(run.bus, "Dalmoor"))
    dead.close()
    dead2 = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
    dead2.bind(os.path.join(run.bus, "Tarvex"))
    dead2.close()
    server = Server()
    lobby = run.lobby("--port", str(server.port))
    conn = log_in(server, lobby, run, user="player1", key="key")
    lobby.wait_line("received 771")
    lobby.send("1125")
    lobby.wait_line("received 1024")
    conn.close()


def reconnect(run):
    server = Server()
    lobby = run.lobby("--port", str(server.port), "--user", "alice", "--key", "k3y")
    conn = log_in(server, lobby, run)
    seat_everyone(conn, run)
    # A hand starts; the last frame before the drop carries the pair the server wants back.
    conn.send(frame(4, 1, (3, 4, 2, 5), echo=(0x12, 0x34)))
    conn.send(frame(8, 1, echo=(0xAB, 0xCD)))
    run.wait_state(lambda s: s["hand"]["HandInProgress"] and s["net"]["EchoPair"] == [0xAB, 0xCD], "hand running")

    server.stop_listening()
    dropped = time.time()
    conn.close()
    # The first attempt (at 4 s) meets the closed port; the server listens again only once the
    # client has reported the refusal, since the kernel may still be answering the attempt's SYN
    # when the snapshot already counts the attempt.
    run.wait_state(lambda s: s["net"]["ReconnectAttempts"] >= 1, "the first reconnect attempt", timeout=10)
    lobby.wait_line(r"cannot connect to 127\.0\.0\.1:%d" % server.port, timeout=5, stream="err")
    server.listen()
    conn2 = server.accept(30)
    # Frames queued while the line was down (keep-alive) may come first; the login follows.
    again = conn2.recv_frame(15)
    while again is not None and again[3] == 24:
        again = conn2.recv_frame(15)
    waited = time.time() - dropped
    check(again is not None, "no reconnect login")
    check(again[3] == 28, "reconnect login is command 28, got %d" % again[3])
    check((again[260], again[261]) == (0xAB, 0xCD), "echo pair %02x %02x" % (again[260], again[261]))
    check(again[16:21] == b"alice" and again[32:35] == b"k3y", "same login fields")
    # Attempt 1 at 4 s met a closed port; attempt 2 at 7 s connects.
    check(6.0 <= waited <= 10.0, "reconnected after %.1f s" % waited)
    conn2.send(frame(29, 1, (0, 0, 0, 1)))
    state = run.wait_state(lambda s: s["net"]["Reconnected"] and s["net"]["LoggedIn"], "reconnected")
    check(state["elements"]["Sysmsg"][0]["lines"] == ["正在重连服务器，请等待...！"], state["elements"]["Sysmsg"])
    conn2.close()


if __name__ == "__main__":
    main({f.__name__: f for f in (login_and_leave, table_closed, refused_login, single_instance, stale_bus,
                                    reconnect)})
