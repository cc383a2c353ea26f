#!/usr/bin/env python3
"""Independent 32-bit model of the sizing core, and a random cross-check of
kalvent-cli against it.

Usage: kalvent_model.py PATH/TO/kalvent-cli [COUNT] [SEED]
       kalvent_model.py --compare PATH/TO/kalvent-cli [COUNT] [SEED]

The second form checks `kalvent-cli compare` (one process per request): the
figures of every size and the proposals of every nominal ratio.

Every stored quantity is a 32-bit float (f32()); formulas in between are
evaluated in Python floats (IEEE double).  CTest runs it as
core_sizing_model on 4000 requests of seed 1; any difference, a missing
answer or a failed run of kalvent-cli fails the test.

Readings where the text allows two answers (both were tried; the CLI
follows the first):
- the base of Power is the unrounded value of its formula; only the result
  (and the exponent, the float nearest 1/3) is 32-bit;
- U = 27000 (C/To)^3 - 1000 and U S / 360 are not stored: double;
- the cycle's C taken back as Ca / (26000 / (L + 1000))^(1/3) is not stored;
- G x To <= Ca, 100 eta and the 6000 rpm check are compared in double;
- the speed-factor break points are exact decimals (compared and logged in
  double), the cells 32-bit floats;
- the nominal ratio value is a 32-bit float (5.2f), To and the peak output
  torque Cp are stored as 32-bit floats.

The comparison's own figures: utilisation, peak utilisation and the power
lost are doubles, evaluated left to right as written (100 x To / Ca,
To x n_out x 2 pi / 60 x (1 / eta - 1) with n_out = n x Z1 / Z2 on the
input shaft); the self-locking class reads the inverse efficiency of the
chart's law at 0 rpm and at the motor speed (a 32-bit float).
"""
import json
import math
import random
import struct
import subprocess
import sys


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def rhe(x):
    """Nearest integer, halves to even (Python's round on floats)."""
    return int(round(x))


THIRD = f32(1.0 / 3.0)
BASE_F32 = False

LABELS = ["25", "35", "45", "55", "63", "75", "90", "110", "125", "160", "200"]
Z_SMALL = [(5, 26), (4, 29), (4, 41), (2, 29), (2, 39), (1, 30), (1, 45), (1, 60), (1, 90)]
Z_LARGE = [(8, 41), (5, 36), (4, 41), (4, 61), (2, 41), (2, 59), (1, 45), (1, 60), (1, 90)]
NOMINAL = [5.2, 7.25, 10.25, 15, 20, 30, 45, 60, 90]

G = [
    [52, 47.5, 37.4, 47.05, 43.7, 43.1, 36.25, 33.4, 0],
    [115, 108, 101, 100, 94, 97, 89, 80, 72],
    [263, 277, 266, 269, 230, 235, 207, 183, 153],
    [451, 438, 453, 390, 381, 381, 344, 312, 264],
    [709, 625, 615, 618, 591, 627, 513, 465, 395],
    [1216, 1009, 932, 994, 897, 912, 821, 718, 631],
    [1949, 1925, 1763, 1660, 1718, 1591, 1490, 1311, 1121],
    [3432, 3225, 3044, 2803, 2886, 3075, 2651, 2227, 1943],
    [5493, 4961, 4314, 3366, 4289, 3313, 3897, 3200, 2532],
    [10852, 9113, 8661, 6842, 8147, 6258, 8331, 6196, 5174],
    [20384, 18365, 15962, 12520, 16018, 12384, 14678, 11739, 9412],
]
TMAX = [
    [35, 35, 35, 35, 35, 35, 87, 73, 72],
    [96, 96, 96, 96, 96, 96, 87, 73, 72],
    [214, 214, 214, 214, 214, 214, 185, 170, 154],
    [307, 307, 307, 307, 307, 307, 307, 286, 263],
    [497, 497, 497, 497, 497, 497, 403, 404, 368],
    [834, 834, 834, 834, 834, 834, 718, 657, 625],
    [1543, 1543, 1543, 1543, 1543, 1543, 1255, 1230, 1114],
    [2289, 2289, 2289, 2289, 2289, 2051, 2152, 2094, 1941],
    [3767, 3767, 3767, 3342, 3767, 3295, 3767, 2937, 2501],
    [7251, 7251, 7251, 5572, 7251, 6571, 7251, 6331, 4933],
    [12826, 12826, 12826, 12448, 12826, 12277, 12826, 11674, 9323],
]
LEAD = [
    [31.78, 24.06, 18.508, 12.17, 10.03, 5.97, 4.55, 3.68, 1.98],
    [24.44, 19, 15.482, 10.125, 8.132, 4.97, 3.58, 2.86, 1.98],
    [32, 24.01, 22.11, 15.52, 11.89, 6.87, 5.15, 4.24, 2.94],
    [32, 25.2, 20.23, 11.94, 10.54, 5.92, 4.4, 3.81, 2.57],
    [32, 25.2, 23.201, 13.24, 11.9, 7.31, 4.76, 4.23, 2.94],
    [32, 23.96, 19.856, 12.86, 10.44, 5.97, 4.69, 3.52, 2.49],
    [34.7, 31.604, 23.96, 13, 13.13, 6.66, 5.65, 4.95, 3.46],
    [37.57, 30.03, 23.27, 15.32, 12.82, 7.64, 6, 4.5, 3.38],
    [43.3, 34.98, 25.22, 16.08, 13.25, 8.53, 6, 4.2, 2.64],
    [40.63, 32.43, 23.22, 14.81, 12.11, 7.83, 5.45, 3.86, 2.43],
    [43.72, 35.39, 25.55, 16.3, 13.44, 8.65, 6.05, 4.26, 2.68],
]
SLIDE = [
    [0.0007, 0.0007, 0.0006, 0.0006, 0.0006, 0.0006, 0.0006, 0.0005, 0.0009],
    [0.0012, 0.00111, 0.001, 0.001, 0.001, 0.001, 0.001, 0.0009, 0.0009],
    [0.0013, 0.0012, 0.00099, 0.001, 0.0009, 0.001, 0.0009, 0.0009, 0.0008],
    [0.0016, 0.0014, 0.0013, 0.0014, 0.0013, 0.0014, 0.0013, 0.0011, 0.0011],
    [0.0018, 0.0016, 0.0013, 0.0015, 0.0013, 0.0014, 0.0014, 0.0012, 0.0012],
    [0.0022, 0.002, 0.0018, 0.0019, 0.0017, 0.0019, 0.0017, 0.0017, 0.0016],
    [0.0025, 0.002, 0.0019, 0.0022, 0.0018, 0.0021, 0.0017, 0.0015, 0.0015],
    [0.0029, 0.0026, 0.0023, 0.0024, 0.0022, 0.0023, 0.002, 0.002, 0.0018],
    [0.0031, 0.0027, 0.0025, 0.0025, 0.0023, 0.0024, 0.0023, 0.0024, 0.0025],
    [0.0041, 0.0036, 0.0034, 0.0034, 0.0032, 0.0033, 0.0032, 0.0033, 0.0035],
    [0.0049, 0.0042, 0.0039, 0.004, 0.0037, 0.0039, 0.0037, 0.0038, 0.004],
]
VS_BREAKS = [0.01, 0.1, 0.5, 2, 4, 7, 10, 15, 20, 30, 45]
NW_BREAKS = [0.1, 2, 10, 60, 200, 400, 800, 1200, 2000, 3000]
N = None
SF = [
    [0.89, 0.78, 0.68, 0.525, 0.403, 0.33, 0.273, 0.235, 0.2, 0.171],
    [0.775, 0.665, 0.575, 0.45, 0.338, 0.28, 0.228, 0.2, 0.169, 0.143],
    [0.64, 0.56, 0.48, 0.375, 0.285, 0.235, 0.192, 0.169, 0.141, 0.127],
    [0.528, 0.455, 0.4, 0.305, 0.232, 0.193, 0.158, 0.138, 0.116, 0.1],
    [0.475, 0.41, 0.358, 0.275, 0.215, 0.172, 0.141, 0.124, 0.104, 0.089],
    [N, 0.375, 0.325, 0.249, 0.188, 0.157, 0.128, 0.113, 0.094, 0.083],
    [N, 0.34, 0.29, 0.225, 0.172, 0.143, 0.115, 0.1, 0.085, 0.075],
    [N, 0.31, 0.27, 0.203, 0.158, 0.13, 0.106, 0.092, 0.078, 0.068],
    [N, 0.285, 0.247, 0.188, 0.145, 0.118, 0.097, 0.085, 0.0715, 0.0635],
    [N, 0.253, 0.222, 0.165, 0.13, 0.106, 0.086, 0.076, 0.064, 0.055],
    [N, 0.225, 0.193, 0.153, 0.115, 0.095, 0.0775, 0.068, 0.057, 0.048],
]
SF = [[None if v is None else f32(v) for v in row] for row in SF]

RATIO_TEXT = {
    (5, 26): "5.2", (8, 41): "5.125", (4, 29): "7.25", (5, 36): "7.2",
    (4, 41): "10.25", (4, 61): "15.25", (2, 29): "14.5", (2, 39): "19.5",
    (2, 41): "20.5", (1, 30): "30", (2, 59): "29.5", (1, 45): "45",
    (1, 60): "60", (1, 90): "90",
}

NOTICE = {
    "fr": ("Les conditions spécifiées sont hors gamme standard.",
           "Cependant la solution alternative ci-dessous est possible.",
           "Contactez VORQUELL pour une autre solution."),
    "en": ("Conditions stated are out of standard range.",
           "However the alternative solution below is possible.",
           "Refer to VORQUELL Engineers for an alternative solution."),
}


def exact_ratio_text(z1, z2, lang):
    t = RATIO_TEXT[(z1, z2)]
    return "1/" + t if lang == "fr" else t + " :1"


def power(base, exponent):
    # Power(base, exponent): e^(exponent * ln base), rounded to float32.  The
    # base is the value of a formula, not a stored quantity: it is not
    # rounded to 32 bits (set BASE_F32 to try the other reading).
    b = f32(base) if BASE_F32 else base
    return f32(math.exp(exponent * math.log(b)))


def tangent(x):
    x = f32(x)
    return f32(math.sin(x) / math.cos(x))


def speed_factor(nw, vs):
    if nw == 0:
        return 1.0
    i = 9
    for k, lim in enumerate([0.1, 0.5, 2, 4, 7, 10, 15, 20, 30]):
        if vs <= lim:
            i = k
            break
    j = 8
    for k, lim in enumerate([2, 10, 60, 200, 400, 800, 1200, 2000]):
        if nw <= lim:
            j = k
            break
    a1, a2 = VS_BREAKS[i], VS_BREAKS[i + 1]
    b1, b2 = NW_BREAKS[j], NW_BREAKS[j + 1]
    lv = math.log(vs)
    fa = f32(SF[i][j] + (lv - math.log(a1)) * (SF[i + 1][j] - SF[i][j]) /
             (math.log(a2) - math.log(a1)))
    fb = f32(SF[i][j + 1] + (lv - math.log(a1)) * (SF[i + 1][j + 1] - SF[i][j + 1]) /
             (math.log(a2) - math.log(a1)))
    f = f32(fa + (math.log(nw) - math.log(b1)) * (fb - fa) / (math.log(b2) - math.log(b1)))
    return 1.0 if f > 1 else f


def gearing(size, r):
    return Z_SMALL[r] if size <= 7 else Z_LARGE[r]


def lookup_rating(size, r, shaft_input, speed):
    speed = f32(speed)
    z1, z2 = gearing(size, r)
    g = f32(G[size][r])
    tmax = TMAX[size][r]
    deg = f32(LEAD[size][r])
    p = f32(SLIDE[size][r])
    gamma = f32(math.pi * deg / 180)
    nw = f32(speed / z2 * z1) if shaft_input else speed
    vs = f32(z2 * nw / z1 * p)
    f = speed_factor(nw, vs)
    rated = f32(f * g)
    if tmax < rated:
        rated = float(tmax)
    phi = f32(math.atan(0.136 / (1 + math.sqrt(vs / 0.29))))
    eff = f32(tangent(gamma) / tangent(f32(gamma + phi)))
    eff0 = f32(tangent(gamma) / tangent(f32(gamma + 0.136)))
    return dict(ratedTorque=rated, maxTorque=tmax, wormThreads=z1, wheelTeeth=z2,
                leadAngle=gamma, slidingFactor=p, efficiency=eff, startEfficiency=eff0)


def empty_proposal():
    return dict(found=False, size=0, sizeLabel="", exactRatioText="", lifeText="",
                efficiencyText="", leadAngle=0.0, slidingFactor=0.0)


def equivalent_life(h, s):
    return rhe((h * 360) / s)


def walk(torque, speed, shaft_input, r, h, s, lang, peak=None, take_back=False):
    """The size walk shared by both selections.  `peak` enables the peak
    test; `take_back` recovers C from Ca for the life (load cycles)."""
    L = equivalent_life(h, s)
    k = power(26000 / (L + 1000), THIRD)
    g_red = power((0.9 * L + 1000) / (L + 1000), THIRD)
    main, alt = empty_proposal(), empty_proposal()
    for i in range(10):
        rt = lookup_rating(i, r, shaft_input, speed)
        c = rt["ratedTorque"]
        z1, z2 = rt["wormThreads"], rt["wheelTeeth"]
        eta = rt["efficiency"]
        ca = f32(c * k)
        if peak is not None:
            cp = f32(peak * z2 / z1 * rt["startEfficiency"]) if shaft_input else peak
            if rt["maxTorque"] < cp:
                continue
        to = f32(torque * z2 / z1 * eta) if shaft_input else f32(torque)
        cl = ca / k if take_back else c
        def fields():
            u = 27000 * power(cl / to, 3) - 1000
            return dict(found=True, size=i, sizeLabel=LABELS[i],
                        exactRatioText=exact_ratio_text(z1, z2, lang),
                        efficiencyText=str(rhe(100 * eta)),
                        leadAngle=rt["leadAngle"], slidingFactor=rt["slidingFactor"]), u
        if g_red * to <= ca and ca < to:
            alt, u = fields()
            alt["lifeText"] = str(rhe(u * s / 360))
        if ca >= to:
            main, u = fields()
            shown = u * s / 360
            main["lifeText"] = str(rhe(shown)) if shown <= 500000 else ">500000"
            break
    if main["found"]:
        notice = ""
    else:
        t = NOTICE[lang]
        notice = t[0] + "\n\n" + (t[1] if alt["found"] else t[2])
    return main, alt, notice


def uniform(torque, speed, shaft_input, r, h, s, lang):
    torque, speed = abs(f32(torque)), abs(f32(speed))
    motor = speed if shaft_input else f32(speed * f32(NOMINAL[r]))
    main, alt, notice = walk(torque, speed, shaft_input, r, h, s, lang)
    return dict(main=main, alternative=alt, motorSpeed=motor, notice=notice)


def reverses(a, b):
    return abs(a + b) != abs(a) + abs(b)


def pieces_of(periods):
    out = []
    for d, ci, cf, vi, vf in periods:
        d, ci, cf, vi, vf = (f32(x) for x in (d, ci, cf, vi, vf))
        d = abs(d)
        sr, cr = reverses(vi, vf), reverses(ci, cf)
        ts = f32(d * abs(vi) / abs(vi - vf)) if sr else 0.0
        tc = f32(d * abs(ci) / abs(ci - cf)) if cr else 0.0
        cs = f32(abs(ci + (ts / d) * (cf - ci)))
        nc = f32(abs(vi + (tc / d) * (vf - vi)))
        if not sr and not cr:
            out.append((d, abs(ci), abs(cf), abs(vi), abs(vf)))
        elif sr and not cr:
            out.append((ts, abs(ci), cs, abs(vi), 0.0))
            out.append((f32(d * abs(vf) / abs(vf - vi)), cs, abs(cf), 0.0, abs(vf)))
        elif cr and not sr:
            out.append((tc, abs(ci), 0.0, abs(vi), nc))
            out.append((f32(d * abs(cf) / abs(cf - ci)), 0.0, abs(cf), nc, abs(vf)))
        elif ts < tc:
            out.append((ts, abs(ci), cs, abs(vi), 0.0))
            out.append((f32(tc - ts), cs, 0.0, 0.0, nc))
            out.append((f32(d - tc), 0.0, abs(cf), nc, abs(vf)))
        else:
            out.append((tc, abs(ci), 0.0, abs(vi), nc))
            out.append((f32(ts - tc), 0.0, cs, nc, 0.0))
            out.append((f32(d - ts), cs, abs(cf), 0.0, abs(vf)))
    return out


def cycle(periods, shaft_input, r, h, s, lang):
    motor = 0.0
    for p in periods:
        motor = max(motor, abs(f32(p[3])), abs(f32(p[4])))
    if not shaft_input:
        motor = f32(motor * f32(NOMINAL[r]))
    pcs = pieces_of(periods)
    cref = nref = cpeak = ttot = 0.0
    for t, c1, c2, n1, n2 in pcs:
        turns = n1 != 0 or n2 != 0
        if c1 > cref and turns:
            cref, nref = c1, f32(abs((n1 + n2) / 2))
        if c2 > cref and turns:
            cref, nref = c2, f32(abs((n1 + n2) / 2))
        ttot = f32(ttot + t)
        cpeak = max(cpeak, c1, c2)
    w = 0.0
    for t, c1, c2, n1, n2 in pcs:
        if (c1 != 0 or c2 != 0) and (n1 != 0 or n2 != 0):
            w = f32(w + ((c1 / cref) ** 2 + (c2 / cref) ** 2) * ((c1 + c2) / cref) *
                    (n1 + n2) * t / (8 * nref))
    we = f32(26000 * w / ttot)
    res = dict(motorSpeed=motor, pieces=len(pcs), peakTorque=cpeak, equivalentSpeed=nref)
    if we == 0:
        res.update(outcome="noLoad", equivalentTorque=0.0, notice="")
        return res
    ceq = f32(cref * power((we + 1000) / 27000, THIRD))
    main, alt, notice = walk(ceq, nref, shaft_input, r, h, s, lang, peak=cpeak,
                             take_back=True)
    res.update(outcome="sized", equivalentTorque=ceq, main=main, alternative=alt,
               notice=notice)
    return res


# ---------------------------------------------------------------- cross-check

def rand_f32(rng, lo, hi, log=True):
    if log:
        return f32(math.exp(rng.uniform(math.log(lo), math.log(hi))))
    return f32(rng.uniform(lo, hi))


def near(rng, x):
    """x itself or one of its float32 neighbours, or a value close by."""
    k = rng.choice([0, 0, 1, -1, 2, -2, None])
    if k is None:
        return f32(x * (1 + rng.uniform(-1e-3, 1e-3)))
    bits = struct.unpack('<I', struct.pack('<f', x))[0] + k
    return struct.unpack('<f', struct.pack('<I', bits))[0]


def rand_speed(rng, shaft_input, r):
    mode = rng.random()
    if mode < 0.35:
        # wheel-speed or sliding-speed break points
        size = rng.randrange(10)
        z1, z2 = gearing(size, r)
        if rng.random() < 0.5:
            nw = rng.choice(NW_BREAKS)
        else:
            vs = rng.choice(VS_BREAKS)
            nw = vs * z1 / z2 / f32(SLIDE[size][r])
        v = nw * z2 / z1 if shaft_input else nw
        return near(rng, f32(v))
    if mode < 0.4:
        return f32(rng.choice([0.001, 0.01, 0.1, 1, 2, 10, 100, 1000, 6000]))
    hi = 6000 if shaft_input else 6000 / NOMINAL[r]
    return rand_f32(rng, 0.01, hi * 1.5)


def rand_life(rng):
    m = rng.random()
    if m < 0.4:
        return 25000
    if m < 0.8:
        return rng.randrange(25000, 200000)
    if m < 0.9:
        return rng.choice([2147483647, 5965232, 5965233, 100000000, 1234567890])
    return rng.randrange(25000, 2147483647)


def rand_sector(rng):
    m = rng.random()
    if m < 0.4:
        return 360
    return rng.choice([1, 2, 90, 180, 359, rng.randrange(1, 361)])


def req_rating(rng):
    r = rng.randrange(9)
    shaft_input = rng.random() < 0.5
    return dict(command="rating", size=rng.randrange(11), ratio=r,
                shaft="input" if shaft_input else "output",
                speed=rand_speed(rng, shaft_input, r) if rng.random() > 0.05 else 0.0)


def boundary_torque(rng, shaft_input, r, speed, h, s):
    """A torque near the main or the reduced-life limit of a random size."""
    i = rng.randrange(10)
    rt = lookup_rating(i, r, shaft_input, abs(speed))
    L = equivalent_life(h, s)
    k = power(26000 / (L + 1000), THIRD)
    g_red = power((0.9 * L + 1000) / (L + 1000), THIRD)
    ca = f32(rt["ratedTorque"] * k)
    to = ca if rng.random() < 0.5 else ca / g_red
    if shaft_input:
        to = to / (rt["wheelTeeth"] / rt["wormThreads"] * rt["efficiency"])
    if to <= 0:
        return rand_f32(rng, 0.1, 10000)
    return near(rng, f32(to))


def req_uniform(rng):
    r = rng.randrange(9)
    shaft_input = rng.random() < 0.5
    h, s = rand_life(rng), rand_sector(rng)
    speed = rand_speed(rng, shaft_input, r)
    if speed == 0:
        speed = f32(100.0)
    if rng.random() < 0.6:
        torque = boundary_torque(rng, shaft_input, r, speed, h, s)
    else:
        torque = rand_f32(rng, 0.01, 20000)
    if rng.random() < 0.1:
        torque = -torque
    if rng.random() < 0.1:
        speed = -speed
    return dict(command="uniform", torque=torque, speed=speed, ratio=r,
                shaft="input" if shaft_input else "output", life=h, sector=s,
                lang=rng.choice(["en", "fr"]))


def rand_value(rng, scale):
    m = rng.random()
    if m < 0.15:
        return 0.0
    v = rand_f32(rng, scale / 1000, scale) if m < 0.8 else f32(rng.choice([1, 10, 50, 100]) * scale / 100)
    return -v if rng.random() < 0.35 else v


def req_cycle(rng):
    r = rng.randrange(9)
    shaft_input = rng.random() < 0.5
    vmax = 6000 if shaft_input else 6000 / NOMINAL[r]
    n = rng.choice([1, 1, 2, 3, 4, 6, 14, rng.randrange(1, 15)])
    tscale = rng.choice([10, 100, 1000, 10000])
    periods = []
    for _ in range(n):
        d = rand_f32(rng, 0.01, 100)
        if rng.random() < 0.05:
            d = -d
        ci = rand_value(rng, tscale)
        cf = ci if rng.random() < 0.3 else rand_value(rng, tscale)
        vi = rand_value(rng, vmax * 0.999)
        vf = vi if rng.random() < 0.3 else rand_value(rng, vmax * 0.999)
        if rng.random() < 0.1 and vmax > 100:   # both cross zero at one instant
            ci, cf, vi, vf = f32(10.0), f32(-10.0), f32(100.0), f32(-100.0)
        periods.append([d, ci, cf, vi, vf])
    return dict(command="cycle", periods=periods, ratio=r,
                shaft="input" if shaft_input else "output", life=rand_life(rng),
                sector=rand_sector(rng), lang=rng.choice(["en", "fr"]))


def req_cycle_boundary(rng):
    """Cycles whose equivalent torque lies at a size's limit, or whose peak
    lies at a size's maximum torque."""
    q = req_cycle(rng)
    shaft_input = q["shaft"] == "input"
    r = q["ratio"]
    vmax = 6000 if shaft_input else 6000 / NOMINAL[r]
    speed = f32(rng.uniform(0.01, vmax))
    d = rand_f32(rng, 0.1, 100)
    if rng.random() < 0.5:
        torque = boundary_torque(rng, shaft_input, r, speed, q["life"], q["sector"])
        q["periods"] = [[d, torque, torque, speed, speed]]
        if rng.random() < 0.3:
            q["periods"][0][4] = -speed     # same torque at half the mean speed
    else:
        i = rng.randrange(10)
        rt = lookup_rating(i, r, shaft_input, speed)
        peak = float(rt["maxTorque"])
        if shaft_input:
            peak = peak / (rt["wheelTeeth"] / rt["wormThreads"] * rt["startEfficiency"])
        peak = near(rng, f32(peak))
        small = f32(peak * rng.uniform(0.01, 0.9))
        q["periods"] = [[d, small, small, speed, speed], [rand_f32(rng, 0.1, 10), peak, peak, 0.0, 0.0]]
    return q


def model(req):
    shaft_input = req["shaft"] == "input"
    if req["command"] == "rating":
        return lookup_rating(req["size"], req["ratio"], shaft_input, req["speed"])
    if req["command"] == "uniform":
        return uniform(req["torque"], req["speed"], shaft_input, req["ratio"],
                       req["life"], req["sector"], req["lang"])
    return cycle(req["periods"], shaft_input, req["ratio"], req["life"], req["sector"],
                 req["lang"])


def differences(want, got, path=""):
    out = []
    for k, v in want.items():
        if k not in got:
            out.append(path + k + ": missing")
            continue
        g = got[k]
        if isinstance(v, dict):
            out += differences(v, g, path + k + ".")
        elif isinstance(v, bool) or isinstance(v, str):
            if v != g:
                out.append("%s%s: model %r cli %r" % (path, k, v, g))
        elif isinstance(v, int) and not isinstance(g, float):
            if v != g:
                out.append("%s%s: model %r cli %r" % (path, k, v, g))
        else:
            if not isinstance(g, (int, float)) or f32(g) != f32(v):
                out.append("%s%s: model %r cli %r" % (path, k, v, g))
    for k in got:
        if k not in want and not (k in ("main", "alternative") and want.get("outcome") == "noLoad"):
            out.append(path + k + ": not in model")
    return out


# ------------------------------------------------------------- comparison

def inverse_efficiency(n, gamma, k):
    """The chart's friction law, inverse (wheel driving) efficiency."""
    v = f32(n * k)
    mu = f32(0.136 / (1 + math.sqrt(v / 0.29)))
    phi = f32(math.atan(mu))
    return f32(tangent(f32(gamma - phi)) / tangent(gamma))


def self_locking(gamma, k, motor):
    if inverse_efficiency(0.0, gamma, k) > 0:
        return "no"
    if inverse_efficiency(motor, gamma, k) > 0:
        return "standstill"
    return "always"


def size_rows(torque, speed, shaft_input, r, h, s, motor, main, alt, peak=None):
    """The figures of sizes 0..10; `peak` is C_peak for a cycle."""
    cycle = peak is not None
    L = equivalent_life(h, s)
    k = power(26000 / (L + 1000), THIRD)
    rows = []
    for i in range(11):
        rt = lookup_rating(i, r, shaft_input, speed)
        c = rt["ratedTorque"]
        z1, z2 = rt["wormThreads"], rt["wheelTeeth"]
        eta, eta0, tmax = rt["efficiency"], rt["startEfficiency"], rt["maxTorque"]
        ca = f32(c * k)
        to = f32(torque * z2 / z1 * eta) if shaft_input else f32(torque)
        row = dict(size=i, sizeLabel=LABELS[i], ratedTorque=c, admissibleTorque=ca,
                   outputTorque=to, utilisation=100.0 * to / ca if ca > 0 else None,
                   efficiency=eta, startEfficiency=eta0, maxTorque=tmax,
                   selfLocking=self_locking(rt["leadAngle"], rt["slidingFactor"], motor))
        excluded = False
        if cycle:
            cp = f32(peak * z2 / z1 * eta0) if shaft_input else peak
            excluded = tmax < cp
            row.update(peakTorque=cp, peakUtilisation=100.0 * cp / tmax)
        else:
            n_out = speed * z1 / z2 if shaft_input else speed
            row["lossPower"] = to * n_out * 2.0 * math.pi / 60.0 * (1.0 / eta - 1.0)
        if main["found"] and main["size"] == i:
            row.update(role="main", lifeText=main["lifeText"])
        elif alt["found"] and alt["size"] == i:
            row.update(role="alternative", lifeText=alt["lifeText"])
        else:
            row["role"] = ""
            if c <= 0:
                row["lifeText"] = "0"
            else:
                cl = ca / k if cycle else c
                u = 27000 * power(cl / to, 3) - 1000 if to != 0 else math.inf
                shown = u * s / 360
                row["lifeText"] = ("0" if shown < 0 else
                                   ">500000" if shown > 500000 else str(rhe(shown)))
        row["note"] = "request" if i == 10 else "peak" if excluded else ""
        rows.append(row)
    return rows


def compare_model(req):
    """What `kalvent-cli compare` prints, or {"refused": reason}."""
    shaft_input = req["shaft"] == "input"
    r, h, s, lang = req["ratio"], req["life"], req["sector"], req["lang"]
    if req["command"] == "uniform":
        largest = abs(f32(req["speed"]))
        run = lambda q: uniform(req["torque"], req["speed"], shaft_input, q, h, s, lang)
        own = run(r)
        torque, speed = abs(f32(req["torque"])), largest
        out = dict(kind="uniform", equivalentTorque=torque, equivalentSpeed=speed)
        peak = None
    else:
        periods = req["periods"]
        largest = max(max(abs(f32(p[3])), abs(f32(p[4]))) for p in periods)
        factor = 1.0 if shaft_input else f32(NOMINAL[r])
        if any(p[0] == 0 for p in periods) or largest * factor > 6000:
            return {"refused": "cycle"}
        run = lambda q: cycle(periods, shaft_input, q, h, s, lang)
        own = run(r)
        if own["outcome"] == "noLoad":
            return {"refused": "no load"}
        torque, speed, peak = own["equivalentTorque"], own["equivalentSpeed"], own["peakTorque"]
        out = dict(kind="cycle", equivalentTorque=torque, equivalentSpeed=speed)
    out.update(equivalentLife=equivalent_life(h, s), motorSpeed=own["motorSpeed"])
    out["sizes"] = size_rows(torque, speed, shaft_input, r, h, s, own["motorSpeed"],
                             own["main"], own["alternative"], peak)
    ratios = []
    for q in range(9):
        beyond = (largest if shaft_input else largest * f32(NOMINAL[q])) > 6000
        entry = dict(ratio=q, beyondSpeed=beyond)
        if beyond:
            motor = largest if shaft_input else f32(largest * f32(NOMINAL[q]))
            entry.update(motorSpeed=motor, main=empty_proposal(), alternative=empty_proposal())
        else:
            res = run(q)
            entry.update(motorSpeed=res["motorSpeed"], main=res["main"],
                         alternative=res["alternative"])
        ratios.append(entry)
    out["ratios"] = ratios
    values = [out["motorSpeed"]] + [e["motorSpeed"] for e in ratios]
    for row in out["sizes"]:
        values += [row["outputTorque"], row.get("peakTorque", 0.0), row.get("lossPower", 0.0),
                   row["utilisation"] or 0.0]
    if not all(math.isfinite(v) for v in values):
        return {"refused": "beyond 32 bits"}
    return out


DOUBLES = ("utilisation", "peakUtilisation", "lossPower")


def compare_differences(want, got, path=""):
    out = []
    if isinstance(want, list):
        if not isinstance(got, list) or len(got) != len(want):
            return [path + ": length"]
        for n, (w, g) in enumerate(zip(want, got)):
            out += compare_differences(w, g, "%s[%d]" % (path, n))
        return out
    for k in set(want) | set(got):
        w, g = want.get(k, "<missing>"), got.get(k, "<missing>")
        where = path + "." + k
        if isinstance(w, (dict, list)):
            out += compare_differences(w, g, where)
        elif k in DOUBLES or w is None or isinstance(w, (bool, str)) or isinstance(w, int):
            same = w == g and type(w) is type(g) if isinstance(w, (bool, str)) or w is None \
                else isinstance(g, (int, float)) and not isinstance(g, bool) and w == g
            if not same:
                out.append("%s: model %r cli %r" % (where, w, g))
        elif not isinstance(g, (int, float)) or f32(g) != f32(w):
            out.append("%s: model %r cli %r" % (where, w, g))
    return out


def compare_arguments(q):
    args = ["compare", "--shaft", q["shaft"], "--ratio", str(q["ratio"]), "--life",
            str(q["life"]), "--sector", str(q["sector"]), "--lang", q["lang"]]
    if q["command"] == "uniform":
        args += ["--torque=" + repr(q["torque"]), "--speed=" + repr(q["speed"])]
    else:
        for p in q["periods"]:
            args += ["--period=" + ",".join(repr(float(x)) for x in p)]
    return args


def compare_main(cli, count, rng):
    makers = [req_uniform, req_cycle, req_cycle_boundary, req_uniform]
    bad = refused = 0
    for n in range(count):
        q = makers[n % 4](rng)
        run = subprocess.run([cli] + compare_arguments(q), capture_output=True, text=True)
        try:
            want = compare_model(q)
        except (ValueError, ZeroDivisionError, OverflowError) as e:
            want = {"modelError": str(e)}
        if "refused" in want or run.returncode != 0:
            ok = "refused" in want and run.returncode == 2
            refused += 1
            d = [] if ok else ["model %r, cli exit %d %s" % (want, run.returncode,
                                                              run.stderr.strip())]
        else:
            d = compare_differences(want, json.loads(run.stdout))
        if d:
            bad += 1
            if bad <= 20:
                print(json.dumps(q))
                for x in d[:10]:
                    print("   ", x)
    print("%d of %d comparisons differ (%d refused by both)" % (bad, count, refused))
    return 1 if bad else 0


def main():
    if sys.argv[1] == "--compare":
        return compare_main(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 300,
                            random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1))
    cli = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 3000
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    makers = [req_rating, req_uniform, req_cycle, req_cycle_boundary]
    reqs = [makers[i % 4](rng) for i in range(count)]
    text = "".join(json.dumps(q) + "\n" for q in reqs)
    run = subprocess.run([cli, "batch"], input=text, capture_output=True, text=True)
    lines = run.stdout.splitlines()
    bad = 0
    if run.returncode != 0:
        print("kalvent-cli batch exited with %d: %s" % (run.returncode, run.stderr.strip()))
        bad += 1
    if len(lines) != len(reqs):
        print("line count %d for %d requests" % (len(lines), len(reqs)))
        bad += abs(len(reqs) - len(lines))
    for q, line in zip(reqs, lines):
        got = json.loads(line)
        try:
            want = model(q)
        except (ValueError, ZeroDivisionError, OverflowError) as e:
            want = {"modelError": str(e)}
        d = differences(want, got)
        if d:
            bad += 1
            if bad <= 20:
                print(json.dumps(q))
                for x in d:
                    print("   ", x)
    print("%d of %d requests differ" % (bad, len(reqs)))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
