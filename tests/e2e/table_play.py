"""Whole hands against the reference server: tablesim seats robots, the real client plays one seat
(or watches one), and a relay between them hands the client one server frame at a time. After each
frame has been dispatched (the snapshot's FramesReceived counts them) the client's mirror is
compared with a model built from the very frames the server sent: every seat's hand count and
melds, the discards left on the table, the local hand's tiles, the wall ends, the wild tile. At the
end the relayed frames are compared with the server's own trace."""
import os
import queue
import re
import shutil
import socket
import struct
import subprocess
import threading
import time

from tarvex_e2e import BIN, FRAME, Conn, free_port, check

RED_DRAGON = 0x15


def values(f):
    """V0..V3 as the client reads them (low bytes) and the raw 16-bit words."""
    raw = [struct.unpack_from(">H", f, 8 + 2 * k)[0] for k in range(4)]
    return [r & 0xFF for r in raw], raw


def seat_of(bit):
    return {1: 0, 2: 1, 4: 2, 8: 3}.get(bit, -1)


class Tablesim:
    def __init__(self, run, *args):
        self.port = free_port()
        self.trace = os.path.join(run.dir, "trace.txt")
        cmd = [os.path.join(BIN, "tablesim"), "--port", str(self.port), "--trace", self.trace] + list(args)
        self.log = open(os.path.join(run.dir, "tablesim.log"), "w")
        self.proc = subprocess.Popen(cmd, stdout=self.log, stderr=subprocess.STDOUT, env=run.env())
        run.procs.append(self.proc)
        deadline = time.time() + 20
        while time.time() < deadline:
            with socket.socket() as s:
                if s.connect_ex(("127.0.0.1", self.port)) == 0:
                    return
            time.sleep(0.05)
            if self.proc.poll() is not None:
                break
        self.log.flush()
        raise AssertionError("tablesim did not listen:\n" + open(self.log.name).read()[-2000:])


class Relay:
    """Listens where the client connects and forwards to tablesim. Client frames pass at once;
    server frames wait for `forward`, one at a time."""

    def __init__(self, server_port):
        self.port = free_port()
        self.server_port = server_port
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", self.port))
        self.listener.listen(1)
        self.client = None
        self.server = None
        self.sent = queue.Queue()  # frames the client sent, in order
        self.forwarded = []        # commands of the server frames handed to the client
        self.log = []              # both directions, for the report of a mismatch
        self.sent_at = []          # (time, frame) of each frame the client sent
        self.drops = 0

    def reconnect(self, timeout=60.0):
        """The server dropped the client: the drop reaches the client, which comes back by itself
        to the same address; a fresh connection to the server carries its reconnect login."""
        for conn in (self.client, self.server):
            # A shutdown, not just a close: the reader thread still waits on the socket, and
            # only a shutdown sends the end of the stream while it does.
            try:
                conn.sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            conn.sock.close()
        self.drops += 1
        self.dropped_at = time.time()
        self.accept(timeout)

    def accept(self, timeout=30.0):
        self.listener.settimeout(timeout)
        sock, _ = self.listener.accept()
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.client = Conn(sock)
        up = socket.create_connection(("127.0.0.1", self.server_port))
        up.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.server = Conn(up)
        threading.Thread(target=self._upstream, daemon=True).start()

    def _upstream(self):
        client, server = self.client, self.server
        while True:
            f = client.recv_frame(3600)
            if f is None:
                if client.closed:
                    self.sent.put(None)
                    return
                continue
            self.sent.put(f)
            self.sent_at.append((time.time(), f))
            self.log.append(("<", f))
            try:
                server.send(f)
            except OSError:
                return

    def next_server_frame(self, timeout):
        return self.server.recv_frame(timeout)

    def forward(self, f):
        self.client.send(f)
        self.forwarded.append(f[3])
        self.log.append((">", f))

    def client_frames(self):
        out = []
        while True:
            try:
                f = self.sent.get_nowait()
            except queue.Empty:
                return out
            if f is not None:
                out.append(f)


class Mirror:
    """What the client must show, from the frames it was sent and the frames it sent."""

    def __init__(self, observer=False):
        self.observer = observer
        self.own = -1          # server seat of view 0
        self.view = {}         # server seat -> view
        self.in_hand = False
        self.hands = 0
        self.kongs = 0
        self.back_draws = 0
        self.claims = {}
        self.results = []      # per hand: server seat -> amount
        self.restored = 0      # restores completed
        self.restore_frames = []
        self.reset()

    def reset(self):
        self.count = [0] * 4
        self.melds = [0] * 4
        self.discards = [0] * 4     # discards still lying on the table, per server seat
        self.own_tiles = []
        self.front = None           # WallFront at the start of the hand
        self.front_draws = 0
        self.back = None
        self.back_next = False
        self.back_draws_in_hand = 0
        self.wild = None
        self.indicator = None
        self.local_pending = 0      # own discards sent and not yet broadcast back
        self.amounts = {}

    def learn_seats(self, snap):
        for n, p in enumerate(snap["players"]):
            s = seat_of(p["Seat"])
            if s >= 0:
                self.view[s] = n
                if n == 0:
                    self.own = s

    # ---- frames the client sent
    def client_frame(self, f):
        if f[3] == 2 and not self.observer:
            tile = struct.unpack_from(">H", f, 14)[0]
            check(tile & 0x4000, "a discard frame without its tag: %r" % f[8:16].hex())
            self.discard(self.own, tile & 0xFF)
            self.local_pending += 1

    def discard(self, seat, tile):
        self.count[seat] -= 1
        self.discards[seat] += 1
        if seat == self.own and not self.observer:
            check(tile in self.own_tiles, "discarded %#x, not in the hand %s" % (tile, self.own_tiles))
            self.own_tiles.remove(tile)

    def take(self, seat, tile, n):
        self.count[seat] -= n
        if seat == self.own and tile:
            for _ in range(n):
                check(tile in self.own_tiles, "%#x not in the hand %s" % (tile, self.own_tiles))
                self.own_tiles.remove(tile)

    def restore_header(self, f):
        """Command 41: a hand in progress is about to be restored from four command-40 frames."""
        v, _ = values(f)
        self.reset()
        self.in_hand = False  # nothing to compare until the fourth command 40
        self.dealer = seat_of(f[6] & 0x0F)
        self.throws = (v[0], v[1])
        self.wild, self.indicator = v[2], v[3]
        self.restore_frames = []

    def restore_seat(self, f):
        self.restore_frames.append(f)
        if len(self.restore_frames) < 4:
            return
        frames, self.restore_frames = self.restore_frames, []
        self.front_draws = max(values(g)[0][1] for g in frames)
        back_drawn = min(values(g)[0][3] for g in frames)
        for g in frames:
            s = seat_of(g[6] & 0x0F)
            pairs = [(g[16 + 2 * k], g[17 + 2 * k]) for k in range(24)]
            hand = [t for m, t in pairs if m & 0xF0 == 0x10]
            melds = sorted((t for m, t in pairs if m & 0xF0 == 0x20 and t not in (RED_DRAGON, self.wild)),
                           key=lambda t: (-(t >> 4), t & 0x0F))
            self.count[s] = len(hand)
            groups = group_melds(melds)
            self.melds[s] = len(groups) if groups is not None else (len(melds) + 2) // 3
            self.discards[s] = g[7]
            if s == self.own and not self.observer:
                self.own_tiles = list(hand)
        t1, t2 = self.throws
        start = (2 * (t1 + t2 + 17 * ((self.view[self.dealer] + 13 - t1) % 4))) % 136
        self.front = start
        self.back = (start + 134) % 136
        for _ in range(back_drawn):
            self.back = (self.back + 1) % 136 if self.back % 2 == 0 else (self.back + 133) % 136
        self.back_draws_in_hand = back_drawn
        self.in_hand = True
        self.restored += 1

    # ---- frames the server sent
    def server_frame(self, f):
        cmd, seat = f[3], seat_of(f[6])
        v, raw = values(f)
        if cmd == 41:
            self.restore_header(f)
        elif cmd == 40:
            self.restore_seat(f)
        elif cmd == 4:
            self.reset()
            self.in_hand = True
            self.hands += 1
            self.dice = v
            self.dealer = seat
        elif cmd == 1 and self.in_hand:
            self.count[seat] += 4
            self.front_draws += 4
            if seat == self.own:
                self.own_tiles += [t for t in v if t]
        elif cmd == 5 and self.in_hand:
            self.count[seat] += 1
            if self.back_next:
                self.back_next = False
                self.back_draws += 1
                self.back_draws_in_hand += 1
                self.back = (self.back + 1) % 136 if self.back % 2 == 0 else (self.back + 133) % 136
            else:
                self.front_draws += 1
            if seat == self.own and v[3]:
                self.own_tiles.append(v[3])
        elif cmd == 14 and self.in_hand:
            self.wild, self.indicator = v[2], v[3]
            self.front_draws += 1  # the indicator is the next tile of the front
        elif cmd == 2 and self.in_hand:
            if seat == self.own and not self.observer:
                check(self.local_pending > 0, "the server discarded for the local seat")
                self.local_pending -= 1
            else:
                self.discard(seat, v[3])
            self.last_discarder = seat
        elif cmd == 7 and self.in_hand:
            op = v[0]
            self.claims[op] = self.claims.get(op, 0) + 1
            if op in (4, 8, 16):
                d = self.last_discarder
                self.discards[d] -= 1
                if op == 4:
                    taken = [v[1], v[2]]
                    self.count[seat] -= 2
                    if seat == self.own:
                        for t in taken:
                            check(t in self.own_tiles, "chow tile %#x not in %s" % (t, self.own_tiles))
                            self.own_tiles.remove(t)
                else:
                    self.take(seat, v[1], 2 if op == 8 else 3)
                self.melds[seat] += 1
                if op == 16:
                    self.back_next = True
                    self.kongs += 1
            elif op == 32:
                self.take(seat, v[1], 4)
                self.melds[seat] += 1
                self.back_next = True
                self.kongs += 1
            elif op == 64:
                self.take(seat, v[3], 1)
                self.back_next = True
                self.kongs += 1
            elif op == 128:
                self.in_hand = False  # the reveal rearranges the hands
        elif cmd == 15:
            self.in_hand = False
        elif cmd == 9:
            self.in_hand = False
            if seat >= 0 and raw[1] == 1 and struct.unpack_from("<Q", f, 16)[0] == 0:
                self.amounts.setdefault(seat, 0)
            if len(self.amounts) == 4 and not any(self.amounts.values()) and seat == 3:
                self.results.append(dict(self.amounts))
        elif cmd == 17 and f[7] == 3:
            amount = struct.unpack_from("<Q", f, 16)[0]
            self.amounts[seat] = amount if raw[2] == 1 else -amount
            if seat == 3:
                self.results.append(dict(self.amounts))

    # ---- the comparison
    def problems(self, snap, images_of_view):
        """What the snapshot gets wrong; empty when it agrees."""
        out = []
        if not self.in_hand:
            return out
        t = snap["table"]
        players = snap["players"]
        # A discard that was claimed moved into a meld: its image is some slot's again.
        # Melds run from slot 1 (view 0) or 2 up to two below MeldCursor; slots between the
        # melds and HandStart may keep stale copies of tiles that moved.
        held = set()
        for n, p in enumerate(players):
            used = list(range(1 if n == 0 else 2, p["MeldCursor"] - 2))
            used += range(p["HandStart"], p["HandStart"] + p["HandCount"])
            held |= {p["Slots"][i][2] for i in used if 0 <= i < 18 and p["Slots"][i][0] != 0}
        for s, n in self.view.items():
            p = players[n]
            if p["HandCount"] != self.count[s]:
                out.append("seat %d (view %d) holds %d tiles, the server dealt it %d" % (s, n, p["HandCount"], self.count[s]))
            melds = (p["HandStart"] - 4) // 3
            if melds != self.melds[s]:
                out.append("seat %d (view %d) shows %d melds, expected %d" % (s, n, melds, self.melds[s]))
            mine = images_of_view.get(n, [])
            # The newest discard put into a row blinks; the snapshot may catch it hidden.
            lying = sum(1 for i in mine if i not in held and (snap["images"][i]["visible"] or i in mine[-2:]))
            if lying != self.discards[s]:
                out.append("view %d shows %d discards, expected %d" % (n, lying, self.discards[s]))
        # An observer's client handles the watched seat's claims like a hidden hand's.
        if self.own >= 0 and self.own_tiles and not self.observer:
            p = players[0]
            shown = sorted(p["Slots"][i][1] & 0xFF for i in range(p["HandStart"], p["HandStart"] + p["HandCount"]))
            if shown != sorted(self.own_tiles):
                out.append("the local hand shows %s, the server dealt %s" % ([hex(x) for x in shown], [hex(x) for x in sorted(self.own_tiles)]))
        if self.front is not None:
            if t["WallFront"] != (self.front + self.front_draws) % 136:
                out.append("WallFront %d, expected %d" % (t["WallFront"], (self.front + self.front_draws) % 136))
            if t["WallBack"] != self.back:
                out.append("WallBack %d, expected %d" % (t["WallBack"], self.back))
        left = 136 - self.front_draws - self.back_draws_in_hand
        # Once the front has eaten into the back end's stack, that stack is gone from the wall.
        if self.wild is not None and t["IndicatorImage"] >= 0 and left > 2:
            # The indicator lies face up on the back end of the wall, and moves with it.
            ind, end = snap["images"][t["IndicatorImage"]], snap["images"][t["WallBack"]]
            if abs(ind["left"] - end["left"]) > 0.5 or not ind["top"] < end["top"] or not ind["visible"]:
                out.append("the indicator lies at (%s, %s), the back end at (%s, %s)"
                           % (ind["left"], ind["top"], end["left"], end["top"]))
        if self.wild is not None and (t["WildTile"] != self.wild or t["IndicatorTile"] != self.indicator):
            out.append("wild %r indicator %r, expected %r %r" % (t["WildTile"], t["IndicatorTile"], self.wild, self.indicator))
        return out

    def start_wall(self, snap):
        """The wall ends once command 4 has been handled, checked against the dice."""
        d = self.dice
        s = self.view[self.dealer]
        front = (2 * (sum(d) + 17 * ((s + 13 - d[0] - d[1]) % 4))) % 136
        t = snap["table"]
        check(t["WallFront"] == front and t["WallBack"] == (front + 134) % 136,
              "wall ends %d/%d after dice %s with the dealer in view %d, expected %d/%d"
              % (t["WallFront"], t["WallBack"], d, s, front, (front + 134) % 136))
        self.front = front - self.front_draws
        self.back = (front + 134) % 136


def group_melds(tiles):
    """A sorted meld list split into melds (pung, chow or kong, from its first tile on)."""
    if not tiles:
        return []
    first = tiles[0]
    options = [[first] * 3]
    if first >> 4 != 1 and (first & 0x0F) <= 7:
        options.append([first, first + 1, first + 2])
    options.append([first] * 4)
    for meld in options:
        rest = list(tiles)
        try:
            for t in meld:
                rest.remove(t)
        except ValueError:
            continue
        tail = group_melds(rest)
        if tail is not None:
            return [meld] + tail
    return None


def empty_spot(snap):
    """A point of the table area that no visible element or tile covers."""
    boxes = [e for family in snap["elements"].values() for e in family if e.get("visible")]
    boxes += [i for i in snap["images"] if i["visible"]]
    w = snap["window"]
    for fy in (0.45, 0.55, 0.35, 0.65):
        for fx in (0.3, 0.7, 0.25, 0.75, 0.4, 0.6):
            x, y = w["tableWidth"] * fx, w["tableHeight"] * fy
            if not any(b["left"] <= x < b["left"] + b["width"] and b["top"] <= y < b["top"] + b["height"] for b in boxes):
                return x, y
    raise AssertionError("no empty spot on the table")


class Player:
    """How the local seat plays: by its own countdown, or by clicks the test decides."""

    def __init__(self, run, clicks):
        self.run = run
        self.clicks = clicks
        self.pipe = os.path.join(run.dir, "input") if clicks else None
        self.done = set()
        self.used = {}

    def env(self):
        return {"TARVEX_INPUT_SCRIPT": self.pipe} if self.pipe else {}

    def say(self, line):
        fd = os.open(self.pipe, os.O_WRONLY | os.O_NONBLOCK)
        try:
            os.write(fd, (line + "\n").encode())
        finally:
            os.close(fd)

    def click(self, box, how="click"):
        self.say("%s %.1f %.1f" % (how, box["left"] + box["width"] / 2, box["top"] + box["height"] / 2))

    def press_start(self, timeout=20.0):
        """Clicks Start (button 2 of the bar) once the settlement has enabled it."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            snap = self.run.snapshot()
            if snap and snap["hand"]["HandInProgress"] == 0 and snap["hand"]["StartLocked"] == 0:
                start = snap["elements"]["AnNiu"][2]
                if start["visible"] and start["enabled"]:
                    self.click(start)
                    self.used["start"] = self.used.get("start", 0) + 1
                    return
            time.sleep(0.05)
        raise AssertionError("Start never became pressable")

    def choose(self, seq):
        """With several kong candidates the client shows them and waits (no countdown runs):
        take the first."""
        deadline = time.time() + 5
        while time.time() < deadline:
            snap = self.run.snapshot()
            if snap and snap["seq"] > seq:
                choices = [g for g in snap["elements"]["Gang"] if g["visible"] and g["enabled"]]
                if choices:
                    self.click(choices[0])
                    self.used["kong choice"] = self.used.get("kong choice", 0) + 1
                    return
                if snap["hand"]["InputPhase"] != 0:
                    return
            time.sleep(0.05)

    def act(self, snap, mirror):
        """Answers what the snapshot offers, once per situation. Returns what it did."""
        if not self.clicks or not mirror.in_hand:
            return None
        hand = snap["hand"]
        ops = hand["OfferedOps"]
        key = (snap["net"]["FramesReceived"], tuple(ops), hand["MayDiscard"])
        if key in self.done:
            return None
        buttons = snap["elements"]["Operation"]
        lit = [i for i in range(5) if ops[i] == 2 and buttons[i]["visible"]]
        for op, name in ((3, "win"), (2, "kong"), (1, "pung")):
            if op in lit:
                self.done.add(key)
                self.click(buttons[op])
                self.used[name] = self.used.get(name, 0) + 1
                if op == 2:
                    self.choose(snap["seq"])
                return name
        if 4 in lit and hand["MayDiscard"] == 0:
            self.done.add(key)
            self.say("rclick %.1f %.1f" % empty_spot(snap))
            self.used["pass"] = self.used.get("pass", 0) + 1
            return "pass"
        if hand["MayDiscard"] and lit in ([], [4]):
            p = snap["players"][0]
            if (p["HandCount"] - 2) % 3 != 0:
                return None
            self.done.add(key)
            # Throws the freshly drawn tile, which stands apart at the right end.
            slot = p["HandStart"] + p["HandCount"] - 1
            image = p["Slots"][slot][2]
            self.click(snap["images"][image])
            self.used["discard"] = self.used.get("discard", 0) + 1
            return "discard"
        return None


def dispatched(run, k, f, timeout=60.0):
    """The snapshot once the client has taken its k-th frame from the ring."""
    deadline = time.time() + timeout
    snap = None
    while time.time() < deadline:
        snap = run.snapshot()
        if snap is not None and snap["net"]["FramesReceived"] >= k:
            return snap
        time.sleep(0.01)
    raise AssertionError("frame %d (command %d) was never handled; FramesReceived %s"
                         % (k, f[3], snap and snap["net"]["FramesReceived"]))


def private_client(run):
    """The table program in a directory of the test's own, so that the files it writes beside
    itself (the record file) belong to this test alone."""
    home = os.path.join(run.dir, "hall")
    os.makedirs(home, exist_ok=True)
    target = os.path.join(home, "tarvex-table")
    # The plug-ins (sound, camera, browser) go with it: the program looks for them beside itself.
    for name in ["tarvex-table"] + [n for n in os.listdir(BIN) if n.startswith("libtarvex-")]:
        if os.path.exists(os.path.join(home, name)):
            continue
        try:
            os.link(os.path.join(BIN, name), os.path.join(home, name))
        except OSError:
            shutil.copy2(os.path.join(BIN, name), os.path.join(home, name))
    return target


def client_pid(run):
    """The process id of the table program this test started (found by its snapshot path)."""
    return client_pid_by_state(run.state)


def client_pid_by_state(state):
    """The process id of the table program that writes its snapshot to state, if one runs."""
    wanted = ("TARVEX_STATE_DUMP=" + state).encode()
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if wanted in f.read().split(b"\0") and os.path.basename(os.readlink("/proc/%s/exe" % pid)) == "tarvex-table":
                    return int(pid)
        except OSError:
            continue
    return None


def usage(pid):
    """CPU seconds so far, resident and peak resident memory in MB of a process."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    mem = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                mem[key] = int(rest.split()[0]) / 1024
    return cpu, mem.get("VmRSS"), mem.get("VmHWM")


def play(run, lobby_args, hands, clicks=False, sim_args=(), observer=False, on_hand_end=None,
         frame_gap=90.0, after_accept=None, on_frame=None, reconnects=False, stop_when=None,
         before_lobby=None, client=None, extra_env=None):
    """Plays `hands` hands; returns (mirror, player, tablesim, relay, lobby)."""
    sim = Tablesim(run, "--robot-wait", "0", "--robot-think", "60", *sim_args)
    if before_lobby:
        before_lobby(sim)
    relay = Relay(sim.port)
    player = Player(run, clicks)
    env_extra = player.env()
    env_extra.update(extra_env or {})
    lobby = run.lobby("--host", "127.0.0.1", "--port", str(relay.port), *lobby_args, extra_env=env_extra,
                      client=client or private_client(run))
    relay.accept()
    if after_accept:
        after_accept(sim)
    mirror = Mirror(observer)
    images_of_view = {}
    checked = 0
    ended = 0
    while ended < hands:
        f = relay.next_server_frame(frame_gap)
        if f is None and reconnects and relay.server.closed:
            relay.reconnect()
            continue
        if f is None:
            raise AssertionError("no frame from the server (closed: %s) after %d frames; tablesim log:\n%s"
                                 % (relay.server.closed, len(relay.forwarded), open(sim.log.name).read()[-3000:]))
        for c in relay.client_frames():
            mirror.client_frame(c)
        relay.forward(f)
        mirror.server_frame(f)
        k = len(relay.forwarded)
        snap = dispatched(run, k, f)
        if f[3] in (3, 20, 4) or not mirror.view:
            mirror.learn_seats(snap)
        if f[3] == 4 and mirror.dealer in mirror.view:
            mirror.start_wall(snap)
        if f[3] == 2 and mirror.in_hand:
            images_of_view.setdefault(snap["table"]["LastDiscarderView"], []).append(snap["table"]["LastDiscardImage"])
        if f[3] == 4:
            images_of_view = {}
        if f[3] == 40 and mirror.in_hand:
            # The restored discards lie face down where the restore put them.
            images_of_view = {n: list(images) for n, images in enumerate(snap["restore"]["DiscardImages"])}
        if f[3] == 7 and values(f)[0][0] in (4, 8, 16) and mirror.in_hand:
            # The claimed discard leaves its row: into the meld's last slot, or over the meld as
            # an exposed kong's fourth tile.
            claimed = images_of_view.get(mirror.view[mirror.last_discarder], [None]).pop()
            p = snap["players"][mirror.view[seat_of(f[6])]]
            meld = [p["Slots"][i][2] for i in range(max(1, p["MeldCursor"] - 5), p["MeldCursor"] - 2)]
            check(claimed in meld or values(f)[0][0] == 16,
                  "the claimed discard (image %s) is not in the new meld %s" % (claimed, meld))
        # The client's own actions (its countdown, the clicks) reach the model through the frames
        # it sends, which may lag the snapshot a little: agree within a few seconds.
        wrong = mirror.problems(snap, images_of_view)
        settle = time.time() + 5
        while wrong and time.time() < settle:
            time.sleep(0.05)
            for c in relay.client_frames():
                mirror.client_frame(c)
            snap = run.snapshot() or snap
            wrong = mirror.problems(snap, images_of_view)
        if wrong:
            recent = "\n".join("  %s cmd=%d seat=%#x v=%s" % (w, g[3], g[6], values(g)[1])
                                for w, g in relay.log[-12:])
            raise AssertionError("after frame %d (command %d): %s\nviews %s; discards %s; last frames:\n%s"
                                 % (k, f[3], "; ".join(wrong), mirror.view, images_of_view, recent))
        checked += 1
        if on_frame:
            on_frame(k, f, snap, mirror)
        if mirror.in_hand:
            player.act(snap, mirror)
        if len(mirror.results) > ended:  # the last result frame of the hand
            ended += 1
            if stop_when and stop_when(mirror):
                break
            if on_hand_end:
                on_hand_end(ended, snap, relay, mirror, player)
            elif clicks:
                player.press_start()
    mirror.checked = checked
    # The client's own audit agrees: no frame of these hands left its table short or over.
    audit = (run.snapshot() or {}).get("audit", {})
    check(audit.get("Desyncs") == 0, "the client's mirror audit found a desync: %s" % audit)
    return mirror, player, sim, relay, lobby


def trace_commands(trace, session_pattern):
    """Commands of the frames the trace shows going to one session, in order."""
    out = []
    rx = re.compile(r"^\S+ > .*%s.* cmd=(\d+) " % session_pattern)
    with open(trace, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = rx.match(line)
            if m:
                out.append(int(m.group(1)))
    return out
