#!/usr/bin/env python3
"""Regenerates every sound file that Resources/config/effect.xml and music.xml name, and
the two downloadable voice packs served by ddz-server.

    python3 tools/soundgen/generate.py          # write Resources/sound/ and server/voicepacks/

Needs sox (with Ogg Vorbis output) and espeak-ng with its Mandarin voice. Every file is
mono Ogg Vorbis at 22050 Hz with a low quality setting, so the whole set stays small.
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
RATE = "22050"
VOICE_QUALITY = "0"   # Vorbis -C: -1 (smallest) .. 10
MUSIC_QUALITY = "-1"
# The Mandarin voice that reads Chinese text (it turns characters into pinyin and
# speaks them as Mandarin; the plain "cmn" voice reads the pinyin as English).
ESPEAK_VOICE = "cmn-latn-pinyin"

# How each voice of a seat sounds: espeak variant, pitch (0..99), speed (words/min) and
# a sox effect chain applied afterwards.
BUILTIN_VOICES = {
    "man": {"variant": "+m3", "pitch": "38", "speed": "165", "effects": []},
    "woman": {"variant": "+f3", "pitch": "72", "speed": "170", "effects": []},
}
# The downloadable packs must be told apart from the built-in voice at once.
PACK_VOICES = {
    1: {  # deep and slow, with a little room
        "man": {"variant": "+m7", "pitch": "18", "speed": "140",
                "effects": ["pitch", "-250", "reverb", "30"]},
        "woman": {"variant": "+f2", "pitch": "55", "speed": "145",
                  "effects": ["pitch", "-150", "reverb", "30"]},
    },
    2: {  # bright and quick
        "man": {"variant": "+m2", "pitch": "60", "speed": "195",
                "effects": ["pitch", "300"]},
        "woman": {"variant": "+f5", "pitch": "90", "speed": "200",
                  "effects": ["pitch", "350"]},
    },
}
# The lines a voice pack carries: bidding, passing and beating, and the big plays.
PACK_LINES = ["call", "no_call", "grab", "no_grab", "pass_0", "pass_1", "pass_2",
              "beat_0", "beat_1", "beat_2", "bomb", "missile", "airplane"]

# Card faces by the low nibble of the card (1 = A, 11 = J, 12 = Q, 13 = K, 14/15 jokers).
CARD_NAMES = {1: "A", 2: "二", 3: "三", 4: "四", 5: "五", 6: "六", 7: "七", 8: "八",
              9: "九", 10: "十", 11: "钩", 12: "圈", 13: "K", 14: "小王", 15: "大王"}

# Quick phrases 0..9; the table scene's phrase list shows the same texts in this order.
CHAT_PHRASES = [
    "大家好，祝各位好运",
    "快点出牌吧，别磨蹭啦",
    "这手牌打得真漂亮",
    "别着急，好牌在后头",
    "配合得不错，继续加油",
    "不好意思，刚才走神了",
    "今天手气真不错",
    "再来一局，不服再战",
    "炸弹留着，关键时刻用",
    "谢谢大家，下次再见",
]

# Spoken lines by voice file name (without ".ogg"). Pinyin with tone numbers where a
# character has several readings.
SPOKEN = {
    "call": "jiao4 di4 zhu3",
    "no_call": "不叫",
    "grab": "qiang3 di4 zhu3",
    "no_grab": "不抢",
    "bright": "明牌",
    "no_bright": "不明牌",
    "three": "三张",
    "straight": "顺子",
    "pair_straight": "连对",
    "three_with_one": "三带一",
    "three_with_pair": "三带一对",
    "four_with_two": "四带二",
    "bomb": "炸弹",
    "missile": "王炸",
    "airplane": "飞机",
    "beat_0": "大你",
    "beat_1": "压死",
    "beat_2": "管上",
    "pass_0": "不要",
    "pass_1": "要不起",
    "pass_2": "过",
}
for value, name in CARD_NAMES.items():
    SPOKEN["single_%d" % value] = name
    if value <= 13:
        SPOKEN["pair_%d" % value] = "对" + name
for index, phrase in enumerate(CHAT_PHRASES):
    SPOKEN["chat_%d" % index] = phrase


def run(args):
    result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(args), result.stderr.decode(errors="replace")))


def encode(wav, out, quality):
    os.makedirs(os.path.dirname(out), exist_ok=True)
    run(["sox", wav, "-r", RATE, "-c", "1", "-C", quality, out])


def speak(text, voice, out, work):
    """Speaks `text` with `voice` into the Ogg file `out`; `work` is a folder of its own."""
    raw = os.path.join(work, "spoken.wav")
    shaped = os.path.join(work, "shaped.wav")
    run(["espeak-ng", "-v", ESPEAK_VOICE + voice["variant"], "-p", voice["pitch"],
         "-s", voice["speed"], "-w", raw, text])
    # Leading and trailing silence trimmed (with a short fade out), levels evened.
    run(["sox", raw, "-r", RATE, "-c", "1", shaped,
         "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%",
         "fade", "t", "0.03", "reverse"] + voice["effects"] + ["norm", "-1"])
    encode(shaped, out, VOICE_QUALITY)


# ---------------------------------------------------------------------------------------
# Effects and music, made with sox synth.

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(note):
    """"A4" -> 440.0; "F#3", "Bb5" are accepted."""
    name, rest = note[0], note[1:]
    semis = NOTE_NAMES[name]
    if rest.startswith("#"):
        semis, rest = semis + 1, rest[1:]
    elif rest.startswith("b"):
        semis, rest = semis - 1, rest[1:]
    midi = 12 * (int(rest) + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def synth(out, seconds, *spec):
    run(["sox", "-n", "-r", RATE, "-c", "1", out, "synth", "%.4f" % seconds] + list(spec))


def tone(out, seconds, note, kind="pluck", gain="-8", extra=()):
    """One note with a decaying envelope."""
    f = "%.2f" % freq(note)
    if kind == "pluck":
        spec = ["pluck", f]
        env = ["fade", "0.005", "%.4f" % seconds, "%.4f" % min(seconds * 0.6, 0.4)]
    elif kind == "pad":
        spec = ["sine", f, "sine", "%.2f" % (freq(note) * 1.5)]
        env = ["fade", "%.4f" % min(seconds * 0.3, 0.3), "%.4f" % seconds,
               "%.4f" % min(seconds * 0.4, 0.5)]
    else:  # "bell": a triangle wave that dies away
        spec = ["triangle", f]
        env = ["fade", "0.003", "%.4f" % seconds, "%.4f" % (seconds * 0.9)]
    run(["sox", "-n", "-r", RATE, "-c", "1", out, "synth", "%.4f" % seconds] + spec + env
        + ["gain", gain] + list(extra))


def silence(out, seconds):
    run(["sox", "-n", "-r", RATE, "-c", "1", out, "trim", "0", "%.4f" % seconds])


def sequence(out, notes, beat, work, kind="pluck", gain="-8"):
    """Concatenates (note or None, beats) pairs at `beat` seconds per beat."""
    parts = []
    for index, (note, beats) in enumerate(notes):
        part = os.path.join(work, "%s.%03d.wav" % (os.path.basename(out), index))
        if note is None:
            silence(part, beats * beat)
        else:
            tone(part, beats * beat, note, kind, gain)
        parts.append(part)
    run(["sox"] + parts + [out])


def drums(out, pattern, beat, work):
    """`pattern` is a text of steps, one per half beat: k kick, s snare, h hat, b block, . rest."""
    step = beat / 2.0
    parts = []
    for index, hit in enumerate(pattern):
        part = os.path.join(work, "%s.%03d.wav" % (os.path.basename(out), index))
        if hit == "k":
            synth(part, step, "sine", "90:45", "fade", "0", "%.4f" % step, "%.4f" % (step * 0.8))
        elif hit == "s":
            run(["sox", "-n", "-r", RATE, "-c", "1", part, "synth", "%.4f" % step, "whitenoise",
                 "lowpass", "4000", "fade", "0", "%.4f" % step, "%.4f" % (step * 0.9),
                 "gain", "-14"])
        elif hit == "h":
            run(["sox", "-n", "-r", RATE, "-c", "1", part, "synth", "%.4f" % step, "whitenoise",
                 "highpass", "6000", "fade", "0", "0.04", "0.035", "pad", "0",
                 "%.4f" % max(step - 0.04, 0), "gain", "-20"])
        elif hit == "b":
            run(["sox", "-n", "-r", RATE, "-c", "1", part, "synth", "%.4f" % step, "sine", "1250",
                 "fade", "0", "0.05", "0.045", "pad", "0", "%.4f" % max(step - 0.05, 0),
                 "gain", "-14"])
        else:
            silence(part, step)
        parts.append(part)
    run(["sox"] + parts + [out])


def mix(out, tracks, seconds):
    """Mixes the tracks and cuts the result to exactly `seconds`, so it loops evenly."""
    mixed = out + ".mix.wav"
    run(["sox", "-m"] + tracks + [mixed])
    run(["sox", mixed, out, "pad", "0", "%.4f" % seconds, "trim", "0", "%.4f" % seconds,
         "norm", "-3"])


def repeat(pattern, times):
    return [step for _ in range(times) for step in pattern]


def music_lobby(out, work):
    beat = 60.0 / 76  # calm: a guzheng-like pluck over a soft pad, D pentatonic
    melody = [("D5", 1), ("E5", 1), ("F#5", 1), ("A5", 1), ("B5", 2), ("A5", 2),
              ("F#5", 1), ("E5", 1), ("D5", 2), ("E5", 2), (None, 2),
              ("A4", 1), ("B4", 1), ("D5", 1), ("E5", 1), ("F#5", 2), ("E5", 1), ("D5", 1),
              ("B4", 2), ("A4", 2), ("D5", 4)]
    pad = [("D3", 4), ("A3", 4), ("B3", 4), ("F#3", 4), ("G3", 4), ("A3", 4)]
    m, p = os.path.join(work, "lobby_m.wav"), os.path.join(work, "lobby_p.wav")
    sequence(m, melody, beat, work, "pluck", "-6")
    sequence(p, pad, beat, work, "pad", "-16")
    mix(out, [m, p], 24 * beat)


def music_game(out, work):
    beat = 60.0 / 112  # lively: pluck melody, bass and woodblock, G pentatonic
    phrase = [("G5", 1), ("A5", 0.5), ("G5", 0.5), ("E5", 1), ("D5", 1),
              ("E5", 0.5), ("G5", 0.5), ("A5", 1), ("B5", 2),
              ("D6", 1), ("B5", 0.5), ("A5", 0.5), ("G5", 1), ("E5", 1),
              ("D5", 0.5), ("E5", 0.5), ("G5", 1), ("G5", 2)]
    melody = phrase + phrase[:9] + [("A5", 1), ("G5", 1), ("E5", 1), ("D5", 1),
                                    ("E5", 1), ("D5", 1), ("G4", 2)]
    bass = repeat([("G2", 2), ("D3", 2), ("E3", 2), ("D3", 2)], 4)
    m, b, d = (os.path.join(work, "game_%s.wav" % n) for n in "mbd")
    sequence(m, melody, beat, work, "pluck", "-6")
    sequence(b, bass, beat, work, "bell", "-14")
    drums(d, "b.b.bbb." * 8, beat, work)
    mix(out, [m, b, d], 32 * beat)


def music_bomb(out, work):
    beat = 60.0 / 152  # fast and tense after a bomb: driving bass, drums, A minor pentatonic
    riff = [("A4", 0.5), ("C5", 0.5), ("D5", 0.5), ("E5", 0.5), ("G5", 1), ("E5", 1)]
    melody = repeat(riff, 2) + [("A5", 1), ("G5", 1), ("E5", 1), ("D5", 1)] + \
        repeat(riff, 2) + [("C5", 1), ("D5", 1), ("A4", 2)]
    melody = melody + melody
    bass = repeat([("A2", 0.5), ("A2", 0.5), ("A3", 0.5), ("A2", 0.5)], 8) + \
        repeat([("G2", 0.5), ("G2", 0.5), ("G3", 0.5), ("G2", 0.5)], 4) + \
        repeat([("E2", 0.5), ("E2", 0.5), ("E3", 0.5), ("E2", 0.5)], 4)
    m, b, d = (os.path.join(work, "bomb_%s.wav" % n) for n in "mbd")
    sequence(m, melody, beat, work, "bell", "-9")
    sequence(b, bass, beat, work, "pluck", "-7")
    drums(d, "khskkhsh" * 16, beat, work)
    mix(out, [m, b, d], 32 * beat)


def music_match(out, work):
    beat = 60.0 / 126  # a march for matches: fanfare-like bell melody, C pentatonic
    phrase = [("C5", 1), ("C5", 0.5), ("D5", 0.5), ("E5", 1), ("G5", 1),
              ("A5", 1.5), ("G5", 0.5), ("E5", 2),
              ("D5", 1), ("E5", 0.5), ("G5", 0.5), ("A5", 1), ("C6", 1),
              ("A5", 1), ("G5", 1), ("C5", 2)]
    melody = phrase + phrase
    bass = repeat([("C3", 1), ("G2", 1)], 8) + repeat([("F2", 1), ("C3", 1)], 4) + \
        repeat([("G2", 1), ("D3", 1)], 4)
    m, b, d = (os.path.join(work, "match_%s.wav" % n) for n in "mbd")
    sequence(m, melody, beat, work, "bell", "-8")
    sequence(b, bass, beat, work, "pluck", "-10")
    drums(d, "k.s.k.s.kks.k.ss" * 4, beat, work)
    mix(out, [m, b, d], 32 * beat)


def effect_click(out, work):
    synth(out, 0.05, "sine", "1800", "sine", "2700", "fade", "0", "0.05", "0.045", "gain", "-8")


def effect_send_card(out, work):
    run(["sox", "-n", "-r", RATE, "-c", "1", out, "synth", "0.14", "pinknoise",
         "bandpass", "3000", "1500h", "fade", "0.01", "0.14", "0.11", "gain", "-4"])


def effect_link(out, work):  # a straight: a quick rising run
    sequence(out, [("C5", 0.5), ("D5", 0.5), ("E5", 0.5), ("G5", 0.5), ("A5", 0.5),
                   ("C6", 1.5)], 0.16, work, "pluck", "-4")


def effect_plane(out, work):  # an airplane passing by
    noise, engine = os.path.join(work, "plane_n.wav"), os.path.join(work, "plane_e.wav")
    run(["sox", "-n", "-r", RATE, "-c", "1", noise, "synth", "1.6", "brownnoise",
         "lowpass", "1200", "tremolo", "12", "30", "fade", "0.6", "1.6", "0.8", "gain", "-2"])
    synth(engine, 1.6, "sawtooth", "140:220", "lowpass", "800", "fade", "0.5", "1.6", "0.8",
          "gain", "-14")
    mix(out, [noise, engine], 1.6)


def effect_bomb(out, work):
    boom, thump = os.path.join(work, "bomb_n.wav"), os.path.join(work, "bomb_t.wav")
    run(["sox", "-n", "-r", RATE, "-c", "1", boom, "synth", "1.2", "brownnoise",
         "lowpass", "500", "overdrive", "20", "fade", "0", "1.2", "1.1", "gain", "+2"])
    synth(thump, 1.2, "sine", "80:35", "fade", "0", "1.2", "1.0")
    mix(out, [boom, thump], 1.2)


def effect_rocket(out, work):  # the two jokers: a rising whistle, then a blast
    rise, blast = os.path.join(work, "rocket_r.wav"), os.path.join(work, "rocket_b.wav")
    synth(rise, 0.6, "sine", "300:2400", "fade", "0.05", "0.6", "0.05", "gain", "-8")
    effect_bomb(blast, work)
    run(["sox", rise, blast, out])


def effect_win(out, work):
    sequence(out, [("C5", 1), ("E5", 1), ("G5", 1), ("C6", 1), (None, 0.5), ("G5", 1),
                   ("C6", 3)], 0.14, work, "bell", "-4")


def effect_lose(out, work):
    sequence(out, [("G4", 1), ("E4", 1), ("D4", 1), ("C4", 3)], 0.26, work, "pad", "-6")


EFFECTS = {
    "sound/effect/btn_click.ogg": effect_click,
    "sound/effect/send_card.ogg": effect_send_card,
    "sound/effect/link.ogg": effect_link,
    "sound/effect/plane.ogg": effect_plane,
    "sound/effect/bomb.ogg": effect_bomb,
    "sound/effect/rocket.ogg": effect_rocket,
    "sound/effect/win.ogg": effect_win,
    "sound/effect/lose.ogg": effect_lose,
    "sound/music/lobby_bg.ogg": music_lobby,
    "sound/music/game_bg.ogg": music_game,
    "sound/music/game_bomb_bg.ogg": music_bomb,
    "sound/music/match_bg.ogg": music_match,
}


def named_files():
    """Every file path that effect.xml and music.xml name."""
    paths = []
    for table in ("effect.xml", "music.xml"):
        tree = ET.parse(os.path.join(ROOT, "Resources", "config", table))
        for item in tree.getroot():
            value = item.get("value")
            if value and value not in paths:
                paths.append(value)
    return paths


def make_synth(path, out_root):
    work = tempfile.mkdtemp(prefix="soundgen-")
    try:
        wav = os.path.join(work, "out.wav")
        EFFECTS[path](wav, work)
        quality = MUSIC_QUALITY if path.startswith("sound/music/") else VOICE_QUALITY
        encode(wav, os.path.join(out_root, path), quality)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return path


def make_voice(path, out_root, voice):
    name = os.path.splitext(os.path.basename(path))[0]
    work = tempfile.mkdtemp(prefix="soundgen-")
    try:
        speak(SPOKEN[name], voice, os.path.join(out_root, path), work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return path


def voice_of(path):
    """"man" or "woman" for a spoken file, None for an effect."""
    parts = path.split("/")
    return parts[2] if len(parts) == 4 and parts[1] == "voice" else None


def write_pack(number, pool):
    """Writes server/voicepacks/<number>.zip with the pack's voice of PACK_LINES."""
    work = tempfile.mkdtemp(prefix="soundgen-pack-")
    try:
        jobs = []
        for gender in ("man", "woman"):
            for line in PACK_LINES:
                path = "sound/voice/%s/%s.ogg" % (gender, line)
                jobs.append(pool.submit(make_voice, path, work, PACK_VOICES[number][gender]))
        files = sorted(job.result() for job in jobs)
        target = os.path.join(ROOT, "server", "voicepacks", "%d.zip" % number)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with zipfile.ZipFile(target + ".tmp", "w", zipfile.ZIP_DEFLATED) as archive:
            for folder in ("sound/", "sound/voice/", "sound/voice/man/", "sound/voice/woman/"):
                info = zipfile.ZipInfo(folder, date_time=(2024, 1, 1, 0, 0, 0))
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
            for path in files:
                info = zipfile.ZipInfo(path, date_time=(2024, 1, 1, 0, 0, 0))
                info.external_attr = 0o100644 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(os.path.join(work, path), "rb") as f:
                    archive.writestr(info, f.read())
        os.replace(target + ".tmp", target)
        return target
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    for tool in ("sox", "espeak-ng"):
        if not shutil.which(tool):
            sys.exit("soundgen: %s is missing (Debian: tools/install-deps.sh)" % tool)
    out_root = os.path.join(ROOT, "Resources")
    paths = named_files()
    unknown = [p for p in paths if p not in EFFECTS and
               (voice_of(p) is None or os.path.splitext(os.path.basename(p))[0] not in SPOKEN)]
    if unknown:
        sys.exit("soundgen: no recipe for %s" % ", ".join(unknown))
    shutil.rmtree(os.path.join(out_root, "sound"), ignore_errors=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        jobs = []
        for path in paths:
            gender = voice_of(path)
            if gender:
                jobs.append(pool.submit(make_voice, path, out_root, BUILTIN_VOICES[gender]))
            else:
                jobs.append(pool.submit(make_synth, path, out_root))
        for job in jobs:
            job.result()
        packs = [write_pack(n, pool) for n in sorted(PACK_VOICES)]
    total = 0
    for folder, _, files in os.walk(os.path.join(out_root, "sound")):
        total += sum(os.path.getsize(os.path.join(folder, f)) for f in files)
    print("soundgen: %d files, %.1f KiB under Resources/sound/" % (len(paths), total / 1024.0))
    for pack in packs:
        print("soundgen: %s, %.1f KiB" % (os.path.relpath(pack, ROOT),
                                           os.path.getsize(pack) / 1024.0))


if __name__ == "__main__":
    main()
