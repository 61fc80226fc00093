#!/usr/bin/python3
"""Writes the reminder sounds shipped in the Sound folder: short tones made from sine waves.

Deterministic (no randomness, fixed WAV headers), so the committed files can be checked against
a fresh run. Usage: generate-sounds.py [OUT_DIR]  (default: data/sounds of this tree)
"""
import math
import os
import struct
import sys
import wave

RATE = 22050
PEAK = 0.6 * 32767

# Each sound: a list of notes (frequency in Hz, start in seconds, length in seconds), with the
# overtone mix that gives it its colour and how fast each note dies away (per second).
SOUNDS = {
    "Chime": dict(notes=[(880.0, 0.0, 0.6), (1318.5, 0.18, 0.7)], overtones=[1.0, 0.3], decay=5.0),
    "Bell": dict(notes=[(659.3, 0.0, 1.0)], overtones=[1.0, 0.5, 0.25, 0.12], decay=3.5),
    "Ping": dict(notes=[(1760.0, 0.0, 0.35)], overtones=[1.0], decay=12.0),
    "Alert": dict(notes=[(988.0, 0.0, 0.12), (988.0, 0.2, 0.12), (988.0, 0.4, 0.12)], overtones=[1.0, 0.2], decay=8.0),
}


def render(notes, overtones, decay):
    length = max(start + span for _, start, span in notes)
    samples = [0.0] * int(length * RATE)
    weight = sum(overtones)
    for frequency, start, span in notes:
        first = int(start * RATE)
        for i in range(int(span * RATE)):
            t = i / RATE
            attack = min(1.0, t / 0.005)           # 5 ms attack: no click at the start
            release = min(1.0, (span - t) / 0.02)  # 20 ms release: none at the end either
            envelope = attack * release * math.exp(-decay * t)
            tone = sum(a * math.sin(2 * math.pi * frequency * (k + 1) * t) for k, a in enumerate(overtones))
            samples[first + i] += envelope * tone / weight
    top = max(1.0, max(abs(s) for s in samples))
    return b"".join(struct.pack("<h", round(PEAK * s / top)) for s in samples)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "sounds")
    os.makedirs(out, exist_ok=True)
    for name, sound in SOUNDS.items():
        with wave.open(os.path.join(out, name + ".wav"), "wb") as file:
            file.setnchannels(1)
            file.setsampwidth(2)
            file.setframerate(RATE)
            file.writeframes(render(**sound))
    print("Wrote %d sounds to %s" % (len(SOUNDS), out))


if __name__ == "__main__":
    main()
