"""The table as a player handles it with the mouse, in real windows on a virtual X display:
dragging the table window and a dialog follows the pointer exactly, and a double-click on a row
of the history window brings that hand's result window up in front."""
import os
import re
import subprocess
import time

from tarvex_e2e import Server, check, frame, log_in, main, seat_everyone

SCREEN = (1280, 1024)


class Display:
    """Xvfb on a display number of its own, ended with the test."""

    def __init__(self, run):
        read, write = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                                      "%dx%dx24" % SCREEN, "-nolisten", "tcp"],
                                     pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.name = ":" + f.readline().strip()
        run.procs.append(self.proc)

    def xdotool(self, *args):
        out = subprocess.run(["xdotool"] + [str(a) for a in args], env=dict(os.environ, DISPLAY=self.name),
                             capture_output=True, text=True, timeout=20)
        return out.stdout

    def window(self, title):
        ids = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % title).split()
        check(ids, "no visible window %r" % title)
        return ids[0]

    def position(self, window):
        out = self.xdotool("getwindowgeometry", window)
        x, y = re.search(r"Position: (-?\d+),(-?\d+)", out).groups()
        return int(x), int(y)

    def window_under(self, x, y):
        out = self.xdotool("mousemove", x, y, "sleep", "0.2", "getmouselocation")
        return re.search(r"window:(\d+)", out).group(1)

    def drag(self, x, y, dx, dy, steps):
        self.xdotool("mousemove", x, y, "sleep", "0.2", "mousedown", "1", "sleep", "0.2")
        for k in range(1, steps + 1):
            self.xdotool("mousemove", x + dx * k // steps, y + dy * k // steps, "sleep", "0.05")
        self.xdotool("sleep", "0.3", "mouseup", "1", "sleep", "0.5")


def Overlap(a, b):
    """The middle of the part two windows share."""
    x0, y0 = max(a["left"], b["left"]), max(a["top"], b["top"])
    x1 = min(a["left"] + a["width"], b["left"] + b["width"])
    y1 = min(a["top"] + a["height"], b["top"] + b["height"])
    check(x1 > x0 and y1 > y0, "the windows overlap: %s %s" % (a, b))
    return int((x0 + x1) / 2), int((y0 + y1) / 2)


def seated_on_display(run):
    display = Display(run)
    server = Server()
    env = {"QT_QPA_PLATFORM": "xcb", "DISPLAY": display.name, "TARVEX_SCREEN": "%dx%d" % SCREEN}
    lobby = run.lobby("--port", str(server.port), "--user", "alice", "--key", "k3y", extra_env=env)
    conn = log_in(server, lobby, run)
    seat_everyone(conn, run)
    return display, conn


def drag(run):
    display, _ = seated_on_display(run)
    table = display.window("Tarvex")
    state = run.snapshot()
    band = state["elements"]["LbMove"][0]
    check(band["visible"], "the title band's drag area is there on a %dx%d screen" % SCREEN)
    start = display.position(table)
    # One long move, and many short ones: the window keeps the pointer where it took it.
    for dx, dy, steps in ((100, 0, 1), (120, 60, 12), (-150, -40, 5)):
        before = display.position(table)
        grip = (before[0] + int(band["left"]) + 40, before[1] + int(band["top"]) + 8)
        display.drag(grip[0], grip[1], dx, dy, steps)
        after = display.position(table)
        check(after == (before[0] + dx, before[1] + dy),
              "a drag of %+d,%+d moved the table window from %s to %s" % (dx, dy, before, after))
        state = run.wait_state(lambda s: (s["window"]["left"], s["window"]["top"]) == after,
                               "the scene at the new place")
    check(display.position(table) == (start[0] + 70, start[1] + 20), "the drags add up")

    # A dialog: the history window, shown by its button, dragged by its background.
    button = state["elements"]["AnNiu"][6]
    origin = display.position(table)
    l, t = state["window"]["tableLeft"], state["window"]["tableTop"]
    display.xdotool("mousemove", origin[0] + l + button["left"] + 10, origin[1] + t + button["top"] + 10,
                    "sleep", "0.2", "click", "1")
    state = run.wait_state(lambda s: s["windows"]["Hero"]["visible"], "the history window")
    hero = display.window("Hero")
    before = display.position(hero)
    display.drag(before[0] + 30, before[1] + 12, 90, 45, 6)
    after = display.position(hero)
    check(after == (before[0] + 90, before[1] + 45), "the history window went from %s to %s" % (before, after))


def history_double_click(run):
    display, conn = seated_on_display(run)
    # A hand that ends drawn: its row in the history, its record on file, the result window up.
    conn.send(frame(4, 1, (2, 3, 4, 5)))
    run.wait_state(lambda s: s["hand"]["HandNumber"] == 1, "the hand started", 30)
    for seat in range(4):
        conn.send(frame(9, 1 << seat, (0, 1, 0, 0)))
    state = run.wait_state(lambda s: s["windows"]["Score"]["visible"], "the result window after the hand", 30)
    table = display.window("Tarvex")
    origin = display.position(table)
    score = state["windows"]["Score"]
    tl, tt = state["window"]["tableLeft"], state["window"]["tableTop"]
    check(score["top"] >= origin[1] + tt and score["left"] >= origin[0] + tl,
          "the result window stands over the table, not at the screen's corner: %s" % score)
    button = state["elements"]["AnNiu"][6]
    display.xdotool("mousemove", origin[0] + tl + button["left"] + 10, origin[1] + tt + button["top"] + 10,
                    "sleep", "0.2", "click", "1")
    # The history window comes up over the result window, which is still open.
    state = run.wait_state(lambda s: s["windows"]["Hero"]["visible"], "the history window")
    hero = state["windows"]["Hero"]
    row = hero["elements"]["Num"][0]
    at = (int(hero["left"] + row["left"] + 20), int(hero["top"] + row["top"] + 8))
    check(display.window_under(*at) == display.window("Hero"), "the history row is under the pointer")
    overlap = Overlap(state["windows"]["Score"], hero)
    check(display.window_under(*overlap) == display.window("Hero"), "the history window came up in front")
    display.xdotool("mousemove", at[0], at[1], "sleep", "0.2", "click", "--repeat", "2", "--delay", "80", "1")
    state = run.wait_state(lambda s: s["windows"]["Score"]["visible"], "the result window after the double-click")
    check(state["windows"]["Score"]["elements"]["State"][0]["lines"][0].strip() == "黄  庄",
          "the drawn hand's lines: %s" % state["windows"]["Score"]["elements"]["State"][0]["lines"])
    # In front: where the two windows overlap, the pointer is over the result window (the window
    # system restacks a moment after the click).
    deadline = time.time() + 5
    while display.window_under(*overlap) != display.window("Score") and time.time() < deadline:
        time.sleep(0.05)
    check(display.window_under(*overlap) == display.window("Score"),
          "the result window is in front of the history window")


def minimise_without_window_manager(run):
    """隐藏 on an X server with no window manager: nothing iconifies the window, so the table
    must not count itself minimised (it stays on screen), and the result of the next hand comes
    up as on any table that is shown."""
    display, conn = seated_on_display(run)
    table = display.window("Tarvex")
    origin = display.position(table)
    state = run.snapshot()
    tl, tt = state["window"]["tableLeft"], state["window"]["tableTop"]
    button = state["elements"]["AnNiu"][4]
    display.xdotool("mousemove", origin[0] + tl + button["left"] + 10, origin[1] + tt + button["top"] + 10,
                    "sleep", "0.2", "click", "1")
    run.wait_state(lambda s: s["window"]["minimized"], "the table asking to be minimised", 10)
    state = run.wait_state(lambda s: not s["window"]["minimized"], "the table back, not minimised", 10)
    check(display.window("Tarvex") == table, "the table window is still on screen")
    conn.send(frame(4, 1, (2, 3, 4, 5)))
    run.wait_state(lambda s: s["hand"]["HandNumber"] == 1, "the hand started", 30)
    for seat in range(4):
        conn.send(frame(9, 1 << seat, (0, 1, 0, 0)))
    run.wait_state(lambda s: s["windows"]["Score"]["visible"], "the result window after the hand", 30)


if __name__ == "__main__":
    main({f.__name__: f for f in (drag, history_double_click, minimise_without_window_manager)})
