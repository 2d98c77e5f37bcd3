#!/usr/bin/env python3
"""The textbook numbers of new_boxes_test.cpp, worked out from the closed
forms alone (not from the suite's code), for the sample driver 3
(ESEMPIO WOOFER 21: FS 32 Hz, QTS 0.36444443, VAS 51.433025 l).

Band-pass, 4th order, lossless, from targets: the low-pass prototype
1 / (p^2 + p / s + 1) moved to a band around wB (p = (s^2 + wB^2) / (B s))
with B = wS s / QT, VF = VAS (QT / s)^2, VR from the gain G = (1 + VAS / VR)
VF / VAS, FB = FS sqrt(1 + VAS / VR).  For s = 1/sqrt(2) the prototype is
Butterworth's: its -3 dB points are p = +-j, so the band's edges are
f = sqrt(fB^2 + (B / 4 pi)^2) -+ B / 4 pi, and the peak is G.

Passive radiator, lossless: the notch is the radiator's own resonance with
its added mass, 1 / (2 pi sqrt(CMP (MMP + added))); the box's tuning FB is
Small's loop of the radiator's mass against the air's and the suspension's
compliance in series, w^2 = (1 / CAB + 1 / CAP) / MAP.
"""
import math

FS, QTS, VAS = 32.0, 0.36444443, 51.433025
RHO, C = 1.18, 344.0


def bandpass(gain_db, s):
    g = 10 ** (gain_db / 20)
    alfa_f = (s / QTS) ** 2
    alfa_r = g * alfa_f - 1
    fb = FS * math.sqrt(1 + alfa_r)
    half = FS * s / QTS / 2  # B / (4 pi), Hz
    mid = math.sqrt(fb * fb + half * half)
    return dict(VR=VAS / alfa_r, VF=VAS / alfa_f, FB=fb, F3_LOW=mid - half, F3_HIGH=mid + half, GAIN_DB=gain_db)


def radiator(vb_l, sp_cm2, mmp_g, cmp_mm_n, added_g):
    sp = sp_cm2 * 1e-4
    m = (mmp_g + added_g) / 1000
    cmp = cmp_mm_n / 1000
    notch = 1 / (2 * math.pi * math.sqrt(cmp * m))
    cab = vb_l / 1000 / (RHO * C * C)
    cap = cmp * sp * sp
    map_ = m / (sp * sp)
    fb = math.sqrt((1 / cab + 1 / cap) / map_) / (2 * math.pi)
    return dict(NOTCH_F=notch, FB=fb)


if __name__ == "__main__":
    for gain in (0.0, 6.0):
        print("bandpass --gain", gain, {k: round(v, 4) for k, v in bandpass(gain, 1 / math.sqrt(2)).items()})
    for args in ((40, 350, 60, 0.5, 40), (25, 200, 30, 1.0, 0)):
        print("radiator", args, {k: round(v, 4) for k, v in radiator(*args).items()})
