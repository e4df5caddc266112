"""A whole hand against tablesim with the sound log on, the client run from a real install tree:
the start-up tune, every discard's tile clip in the discarder's voice, the wall, dice and deal
effects in their order, the countdown warning, and every file the log names lying in the tree."""
import os
import re
import subprocess

from tarvex_e2e import BIN, check, main
import table_play as tp

# Tile clip suffixes: suit digit (honours 1, bamboo 2, characters 8, dots 4) and rank.
SUIT_DIGIT = {1: 1, 2: 2, 4: 8, 8: 4}


def tile_clip(tile):
    return "%d%d.wav" % (SUIT_DIGIT.get(tile >> 4, tile >> 4), tile & 0x0F)


def install(run):
    """The build's install step into a folder of this test's own; returns <hall>/games."""
    prefix = os.path.join(run.dir, "install")
    build = os.path.dirname(os.path.abspath(BIN))
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(prefix, "hall", "games")


def bit_index(bit):
    return {1: 0, 2: 1, 4: 2, 8: 3}[bit]


def whole_hand(run):
    games = install(run)
    client = os.path.join(games, "tarvex", "tarvex-table")
    check(os.access(client, os.X_OK), "no client in the install tree: %s" % client)
    log = os.path.join(run.dir, "sound.log")
    # One-second turns: the countdown runs below 6 s at once and plays the hand for us.
    mirror, player, sim, relay, lobby = tp.play(
        run, ["--user", "alice"], 1, sim_args=("--turn-seconds", "1", "--seed", "11"),
        client=client, extra_env={"TARVEX_SOUND_LOG": log})
    snap = run.snapshot()
    with open(log, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    check(lines[:4] == ["open ok", "main stop", "main play common/music/majiang.wav loop", "main volume 3000"],
          "the start-up sound: %r" % lines[:4])

    # Every file the log names lies in the install tree.
    named = []
    for line in lines:
        m = re.fullmatch(r"(?:main play|voice [0-3] play) (\S+)(?: (?:once|loop))?( \(.*\))?", line)
        if m:
            named.append(m.group(1))
            check(m.group(2) is None, "a sound the tree lacks: %r" % line)
        else:
            check(line in ("open ok", "main stop") or re.fullmatch(r"main volume \d+", line), "odd log line %r" % line)
    missing = sorted({n for n in named if not os.path.isfile(os.path.join(games, n))})
    check(not missing, "files named in the log but not installed: %r" % missing[:10])

    # Every discard said its tile in the discarder's voice, in the order of the discards.
    local_bit = snap["players"][0]["Seat"]
    voices = snap["sound"]["voices"]
    prefixes = [os.path.relpath(v, games) for v in voices]
    check(all(re.fullmatch(r"common/vorlask/v27[1-4]0(13|02)", p) for p in prefixes),
          "voices not assigned: %r" % prefixes)
    check(len({p for p in prefixes}) >= 2, "every seat has the same voice: %r" % prefixes)
    expected = []
    for direction, f in relay.log:
        if direction == ">" and f[3] == 2:
            view = (bit_index(local_bit) - bit_index(f[6] & 0x0F) + 4) % 4
            expected.append("main play %s%s once" % (prefixes[view], tile_clip(f[15])))
    spoken = [l for l in lines if re.fullmatch(r"main play common/vorlask/v\d{6}(1[1-7]|2[1-9]|4[1-9]|8[1-9])\.wav once", l)]
    check(len(expected) >= 8, "only %d discards in the hand" % len(expected))
    check(spoken == expected, "tile clips %d, discards %d; first difference at %s: %r" % (
        len(spoken), len(expected),
        next((i for i, (a, b) in enumerate(zip(spoken, expected)) if a != b), None),
        list(zip(spoken, expected))[:3]))
    effects = [l.split()[2] for l in lines if l.startswith("main play common/music/")]
    check(effects.count("common/music/dapai.wav") >= len(expected), "discard effects %d for %d discards" % (
        effects.count("common/music/dapai.wav"), len(expected)))

    # The wall, then the dice, then the deal.
    order = [e for e in effects if e in ("common/music/xipai.wav", "common/music/zhise.wav", "common/music/qupai.wav")]
    wall = order.index("common/music/xipai.wav")
    dice = order.index("common/music/zhise.wav", wall)
    check("common/music/qupai.wav" in order[dice:], "no deal after the dice: %r" % order[:12])
    check(effects.count("common/music/tishi.wav") >= 1, "the countdown warning never ticked")
    print("sound log: %d lines, %d tile clips, %d files named" % (len(lines), len(spoken), len(set(named))))


if __name__ == "__main__":
    main({"whole_hand": whole_hand})
