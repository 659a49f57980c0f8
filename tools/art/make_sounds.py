#!/usr/bin/env python3
"""The game's sound effects, synthesised from scratch (Python standard library only).

Soft mallet, bell and brass-like voices with a small room reverb; board taps are short and
low enough to stay pleasant when the game raises their pitch up to an octave; completion
sounds rise. Writes assets/Sounds/<sound id>.wav (44.1 kHz, 16-bit, mono), SFXList.json and
README.md. Deterministic: the noise generator is seeded.
"""
import json
import math
import os
import random
import struct
import wave

from artlib import ASSETS, write_text

OUT = os.path.join(ASSETS, "Sounds")
RATE = 44100
rng = random.Random(20200101)


def note(name):
    """Frequency of a note name such as C5 or F#4 (A4 = 440 Hz)."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


class Track:
    def __init__(self, seconds):
        self.s = [0.0] * int(seconds * RATE)

    def add(self, samples, at):
        start = int(at * RATE)
        n = min(len(samples), len(self.s) - start)
        for i in range(max(n, 0)):
            self.s[start + i] += samples[i]


def voice(freq, dur, partials, attack=0.004, gain=1.0, vibrato=0.0):
    """Sum of decaying sine partials: (frequency ratio, amplitude, decay per second)."""
    n = int(dur * RATE)
    out = [0.0] * n
    a_n = max(int(attack * RATE), 1)
    two_pi = 2 * math.pi
    for ratio, amp, decay in partials:
        f = freq * ratio
        if f >= RATE / 2 * 0.9:
            continue
        phase = rng.random() * two_pi * 0.0
        k = two_pi * f / RATE
        d = math.exp(-decay / RATE)
        env = amp
        for i in range(n):
            v = env * math.sin(phase + k * i + (vibrato * math.sin(two_pi * 5.5 * i / RATE) if vibrato else 0))
            out[i] += v
            env *= d
    for i in range(min(a_n, n)):
        out[i] *= i / a_n
    tail = min(int(0.012 * RATE), n)
    for i in range(tail):
        out[n - 1 - i] *= i / tail
    return [x * gain for x in out]


def mallet(freq, dur=0.35, gain=1.0):
    """A soft marimba-like mallet: the fundamental, a woody fourth partial and a quick tick."""
    return voice(freq, dur, [(1, 1.0, 9), (4.0, 0.22, 40), (9.8, 0.05, 90), (2.0, 0.10, 20)],
                 attack=0.003, gain=gain)


def bell(freq, dur=0.8, gain=1.0):
    """A small glassy bell."""
    return voice(freq, dur, [(1, 1.0, 4.5), (2.0, 0.35, 7), (2.76, 0.25, 9), (5.4, 0.10, 16),
                             (8.93, 0.04, 25)], attack=0.002, gain=gain)


def glock(freq, dur=0.5, gain=1.0):
    return voice(freq, dur, [(1, 1.0, 7), (3.0, 0.12, 18), (6.2, 0.05, 30)], attack=0.0015, gain=gain)


def horn(freq, dur, gain=1.0, attack=0.035):
    """A mellow brass-like voice: odd and even harmonics rolling off, slow decay."""
    partials = [(h, 1.0 / h ** 1.5, 1.6 + 0.5 * h) for h in range(1, 9)]
    return voice(freq, dur, partials, attack=attack, gain=gain, vibrato=0.0)


def pad(freq, dur, gain=1.0):
    """A soft sustained tone that swells and fades."""
    n = int(dur * RATE)
    out = voice(freq, dur, [(1, 1.0, 0.8), (2, 0.3, 1.2), (3, 0.12, 2.0)], attack=0.0)
    for i in range(n):
        t = i / n
        out[i] *= gain * math.sin(math.pi * t) ** 1.5
    return out


def noise(dur, cutoff, gain=1.0, decay=30.0, attack=0.002, sweep_to=None):
    """Low-passed noise with an exponential decay; the cutoff may sweep for a whoosh."""
    n = int(dur * RATE)
    out = [0.0] * n
    y = 0.0
    y2 = 0.0
    a_n = max(int(attack * RATE), 1)
    for i in range(n):
        c = cutoff if sweep_to is None else cutoff + (sweep_to - cutoff) * (i / n)
        alpha = 1 - math.exp(-2 * math.pi * c / RATE)
        y += alpha * (rng.uniform(-1, 1) - y)
        y2 += alpha * (y - y2)
        env = math.exp(-decay * i / RATE) * min(1.0, i / a_n)
        out[i] = y2 * env * gain
    return out


def swell_noise(dur, low, high, gain=1.0):
    """A whoosh: noise that brightens and swells, then fades."""
    s = noise(dur, low, gain, decay=0.0, attack=0.001, sweep_to=high)
    n = len(s)
    for i in range(n):
        t = i / n
        s[i] *= math.sin(math.pi * t ** 0.7) ** 2
    return s


def lowpass(samples, cutoff):
    alpha = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    y = 0.0
    out = []
    for x in samples:
        y += alpha * (x - y)
        out.append(y)
    return out


def reverb(samples, wet=0.18, room=0.78):
    """A small Schroeder room: four combs into two all-passes."""
    combs = [1557, 1617, 1491, 1422]
    n = len(samples)
    acc = [0.0] * n
    for d in combs:
        buf = [0.0] * d
        idx = 0
        filt = 0.0
        for i in range(n):
            y = buf[idx]
            filt = y * 0.6 + filt * 0.4
            buf[idx] = samples[i] + filt * room
            idx = (idx + 1) % d
            acc[i] += y
    for d, g in ((225, 0.5), (556, 0.5)):
        buf = [0.0] * d
        idx = 0
        for i in range(n):
            b = buf[idx]
            x = acc[i]
            y = -x * g + b
            buf[idx] = x + b * g
            idx = (idx + 1) % d
            acc[i] = y
    return [samples[i] + acc[i] * wet / len(combs) for i in range(n)]


LOUDNESS = 0.11  # common RMS level, so that no sound jumps out of the others


def finish(samples, peak, loudness=LOUDNESS):
    """Scale to the common loudness, never above the given peak."""
    m = max(abs(x) for x in samples) or 1.0
    rms = math.sqrt(sum(x * x for x in samples) / len(samples)) or 1.0
    scale = min(peak / m, loudness / rms)
    out = [x * scale for x in samples]
    # trim trailing silence but keep a short tail
    end = len(out)
    while end > 1 and abs(out[end - 1]) < 1e-4:
        end -= 1
    end = min(len(out), end + int(0.01 * RATE))
    out = out[:end]
    fade = min(int(0.006 * RATE), len(out))
    for i in range(fade):
        out[len(out) - 1 - i] *= i / fade
    return out


def write_wav(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(x * 32767))))
                               for x in samples))
    return path


def seq(notes, step, make, total, gain=1.0, start=0.0):
    t = Track(total)
    for i, n in enumerate(notes):
        t.add(make(note(n)) if gain == 1.0 else [x * gain for x in make(note(n))], start + i * step)
    return t


# ---------------------------------------------------------------- the sounds

def s_fill_square():
    # Short and round: it is heard hundreds of times, up to an octave higher.
    tap = voice(note("G4"), 0.17, [(1, 1.0, 26), (4.0, 0.18, 70), (2.0, 0.10, 40), (9.8, 0.03, 140)],
                attack=0.003)
    return finish(tap, 0.5, 0.09)


def s_cross_squares():
    t = Track(0.09)
    t.add(noise(0.07, 1800, 0.9, decay=70), 0)
    t.add(voice(note("D5"), 0.07, [(1, 0.5, 60), (2.7, 0.2, 90)], attack=0.001), 0)
    return finish(t.s, 0.4, 0.08)


def s_line_completed():
    t = Track(0.5)
    t.add(bell(note("E5"), 0.45, 0.8), 0)
    t.add(bell(note("B5"), 0.4, 0.7), 0.07)
    return finish(reverb(t.s, 0.14), 0.8)


def s_using_hint():
    t = Track(0.5)
    for i, n in enumerate(["C6", "E6", "G6"]):
        t.add(glock(note(n), 0.35, 0.7 - i * 0.1), i * 0.045)
    t.add(noise(0.25, 7000, 0.08, decay=12), 0)
    return finish(reverb(t.s, 0.18), 0.8)


def s_wrong_square():
    t = Track(0.34)
    tone = [(1, 1.0, 10), (2, 0.25, 18), (3, 0.1, 26)]
    t.add(voice(note("D4"), 0.16, tone, attack=0.004), 0)
    t.add(voice(note("A3"), 0.24, tone, attack=0.004), 0.09)
    return finish(lowpass(t.s, 1800), 0.55)


def s_start_game():
    t = seq(["C5", "E5", "G5"], 0.08, lambda f: mallet(f, 0.4), 0.75)
    return finish(reverb(t.s, 0.16), 0.8)


def s_restart():
    t = seq(["G4", "C5"], 0.09, lambda f: mallet(f, 0.35), 0.55)
    return finish(reverb(t.s, 0.14), 0.8)


def s_revive():
    t = Track(1.2)
    for i, n in enumerate(["C5", "E5", "G5", "C6"]):
        t.add(bell(note(n), 0.8, 0.7), i * 0.075)
    t.add(pad(note("C4"), 1.0, 0.35), 0)
    t.add(pad(note("G4"), 1.0, 0.2), 0)
    return finish(reverb(t.s, 0.2), 0.8)


def s_level_failed():
    t = Track(1.3)
    for i, n in enumerate(["G4", "E4", "C4"]):
        t.add(mallet(note(n), 0.6 if i < 2 else 0.9, 0.8), i * 0.18)
    t.add(pad(note("C3"), 1.0, 0.25), 0.3)
    return finish(reverb(lowpass(t.s, 3000), 0.2), 0.8)


def s_hint_button():
    t = Track(0.3)
    t.add(noise(0.02, 3000, 0.4, decay=200), 0)
    t.add(glock(note("A5"), 0.25, 0.8), 0.005)
    return finish(reverb(t.s, 0.1), 0.8)


def s_switch():
    t = Track(0.08)
    t.add(voice(note("A5"), 0.035, [(1, 1.0, 80), (2.4, 0.3, 120)], attack=0.001), 0)
    t.add(voice(note("E5"), 0.04, [(1, 0.8, 80)], attack=0.001), 0.03)
    t.add(noise(0.02, 4000, 0.3, decay=250), 0)
    return finish(t.s, 0.4, 0.08)


def s_board_filling():
    # A soft rising shimmer while the picture reveals itself: pentatonic steps upward.
    scale = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6", "A6", "C7"]
    t = Track(1.7)
    for i, n in enumerate(scale):
        t.add(glock(note(n), 0.45, 0.55), i * 0.1)
    t.add(swell_noise(1.2, 1500, 6000, 0.06), 0)
    return finish(reverb(t.s, 0.22), 0.8)


def s_good_job():
    t = Track(1.0)
    for i, n in enumerate(["E5", "G5", "C6"]):
        t.add(mallet(note(n), 0.5, 0.8), i * 0.09)
    t.add(bell(note("E6"), 0.6, 0.4), 0.27)
    return finish(reverb(t.s, 0.2), 0.8)


def s_cheers():
    t = Track(1.3)
    for n in ["C5", "E5", "G5", "C6"]:
        t.add(bell(note(n), 1.1, 0.5), 0.02 * rng.random())
    for i in range(14):  # light confetti of high pings
        t.add(glock(note(rng.choice(["G6", "A6", "C7", "E7", "D7"])), 0.2, 0.12), 0.05 + i * 0.06)
    t.add(noise(0.6, 6000, 0.12, decay=6), 0.0)
    return finish(reverb(t.s, 0.24), 0.8)


def s_completed_section():
    t = Track(1.3)
    for i, n in enumerate(["C5", "E5", "G5", "C6"]):
        t.add(bell(note(n), 0.9, 0.75), i * 0.085)
    t.add(pad(note("C4"), 1.0, 0.2), 0.1)
    return finish(reverb(t.s, 0.22), 0.8)


def s_completed_painting():
    # A small fanfare: a pick-up, a step up, then the held major chord with bells on top.
    t = Track(2.4)
    t.add(horn(note("G4"), 0.22, 0.7), 0.0)
    t.add(horn(note("G4"), 0.22, 0.7), 0.16)
    t.add(horn(note("C5"), 0.5, 0.8), 0.32)
    for n, g in (("C5", 0.75), ("E5", 0.6), ("G5", 0.55), ("C4", 0.45)):
        t.add(horn(note(n), 1.6, g, attack=0.05), 0.62)
    for i, n in enumerate(["C6", "E6", "G6", "C7"]):
        t.add(bell(note(n), 1.0, 0.25), 0.62 + i * 0.07)
    s = lowpass(t.s, 5200)
    return finish(reverb(s, 0.25), 0.85)


def s_completed_cheers():
    t = Track(1.7)
    for n, g in (("F5", 0.5), ("A5", 0.45), ("C6", 0.45)):
        t.add(bell(note(n), 1.2, g), 0)
    for i in range(18):
        t.add(glock(note(rng.choice(["C7", "D7", "E7", "G7", "A6"])), 0.2, 0.1), 0.05 + i * 0.06)
    t.add(noise(0.9, 5000, 0.1, decay=4), 0.0)
    return finish(reverb(t.s, 0.25), 0.8)


def s_level_complete():
    t = Track(1.6)
    for i, n in enumerate(["G4", "C5", "E5", "G5"]):
        t.add(mallet(note(n), 0.45, 0.8), i * 0.085)
    for n in ["C5", "E5", "G5", "C6"]:
        t.add(bell(note(n), 1.1, 0.35), 0.36)
    return finish(reverb(t.s, 0.22), 0.8)


def s_daily():
    t = Track(1.6)
    for i, n in enumerate(["D5", "F#5", "A5", "D6"]):
        t.add(bell(note(n), 0.9, 0.7), i * 0.08)
    for i in range(6):
        t.add(glock(note(["A6", "D7", "F#7"][i % 3]), 0.25, 0.14), 0.4 + i * 0.07)
    return finish(reverb(t.s, 0.22), 0.8)


def s_month():
    # A fuller fanfare for a whole month: F, G, then C held.
    t = Track(2.8)
    for n in ["F4", "A4", "C5"]:
        t.add(horn(note(n), 0.4, 0.6), 0.0)
    for n in ["G4", "B4", "D5"]:
        t.add(horn(note(n), 0.4, 0.6), 0.3)
    for n, g in (("C5", 0.7), ("E5", 0.6), ("G5", 0.55), ("C4", 0.5)):
        t.add(horn(note(n), 1.8, g, attack=0.05), 0.6)
    for i, n in enumerate(["G6", "C7", "E7", "G7"]):
        t.add(bell(note(n), 0.9, 0.16), 0.62 + i * 0.08)
    return finish(reverb(lowpass(t.s, 5200), 0.26), 0.85)


def s_unlock_trophy():
    t = Track(1.5)
    t.add(bell(note("C6"), 1.3, 0.8), 0)
    t.add(bell(note("G6"), 1.2, 0.45), 0.05)
    t.add(bell(note("C5"), 1.3, 0.4), 0)
    for i in range(8):
        t.add(glock(note(["E7", "G7", "C7"][i % 3]), 0.2, 0.12), 0.1 + i * 0.05)
    return finish(reverb(t.s, 0.26), 0.8)


def s_add_painting():
    return finish(swell_noise(0.32, 500, 4000, 1.0), 0.32)


def s_add_painting_hit():
    t = Track(0.35)
    t.add(voice(90, 0.2, [(1, 1.0, 22), (1.5, 0.4, 30)], attack=0.002), 0)  # soft thud
    t.add(mallet(note("A4"), 0.2, 0.45), 0.004)  # the wood of the frame
    t.add(noise(0.05, 1800, 0.25, decay=80), 0)
    return finish(reverb(lowpass(t.s, 4000), 0.12), 0.8)


def s_unlock_gallery():
    t = Track(1.2)
    t.add(noise(0.03, 3000, 0.4, decay=150), 0)  # the latch
    t.add(mallet(note("G4"), 0.3, 0.6), 0.0)
    for i, n in enumerate(["D5", "G5", "B5", "D6"]):
        t.add(bell(note(n), 0.8, 0.6), 0.12 + i * 0.08)
    return finish(reverb(t.s, 0.22), 0.8)


def s_coins():
    t = Track(0.7)
    for i, n in enumerate(["B5", "E6", "B5", "E6", "G#6"]):
        t.add(voice(note(n), 0.3, [(1, 1.0, 14), (2.4, 0.3, 22), (5.1, 0.1, 40)], attack=0.001, gain=0.6),
              i * 0.055)
    return finish(reverb(t.s, 0.15), 0.8)


def s_not_enough():
    t = Track(0.4)
    tone = [(1, 1.0, 14), (2, 0.2, 24)]
    t.add(voice(note("E4"), 0.14, tone, attack=0.004), 0)
    t.add(voice(note("C4"), 0.22, tone, attack=0.004), 0.12)
    return finish(lowpass(t.s, 1600), 0.5)


def s_menu_button():
    t = Track(0.09)
    t.add(voice(note("E5"), 0.07, [(1, 1.0, 55), (3.1, 0.15, 120)], attack=0.001), 0)
    t.add(noise(0.015, 3500, 0.25, decay=300), 0)
    return finish(t.s, 0.4, 0.08)


def s_toggle(up):
    a, b = ("E5", "A5") if up else ("A5", "E5")
    t = Track(0.14)
    t.add(voice(note(a), 0.06, [(1, 1.0, 45)], attack=0.001), 0)
    t.add(voice(note(b), 0.08, [(1, 1.0, 40)], attack=0.001), 0.045)
    return finish(t.s, 0.4, 0.08)


def s_successful_purchase():
    # A bright "yes": a coin-like double ping, then a small bell chord.
    t = Track(0.9)
    ping = [(1, 1.0, 16), (2.4, 0.3, 24), (5.1, 0.1, 40)]
    t.add(voice(note("E6"), 0.25, ping, attack=0.001, gain=0.5), 0)
    t.add(voice(note("B6"), 0.3, ping, attack=0.001, gain=0.5), 0.07)
    for i, n in enumerate(["E5", "G#5", "B5"]):
        t.add(bell(note(n), 0.7, 0.55), 0.14 + i * 0.05)
    return finish(reverb(t.s, 0.18), 0.8)


# id, maker, volume, vibration, what it is
SOUNDS = [
    ("fill-square", s_fill_square, 0.8, "None", "soft wooden tap, G4; rises with the tap count"),
    ("cross-squares", s_cross_squares, 0.8, "None", "light brushed tick"),
    ("line-completed", s_line_completed, 0.9, "None", "two-note bell, a fifth up"),
    ("using-hint", s_using_hint, 0.9, "None", "quick sparkle of three high notes"),
    ("wrong-square", s_wrong_square, 1.0, "None", "soft low falling bump"),
    ("start-game", s_start_game, 1.0, "None", "three rising mallet notes"),
    ("restart", s_restart, 1.0, "None", "two mallet notes, up a fourth"),
    ("revive", s_revive, 1.0, "None", "warm rising bells over a swell"),
    ("level-failed", s_level_failed, 1.0, "Failure", "gentle falling three notes"),
    ("hint-button", s_hint_button, 1.0, "None", "click and a small ping"),
    ("switch-square-cross-button", s_switch, 1.0, "None", "soft two-tone click"),
    ("level-complete-board-filling", s_board_filling, 1.0, "None", "rising shimmer while the picture reveals"),
    ("level-complete-good-job", s_good_job, 1.0, "None", "bright rising jingle"),
    ("level-complete-cheers", s_cheers, 1.0, "None", "bell chord with a confetti of pings"),
    ("level-complete-completed-section", s_completed_section, 1.0, "None", "rising bell arpeggio"),
    ("level-complete-completed-painting", s_completed_painting, 1.0, "Success",
     "small fanfare: pick-up, step up, held major chord with bells"),
    ("level-complete-completed-cheers", s_completed_cheers, 1.0, "None", "longer celebratory shimmer"),
    ("level-complete", s_level_complete, 1.0, "None", "rising mallets into a bell chord"),
    ("level-complete-daily-challenge", s_daily, 1.0, "None", "rising bells with a star twinkle"),
    ("complete-challenge-month", s_month, 1.0, "Success", "fuller fanfare: F, G, then C held"),
    ("unlock-trophy", s_unlock_trophy, 1.0, "Success", "bright bell ring with sparkles"),
    ("add-painting", s_add_painting, 0.9, "None", "soft whoosh as the frame flies in"),
    ("add-painting-hit", s_add_painting_hit, 1.0, "None", "soft knock of the frame on the wall"),
    ("unlock-gallery", s_unlock_gallery, 1.0, "None", "latch, then rising bells"),
    ("coins-earned", s_coins, 0.9, "None", "little jingle of coins"),
    ("not-enough-coins", s_not_enough, 1.0, "None", "soft falling double bump"),
    ("menu-button", s_menu_button, 0.8, "None", "soft click"),
    ("toggle-on", lambda: s_toggle(True), 0.8, "None", "two-tone tick, up"),
    ("toggle-off", lambda: s_toggle(False), 0.8, "None", "two-tone tick, down"),
    # Last: the noise generator is shared, so a new sound goes at the end and
    # every earlier file keeps its bytes.
    ("successful-purchase", s_successful_purchase, 1.0, "Success", "coin pings into a bright bell chord"),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        if f.endswith(".wav"):
            os.unlink(os.path.join(OUT, f))
    rows = []
    entries = []
    for sid, make, volume, vibration, notes in SOUNDS:
        samples = make()
        write_wav(sid, samples)
        rows.append((sid, len(samples) / RATE, notes))
        entries.append({"name": sid, "clip": f"Sounds/{sid}.wav",
                        "settings": {"volume": volume, "pitch": 1.0, "loop": False, "playOnAwake": False},
                        "vibration": vibration})
    write_text(os.path.join(OUT, "SFXList.json"),
               json.dumps({"sfxList": entries, "logCalls": False}, indent=1) + "\n")
    lines = ["# Sounds", "",
             "Made by `tools/art/make_sounds.py` (run `tools/art/make_all.sh`); do not edit by hand.",
             "Synthesised from scratch: soft mallets, small bells and a mellow brass voice in a small room.",
             f"Every file is WAV, {RATE} Hz, 16-bit, mono, named by its sound id.",
             "",
             "`SFXList.json` is the sound list asset: one entry per id in this order with its clip, its",
             "playback settings (`volume`, `pitch`, `loop`, `playOnAwake`) and its haptic pulse",
             "(`HapticsManager.Mode` by name).",
             "",
             "| File | Seconds | What it is |", "|---|---|---|"]
    for sid, secs, notes in rows:
        lines.append(f"| `{sid}.wav` | {secs:.2f} | {notes} |")
    lines += ["| `SFXList.json` | | the sound list asset |", ""]
    write_text(os.path.join(OUT, "README.md"), "\n".join(lines))
    print(f"Sounds: {len(rows)} files, {sum(r[1] for r in rows):.1f} s")


if __name__ == "__main__":
    main()
