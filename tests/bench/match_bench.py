#!/usr/bin/env python3
"""The match benchmark: a whole robots match played headless on loopback by the release build,
the local seat played by its own turn countdown, and the client's costs set beside those of a
bare Qt window of the same size.

tablesim seats the client and fills the other seats with robots after --robot-wait; the client is
started by the lobby stand-in the way a player's lobby starts it. Hands are followed in tablesim's
trace (every frame to the client's session, one line each); CPU and memory come from /proc. No
state snapshot is written: it would cost the client CPU of its own.

Figures:
  idle CPU, seated   the 20 s before the match starts (logged in, waiting for the robots), from
                     the threads' run time in /proc/<pid>/task/*/schedstat
  idle CPU, between  20 s between hand 1 and hand 2 (tablesim --hand-pause holds the next deal)
  CPU per hand       from the hand's first frame to 3 s after its last result frame
  CPU per frame      the same CPU over the frames the client received in those spans
  wake-ups per hand  the main thread's voluntary context switches over the same spans: each is one
                     sleep of the event loop that something ended
  CPU per hand at the client's pace
                     the bare window woken by a timer as often as the client woke during the hands
                     (TARVEX_BARE_WAKE_MS), once doing nothing and once repainting a tile-sized
                     rectangle at each wake (TARVEX_BARE_REPAINT); its CPU over the idle span,
                     per wake, times the client's wake-ups per hand. The least any Qt window
                     pays on this machine for the pace the game's frames and timers set
  peak RSS           VmHWM when seated, after hand 1 and after the last hand
  first frame        start to the first painted frame (TARVEX_EXIT_AFTER_FIRST_FRAME), median;
                     the programs' runs alternate. Beside the plain bare window, the same window
                     drawing one line of Chinese text (TARVEX_BARE_TEXT): its first frame pays
                     for the font database and the fallback font, as the table's does

The bare window (tarvex-bare-window) is started by the same lobby, so both start-up times include
the same process start.

usage: match_bench.py [--bin DIR] [--hands N] [--runs N] [--idle SECONDS] [--seed S] [--keep]
"""
import argparse
import os
import re
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CLK_TCK = os.sysconf("SC_CLK_TCK")
SETTLE = 3.0  # seconds after a start or a hand's end before a quiet span is measured


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK_TCK


def run_ns(pid):
    """Nanoseconds on a CPU of every live thread (/proc/<pid>/task/*/schedstat): the tick counts
    of /proc/<pid>/stat are too coarse for a quiet process over 20 s."""
    total = 0
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            continue
    return total


def wake_ups(pid):
    """Voluntary context switches of the main thread: each is a sleep in the event loop's poll."""
    with open("/proc/%d/task/%d/status" % (pid, pid)) as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    raise RuntimeError("no context switches for %d" % pid)


def peak_rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("no VmHWM for %d" % pid)


def children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def free_port():
    """A loopback port below 32768: the client keeps ports in signed 16-bit numbers."""
    import random
    for _ in range(200):
        port = random.randint(20000, 32000)
        with socket.socket() as s:
            try:
                s.bind(("127.0.0.1", port))
            except OSError:
                continue
            return port
    raise RuntimeError("no free port below 32768")


class Lines:
    """A process whose standard output and error are read line by line, each line with the time
    it arrived."""

    def __init__(self, cmd, env, stdin=False):
        self.proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     stdin=subprocess.PIPE if stdin else subprocess.DEVNULL,
                                     text=True, encoding="utf-8", errors="replace")
        self.lines = []
        self.cond = threading.Condition()
        for stream in (self.proc.stdout, self.proc.stderr):
            threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            now = time.monotonic()
            with self.cond:
                self.lines.append((now, line.rstrip("\n")))
                self.cond.notify_all()

    def wait_line(self, pattern, timeout):
        """(arrival time, line) of the first line matching pattern."""
        rx = re.compile(pattern)
        deadline = time.monotonic() + timeout
        with self.cond:
            while True:
                for at, line in self.lines:
                    if rx.search(line):
                        return at, line
                left = deadline - time.monotonic()
                if left <= 0:
                    raise RuntimeError("no line matching %r in %.0f s; last lines:\n%s"
                                       % (pattern, timeout, "\n".join(l for _, l in self.lines[-30:])))
                self.cond.wait(left)

    def stop(self):
        if self.proc.poll() is None:
            if self.proc.stdin:
                try:
                    self.proc.stdin.write("quit\n")
                    self.proc.stdin.flush()
                except (OSError, ValueError):
                    pass
            else:
                self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


class Bench:
    def __init__(self, args):
        self.args = args
        self.bin = os.path.abspath(args.bin)
        self.dir = tempfile.mkdtemp(prefix="tarvex-match-bench-")
        self.started = []

    def path(self, program):
        p = os.path.join(self.bin, program)
        if not os.access(p, os.X_OK):
            sys.exit("match_bench: %s is missing (build it first)" % p)
        return p

    def env(self, bus, extra=None):
        env = dict(os.environ)
        env.pop("TARVEX_STATE_DUMP", None)
        env.pop("TARVEX_EXIT_AFTER_FIRST_FRAME", None)
        env.update({
            "QT_QPA_PLATFORM": "offscreen",
            "TARVEX_AUTO_DIALOGS": "ok",
            "TARVEX_WINDOW_BUS": bus,
            "TARVEX_SCREEN": "1024x768",
        })
        env.update(extra or {})
        return env

    def new_dir(self, name):
        # Private, as the window bus insists its directory is.
        d = os.path.join(self.dir, name)
        os.makedirs(d, mode=0o700)
        return d

    def private_client(self, home):
        """The client in a folder of its own: it writes its hand records beside itself."""
        target = os.path.join(home, "tarvex-table")
        # The plug-ins go with it, as in the install tree: the program looks for them beside itself.
        for name in ["tarvex-table"] + [n for n in os.listdir(self.bin) if n.startswith("libtarvex-")]:
            try:
                os.link(self.path(name), os.path.join(home, name))
            except OSError:
                shutil.copy2(self.path(name), os.path.join(home, name))
        return target

    def tablesim(self, name, *extra):
        port = free_port()
        trace = os.path.join(self.dir, name + ".trace")
        cmd = [self.path("tablesim"), "--port", str(port), "--trace", trace, "--seed", str(self.args.seed),
               "--balance", "100000000"] + list(extra)
        sim = Lines(cmd, self.env(self.dir))
        self.started.append(sim)
        sim.wait_line(r"listening on", 20)
        return port, trace

    def lobby(self, program, port, bus, extra_env=None, user="bencher"):
        cmd = [self.path("tarvex-lobby"), "--headless", "--exit-with-client", "--client", program,
               "--host", "127.0.0.1", "--port", str(port), "--user", user]
        lobby = Lines(cmd, self.env(bus, extra_env), stdin=True)
        self.started.append(lobby)
        return lobby

    def started_child(self, lobby, timeout=20):
        lobby.wait_line(r"starting client", timeout)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            kids = children(lobby.proc.pid)
            if kids:
                return kids[0]
            time.sleep(0.01)
        raise RuntimeError("the lobby started no program")

    # ---- start to the first frame
    def first_frame_once(self, program, port, n, name=None, extra_env=None):
        bus = self.new_dir("bus-ff-%s-%d" % (name or os.path.basename(program), n))
        env = {"TARVEX_EXIT_AFTER_FIRST_FRAME": "1"}
        env.update(extra_env or {})
        lobby = self.lobby(program, port, bus, env, user="ff%d" % n)
        t0, _ = lobby.wait_line(r"starting client", 20)
        t1, _ = lobby.wait_line(r"^first frame painted$", 60)
        lobby.wait_line(r"client exited", 30)
        lobby.stop()
        return t1 - t0

    def first_frames(self):
        """Start-up runs of the bare window and the client, alternating, so that both meet the
        machine in the same state (its speed drifts over minutes); median of each."""
        port, _ = self.tablesim("ff", "--robot-wait", "3600")
        bare = self.path("tarvex-bare-window")
        programs = {"bare": (bare, None), "bare-text": (bare, {"TARVEX_BARE_TEXT": "1"}),
                    "client": (self.private_client(self.new_dir("hall-ff")), None)}
        times = {name: [] for name in programs}
        for n in range(self.args.runs):
            for name, (program, env) in programs.items():
                times[name].append(self.first_frame_once(program, port, n, name, env))
        return {name: (statistics.median(t), t) for name, t in times.items()}

    # ---- the bare window
    def bare_window(self, first, runs):
        port, _ = self.tablesim("bare", "--robot-wait", "3600")
        bus = self.new_dir("bus-bare")
        lobby = self.lobby(self.path("tarvex-bare-window"), port, bus)
        pid = self.started_child(lobby)
        time.sleep(SETTLE)
        rss = peak_rss_mib(pid)
        idle = self.idle(pid)
        lobby.stop()
        return {"first": first, "first_runs": runs, "rss_start": rss, "idle_seated": idle}

    def bare_at_pace(self, hands):
        """CPU per wake of the bare window woken as often as the client was during the hands,
        without and with a tile repainted at each wake."""
        wakes = sum(h["wakes"] for h in hands)
        span = sum(h["span"] for h in hands)
        if wakes <= 0:
            return None
        every_ms = max(1, round(1000.0 * span / wakes))
        port, _ = self.tablesim("bare-pace", "--robot-wait", "3600")
        out = {"every_ms": every_ms}
        for name, repaint in (("wake", "0"), ("repaint", "1")):
            lobby = self.lobby(self.path("tarvex-bare-window"), port, self.new_dir("bus-pace-" + name),
                               {"TARVEX_BARE_WAKE_MS": str(every_ms), "TARVEX_BARE_REPAINT": repaint},
                               user="pace-" + name)
            pid = self.started_child(lobby)
            time.sleep(SETTLE)
            c0, w0 = run_ns(pid), wake_ups(pid)
            time.sleep(self.args.idle)
            c1, w1 = run_ns(pid), wake_ups(pid)
            lobby.stop()
            out[name] = (c1 - c0) / 1e9 / max(1, w1 - w0)
        return out

    def idle(self, pid):
        """Per cent of one core over the idle span."""
        c0, t0 = run_ns(pid), time.monotonic()
        time.sleep(self.args.idle)
        c1, t1 = run_ns(pid), time.monotonic()
        return 100.0 * (c1 - c0) / 1e9 / (t1 - t0)

    # ---- the client
    def client(self, first, runs):
        out = {"first": first, "first_runs": runs}

        wait = SETTLE + self.args.idle + 8  # the robots come once the seated span is measured
        pause = int(SETTLE + self.args.idle + 3)
        port, trace = self.tablesim("match", "--robot-wait", str(wait), "--robot-think", "100",
                                    "--turn-seconds", "1", "--timeout-limit", "0",
                                    "--hand-pause", str(pause))
        home = self.new_dir("hall")
        lobby = self.lobby(self.private_client(home), port, self.new_dir("bus"))
        pid = self.started_child(lobby)
        follower = TraceFollower(trace)
        follower.wait(lambda f: f.logged_in, 30, "the login reply")
        time.sleep(SETTLE)
        out["rss_start"] = peak_rss_mib(pid)
        out["idle_seated"] = self.idle(pid)
        check_alive(pid, lobby)
        hands = []
        for n in range(1, self.args.hands + 1):
            follower.wait(lambda f: f.hands_started >= n, 120, "the deal of hand %d" % n)
            c0, w0, t0 = cpu_seconds(pid), wake_ups(pid), time.monotonic()
            frames0 = follower.frames
            follower.wait(lambda f: f.hands_ended >= n, 600, "the end of hand %d" % n)
            time.sleep(SETTLE)
            c1, w1, t1 = cpu_seconds(pid), wake_ups(pid), time.monotonic()
            hands.append({"cpu": c1 - c0, "frames": follower.frames - frames0, "wakes": w1 - w0, "span": t1 - t0,
                          "seconds": follower.end_times[n - 1] - follower.start_times[n - 1]})
            print("  hand %d: %.2f s CPU, %d frames, %d wake-ups, %.0f s of play" % (
                n, hands[-1]["cpu"], hands[-1]["frames"], hands[-1]["wakes"], hands[-1]["seconds"]), flush=True)
            if n == 1:
                out["rss_hand1"] = peak_rss_mib(pid)
                if self.args.hands > 1:
                    out["idle_between"] = self.idle(pid)
                    check_alive(pid, lobby)
                    follower.poll()
                    if follower.hands_started > 1:
                        raise RuntimeError("hand 2 began within the span measured as idle")
        out["rss_last"] = peak_rss_mib(pid)
        out["hands"] = hands
        out["trace"] = trace
        lobby.stop()
        return out

    def close(self):
        for p in reversed(self.started):
            p.stop()
        if self.args.keep:
            print("kept", self.dir)
        else:
            shutil.rmtree(self.dir, ignore_errors=True)


def check_alive(pid, lobby):
    if not os.path.exists("/proc/%d" % pid):
        raise RuntimeError("the client ended; lobby:\n%s" % "\n".join(l for _, l in lobby.lines[-30:]))


class TraceFollower:
    """Reads tablesim's trace as it grows: the frames sent to the (one) player's session, the
    login reply and where each hand starts and ends."""

    FRAME = re.compile(r"^\S+ > s\d+ seat\d+ cmd=(\d+) ")

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = ""
        self.frames = 0
        self.logged_in = False
        self.hands_started = 0
        self.hands_ended = 0
        self.start_times = []
        self.end_times = []
        self.results = 0
        self.last_result = None

    def poll(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                f.seek(self.offset)
                data = f.read()
                self.offset = f.tell()
        except OSError:
            return
        now = time.monotonic()
        text = self.partial + data
        lines = text.split("\n")
        self.partial = lines.pop()
        for line in lines:
            m = self.FRAME.match(line)
            if not m:
                continue
            cmd = int(m.group(1))
            self.frames += 1
            if cmd == 18:
                self.logged_in = True
            elif cmd == 4:
                self.close_hand(now)
                self.hands_started += 1
                self.start_times.append(now)
                self.results = 0
            elif cmd in (9, 17) and self.hands_started > self.hands_ended:
                # Four hand results, and sixteen result items after a win: all sent at once.
                self.results += 1
                self.last_result = now
        # The result frames of a hand leave the server together; a quiet half second after the
        # fourth one ends the hand.
        if self.results >= 4 and self.last_result is not None and now - self.last_result > 0.5:
            self.close_hand(self.last_result)

    def close_hand(self, at):
        if self.hands_started > self.hands_ended and self.results >= 4:
            self.hands_ended += 1
            self.end_times.append(at)
            self.results = 0
            self.last_result = None

    def wait(self, test, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.poll()
            if test(self):
                return
            time.sleep(0.05)
        raise RuntimeError("tablesim's trace never showed %s (%s)" % (what, self.path))


def ratio(a, b):
    if b > 0:
        return "%.1f×" % (a / b)
    # Offscreen, a bare window that paints nothing runs no code at all while it idles.
    return "— (bare window at 0)" if a > 0 else "—"


def report(bare, client, hands_wanted, idle_seconds, pace=None):
    hands = client["hands"]
    cpu = sum(h["cpu"] for h in hands)
    frames = sum(h["frames"] for h in hands)
    n = len(hands)
    last = "after hand %d" % n
    rows = [
        ("idle CPU, seated before the match", "%.3f %%" % client["idle_seated"], "%.3f %%" % bare["idle_seated"],
         ratio(client["idle_seated"], bare["idle_seated"])),
    ]
    if "idle_between" in client:
        rows.append(("idle CPU, between hands 1 and 2", "%.3f %%" % client["idle_between"],
                     "%.3f %%" % bare["idle_seated"], ratio(client["idle_between"], bare["idle_seated"])))
    rows += [
        ("peak RSS at start", "%.1f MiB" % client["rss_start"], "%.1f MiB" % bare["rss_start"],
         ratio(client["rss_start"], bare["rss_start"])),
        ("peak RSS after hand 1", "%.1f MiB" % client["rss_hand1"], "%.1f MiB" % bare["rss_start"],
         ratio(client["rss_hand1"], bare["rss_start"])),
        ("peak RSS " + last, "%.1f MiB" % client["rss_last"], "%.1f MiB" % bare["rss_start"],
         ratio(client["rss_last"], bare["rss_start"])),
        ("start to first painted frame", "%.0f ms" % (1000 * client["first"]), "%.0f ms" % (1000 * bare["first"]),
         ratio(client["first"], bare["first"])),
        ("start to first painted frame, bare window with a line of text", "%.0f ms" % (1000 * client["first"]),
         "%.0f ms" % (1000 * bare["first_text"]), ratio(client["first"], bare["first_text"])),
        ("CPU per hand (mean of %d)" % n, "%.3f s" % (cpu / n), "—", ""),
        ("CPU per hand (median)", "%.3f s" % statistics.median(h["cpu"] for h in hands), "—", ""),
        ("CPU per frame received", "%.2f ms" % (1000 * cpu / frames if frames else 0), "—", ""),
        ("wake-ups per hand (mean)", "%.0f" % (sum(h["wakes"] for h in hands) / n), "", ""),
    ]
    if pace is not None:
        wakes = sum(h["wakes"] for h in hands) / n
        for name, what in (("wake", "woken only"), ("repaint", "repainting a tile")):
            floor = pace[name] * wakes
            rows.append(("CPU per hand at the client's pace, %s" % what, "%.3f s" % (cpu / n), "%.3f s" % floor,
                         ratio(cpu / n, floor)))
    print()
    print("match benchmark: %d hand(s)%s, %d frames to the client in them, %.0f s of play"
          % (n, "" if n >= hands_wanted else " of %d" % hands_wanted, frames, sum(h["seconds"] for h in hands)))
    width = max(len(r[0]) for r in rows)
    print("%-*s  %12s  %12s  %s" % (width, "", "client", "bare window", "ratio"))
    for name, c, b, r in rows:
        print("%-*s  %12s  %12s  %s" % (width, name, c, b, r))
    print("(idle CPU: per cent of one core over %.0f s, from the threads' run time; the bare window has one"
          " idle state, beside both spans. Start-up: median of %d runs, client %s ms, bare %s ms)"
          % (idle_seconds, len(client["first_runs"]),
             " ".join("%.0f" % (1000 * t) for t in client["first_runs"]),
             " ".join("%.0f" % (1000 * t) for t in bare["first_runs"])))
    print("(bare window with a line of text (TARVEX_BARE_TEXT): %s ms)"
          % " ".join("%.0f" % (1000 * t) for t in bare["first_text_runs"]))
    if pace is not None:
        print("(at the client's pace: the bare window woken every %d ms for %.0f s; %.0f µs per wake-up woken only,"
              " %.0f µs repainting a tile)" % (pace["every_ms"], idle_seconds, 1e6 * pace["wake"], 1e6 * pace["repaint"]))


def main():
    top = os.path.abspath(os.path.join(HERE, "../.."))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--bin", default=os.path.join(top, "build/release/bin"), help="the release programs")
    ap.add_argument("--hands", type=int, default=20, help="hands to play (20)")
    ap.add_argument("--runs", type=int, default=7, help="start-up runs of each program (7)")
    ap.add_argument("--idle", type=float, default=20.0, help="seconds of each idle span (20)")
    ap.add_argument("--seed", type=int, default=7, help="tablesim's seed (7)")
    ap.add_argument("--keep", action="store_true", help="keep the temporary folder (traces, records)")
    args = ap.parse_args()
    if args.hands < 1 or args.runs < 1 or args.idle <= 0:
        ap.error("--hands and --runs at least 1, --idle above 0")
    bench = Bench(args)
    try:
        print("match benchmark: start-ups (%d of each, alternating)" % args.runs, flush=True)
        first = bench.first_frames()
        print("match benchmark: bare window (%.0f s idle)" % args.idle, flush=True)
        bare = bench.bare_window(*first["bare"])
        bare["first_text"], bare["first_text_runs"] = first["bare-text"]
        print("match benchmark: client (%.0f s idle, %d hands)" % (args.idle, args.hands), flush=True)
        client = bench.client(*first["client"])
        print("match benchmark: bare window at the client's pace (2 × %.0f s)" % args.idle, flush=True)
        pace = bench.bare_at_pace(client["hands"])
        report(bare, client, args.hands, args.idle, pace)
    finally:
        bench.close()


if __name__ == "__main__":
    main()
