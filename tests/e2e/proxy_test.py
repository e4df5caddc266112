"""The SOCKS5 path through a real proxy (microsocks) on loopback: with and without credentials,
with wrong credentials, and with a proxy that cannot reach the game server."""
import shutil
import socket
import subprocess
import time

from tarvex_e2e import Server, check, frame, free_port, main


def start_proxy(run, user=None, password=None):
    exe = shutil.which("microsocks")
    check(exe is not None, "microsocks is not installed")
    port = free_port()
    cmd = [exe, "-i", "127.0.0.1", "-p", str(port)]
    if user is not None:
        cmd += ["-u", user, "-P", password]
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run.procs.append(proc)
    deadline = time.time() + 10
    while time.time() < deadline:
        with socket.socket() as s:
            if s.connect_ex(("127.0.0.1", port)) == 0:
                return port
        time.sleep(0.05)
    raise AssertionError("microsocks did not start")


def proxied_lobby(run, server_port, proxy_port, user="", password="", host=None):
    where = ["--host", host] if host else []
    return run.lobby(*where, "--port", str(server_port), "--user", "alice", "--key", "k3y", "--proxy-type", "5",
                     "--proxy-host", "127.0.0.1", "--proxy-port", str(proxy_port), "--proxy-user", user,
                     "--proxy-password", password)


def logs_in_through(run, lobby, server):
    conn = server.accept(30)
    login = conn.recv_frame(20)
    check(login is not None and login[3] == 18, "login frame through the proxy")
    check(login[16:21] == b"alice" and login[32:35] == b"k3y", "login fields")
    lobby.wait_line("received 771")
    # The server's first bytes may share a chunk with the end of the proxy's reply: they still
    # reach the client as a frame.
    conn.send(frame(18, 1, (30, 8, 0, 1)))
    state = run.wait_state(lambda s: s["net"]["LoggedIn"], "logged in through the proxy")
    check(state["elements"]["Sysmsg"][0]["lines"] == ["连接服务器成功！"], state["elements"]["Sysmsg"])
    conn.close()


def with_credentials(run):
    server = Server()
    proxy = start_proxy(run, "pu", "secret")
    lobby = proxied_lobby(run, server.port, proxy, "pu", "secret")
    logs_in_through(run, lobby, server)


def without_credentials(run):
    server = Server()
    proxy = start_proxy(run)
    lobby = proxied_lobby(run, server.port, proxy)
    logs_in_through(run, lobby, server)


def host_name(run):
    # The game server named, not numbered: the proxy resolves the name it is sent.
    server = Server()
    proxy = start_proxy(run)
    lobby = proxied_lobby(run, server.port, proxy, host="localhost")
    logs_in_through(run, lobby, server)


def wrong_credentials(run):
    server = Server()
    proxy = start_proxy(run, "pu", "secret")
    lobby = proxied_lobby(run, server.port, proxy, "pu", "wrong")
    lobby.wait_line("dialog: .*代理服务器用户验证失败！", stream="err")
    state = run.wait_state(lambda s: any(d["text"] == "代理服务器用户验证失败！" for d in s["dialogs"]), "dialog")
    check(not state["net"]["LoggedIn"], "not logged in")


def server_unreachable(run):
    closed = free_port()  # nobody listens there
    proxy = start_proxy(run)
    lobby = proxied_lobby(run, closed, proxy)
    lobby.wait_line("dialog: .*通过代理连接主站失败！", stream="err")


if __name__ == "__main__":
    main({f.__name__: f for f in (with_credentials, without_credentials, host_name, wrong_credentials,
                                server_unreachable)})
