#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/sfx/ (run by scripts/assets).

Each sound is a recipe below: Python draws the dry notes (bells, plucks,
pads, noise sweeps) into a WAV, sox adds the room and levels the loudness,
lame encodes the MP3. Everything sits in F major pentatonic so the effects
never clash with the background tune.

The files ship at 64 kbps. Each is also encoded at 96 kbps, the rate they
were first made at, and the check at the end holds the shipped ones to it:
the same level and peak within 0.5 dB, the same MP3 frames and the same
gapless delay and padding in LAME's tag.

Usage: sound.py OUT_DIR
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

SR = 44100


def hz(note):
    """'A4' -> 440.0; sharps with '#', flats with 'b'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[note[0]]
    rest = note[1:]
    if rest[0] == "#":
        semis += 1
        rest = rest[1:]
    elif rest[0] == "b":
        semis -= 1
        rest = rest[1:]
    return 440.0 * 2 ** ((semis + (int(rest) - 4) * 12) / 12)


def silence(seconds, sr=SR):
    return [0.0] * int(seconds * sr)


def mix_into(buf, start, samples, gain=1.0, wrap=False):
    """Adds samples at `start` (a sample index); wraps around for loops."""
    n = len(buf)
    for i, v in enumerate(samples):
        j = start + i
        if wrap:
            j %= n
        elif j >= n:
            break
        buf[j] += v * gain


def bell(f, dur, decay=1.2, bright=1.0, sr=SR):
    """A soft struck bell: a few inharmonic partials that die at their own rates."""
    partials = [(1.0, 1.0, 1.0), (2.0, 0.35 * bright, 1.6), (3.01, 0.16 * bright, 2.4),
                (4.17, 0.08 * bright, 3.5), (5.43, 0.04 * bright, 5.0)]
    n = int(dur * sr)
    out = [0.0] * n
    attack = int(0.004 * sr)
    for ratio, amp, dk in partials:
        fr = f * ratio
        if fr > sr * 0.45:
            continue
        w = 2 * math.pi * fr / sr
        k = math.exp(-dk / (decay * sr))
        a = amp
        for i in range(n):
            out[i] += a * math.sin(w * i)
            a *= k
    for i in range(min(attack, n)):
        out[i] *= i / attack
    # end softly even if the decay is long
    tail = min(n, int(0.05 * sr))
    for i in range(tail):
        out[n - 1 - i] *= i / tail
    return out


def pluck(f, dur, decay=0.5, sr=SR):
    """A rounded pluck: harmonics that fade faster the higher they are."""
    n = int(dur * sr)
    out = [0.0] * n
    for h, amp in ((1, 1.0), (2, 0.45), (3, 0.2), (4, 0.1)):
        if f * h > sr * 0.45:
            continue
        w = 2 * math.pi * f * h / sr
        k = math.exp(-(1 + h * 0.8) / (decay * sr))
        a = amp
        for i in range(n):
            out[i] += a * math.sin(w * i)
            a *= k
    att = int(0.003 * sr)
    for i in range(min(att, n)):
        out[i] *= i / att
    tail = min(n, int(0.04 * sr))
    for i in range(tail):
        out[n - 1 - i] *= i / tail
    return out


def blip(f, dur, sr=SR):
    """A soft rounded beep: sine plus a little third harmonic, raised-cosine shape."""
    n = int(dur * sr)
    w = 2 * math.pi * f / sr
    return [(math.sin(w * i) + 0.12 * math.sin(3 * w * i)) * 0.5 * (1 - math.cos(2 * math.pi * i / n))
            for i in range(n)]


def noise_sweep(dur, f0, f1, q=4.0, seed=1, sr=SR):
    """Band-passed noise whose centre rises from f0 to f1: a whoosh."""
    rnd = random.Random(seed)
    n = int(dur * sr)
    out = [0.0] * n
    low = band = 0.0
    for i in range(n):
        t = i / n
        fc = f0 * (f1 / f0) ** t
        g = 2 * math.sin(math.pi * fc / sr)
        x = rnd.uniform(-1, 1)
        high = x - low - band / q
        band += g * high
        low += g * band
        env = math.sin(math.pi * t) ** 1.5
        out[i] = band * env
    return out


def write_wav(path, samples, sr=SR, channels=1):
    peak = max(1e-9, max(abs(v) for v in samples))
    scale = 0.7 / peak  # sox levels it properly later; keep headroom here
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(b"".join(struct.pack("<h", int(v * scale * 32767)) for v in samples))


def sox(*args):
    subprocess.run(["sox", "-R", *args], check=True)  # -R: same dither every run


def stats(path):
    """(peak, loudest 50 ms window) in dBFS over all channels, as sox measures them."""
    r = subprocess.run(["sox", path, "-n", "stats"], check=True, capture_output=True, text=True)
    vals = {}
    for line in r.stderr.splitlines():
        for label in ("Pk lev dB", "RMS Pk dB"):
            if line.startswith(label):
                vals[label] = float(line[len(label):].split()[0])  # the first column is all channels
    return vals["Pk lev dB"], vals["RMS Pk dB"]


REFERENCE_KBPS = 96  # the rate the sounds were first made at: the check's yardstick
# The lowest constant rate whose first frame still holds LAME's tag in
# stereo; without the tag the loop loses its gapless join.
SHIPPED_KBPS = 64
LEVEL_TOLERANCE = 0.5  # dB, for the peak and the loudest window


def encode(wav, mode, out_mp3, kbps):
    """mode: lame's "m" (mono) or "j" (joint stereo)."""
    subprocess.run(["lame", "--quiet", "-m", mode, "-b", str(kbps), "--resample", "44.1", wav, out_mp3], check=True)


# Effects share one loudness: the loudest 50 ms window sits at this level.
# The game plays every effect at full gain and the mixer only adds them up,
# so the files keep the headroom: the star chimes of a level lighting all
# within a second, the done chord and the tune must stay below full scale
# together (check_overlap).
TARGET_RMS_PK = -27.5
MAX_PEAK = -12.5


def finish_effect(dry, work, reverb=(35, 50, 60)):
    """The levelled effect as a WAV in `work`."""
    wet = os.path.join(work, "wet.wav")
    sox(dry, wet, "reverb", *map(str, reverb), "gain", "-n", "-3")
    peak, rms_pk = stats(wet)
    gain = min(TARGET_RMS_PK - rms_pk, MAX_PEAK - peak)
    trimmed = os.path.join(work, "trim.wav")
    sox(wet, trimmed, "silence", "1", "0.001", "-70d", "reverse", "silence", "1", "0.001", "-60d",
        "reverse")
    levelled = os.path.join(work, "lev.wav")
    sox(trimmed, levelled, "gain", f"{gain:.2f}", "fade", "t", "0", "0", "0.03")
    return levelled


# ------------------------------------------------------------------ recipes ---

def effect(name, seconds, notes):
    """notes: (start s, samples, gain) placed into a buffer of `seconds`."""
    buf = silence(seconds)
    for start, s, g in notes:
        mix_into(buf, int(start * SR), s, g)
    return name, buf


def effects():
    out = []
    # blue lights: one gentle chime each, three pitches of the chord
    for i, (a, b) in enumerate((("C6", "G6"), ("D6", "A6"), ("F6", "C7")), 1):
        out.append(effect(f"sfx_game_bule_light_{i}", 0.9,
                          [(0, bell(hz(a), 0.9, decay=0.55), 1.0), (0.035, bell(hz(b), 0.8, decay=0.35), 0.25)]))
    # hidden star: a quick bright run with a twinkle on top
    run = [(i * 0.045, bell(hz(n), 1.0 - i * 0.045, decay=0.45, bright=1.3), 0.8)
           for i, n in enumerate(("A6", "C7", "D7", "F7"))]
    run.append((0.2, bell(hz("A7"), 0.75, decay=0.3, bright=0.5), 0.35))
    out.append(effect("sfx_game_yellow_light", 1.0, run))
    # done: a soft strummed major-ninth chord
    chord = [(i * 0.035, bell(hz(n), 1.35 - i * 0.035, decay=0.9, bright=0.6), 0.7)
             for i, n in enumerate(("F4", "C5", "E5", "G5", "A5"))]
    chord.append((0, pluck(hz("F3"), 1.3, decay=0.8), 0.6))
    out.append(effect("sfx_game_done", 1.4, chord))
    # result stars: each a little higher than the last
    for i, (a, b) in enumerate((("C6", "E6"), ("E6", "G6"), ("G6", "C7")), 1):
        notes = [(0, bell(hz(a), 0.95, decay=0.6), 0.9), (0.07, bell(hz(b), 0.88, decay=0.6), 0.8)]
        if i == 3:
            notes.append((0.14, bell(hz("E7"), 0.8, decay=0.4, bright=0.6), 0.45))
        out.append(effect(f"sfx_win_star_{i}", 0.95, notes))
    # gem: a sparkling cascade of high notes
    rnd = random.Random(7)
    pent = ["C7", "D7", "F7", "G7", "A7", "C8"]
    spark = [(i * 0.032, bell(hz(rnd.choice(pent)), 0.9, decay=0.3, bright=0.6), 0.5) for i in range(9)]
    spark.append((0, bell(hz("F6"), 1.15, decay=0.7), 0.8))
    out.append(effect("sfx_over_gem", 1.2, spark))
    # unlock: a rising whoosh that opens onto a chord
    unlock = [(0, noise_sweep(0.55, 300, 4000, q=3.0), 0.9)]
    unlock += [(0.38 + i * 0.03, bell(hz(n), 1.0, decay=0.8, bright=0.7), 0.6)
               for i, n in enumerate(("F5", "A5", "C6", "F6"))]
    out.append(effect("sfx_map_unlock", 1.4, unlock))
    # warning: two soft falling blips
    out.append(effect("sfx_map_warn", 0.45, [(0, blip(hz("A5"), 0.12), 0.8), (0.16, blip(hz("F5"), 0.16), 0.8)]))
    return out


# ------------------------------------------------------------ background ---

TUNE_PEAK = -17.5      # dBFS: the tune leaves the effects room above it
LOOP = 64.0           # seconds; a whole number of bars so the loop lands on a downbeat
PAD_SR = 11025        # the pad has no highs worth the time of a full rate
ARP_SR = 22050
CHORDS = [            # (pad notes, arpeggio notes), 8 s each, played twice
    (("F2", "F3", "A3", "C4", "E4"), ("F4", "A4", "C5", "E5", "G5", "C5")),
    (("D2", "D3", "F3", "A3", "E4"), ("D4", "F4", "A4", "E5", "F5", "A4")),
    (("Bb1", "Bb2", "D3", "F3", "A3"), ("Bb3", "D4", "F4", "A4", "C5", "F4")),
    (("C2", "C3", "G3", "A3", "D4"), ("C4", "G4", "A4", "D5", "E5", "G4")),
]


def pad_layer():
    n = int(LOOP * PAD_SR)
    buf = [0.0] * n
    seg = LOOP / (2 * len(CHORDS))
    fade = 2.0
    for k in range(2 * len(CHORDS)):
        notes = CHORDS[k % len(CHORDS)][0]
        start = k * seg - fade / 2
        length = seg + fade
        m = int(length * PAD_SR)
        env = []
        fm = int(fade * PAD_SR)
        for i in range(m):
            if i < fm:
                e = 0.5 - 0.5 * math.cos(math.pi * i / fm)
            elif i >= m - fm:
                e = 0.5 - 0.5 * math.cos(math.pi * (m - i) / fm)
            else:
                e = 1.0
            env.append(e)
        voice = [0.0] * m
        for vi, note in enumerate(notes):
            f = hz(note)
            amp = 0.55 if vi == 0 else 0.3
            for det in (-0.0018, 0.0, 0.0021):
                w = 2 * math.pi * f * (1 + det) / PAD_SR
                ph = (vi * 1.7 + det * 1000) % (2 * math.pi)
                for i in range(m):
                    voice[i] += amp * math.sin(ph + w * i)
            # a breath of the octave for air
            w2 = 4 * math.pi * f / PAD_SR
            for i in range(m):
                voice[i] += amp * 0.08 * math.sin(w2 * i)
        s0 = int(round(start * PAD_SR))
        for i in range(m):
            buf[(s0 + i) % n] += voice[i] * env[i]
    # a slow swell; 16 s divides the loop, so it joins up
    for i in range(n):
        buf[i] *= 0.8 + 0.2 * math.sin(2 * math.pi * i / (16 * PAD_SR))
    return buf


def arp_layer():
    n = int(LOOP * ARP_SR)
    left, right = [0.0] * n, [0.0] * n
    seg = LOOP / (2 * len(CHORDS))
    step = 1.0
    rnd = random.Random(3)
    for k in range(2 * len(CHORDS)):
        notes = CHORDS[k % len(CHORDS)][1]
        order = [0, 1, 2, 3, 4, 3, 2, 5] if k < len(CHORDS) else [2, 3, 4, 1, 3, 4, 5, 1]
        for b in range(int(seg / step)):
            t = k * seg + b * step
            f = hz(notes[order[b % len(order)]])
            g = 0.3 + 0.06 * rnd.random() if b % 2 == 0 else 0.22 + 0.05 * rnd.random()
            note = bell(f, 2.6, decay=1.1, bright=0.45, sr=ARP_SR)
            pan = 0.5 + 0.3 * math.sin(t * 0.9)
            mix_into(left, int(t * ARP_SR), note, g * (1 - pan), wrap=True)
            mix_into(right, int(t * ARP_SR), note, g * pan, wrap=True)
    return left, right


def background(work):
    """The loop as a WAV in `work`."""
    pad = os.path.join(work, "pad.wav")
    arp = os.path.join(work, "arp.wav")
    write_wav(pad, pad_layer(), sr=PAD_SR)
    left, right = arp_layer()
    inter = [0.0] * (2 * len(left))
    inter[0::2], inter[1::2] = left, right
    write_wav(arp, inter, sr=ARP_SR, channels=2)
    pad44 = os.path.join(work, "pad44.wav")
    arp44 = os.path.join(work, "arp44.wav")
    sox(pad, "-r", str(SR), "-c", "2", pad44, "lowpass", "1800", "gain", "-4")
    sox(arp, "-r", str(SR), arp44, "gain", "-7")
    dry = os.path.join(work, "dry.wav")
    sox("-m", pad44, arp44, dry)
    # Three copies through the reverb, keep the middle one: its start already
    # holds the tail of the copy before, so the loop point is seamless.
    triple = os.path.join(work, "triple.wav")
    sox(dry, dry, dry, triple)
    wet = os.path.join(work, "bgwet.wav")
    sox(triple, wet, "reverb", "70", "50", "100", "100", "20", "gain", "-n", str(TUNE_PEAK),
        "trim", str(LOOP), str(LOOP))
    check_loop(wet)
    return wet


def check_loop(path):
    """The jump from the last frame back to the first must look like any other step."""
    with wave.open(path, "rb") as w:
        ch = w.getnchannels()
        data = w.readframes(w.getnframes())
    vals = struct.unpack(f"<{len(data) // 2}h", data)
    left = vals[0::ch]
    steps = [abs(left[i + 1] - left[i]) for i in range(0, len(left) - 1, 7)]
    typical = sorted(steps)[int(len(steps) * 0.99)]
    seam = abs(left[0] - left[-1])
    print(f"background loop seam step {seam}, 99th percentile step {typical}")
    if seam > max(typical, 64):
        raise SystemExit("background loop does not join up")


# The most stars a level has; each lights with one of the three chimes,
# the last one with the done chord as well.
MOST_STARS = 13
CHIMES = ["sfx_game_bule_light_1", "sfx_game_bule_light_2", "sfx_game_bule_light_3"]
CLIP_LIMIT = -1.0     # dBFS


def decoded(path):
    """The samples the game mixes: the MP3 decoded to 44.1 kHz mono floats."""
    r = subprocess.run(["sox", path, "-t", "raw", "-r", str(SR), "-c", "1", "-b", "16", "-e", "signed", "-"],
                       check=True, capture_output=True)
    count = len(r.stdout) // 2
    return [v / 32768.0 for v in struct.unpack(f"<{count}h", r.stdout[:2 * count])]


def overlap_peak(sounds, starts):
    """Peak of the sum of `sounds` started at sample offsets `starts`."""
    end = max(st + len(snd) for snd, st in zip(sounds, starts))
    buf = [0.0] * end
    for snd, st in zip(sounds, starts):
        for i, v in enumerate(snd):
            buf[st + i] += v
    return max(max(buf), -min(buf))


def check_overlap(out_dir, trials=200):
    """Every star of a level lighting within one second, over the tune: the
    sum stays under CLIP_LIMIT. Seeded random frames and chimes (as the game
    draws them), and the dense cases of one light per frame. The tune's own
    peak is added on top, as if its loudest sample met the effects' one."""
    chimes = [decoded(os.path.join(out_dir, n + ".mp3")) for n in CHIMES]
    done = decoded(os.path.join(out_dir, "sfx_game_done.mp3"))
    tune = stats(os.path.join(out_dir, "background.mp3"))[0]
    frame = SR // 60
    rnd = random.Random(107)
    cases = []
    for _ in range(trials):
        frames = sorted(rnd.randrange(60) for _ in range(MOST_STARS))
        cases.append((frames, [int(rnd.random() * 10) % 3 for _ in frames]))
    one_per_frame = list(range(MOST_STARS))
    cases.append((one_per_frame, [i % 3 for i in one_per_frame]))
    cases += [(one_per_frame, [c] * MOST_STARS) for c in range(3)]
    worst = 0.0
    for frames, picks in cases:
        sounds = [chimes[c] for c in picks] + [done]
        starts = [f * frame for f in frames] + [frames[-1] * frame]
        worst = max(worst, overlap_peak(sounds, starts))
    total = 20 * math.log10(worst + 10 ** (tune / 20))
    print(f"{MOST_STARS} star chimes within one second, done chord and tune: peak at most {total:.2f} dBFS")
    if total > CLIP_LIMIT:
        raise SystemExit("effects overlapping in a level would clip: lower TARGET_RMS_PK")


# ------------------------------------------------------------ the check ---

MP3_KBPS = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320]


def mp3_frames(path):
    """(audio frames, encoder delay, padding) of a 44.1 kHz MPEG-1 layer III
    file as LAME writes it: the first frame is its info frame, whose tag
    holds the delay and padding that gapless decoders drop."""
    with open(path, "rb") as f:
        data = f.read()
    at, frames, delay, padding = 0, 0, None, None
    while at + 4 <= len(data):
        header = struct.unpack(">I", data[at:at + 4])[0]
        if header >> 21 != 0x7FF or (header >> 17) & 0xF != 0xD or (header >> 10) & 3 != 0:
            raise SystemExit(f"{path}: not a 44.1 kHz MPEG-1 layer III frame at byte {at}")
        size = 144000 * MP3_KBPS[(header >> 12) & 15] // SR + ((header >> 9) & 1)
        if at == 0:
            side = 17 if (header >> 6) & 3 == 3 else 32
            tag = at + 4 + side
            if data[tag:tag + 4] in (b"Info", b"Xing") and data[tag + 120:tag + 124] == b"LAME":
                d = data[tag + 141:tag + 144]
                delay, padding = d[0] << 4 | d[1] >> 4, (d[1] & 15) << 8 | d[2]
            else:
                frames += 1
        else:
            frames += 1
        at += size
    return frames, delay, padding


def check_shipped(reference_dir, out_dir):
    """The shipped encodings against the reference ones, file by file."""
    failed = []
    for name in sorted(os.listdir(reference_dir)):
        ref, out = os.path.join(reference_dir, name), os.path.join(out_dir, name)
        (ref_pk, ref_rms), (pk, rms) = stats(ref), stats(out)
        ref_frames, frames = mp3_frames(ref), mp3_frames(out)
        print(f"{name:28} {os.path.getsize(ref):7} -> {os.path.getsize(out):7} bytes, "
              f"peak {ref_pk:.2f} -> {pk:.2f}, loudest 50 ms {ref_rms:.2f} -> {rms:.2f} dBFS, "
              f"frames, delay, padding {frames}")
        if abs(pk - ref_pk) > LEVEL_TOLERANCE or abs(rms - ref_rms) > LEVEL_TOLERANCE:
            failed.append(f"{name} (level)")
        if frames != ref_frames or frames[1] is None:
            failed.append(f"{name} (frames or gapless tag)")
    if failed:
        raise SystemExit(f"shipped sounds stray from their {REFERENCE_KBPS} kbps encoding: {', '.join(failed)}")


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "assets/sfx"
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        reference_dir = os.path.join(work, "reference")
        os.makedirs(reference_dir)

        def ship(wav, mode, name):
            encode(wav, mode, os.path.join(reference_dir, name + ".mp3"), REFERENCE_KBPS)
            encode(wav, mode, os.path.join(out_dir, name + ".mp3"), SHIPPED_KBPS)
            print(name)

        for name, buf in effects():
            dry = os.path.join(work, "dry.wav")
            write_wav(dry, buf)
            ship(finish_effect(dry, work), "m", name)
        ship(background(work), "j", "background")
        check_shipped(reference_dir, out_dir)
    check_overlap(out_dir)


if __name__ == "__main__":
    main()
