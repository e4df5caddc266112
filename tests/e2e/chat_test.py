"""Two real clients at one tablesim table (robots in the other two seats) chat with each other: a
typed line, a private remark started by a click on the other's head picture, and a quick phrase
picked in the phrase window. Each reaches the other client's history, status lines and (the
phrase) speech bubble, and comes back to the sender as its own line."""
import os
import re
import shutil

from tarvex_e2e import BIN, Run, check, main
import table_play as tp

ROW_HEIGHT = 16  # a list row, in the floating window's pixels


class Seat:
    """One client: its run (snapshot, bus, logs), its lobby and its scripted input."""

    def __init__(self, run, user, port, extra_env):
        self.run = run
        self.input = tp.Player(run, clicks=True)
        env = self.input.env()
        env.update(extra_env or {})
        client = tp.private_client(run)
        # The phrase file and the word list lie beside the program, as installed.
        for name in ("chat.ini", "words.txt"):
            shutil.copy2(os.path.join(BIN, name), os.path.dirname(client))
        self.lobby = run.lobby("--host", "127.0.0.1", "--port", str(port), "--user", user,
                               extra_env=env, client=client)

    def snap(self):
        return self.run.snapshot()

    def wait(self, test, what, timeout=20.0):
        return self.run.wait_state(test, what, timeout)

    def say(self, line):
        self.input.say(line)

    def click(self, element):
        self.input.click(element)

    def nickname(self):
        return self.snap()["profiles"][0]["Nickname"]

    def view_of(self, seat):
        return next(n for n, p in enumerate(self.snap()["players"]) if p["Seat"] == seat)

    def send_typed(self, text):
        """Types into the chat line and presses Enter, once the 800 ms limit lets it send."""
        self.wait(lambda s: s["chat"]["ChatAllowed"], "the chat line ready to send")
        self.say("type " + text)
        self.wait(lambda s: s["elements"]["Chat"][0]["text"].endswith(text), "the text typed in")
        self.say("key Return")


def history(s):
    return s["windows"]["Talk"]["elements"]["Text1"][0]["lines"]


def status(s):
    return [line for e in s["elements"]["Sysmsg"] for line in e["lines"]]


def arrived(line):
    """A snapshot test: the line is the history's newest and one of the status lines."""
    return lambda s: history(s) and history(s)[-1] == line and line in status(s)


def sent_chat(trace):
    """(seat, values, text) of every chat frame a client sent, from the server's trace."""
    rx = re.compile(r"^\S+ < \S+ \S+ cmd=19 chat seat=(\S+) .*v=(\S+) text=(.*)$")
    with open(trace, encoding="utf-8", errors="replace") as f:
        return [m.groups() for m in map(rx.match, f) if m]


def two_clients(run, extra_env=None, on_bubble=None):
    other = Run("chat-bob")
    try:
        sim = tp.Tablesim(run, "--robot-wait", "2", "--robot-think", "400", "--turn-seconds", "15",
                          "--seed", "9")
        a = Seat(run, "alice", sim.port, extra_env)
        b = Seat(other, "bob", sim.port, extra_env)
        for seat in (a, b):
            seat.wait(lambda s: s["chat"]["MatchStarted"] and s["net"]["SeatedCount"] == 3 and
                      all(p["Seat"] for p in s["players"]), "the match started with every seat taken", 30)
        nick_a, nick_b = a.nickname(), b.nickname()
        seat_a, seat_b = a.snap()["players"][0]["Seat"], b.snap()["players"][0]["Seat"]
        b_in_a, a_in_b = a.view_of(seat_b), b.view_of(seat_a)
        check(b_in_a != 0 and a_in_b != 0, "the two clients share a view: %d %d" % (b_in_a, a_in_b))

        # A typed line: everyone reads it under the speaker's name, the speaker as "你".
        a.click(a.snap()["elements"]["Chat"][0])
        a.send_typed("鲍勃你好 <b>hi</b>")
        b.wait(arrived(nick_a + "说道: 鲍勃你好 <b>hi</b>"), "alice's line at bob's")
        a.wait(arrived("你说道: 鲍勃你好 <b>hi</b>"), "alice's own line back")
        check(a.snap()["elements"]["Chat"][0]["text"] == "", "the chat line kept its text")

        # A private remark: the head picture's click puts the prefix in the chat line.
        a.click(a.snap()["elements"]["Tou"][b_in_a])
        prefix = "你对%s说: " % nick_b
        a.wait(lambda s: s["chat"]["WhisperPrefix"] == prefix and s["elements"]["Chat"][0]["text"] == prefix,
               "the private prefix in alice's chat line")
        a.send_typed("这把听牌了")
        b.wait(arrived("%s对你说: 这把听牌了" % nick_a), "alice's private remark at bob's")
        a.wait(arrived("你对%s说: 这把听牌了" % nick_b), "alice's private remark back")
        check(a.snap()["chat"]["WhisperPrefix"] == "", "the prefix outlived its line")

        # A quick phrase: bob opens the first list and double-clicks its second phrase.
        b.click(b.snap()["elements"]["imgword1"][0])
        s = b.wait(lambda s: s["windows"]["huifu"]["visible"] and
                   s["windows"]["huifu"]["elements"]["List1"][0]["visible"], "the phrase window")
        phrases = s["chat"]["Phrase1"]
        check(len(phrases) >= 2, "phrase list %r" % phrases)
        listing = s["windows"]["huifu"]["elements"]["List1"][0]
        b.say("@huifu dclick %.1f %.1f" % (listing["left"] + listing["width"] / 2,
                                           listing["top"] + ROW_HEIGHT * 1.5))
        phrase = phrases[1]

        def bubble_shown(view):
            def test(s):
                w = s["windows"].get("speak%d" % view)
                return (w and w["visible"] and w["opacity"] > 0 and
                        w["elements"]["Phrase"][0]["text"] == phrase)
            return test

        s = a.wait(lambda s: arrived(nick_b + "说道: " + phrase)(s) and bubble_shown(b_in_a)(s),
                   "bob's phrase in alice's history, status and bubble over bob's view")
        if on_bubble:
            on_bubble(a, "speak%d" % b_in_a)
        b.wait(lambda s: arrived("你说道: " + phrase)(s) and bubble_shown(0)(s),
               "bob's phrase back in his own history and bubble")
        check(not b.snap()["windows"]["huifu"]["visible"], "the phrase window stayed open")
        # What went over the wire: the private remark addressed to bob's seat bit, the phrase by
        # its list and number, both from the sender's seat.
        sent = sent_chat(sim.trace)
        check(("0x%x" % seat_a, "0,%d,0,0" % seat_b, "%s对%s说: 这把听牌了" % (nick_a, nick_b)) in sent,
              "no private frame to seat %d among %r" % (seat_b, sent))
        check(("0x%x" % seat_b, "1,0,0,2", nick_b + "说道: " + phrase) in sent,
              "no phrase frame among %r" % sent)
        # Neither client took the other's line for its own.
        check(not any(line.startswith("你说道: 鲍勃") for line in history(b.snap())),
              "bob shows alice's line as his own")
    finally:
        other.close()


if __name__ == "__main__":
    main({"two_clients": two_clients})
