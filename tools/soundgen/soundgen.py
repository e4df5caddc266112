#!/usr/bin/env python3
"""Makes every WAV file the table client can ask for, from nothing but espeak-ng and sox.

  soundgen.py --out DIR [--chat-ini FILE] [--jobs N]

writes DIR/common/music/ (the background tune and the five effects, made with sox) and
DIR/common/vorlask/ (every spoken clip, made with espeak-ng in Mandarin: for each voice that the
client's AssignVoices can give a seat, every tile name, every claim and every quick phrase of
chat.ini), as 16-bit PCM, mono, 22050 Hz, trimmed of silence and normalised. Beside the clips,
DIR/common/vorlask/clips.tsv lists each file with the text it was made from, the voice settings
and espeak-ng's phoneme transcription of the text; a text whose transcription falls back to
another language (a character the Mandarin dictionary does not know) is an error, so every clip
says the word it is named for.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

RATE = "22050"

# The voices AssignVoices can produce: voice part 1 "27", voice part 2 "10".."40", sex 1 with
# voice number 3 (men) or sex 0 with voice number 2 (women). Each its own espeak-ng variant,
# pitch (0..99) and speed (words a minute), so that the four seats sound apart.
VOICES = [
    # prefix,      variant, pitch, speed
    ("v271013", "m1", 38, 178),
    ("v272013", "m3", 48, 195),
    ("v273013", "m5", 28, 170),
    ("v274013", "m7", 58, 205),
    ("v271002", "f1", 62, 182),
    ("v272002", "f2", 74, 198),
    ("v273002", "f3", 52, 172),
    ("v274002", "f4", 84, 190),
]

NUMERALS = "一二三四五六七八九"
# The clip suffix of a tile is its suit digit (honours 1, bamboo 2, characters 8, dots 4) and
# its rank; the words are what a player at the table calls out.
TILES = (
    [("1%d" % (i + 1), w) for i, w in enumerate(["东风", "南风", "西风", "北风", "红中", "发财", "白板"])]
    + [("2%d" % (i + 1), n + "条") for i, n in enumerate(NUMERALS)]
    + [("8%d" % (i + 1), n + "万") for i, n in enumerate(NUMERALS)]
    + [("4%d" % (i + 1), n + "筒") for i, n in enumerate(NUMERALS)]
)
CLAIMS = [("01", "吃"), ("02", "碰"), ("03", "杠"), ("04", "红中杠"), ("05", "赖子杠"), ("09", "胡")]

ESPEAK_VOICE = "cmn-latn-pinyin"  # Mandarin; characters through its dictionary, tones kept


def read_phrases(path):
    """The two lists of chat.ini (GBK, sections Phrase1 and Phrase2, key num and 1..num), as
    the client reads them: a missing key is an empty phrase."""
    if not path or not os.path.isfile(path):
        return []
    with open(path, "rb") as f:
        text = f.read().decode("gbk", errors="replace")
    sections = {}
    current = None
    for raw in text.splitlines():
        line = raw.strip().replace("\0", "")
        if line.startswith((";", "#")):
            continue
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1].strip().lower(), {})
        elif current is not None and "=" in line:
            key, value = line.split("=", 1)
            current[key.strip().lower()] = value.strip()
    phrases = []
    for k in (1, 2):
        section = sections.get("phrase%d" % k, {})
        try:
            count = round(float(section.get("num", "0") or "0"))
        except ValueError:
            count = 0
        for i in range(1, count + 1):
            phrases.append(("00%d0%d" % (k, i), section.get(str(i), "")))
    return phrases


def run(cmd):
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(cmd), result.stderr.strip()))
    return result.stdout


def finish(raw, out, extra=()):
    """16-bit mono at the client's rate, silence trimmed at both ends, peak at −1 dBFS."""
    run(["sox", raw, "-r", RATE, "-c", "1", "-b", "16", "-e", "signed-integer", out]
        + list(extra)
        + ["silence", "1", "0.01", "0.5%", "reverse", "silence", "1", "0.01", "0.5%", "reverse",
           "norm", "-1"])


def phonemes(text, variant):
    out = run(["espeak-ng", "-q", "-x", "-v", ESPEAK_VOICE + "+" + variant, text])
    return " ".join(out.split())


def speak(job, vorlask, scratch):
    name, text, (prefix, variant, pitch, speed), kind = job
    out = os.path.join(vorlask, name)
    transcription = phonemes(text, variant) if text else ""
    if kind != "phrase" and (not transcription or "(" in transcription):
        raise RuntimeError("%s: espeak-ng does not read %r as Mandarin: %s" % (name, text, transcription))
    raw = os.path.join(scratch, name)
    if text:
        run(["espeak-ng", "-v", ESPEAK_VOICE + "+" + variant, "-p", str(pitch), "-s", str(speed),
             "-w", raw, text])
        finish(raw, out)
    return (name, kind, text, "%s+%s p%d s%d" % (ESPEAK_VOICE, variant, pitch, speed), transcription)


# The effects and the tune, each a sox synthesis. Notes of a calm pentatonic tune (D major
# pentatonic over a soft drone), every note a plucked string that fades out.
TUNE_NOTES = ["D4", "F#4", "A4", "B4", "A4", "F#4", "E4", "D4",
              "A3", "B3", "D4", "E4", "F#4", "E4", "D4", "-",
              "F#4", "A4", "B4", "D5", "B4", "A4", "F#4", "E4",
              "D4", "E4", "F#4", "A4", "F#4", "E4", "D4", "-"]
BEAT = 0.45


def make_tune(music, scratch):
    notes = []
    for i, note in enumerate(TUNE_NOTES):
        path = os.path.join(scratch, "note%02d.wav" % i)
        if note == "-":
            run(["sox", "-n", "-r", RATE, "-c", "1", "-b", "16", path, "trim", "0", str(BEAT)])
        else:
            run(["sox", "-n", "-r", RATE, "-c", "1", "-b", "16", path, "synth", str(BEAT), "pluck", note,
                 "fade", "0", str(BEAT), str(BEAT * 0.6)])
        notes.append(path)
    melody = os.path.join(scratch, "melody.wav")
    run(["sox"] + notes + [melody])
    length = BEAT * len(TUNE_NOTES)
    drone = os.path.join(scratch, "drone.wav")
    # The drone swells in and out within the loop, so the loop point is not heard.
    run(["sox", "-n", "-r", RATE, "-c", "1", "-b", "16", drone, "synth", str(length), "sine", "D3",
         "sine", "A3", "vol", "0.12", "fade", "q", "1.5", str(length), "1.5"])
    mixed = os.path.join(scratch, "tune.wav")
    run(["sox", "-m", melody, drone, mixed, "reverb", "30"])
    out = os.path.join(music, "majiang.wav")
    # The tune loops: no trimming, only the format and the level.
    run(["sox", mixed, "-r", RATE, "-c", "1", "-b", "16", "-e", "signed-integer", out,
         "trim", "0", str(length), "norm", "-3"])
    return ("majiang.wav", "tune", "pentatonic tune over a drone, %.1f s, looped" % length, "sox", "")


EFFECTS = {
    # a tile set down on the table: a short wooden knock
    "dapai.wav": ("discard: a tile's knock",
                  [["synth", "0.09", "pluck", "G5", "synth", "0.09", "brownnoise", "amod", "80"],
                   ["highpass", "300", "fade", "0", "0.09", "0.07"]]),
    # a tile drawn from the wall: a soft slide
    "qupai.wav": ("draw: a soft slide",
                  [["synth", "0.16", "pinknoise"],
                   ["bandpass", "1800", "1.5q", "fade", "q", "0.03", "0.16", "0.1"]]),
    # the wall shuffled and built: a long rattle
    "xipai.wav": ("shuffle: tiles rattling",
                  [["synth", "1.4", "brownnoise"],
                   ["tremolo", "17", "90", "highpass", "400", "fade", "q", "0.15", "1.4", "0.4"]]),
    # the dice rolling: a few knocks, slowing down
    "zhise.wav": ("dice: knocks slowing down", None),
    # the countdown's last seconds: a short bright beep
    "tishi.wav": ("countdown warning: a beep",
                  [["synth", "0.14", "sine", "1320"], ["fade", "0", "0.14", "0.04"]]),
}


def make_effect(name, music, scratch):
    what, recipe = EFFECTS[name]
    raw = os.path.join(scratch, name)
    if recipe is None:  # the dice: knocks with shrinking gaps
        parts = []
        for i, gap in enumerate([0.0, 0.11, 0.09, 0.08, 0.1, 0.16]):
            knock = os.path.join(scratch, "dice%d.wav" % i)
            run(["sox", "-n", "-r", RATE, "-c", "1", "-b", "16", knock, "synth", "0.05", "pluck",
                 ["C6", "A5", "D6", "B5", "C6", "G5"][i], "fade", "0", "0.05", "0.04", "pad", str(gap)])
            parts.append(knock)
        run(["sox"] + parts + [raw])
    else:
        synth, effects = recipe
        run(["sox", "-n", "-r", RATE, "-c", "1", "-b", "16", raw] + synth + effects)
    finish(raw, os.path.join(music, name))
    return (name, "effect", what, "sox", "")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", required=True, help="folder that receives common/music and common/vorlask")
    parser.add_argument("--chat-ini", default="", help="the shipped chat.ini (its quick phrases are spoken)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()

    for program in ("espeak-ng", "sox"):
        if shutil.which(program) is None:
            sys.exit("soundgen: %s is missing (apt-get install espeak-ng sox)" % program)
    started = time.monotonic()
    music = os.path.join(args.out, "common", "music")
    vorlask = os.path.join(args.out, "common", "vorlask")
    manifest_path = os.path.join(vorlask, "clips.tsv")
    # A fresh folder each time: no clip of an old voice or an old phrase list stays behind.
    for folder in (music, vorlask):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)

    phrases = read_phrases(args.chat_ini)
    jobs = []
    for voice in VOICES:
        prefix = voice[0]
        for suffix, text in TILES:
            jobs.append((prefix + suffix + ".wav", text, voice, "tile"))
        for suffix, text in CLAIMS:
            jobs.append((prefix + suffix + ".wav", text, voice, "claim"))
        for suffix, text in phrases:
            jobs.append((prefix + suffix + ".wav", text, voice, "phrase"))

    rows = []
    with tempfile.TemporaryDirectory(prefix="soundgen-") as scratch:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            futures = [pool.submit(speak, job, vorlask, scratch) for job in jobs]
            futures.append(pool.submit(make_tune, music, tempfile.mkdtemp(dir=scratch)))
            for name in EFFECTS:
                futures.append(pool.submit(make_effect, name, music, tempfile.mkdtemp(dir=scratch)))
            for future in futures:
                rows.append(future.result())

    # The manifest is written last: the build takes it as the sign that the whole set is there.
    with open(manifest_path + ".part", "w", encoding="utf-8") as f:
        f.write("file\tkind\ttext\tmade with\tphonemes\n")
        for row in sorted(rows):
            f.write("\t".join(re.sub(r"[\t\n]", " ", str(v)) for v in row) + "\n")
    os.replace(manifest_path + ".part", manifest_path)

    files = [os.path.join(d, n) for d in (music, vorlask) for n in os.listdir(d) if n.endswith(".wav")]
    size = sum(os.path.getsize(p) for p in files)
    skipped = "" if phrases else " (no chat.ini: no phrase clips)"
    print("soundgen: %d files, %.1f MiB, %.1f s%s" % (len(files), size / 1048576.0,
                                                     time.monotonic() - started, skipped))


if __name__ == "__main__":
    main()
