"""Real programs on loopback: the table client, the lobby stand-in in --headless mode and a
small scripted game server, each test with its own ports, window-bus directory and snapshot."""
import json
import os
import queue
import re
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time

BIN = os.environ.get("TARVEX_BIN", os.path.join(os.path.dirname(__file__), "../../build/asan/bin"))
FRAME = 272


def frame(cmd, seat=0, values=(0, 0, 0, 0), payload=b"", at=16, echo=(0, 0), byte5=0, byte7=0):
    f = bytearray(FRAME)
    f[3], f[5], f[6], f[7] = cmd, byte5, seat, byte7
    for k, v in enumerate(values):
        struct.pack_into(">h", f, 8 + 2 * k, v)
    f[at:at + len(payload)] = payload
    f[260], f[261] = echo
    return bytes(f)


def seating(seat, login, nickname, balance=10000, title="新手", level="一级", avatar="m2", ready=False, echo=(0, 0)):
    """A command-20 frame: profile numbers little-endian, texts GBK."""
    f = bytearray(frame(20, seat, echo=echo))
    f[16:16 + 32] = nickname.encode("gbk").ljust(32, b"\0")[:32]
    f[48:48 + 16] = avatar.encode().ljust(16, b"\0")
    f[64] = 1
    struct.pack_into("<Q", f, 96, balance)
    f[112:112 + 16] = level.encode("gbk").ljust(16, b"\0")[:16]
    f[168:168 + 16] = login.encode().ljust(16, b"\0")
    f[184:184 + 24] = title.encode("gbk").ljust(24, b"\0")[:24]
    f[208] = 1 if ready else 0
    return bytes(f)


def free_port():
    """A free loopback port the client can take: its ports are signed 16-bit numbers."""
    import random
    for _ in range(200):
        port = random.randint(20000, 32000)
        with socket.socket() as s:
            s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            try:
                s.bind(("127.0.0.1", port))
            except OSError:
                continue
            return port
    raise RuntimeError("no free port below 32768")


class Conn:
    def __init__(self, sock):
        self.sock = sock
        self.buffer = b""
        self.closed = False

    def send(self, data):
        self.sock.sendall(data)

    def recv_frame(self, timeout=10.0):
        """The next whole frame, or None when the peer closed or the time ran out."""
        deadline = time.time() + timeout
        while len(self.buffer) < FRAME:
            left = deadline - time.time()
            if left <= 0:
                return None
            self.sock.settimeout(left)
            try:
                chunk = self.sock.recv(65536)
            except socket.timeout:
                return None
            except OSError:
                chunk = b""
            if not chunk:
                self.closed = True
                return None
            self.buffer += chunk
        f, self.buffer = self.buffer[:FRAME], self.buffer[FRAME:]
        return f

    def frames_until_close(self, timeout=10.0):
        out = []
        deadline = time.time() + timeout
        while time.time() < deadline:
            f = self.recv_frame(deadline - time.time())
            if f is None:
                break
            out.append(f)
        return out

    def close(self):
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()


class Server:
    def __init__(self, port=None):
        self.port = port or free_port()
        self.listener = None
        self.listen()

    def listen(self):
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", self.port))
        self.listener.listen(4)

    def stop_listening(self):
        self.listener.close()

    def accept(self, timeout=30.0):
        self.listener.settimeout(timeout)
        sock, _ = self.listener.accept()
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        return Conn(sock)


class Run:
    """One test's world: a temporary directory with the bus, the snapshot and the logs."""

    def __init__(self, name):
        self.dir = tempfile.mkdtemp(prefix="tarvex-e2e-%s-" % name)
        self.bus = os.path.join(self.dir, "bus")
        os.makedirs(self.bus, mode=0o700)  # the bus refuses a directory open to others
        self.state = os.path.join(self.dir, "state.json")
        self.procs = []

    def env(self):
        env = dict(os.environ)
        env.update({
            "QT_QPA_PLATFORM": "offscreen",
            "TARVEX_AUTO_DIALOGS": "ok",
            "TARVEX_STATE_DUMP": self.state,
            "TARVEX_WINDOW_BUS": self.bus,
            "TARVEX_SCREEN": "1024x768",
            # A working sound output without a sound card, the same on every machine.
            "SDL_AUDIODRIVER": "dummy",
            # Qt keeps some allocations to the end of the process; leaks are the unit tests' job.
            "ASAN_OPTIONS": "detect_leaks=0:abort_on_error=1",
        })
        return env

    def snapshot(self):
        for _ in range(20):
            try:
                with open(self.state, encoding="utf-8") as f:
                    return json.load(f)
            except (OSError, ValueError):
                time.sleep(0.05)
        return None

    def wait_state(self, test, what, timeout=15.0):
        deadline = time.time() + timeout
        last = None
        while time.time() < deadline:
            last = self.snapshot()
            if last is not None:
                try:
                    if test(last):
                        return last
                except (KeyError, IndexError, TypeError):
                    pass
            time.sleep(0.1)
        raise AssertionError("snapshot never showed %s; last: %s" % (what, json.dumps(last, ensure_ascii=False)[:2000]))

    def lobby(self, *args, client=None, extra_env=None):
        cmd = [os.path.join(BIN, "tarvex-lobby"), "--headless", "--client", client or os.path.join(BIN, "tarvex-table")]
        cmd += list(args)
        env = self.env()
        env.update(extra_env or {})
        lobby = Lobby(cmd, env)
        self.procs.append(lobby.proc)
        return lobby

    def close(self):
        for p in self.procs:
            if p.poll() is None and p.stdin is None:
                p.terminate()
            elif p.poll() is None:
                try:
                    p.stdin.write("quit\n")
                    p.stdin.flush()
                except (OSError, ValueError):
                    pass
        for p in self.procs:
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
        if not os.environ.get("TARVEX_KEEP"):
            shutil.rmtree(self.dir, ignore_errors=True)


class Lobby:
    def __init__(self, cmd, env):
        self.proc = subprocess.Popen(cmd, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True, encoding="utf-8", errors="replace")
        self.lines = []
        self.errors = []
        self.cond = threading.Condition()
        threading.Thread(target=self._read, args=(self.proc.stdout, self.lines), daemon=True).start()
        threading.Thread(target=self._read, args=(self.proc.stderr, self.errors), daemon=True).start()

    def _read(self, stream, into):
        for line in stream:
            with self.cond:
                into.append(line.rstrip("\n"))
                self.cond.notify_all()

    def send(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()

    def wait_line(self, pattern, timeout=15.0, stream="out"):
        into = self.lines if stream == "out" else self.errors
        rx = re.compile(pattern)
        deadline = time.time() + timeout
        with self.cond:
            while True:
                for line in into:
                    if rx.search(line):
                        return line
                left = deadline - time.time()
                if left <= 0:
                    raise AssertionError("no line matching %r; stdout:\n%s\nstderr:\n%s" % (
                        pattern, "\n".join(self.lines), "\n".join(self.errors[-40:])))
                self.cond.wait(left)

    def received(self):
        """The messages the lobby received, in order ("22", "771", "restore", ...)."""
        with self.cond:
            return [l.split("received ", 1)[1] for l in self.lines if " received " in l]


def log_in(server, lobby, run, user="alice", key="k3y"):
    """Accepts the client, checks its login frame and admits it. Returns the connection."""
    conn = server.accept()
    login = conn.recv_frame(20)
    assert login is not None, "no login frame"
    assert login[3] == 18, login[3]
    assert login[16:16 + len(user)] == user.encode() and login[16 + len(user)] == 0
    assert login[32:32 + len(key)] == key.encode() and login[32 + len(key)] == 0
    conn.send(frame(18, 1, (30, 8, 0, 1)))
    run.wait_state(lambda s: s["net"]["LoggedIn"], "logged in")
    return conn


def seat_everyone(conn, run, local="alice"):
    """The four players of a match and their profiles; the table window comes up."""
    names = [local, "bob", "carol", "dave"]
    for i, name in enumerate(names):
        conn.send(frame(3, 1 << i, payload=name.encode()))
    conn.send(seating(15, local, "爱丽丝"))
    for name, nick in zip(names[1:], ["鲍勃", "卡罗尔", "戴夫"]):
        conn.send(seating(0, name, nick))
    return run.wait_state(lambda s: s["net"]["SeatedCount"] == 3 and s["elements"]["Nid"][3]["text"], "three seated")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def main(tests):
    import sys
    name = sys.argv[1] if len(sys.argv) > 1 else ""
    if name not in tests:
        print("usage: %s {%s}" % (sys.argv[0], ",".join(tests)))
        sys.exit(2)
    run = Run(name)
    try:
        tests[name](run)
    finally:
        run.close()
    print("ok", name)
