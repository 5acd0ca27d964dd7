#!/usr/bin/env python3
"""Writes the placeholder sounds of the sample resource pack under res/Audio/.

The game comes with no sound, so every name of "audio.xml" plays a short tune of plain waves: effects
of one to five notes, and four background tracks of eight notes that loop. Mono 16-bit PCM at 16 kHz,
synthesised with integer arithmetic only, so running it again gives the same bytes.

    scripts/sample-tones.py    rewrites every sound under res/Audio/

Standard library only.
"""
import os
import struct
import wave

AUDIO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res", "Audio")

RATE = 16000
PEAK = 9000  # of 32767: loud enough to hear, far from clipping
ATTACK = RATE // 200  # 5 ms


def tone(frequency, milliseconds, square=False):
    """One note: a triangle (or square) wave with a short attack and a release over its last fifth."""
    count = RATE * milliseconds // 1000
    step = frequency * (1 << 32) // RATE
    release = max(count // 5, 1)
    samples = []
    phase = 0
    for i in range(count):
        position = phase >> 16  # 0 to 65535 over one period
        if square:
            wave_value = 32767 if position < 32768 else -32767
        else:
            wave_value = 2 * abs(position - 32768) - 32768
        gain = min(i, ATTACK) * 256 // ATTACK
        if i >= count - release:
            gain = gain * (count - i) // release
        samples.append(wave_value * PEAK // 32768 * gain // 256)
        phase = (phase + step) & 0xFFFFFFFF
    return samples


def tune(notes, square=False):
    samples = []
    for frequency, milliseconds in notes:
        samples += tone(frequency, milliseconds, square)
    return samples


# name: (notes as (Hz, ms), square wave)
EFFECTS = {
    "click_01": ([(880, 60)], False),
    "click_02": ([(660, 60)], False),
    "click_normal": ([(990, 50)], False),
    "popup_window": ([(523, 80), (784, 80)], False),
    "card_move": ([(440, 40), (494, 40)], False),
    "card_come_2": ([(392, 60), (523, 60), (659, 60)], False),
    "card_break": ([(220, 100), (165, 100)], True),
    "card_number_change": ([(1046, 40), (1318, 40)], False),
    "cardThunder": ([(110, 200), (82, 200)], True),
    "no_pair": ([(330, 120), (247, 120)], False),
    "Texas_holdem": ([(523, 70), (659, 70), (784, 70), (1046, 70)], False),
    "enemy_come_0": ([(196, 120), (196, 120), (147, 120)], True),
    "boss_come": ([(98, 300), (73, 400)], True),
    "battle_victory": ([(523, 150), (659, 150), (784, 150), (1046, 300)], False),
    "battle_fail": ([(392, 200), (330, 200), (262, 200), (196, 200)], False),
    "player_levelup": ([(523, 90), (659, 90), (784, 90), (1046, 90), (1318, 90)], False),
    "landing_2": ([(130, 150)], True),
    "count_dow": ([(880, 120)], False),
    "get_s": ([(784, 80), (1175, 160)], False),
    "effect_hit": ([(147, 80), (110, 160)], True),
    "buff_on": ([(659, 60), (880, 90)], False),
}

# Pentatonic phrases of eight quarter-second notes.
MUSIC = {
    "tavrel_02": [(294, 250), (330, 250), (392, 250), (440, 250), (392, 250), (330, 250), (294, 250), (220, 250)],
    "tavrel_03": [(262, 250), (294, 250), (330, 250), (392, 250), (440, 250), (392, 250), (330, 250), (294, 250)],
    "tavrel_04": [(220, 250), (220, 250), (262, 250), (294, 250), (330, 250), (294, 250), (262, 250), (196, 250)],
    "tavrel_05": [(330, 250), (392, 250), (440, 250), (523, 250), (440, 250), (392, 250), (330, 250), (262, 250)],
}


def write(name, samples):
    with wave.open(os.path.join(AUDIO, name + ".wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack("<%dh" % len(samples), *samples))


def main():
    os.makedirs(AUDIO, exist_ok=True)
    for name, (notes, square) in EFFECTS.items():
        write(name, tune(notes, square))
    for name, notes in MUSIC.items():
        write(name, tune(notes))


if __name__ == "__main__":
    main()
