"""`./run demo` as a newcomer meets it, on programs already built: the whole table comes up on a
virtual display with the local web site, and stopping the demo — SIGTERM to ./run, or Ctrl-C
in its terminal — leaves no program of it running."""
import json
import os
import signal
import subprocess
import time
import urllib.request

from tarvex_e2e import BIN, check, free_port, main

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "../.."))


def demo_processes(marker):
    """Processes whose environment carries this demo's own directory: everything it started."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                env = f.read().split(b"\0")
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmd = f.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        if marker in env:
            found.append("%s %s" % (pid, cmd))
    return found


def start_demo(run):
    work = os.path.join(run.dir, "demo")
    env = dict(os.environ)
    for key in ("DISPLAY", "WAYLAND_DISPLAY", "TARVEX_STATE_DUMP", "TARVEX_WINDOW_BUS", "QT_QPA_PLATFORM"):
        env.pop(key, None)
    env.update({
        "TARVEX_DEMO_BIN": os.path.abspath(BIN),
        "TARVEX_DEMO_DIR": work,
        "TARVEX_DEMO_PORT": str(free_port()),
        "TARVEX_DEMO_HEADLESS": "1",
        # The demo's web panel runs the browser engine, which trips the sanitizers inside itself.
        "ASAN_OPTIONS": "detect_leaks=0:new_delete_type_mismatch=0:abort_on_error=1",
    })
    # A session of its own, as a terminal gives the program it runs: Ctrl-C reaches the group.
    log = open(os.path.join(run.dir, "demo.log"), "w")
    proc = subprocess.Popen([os.path.join(TOP, "run"), "demo"], env=env, stdin=subprocess.DEVNULL,
                            stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    marker = ("TARVEX_DEMO_DIR=" + work).encode()
    return proc, work, marker


def wait_for_table(proc, work, timeout=120):
    deadline = time.time() + timeout
    state = os.path.join(work, "state.json")
    while time.time() < deadline:
        check(proc.poll() is None, "the demo ended by itself")
        try:
            with open(state, encoding="utf-8") as f:
                s = json.load(f)
            if s["net"]["LoggedIn"] and s["net"]["SeatedCount"] == 3:
                return s
        except (OSError, ValueError, KeyError):
            pass
        time.sleep(0.25)
    raise AssertionError("the demo's table never filled")


def stop_and_check(run, how):
    proc, work, marker = start_demo(run)
    try:
        s = wait_for_table(proc, work)
        check(s["hand"]["TurnSeconds"] == 15, "turns of 15 s: %s" % s["hand"]["TurnSeconds"])
        check(s["hand"]["TimeoutLimit"] == 0, "no limit of time-outs: %s" % s["hand"]["TimeoutLimit"])
        started = demo_processes(marker)
        names = " ".join(started)
        for program in ("tablesim", "tarvex-lobby", "tarvex-table", "Xvfb", "serve.py"):
            check(program in names, "%s is not among the demo's programs: %s" % (program, started))
        # The operator's site answers on loopback: the rules page under the operator's path.
        web = [p for p in started if "serve.py" in p][0]
        port = web.split("--port ")[1].split()[0]
        with urllib.request.urlopen("http://127.0.0.1:%s/gameinfo/mj/index.php" % port, timeout=5) as r:
            check(r.headers.get_content_type() == "text/html", r.headers.get_content_type())
            check("赖子" in r.read().decode("utf-8"), "the rules page names the wild tile")
        # With no display the demo keeps a current picture of the table for the player to watch.
        picture = os.path.join(work, "table.png")
        deadline = time.time() + 15
        while not os.path.exists(picture) and time.time() < deadline:
            time.sleep(0.25)
        with open(picture, "rb") as f:
            check(f.read(8) == b"\x89PNG\r\n\x1a\n", "table.png is a PNG picture")
        if how == "sigterm":
            proc.send_signal(signal.SIGTERM)
        else:
            os.killpg(proc.pid, signal.SIGINT)
        proc.wait(20)
        deadline = time.time() + 10
        left = demo_processes(marker)
        while left and time.time() < deadline:
            time.sleep(0.2)
            left = demo_processes(marker)
        check(not left, "still running after the demo stopped: %s" % left)
        check(not os.path.exists(picture + ".part.png"), "a half-made picture was left behind")
    finally:
        if proc.poll() is None:
            os.killpg(proc.pid, signal.SIGKILL)
        for line in demo_processes(marker):
            os.kill(int(line.split()[0]), signal.SIGKILL)


def sigterm(run):
    stop_and_check(run, "sigterm")


def ctrl_c(run):
    stop_and_check(run, "ctrl_c")


if __name__ == "__main__":
    main({f.__name__: f for f in (sigterm, ctrl_c)})
