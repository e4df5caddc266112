"""A whole match against tablesim: eight hands or more, hand after hand, the client pressing Start
or letting its restart countdown run. The history window and the record file must show each
hand's amounts exactly as the server's result frames gave them, and the client's memory must not
grow with the number of hands."""
import os
import re

from tarvex_e2e import check, main
import table_play as tp

CURRENCY = "金币"


def read_records(path):
    """The record file: {hand number: {key: text}} (GBK, one section per hand)."""
    sections = {}
    current = None
    with open(path, encoding="gbk") as f:
        for line in f:
            line = line.rstrip("\r\n")
            m = re.match(r"^\[juNum:(\d+)\]$", line)
            if m:
                current = sections.setdefault(int(m.group(1)), {})
            elif current is not None and "=" in line:
                key, _, value = line.partition("=")
                current[key] = value
    return sections


def eight_hands(run):
    figures = []

    def hand_end(n, snap, relay, mirror, player):
        pid = tp.client_pid(run)
        if pid:
            figures.append((n,) + tp.usage(pid))
        # The first hand lets the restart countdown send the ready frame; the others press Start.
        if n > 1:
            player.press_start()

    mirror, player, sim, relay, lobby = tp.play(
        run, ["--user", "alice"], 8, clicks=True, on_hand_end=hand_end,
        sim_args=("--turn-seconds", "15", "--seed", "3"))
    snap = run.snapshot()
    views = mirror.view
    results = mirror.results
    check(len(results) == 8, "%d hand results" % len(results))
    check(any(not any(r.values()) for r in results), "no drawn hand among %r" % results)

    # Exactly one ready frame between two hands, whether the countdown or Start sent it.
    between, counts = 0, []
    for d, f in relay.log:
        if d == ">" and f[3] == 4:
            counts.append(between)
            between = 0
        elif d == "<" and f[3] == 16 and f[15] == 1:
            between += 1
    check(counts[1:] == [1] * 7, "ready frames before each of hands 2..8: %r" % counts[1:])

    # The history window: a row per hand, each seat's amount, and the running totals.
    hero = snap["windows"]["Hero"]["elements"]
    numbers = [int(x) for x in hero["Num"][0]["lines"]]
    check(numbers == list(range(1, 9)), "hand numbers %r" % numbers)
    for seat, view in views.items():
        rows = hero["Grade"][view]["lines"]
        shown = [int(r.strip().replace(CURRENCY, "")) for r in rows]
        expected = [r[seat] for r in results]
        check(shown == expected, "seat %d (view %d): history %r, server %r" % (seat, view, shown, expected))
        check(all(len(r) == len(rows[0]) for r in rows), "history rows not aligned: %r" % rows)
        total = hero["sumScore"][view]["text"]
        check(total == "%d%s" % (sum(expected), CURRENCY), "seat %d total %r, server %d" % (seat, total, sum(expected)))

    # The record file: every hand's section with the final line of each seat.
    records = read_records(os.path.join(run.dir, "hall", "info.kv"))
    check(sorted(records) == list(range(1, 9)), "record sections %r" % sorted(records))
    for n, result in enumerate(results, start=1):
        section = records[n]
        for seat, view in views.items():
            count = int(section["count( %d )" % (4 + view)])
            lines = [section["count( %d )( %d )" % (4 + view, j)] for j in range(count)]
            check(lines == ["最终分：%d%s" % (result[seat], CURRENCY)],
                  "hand %d seat %d: record %r, server %d" % (n, seat, lines, result[seat]))
            count = int(section["count( %d )" % view])
            if any(result.values()):
                check(count >= 3, "hand %d view %d: %d result lines" % (n, view, count))
            else:
                line = section["count( %d )( 0 )" % view].strip()
                check(count == 1 and line == "黄  庄", "drawn hand %d view %d: %d lines, %r" % (n, view, count, line))

    # A full round is announced every fourth hand.
    check(mirror.hands == 8, "%d hands" % mirror.hands)
    first, last = figures[0], figures[-1]
    per_hand = (last[1] - first[1]) / (len(figures) - 1)
    print("figures: hands %d, client cpu %.2f s per hand, resident %.0f MB after hand 1, %.0f MB after hand %d, peak %.0f MB"
          % (len(figures), per_hand, first[2], last[2], last[0], last[3]))
    check(last[2] < first[2] * 1.5 + 20, "resident memory grew from %.0f to %.0f MB" % (first[2], last[2]))


def deal_at_once(run):
    """A server that deals the next hand right after the result, before the client's ready frame,
    at the speed the frames really come (no relay between): the client stays at the table, each
    hand settles and is recorded, the mirror audit stays clean, and no ready frame goes out in the
    middle of a hand the server has already dealt."""
    hands = 2
    sim = tp.Tablesim(run, "--robot-wait", "0", "--robot-think", "30", "--turn-seconds", "1",
                      "--deal-at-once", "--seed", "5")
    lobby = run.lobby("--host", "127.0.0.1", "--port", str(sim.port), "--user", "alice",
                      client=tp.private_client(run))
    snap = run.wait_state(lambda s: s["hand"]["HandNumber"] > hands, "hand %d dealt" % (hands + 1),
                          timeout=400)
    check(lobby.proc.poll() is None, "the lobby ended")
    check(tp.client_pid(run) is not None, "the client ended:\n%s" % "\n".join(lobby.errors[-20:]))
    check(snap["audit"]["Desyncs"] == 0, "the mirror audit found a desync: %s" % snap["audit"])
    records = read_records(os.path.join(run.dir, "hall", "info.kv"))
    check(sorted(records)[:hands] == list(range(1, hands + 1)), "record sections %r" % sorted(records))
    # Alice's session (the one player; robots have no session), in order: no ready frame of hers
    # fell between a deal and that hand's result.
    to_alice = re.compile(r"^\S+ > s\d+ ")
    from_alice = re.compile(r"^\S+ < s\d+ ")
    deals = readies_in_hand = 0
    in_hand = False
    with open(sim.trace, encoding="utf-8", errors="replace") as f:
        for line in f:
            if to_alice.match(line) and " cmd=4 " in line:
                deals += 1
                in_hand = True
            elif to_alice.match(line) and " cmd=9 " in line:
                in_hand = False
            elif from_alice.match(line) and " cmd=16 " in line and in_hand:
                readies_in_hand += 1
    check(deals > hands, "%d deals in the trace" % deals)
    check(readies_in_hand == 0, "%d ready frames sent during a dealt hand" % readies_in_hand)
    print("ok: %d hands dealt at once after the result, %d recorded, audit %s"
          % (snap["hand"]["HandNumber"], len(records), snap["audit"]))


if __name__ == "__main__":
    main({"eight_hands": eight_hands, "deal_at_once": deal_at_once})
