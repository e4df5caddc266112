"""Whole hands against the reference server: tablesim seats robots, the real client plays one seat
(or watches one), and a relay between them hands the client one server frame at a time. After each
frame has been dispatched (the snapshot's FramesReceived counts them) the client's mirror is
compared with a model built from the very frames the server sent: every seat's hand count and
melds, the discards left on the table, the local hand's tiles, the wall ends, the wild tile. At the
end the relayed frames are compared with the server's own trace."""
import os
import queue
import re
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
        raise AssertionError("tablesim did not listen")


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
        while True:
            f = self.client.recv_frame(3600)
            if f is None:
                if self.client.closed:
                    self.sent.put(None)
                    return
                continue
            self.sent.put(f)
            self.log.append(("<", f))
            try:
                self.server.send(f)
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
        self.wild = None
        self.indicator = None
        self.local_pending = 0      # own discards sent and not yet broadcast back
        self.amounts = {}
        self.drawn = False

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

    # ---- frames the server sent
    def server_frame(self, f):
        cmd, seat = f[3], seat_of(f[6])
        v, raw = values(f)
        if cmd == 4:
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
                self.drawn = True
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
        if self.own >= 0 and self.own_tiles:
            p = players[0]
            shown = sorted(p["Slots"][i][1] & 0xFF for i in range(p["HandStart"], p["HandStart"] + p["HandCount"]))
            if shown != sorted(self.own_tiles):
                out.append("the local hand shows %s, the server dealt %s" % ([hex(x) for x in shown], [hex(x) for x in sorted(self.own_tiles)]))
        if self.front is not None:
            if t["WallFront"] != (self.front + self.front_draws) % 136:
                out.append("WallFront %d, expected %d" % (t["WallFront"], (self.front + self.front_draws) % 136))
            if t["WallBack"] != self.back:
                out.append("WallBack %d, expected %d" % (t["WallBack"], self.back))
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
            w = snap["window"]
            self.say("rclick %.1f %.1f" % (w["tableWidth"] / 2, w["tableHeight"] * 0.45))
            self.used["pass"] = self.used.get("pass", 0) + 1
            return "pass"
        if hand["MayDiscard"] and not lit or (hand["MayDiscard"] and lit == [4]):
            p = snap["players"][0]
            if (p["HandCount"] - 2) % 3 != 0:
                return None
            self.done.add(key)
            # The freshly drawn tile stands apart at the right end; throw the first one instead
            # when it is not wild, so the hand changes shape.
            slot = p["HandStart"] + p["HandCount"] - 1
            image = p["Slots"][slot][2]
            self.click(snap["images"][image])
            self.used["discard"] = self.used.get("discard", 0) + 1
            return "discard"
        return None


def play(run, lobby_args, hands, clicks=False, sim_args=(), observer=False, on_hand_end=None,
         timeout_per_hand=120.0):
    """Plays `hands` hands; returns (mirror, player, tablesim, relay, lobby)."""
    sim = Tablesim(run, "--robot-wait", "0", "--robot-think", "60", *sim_args)
    relay = Relay(sim.port)
    player = Player(run, clicks)
    env_extra = player.env()
    lobby = run.lobby("--host", "127.0.0.1", "--port", str(relay.port), *lobby_args, extra_env=env_extra)
    relay.accept()
    mirror = Mirror(observer)
    images_of_view = {}
    checked = 0
    ended = 0
    deadline = time.time() + timeout_per_hand
    while ended < hands:
        f = relay.next_server_frame(max(0.1, deadline - time.time()))
        if f is None:
            raise AssertionError("no frame from the server (closed: %s) after %d frames; tablesim log:\n%s"
                                 % (relay.server.closed, len(relay.forwarded), open(sim.log.name).read()[-3000:]))
        for c in relay.client_frames():
            mirror.client_frame(c)
        relay.forward(f)
        mirror.server_frame(f)
        k = len(relay.forwarded)
        snap = run.wait_state(lambda s: s["net"]["FramesReceived"] >= k, "frame %d (command %d) dispatched" % (k, f[3]), 60)
        if f[3] in (3, 20, 4) or not mirror.view:
            mirror.learn_seats(snap)
        if f[3] == 4 and mirror.dealer in mirror.view:
            mirror.start_wall(snap)
        if f[3] == 2 and mirror.in_hand:
            images_of_view.setdefault(snap["table"]["LastDiscarderView"], []).append(snap["table"]["LastDiscardImage"])
        if f[3] == 4:
            images_of_view = {}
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
        if mirror.in_hand:
            player.act(snap, mirror)
        if f[3] == 17 and f[7] == 3 and seat_of(f[6]) == 3 or mirror.drawn and f[3] == 9 and seat_of(f[6]) == 3:
            ended += 1
            mirror.drawn = False
            deadline = time.time() + timeout_per_hand
            if on_hand_end:
                on_hand_end(ended, snap, relay, mirror)
    mirror.checked = checked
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
