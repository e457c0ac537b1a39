#!/usr/bin/env python3
"""Writes the game's sounds (data/Sounds/BGM/*.wav, data/Sounds/Effect/*.wav).

Everything is synthesised here from sine, triangle, square and noise voices
with simple envelopes: no samples, no outside files. The output is mono
16-bit PCM WAV at a modest rate, so the files stay small, and it is the same
bytes on every run (fixed seeds), so a change shows as a change.

usage: tools/sound/make_sounds.py [DATA_DIR]   (default: data next to tools/)
"""
import math
import os
import random
import struct
import sys
import wave

EFFECT_RATE = 16000
MUSIC_RATE = 11025

# Effect index -> file name; the audio manager lists them in this order.
EFFECTS = ['world', 'crimson_king', 'new_floor', 'chest', 'level_up', 'ore', 'fountain']


def note(n):
    """Frequency of MIDI note n."""
    return 440.0 * 2 ** ((n - 69) / 12)


def sine(ph):
    return math.sin(2 * math.pi * ph)


def tri(ph):
    x = ph % 1.0
    return 4 * x - 1 if x < 0.5 else 3 - 4 * x


def square(ph, duty=0.5):
    return 1.0 if ph % 1.0 < duty else -1.0


def env(t, length, attack=0.005, release=None):
    """Linear attack, exponential-ish decay to zero at `length`."""
    if t < 0 or t >= length:
        return 0.0
    a = min(1.0, t / attack) if attack > 0 else 1.0
    left = 1.0 - t / length
    return a * (left ** (1.5 if release is None else release))


class Buf:
    def __init__(self, seconds, rate, loop=False):
        self.rate = rate
        self.n = int(seconds * rate)
        self.s = [0.0] * self.n
        self.loop = loop  # a looping buffer wraps tails round to its start

    def add(self, start, length, voice, gain=1.0):
        """Adds voice(t) for t in [0, length) seconds from `start`."""
        i0 = int(start * self.rate)
        for k in range(int(length * self.rate)):
            i = i0 + k
            if self.loop:
                i %= self.n
            elif i >= self.n:
                break
            self.s[i] += gain * voice(k / self.rate)

    def lowpass(self, cutoff):
        a = 1 - math.exp(-2 * math.pi * cutoff / self.rate)
        y = self.s[-1] if self.loop else 0.0
        for i, x in enumerate(self.s):
            y += a * (x - y)
            self.s[i] = y

    def write(self, path, peak):
        top = max(1e-9, max(abs(v) for v in self.s))
        scale = peak / top
        frames = b''.join(struct.pack('<h', int(round(max(-1, min(1, v * scale)) * 32767))) for v in self.s)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with wave.open(path, 'wb') as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(self.rate)
            w.writeframes(frames)


def tone(freq, length, shape=sine, attack=0.005, release=None, vibrato=0.0):
    def v(t):
        f = freq * (1 + vibrato * math.sin(2 * math.pi * 5.5 * t))
        return shape(f * t) * env(t, length, attack, release)
    return v


def sweep(f0, f1, length, shape=sine, attack=0.01, release=1.2):
    """Exponential glide from f0 to f1; the phase is integrated so it stays smooth."""
    k = math.log(f1 / f0) / length

    def v(t):
        ph = f0 * (math.exp(k * t) - 1) / k if k else f0 * t
        return shape(ph) * env(t, length, attack, release)
    return v


def noise(length, seed, attack=0.002, release=2.0):
    rnd = random.Random(seed)
    vals = [rnd.uniform(-1, 1) for _ in range(int(length * EFFECT_RATE) + 1)]

    def v(t):
        return vals[min(len(vals) - 1, int(t * EFFECT_RATE))] * env(t, length, attack, release)
    return v


def bell(freq, length):
    """Inharmonic partials, as struck metal."""
    parts = [(1.0, 1.0), (2.76, 0.5), (5.4, 0.25), (8.93, 0.12)]

    def v(t):
        return sum(g * sine(freq * r * t) * env(t, length / (1 + r * 0.3), 0.001, 2.5) for r, g in parts)
    return v


# ---- effects ----

def world():
    """Time stops: a falling glide into a deep bell, a clock's ticks slowing."""
    b = Buf(1.2, EFFECT_RATE)
    b.add(0, 0.5, sweep(1400, 180, 0.5, tri), 0.6)
    b.add(0.35, 0.85, bell(220, 0.85), 0.7)
    for i, at in enumerate([0.05, 0.2, 0.4, 0.7]):
        b.add(at, 0.04, noise(0.04, 10 + i, release=4), 0.35)
    b.lowpass(5000)
    return b


def crimson_king():
    """Time rewinds: a rising glide with a wobble, a reversed swell."""
    b = Buf(1.0, EFFECT_RATE)
    b.add(0, 0.8, sweep(160, 900, 0.8, tri, attack=0.5, release=0.4), 0.6)
    b.add(0, 0.8, sweep(240, 1350, 0.8, sine, attack=0.5, release=0.4), 0.35)
    b.add(0.75, 0.25, bell(660, 0.25), 0.5)
    b.lowpass(4500)
    return b


def new_floor():
    """A new floor: a low rumble, then an arpeggio climbing out of it."""
    b = Buf(1.3, EFFECT_RATE)
    b.add(0, 0.6, noise(0.6, 3, attack=0.1, release=1.5), 0.5)
    for i, n in enumerate([57, 60, 64, 69, 72]):
        b.add(0.15 + i * 0.11, 0.6, tone(note(n), 0.6, tri), 0.45)
    b.lowpass(3500)
    return b


def chest():
    """A lid creaks open, then sparkles."""
    b = Buf(0.9, EFFECT_RATE)
    b.add(0, 0.25, sweep(300, 520, 0.25, lambda p: square(p, 0.2), attack=0.02, release=0.8), 0.25)
    for i, n in enumerate([84, 88, 91, 96]):
        b.add(0.25 + i * 0.07, 0.45, tone(note(n), 0.45, sine), 0.4)
    b.lowpass(6000)
    return b


def level_up():
    """A short bright fanfare."""
    b = Buf(0.95, EFFECT_RATE)
    for i, n in enumerate([72, 76, 79]):
        b.add(i * 0.09, 0.12, tone(note(n), 0.12, lambda p: square(p, 0.25), release=0.6), 0.3)
    b.add(0.27, 0.65, tone(note(84), 0.65, lambda p: square(p, 0.25), release=1.3, vibrato=0.006), 0.32)
    b.add(0.27, 0.65, tone(note(79), 0.65, tri, release=1.3), 0.25)
    b.lowpass(5000)
    return b


def ore():
    """A pick on rock: three metallic strikes."""
    b = Buf(0.75, EFFECT_RATE)
    for i, (at, f) in enumerate([(0, 1250), (0.18, 1180), (0.36, 1320)]):
        b.add(at, 0.02, noise(0.02, 20 + i, release=3), 0.6)
        b.add(at, 0.35, bell(f, 0.35), 0.5)
    b.lowpass(6500)
    return b


def fountain():
    """Gulps of water: short bubbles rising in pitch."""
    b = Buf(0.8, EFFECT_RATE)
    rnd = random.Random(6)
    at = 0.0
    for i in range(6):
        f = 300 + rnd.uniform(0, 250)
        b.add(at, 0.09, sweep(f, f * 2.2, 0.09, sine, attack=0.005, release=1.0), 0.6)
        at += 0.1 + rnd.uniform(0, 0.03)
    b.lowpass(3000)
    return b


# ---- music ----

def bgm():
    """A slow loop in A minor for the dungeon: drone, arpeggios, a sparse tune.

    Four bars at 84 beats a minute; every note's tail wraps round to the start,
    so the loop has no seam.
    """
    beat = 60 / 84
    bar = 4 * beat
    b = Buf(4 * bar, MUSIC_RATE, loop=True)
    chords = [[45, 52, 57, 60], [41, 48, 53, 57], [43, 50, 55, 59], [40, 47, 52, 56]]  # Am F G E
    for k, ch in enumerate(chords):
        t0 = k * bar
        b.add(t0, bar * 1.1, tone(note(ch[0] - 12), bar * 1.1, tri, attack=0.2, release=0.7), 0.5)
        for i in range(8):
            n = ch[[1, 2, 3, 2, 1, 2, 3, 2][i]] + 12
            b.add(t0 + i * beat / 2, beat * 1.2, tone(note(n), beat * 1.2, tri, attack=0.01, release=2.0), 0.16)
    tune = [(0, 69, 1.5), (1.5, 72, 0.5), (2, 71, 1), (3, 69, 1), (4, 65, 2), (6, 64, 2),
            (8, 67, 1.5), (9.5, 71, 0.5), (10, 74, 1), (11, 72, 1), (12, 71, 2.5), (14.5, 68, 1.5)]
    for at, n, length in tune:
        d = length * beat
        b.add(at * beat, d * 1.3, tone(note(n), d * 1.3, sine, attack=0.03, release=1.2, vibrato=0.004), 0.22)
    b.lowpass(2600)
    return b


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'data')
    effects = {'world': world, 'crimson_king': crimson_king, 'new_floor': new_floor, 'chest': chest,
               'level_up': level_up, 'ore': ore, 'fountain': fountain}
    for name in EFFECTS:
        effects[name]().write(os.path.join(data, 'Sounds', 'Effect', name + '.wav'), 0.8)
    bgm().write(os.path.join(data, 'Sounds', 'BGM', 'bgm.wav'), 0.55)


if __name__ == '__main__':
    main()
