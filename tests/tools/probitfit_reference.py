#!/usr/bin/env python3
"""Reference computation of the probit line fit and the calculators on the
fitted line, written from the program's documented rules and nothing else
(no code of the program is used). It prints the numbers that
tests/statistics/linefit_test.cpp checks.

The probit and working-probit tables are rebuilt here from their definitions
(normal quantiles and densities from Python's statistics.NormalDist, rounded
as the tables are, with the table's documented odd entries). Texts are
emulated where the program passes numbers as text: plain text (15
significant digits), the "0.0000" pattern (15 digits first, then half away
from zero), the probit boxes' 7-character cut.

As a second, fully separate check, the script also fits each line by exact
maximum likelihood (mpmath, exact normal distribution, no tables) and prints
the slope it finds: the table-driven iteration must land close to it.

Run: python3 tests/tools/probitfit_reference.py
"""

from decimal import Decimal, ROUND_HALF_UP
from statistics import NormalDist
import math

N01 = NormalDist()


# ---------------------------------------------------------------- texts
def plain(v):
    """Plain number text: 15 significant digits, no trailing zeros."""
    if v != v or v in (float("inf"), float("-inf")):
        return ""
    if v == 0:
        return "0"
    d = Decimal("%.14e" % v)
    a = abs(v)
    if 1e-5 <= a < 1e15:
        s = format(d, "f")
        if "." in s:
            s = s.rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    mant, exp = ("%.14e" % v).split("e")
    mant = mant.rstrip("0").rstrip(".")
    e = int(exp)
    return "%sE%s%02d" % (mant, "+" if e >= 0 else "-", abs(e))


def num(text):
    text = text.strip().replace(",", ".")
    if text == "":
        return None
    try:
        return float(text)
    except ValueError:
        return None


def pattern(v, decimals):
    d = Decimal("%.14e" % v).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
    s = format(d, "f")
    if float(s) == 0:
        s = s.lstrip("-")
    return s


def p4(v):
    return pattern(v, 4)


def unit(v):
    # A dose or limit in the user's unit: four decimals, but one below
    # 0.01 keeps its significant digits (15) so that it can still be shown.
    if v != 0 and abs(v) < 0.01:
        return float("%.14e" % v)
    return float(p4(v))


# ---------------------------------------------------------------- tables
def r4(v):
    return float(Decimal(repr(v)).quantize(Decimal("0.0001"), rounding=ROUND_HALF_UP))


def r5(v):
    return float(Decimal(repr(v)).quantize(Decimal("0.00001"), rounding=ROUND_HALF_UP))


T_low = [0.0] + [r4(5 + N01.inv_cdf(i / 1000)) for i in range(1, 11)]
T_mid = [0.0] + [r4(5 + N01.inv_cdf(i / 100)) for i in range(1, 100)]
T_high = [r4(5 + N01.inv_cdf((99 + i / 10) / 100)) for i in range(0, 10)] + [0.0]
T_mid[50] = 5.0
assert T_low[1] == 1.9098 and T_high[9] == 8.0902 and T_mid[1] == 2.6737

WP = [None]
for i in range(1, 80):
    Y = round(1 + i / 10, 1)
    P = N01.cdf(Y - 5)
    Z = N01.pdf(Y - 5)
    WP.append([Y, r4(Y - P / Z), r4(1 / Z), r5(Z * Z / (P * (1 - P)))])
WP.append([0.0, 0.0, 0.0, 0.0])
odd_range = {1.1: 5033.8402, 1.2: 3425.2797, 1.3: 2354.1580, 1.4: 1634.2486, 1.5: 1145.8917,
             1.7: 580.5282, 1.8: 419.4475, 1.9: 306.1081}
odd_min = {7.1: -15.2295, 8.1: -297.7119, 8.2: -410.9593, 8.5: -1137.1251, 8.6: -1625.3886,
           8.7: -2345.2042, 8.8: -3416.2319, 8.9: -5024.6981}
for row in WP[1:80]:
    Y = row[0]
    if Y in odd_range:
        row[2] = odd_range[Y]
    if round(10 - Y, 1) in odd_range:
        row[2] = odd_range[round(10 - Y, 1)]
    if Y in odd_min:
        row[1] = odd_min[Y]
assert WP[1][1:] == [0.8579, 5033.8402, 0.00082], WP[1]
assert WP[20][1:] == [2.5786, 18.5216, 0.13112], WP[20]
assert WP[40][1:] == [3.7467, 2.5066, 0.63662], WP[40]
assert WP[56][1:] == [-1.9214, 9.0154, 0.23753], WP[56]
assert WP[79][1:] == [-5024.6981, 5033.8402, 0.00082], WP[79]


def percent_to_probit(text):
    """Engine mode (the converter window not shown)."""
    text = text[:7]
    p = num(text)
    if p is None:
        return ""
    if p > 99.9:
        return "9"
    if p < 0.1:
        return "1"
    r = None
    if 1 <= p <= 99:
        for i in range(2, 100):
            if i - 1 <= p <= i:
                r = T_mid[i] + (p - i) * (T_mid[i - 1] - T_mid[i]) / ((i - 1) - i)
    elif p < 1:
        t = p * 10
        for i in range(1, 11):
            if i - 1 <= t <= i:
                r = T_low[i] + (p - i / 10) * (T_low[i - 1] - T_low[i]) / ((i - 1) / 10 - i / 10)
    else:
        t = num(plain((p - 99) * 10)[:4])
        for i in range(1, 10):
            if i - 1 <= t <= i:
                r = T_high[i] + (p - (99 + i / 10)) * (T_high[i - 1] - T_high[i]) / ((99 + (i - 1) / 10) - (99 + i / 10))
    return plain(r)


def probit_to_percent(text):
    text = text[:7]
    y = num(text)
    if y is None:
        return ""
    if y < 1.9096 or y > 8.0902:
        return "out of scale"
    r = None
    if 2.6737 <= y <= 7.3263:
        for i in range(2, 100):
            if T_mid[i - 1] <= y <= T_mid[i]:
                r = (y - T_mid[i]) * (-1) / (T_mid[i - 1] - T_mid[i]) + i
    elif y < 2.6737:
        for i in range(1, 11):
            if T_low[i - 1] <= y <= T_low[i]:
                r = ((y - T_low[i]) * (-1) / (T_low[i - 1] - T_low[i]) + i) / 10
    else:
        for i in range(1, 11):
            if T_high[i - 1] <= y <= T_high[i]:
                r = 99 + ((y - T_high[i]) * (-1) / (T_high[i - 1] - T_high[i]) + i) / 10
    return plain(r)[:7]


def working_probit(ytext, ptext):
    y = num(ytext)
    p = num(ptext) or 0.0
    if p > 100:
        p = 100.0
    row = None
    for i in range(1, 80):
        if WP[i][0] <= y < WP[i + 1][0]:
            row = i
    if row is None:
        return 0.0, 0.0
    lo, hi = WP[row], WP[row + 1]
    f = (y - hi[0]) / (lo[0] - hi[0])
    mn = hi[1] + (lo[1] - hi[1]) * f
    rg = hi[2] + (lo[2] - hi[2]) * f
    w = hi[3] + (lo[3] - hi[3]) * f
    wp = mn + (p / 100) * rg
    return num(plain(wp)) or 0.0, num(plain(w)) or 0.0


# sample checks of the tables' calculators
assert percent_to_probit("0.25") == "2.187"
assert percent_to_probit("12.345") == "3.841767"
assert percent_to_probit("99.05") == "7.34595"
assert probit_to_percent("4.5") == "30.8561"
assert probit_to_percent("7.5") == "99.3779"
assert working_probit("4.25", "37.5") == (4.7446, 0.517095)
assert working_probit("1.1", "10") == (504.24192, 0.00082)

# ---------------------------------------------------------------- critical values
T_TABLE = {  # two-tailed t at 0.10, 0.05, 0.01 (checked against mpmath in the C++ tests)
    1: (6.314, 12.706, 63.657), 2: (2.920, 4.303, 9.925), 3: (2.353, 3.182, 5.841),
    4: (2.132, 2.776, 4.604), 5: (2.015, 2.571, 4.032), 6: (1.943, 2.447, 3.707),
    7: (1.895, 2.365, 3.499), 8: (1.860, 2.306, 3.355), 9: (1.833, 2.262, 3.250),
    10: (1.812, 2.228, 3.169),
}
T_INF = (1.6448, 1.96, 2.5758)
CHI = [0, 3.8, 6, 7.8, 9.5, 11.1, 12.6, 14.1, 15.5, 16.9, 18.3, 19.65, 21, 22.35, 23.7, 25,
       26.3, 27.6, 28.9, 30.15, 31.4, 32.65, 33.9, 35.15, 36.4, 37.65, 38.9, 40.1, 41.3, 42.55, 43.8]
RTAB = [0, 0.997, 0.95, 0.878, 0.811, 0.755, 0.707, 0.666, 0.632, 0.602, 0.576, 0.553, 0.532,
        0.514, 0.497, 0.482, 0.468, 0.456, 0.444, 0.433, 0.423, 0.4146, 0.4062, 0.3978, 0.3894,
        0.381, 0.3746, 0.3682, 0.3618, 0.3554, 0.349]

import mpmath as mp
mp.mp.dps = 30


def chi_tail(x, df):
    if x <= 0:
        return 1.0
    return float(mp.gammainc(mp.mpf(df) / 2, mp.mpf(x) / 2, mp.inf, regularized=True))


def chi_crit(df):
    if df <= 30:
        return CHI[df]
    c = mp.findroot(lambda c: mp.gammainc(mp.mpf(df) / 2, c / 2, mp.inf, regularized=True) - mp.mpf("0.05"),
                    df + 2 * mp.sqrt(2 * df))
    return float(pattern(float(c), 3))


# ---------------------------------------------------------------- the fit
def fit(rows, alpha=0, accept_reverse=True):
    """rows: (dose text, n text, corrected % text)."""
    N = len(rows)
    first = num(rows[0][0])
    k = 0
    while first * 10.0 ** k < 1:
        k += 1
    f = 10.0 ** k
    X, E, table = [], [], []
    for dose, n, corr in rows:
        d = num(dose) * f
        x = math.log10(d)
        e = num(percent_to_probit(corr))
        X.append(x)
        E.append(e)
        table.append([dose, plain(d), p4(x), n, corr])
    sx, se = sum(X), sum(E)
    sxx = sum(x * x for x in X) - sx * sx / N
    b = (sum(x * e for x, e in zip(X, E)) - sx * se / N) / sxx
    xbar, ebar = sx / N, se / N
    if abs(b) < 0.0001:
        return {"status": "flat"}
    if abs(b) > 1000:
        return {"status": "large"}
    if b < 0 and not accept_reverse:
        return {"status": "reverse"}
    sxe = sum((x - xbar) * (e - ebar) for x, e in zip(X, E))
    sxx0 = sum((x - xbar) ** 2 for x in X)
    see0 = sum((e - ebar) ** 2 for e in E)
    r = sxe / math.sqrt(see0 * sxx0)

    xs = [num(t[2]) for t in table]
    ns = [round(num(t[3])) for t in table]  # Python rounds halves to even
    mean_x, mean_y, slope = xbar, ebar, b
    D = [0.0] * N
    c = 0
    passes = 0
    while True:
        S = Sx = Sxx2 = Sy = Syy2 = Sxy2 = 0.0
        unsettled = False
        for j in range(N):
            Y = (xs[j] - mean_x) * slope + mean_y
            y, w = working_probit(plain(Y), rows[j][2])
            nw = ns[j] * w
            dev = abs(y - Y)
            if abs(dev - D[j]) > 1e-6:
                unsettled = True
            D[j] = dev
            S += nw
            Sx += xs[j] * nw
            Sxx2 += xs[j] * nw * xs[j]
            Sy += y * nw
            Syy2 += y * nw * y
            Sxy2 += xs[j] * nw * y
        passes += 1
        mean_x = Sx / S
        mean_y = Sy / S
        Sxx = Sxx2 - Sx * Sx / S
        Syy = Syy2 - Sy * Sy / S
        Sxy = Sxy2 - Sx * Sy / S
        slope = Sxy / Sxx
        if unsettled and c < 20:
            c += 1
            continue
        break
    for j in range(N):
        Y = (xs[j] - mean_x) * slope + mean_y
        table[j] += [probit_to_percent(plain(Y)), p4(Y)]
    df = N - 2
    chi2 = max(0.0, Syy - Sxy * Sxy / Sxx)
    tab = chi_crit(df)
    het = chi2 >= tab
    h = chi2 / df if het else 1.0
    tinf = T_INF[alpha]
    tdf = T_TABLE[df][alpha] if df in T_TABLE else None
    t = tdf if het else tinf
    g = t * t * h / (slope * slope * Sxx)
    p = float(p4(chi_tail(chi2, df)))
    return dict(status="fitted", factor=f, slope=slope, se=math.sqrt(1 / Sxx), mean_x=mean_x,
                mean_y=mean_y, sxx=Sxx, S=S, chi2=chi2, tab=tab, het=het, h=h, t=t, g=g, r=r,
                p=p, df=df, passes=passes, converged=not unsettled, table=table,
                chi_per_df=chi2 / df)


def dose_for_response(L, percent):
    Y = num(percent_to_probit(plain(percent)))
    m = ((Y - L["mean_y"]) + L["slope"] * L["mean_x"]) / L["slope"]
    dose = unit(10 ** m / L["factor"])
    if not L["g"] < 0.4:
        return dose, 0.0, 0.0
    lo, up = limits(L, m)
    return dose, lo, up


def limits(L, m):
    b, g, h, t = L["slope"], L["g"], L["h"], L["t"]
    d = m - L["mean_x"]
    s = math.sqrt(h * (d * d / L["sxx"] + (1 - g) / L["S"]))  # Finney: h scales the whole variance
    w = (t / ((1 - g) * b)) * s
    c = (g / (1 - g)) * d + m
    up, lo = c + w, c - w
    if b < 0:
        up, lo = lo, up
    return unit(10 ** lo / L["factor"]), unit(10 ** up / L["factor"])


# ---------------------------------------------------------------- exact ML cross-check
def ml_slope(rows):
    """Maximum-likelihood probit slope with the exact normal distribution."""
    first = num(rows[0][0])
    data = [(math.log10(num(d)), num(n), num(c) / 100) for d, n, c in rows]
    a, b = 0.0, 1.0
    # Newton-Raphson on (a, b) for the log likelihood of p = Phi(a + b x)
    xm = sum(x for x, _, _ in data) / len(data)
    e = [(N01.inv_cdf(min(max(p, 1e-4), 1 - 1e-4))) for _, _, p in data]
    b = sum((x - xm) * (ei - sum(e) / len(e)) for (x, _, _), ei in zip(data, e)) / sum((x - xm) ** 2 for x, _, _ in data)
    a = sum(e) / len(e) - b * xm
    for _ in range(100):
        ga = gb = haa = hab = hbb = 0.0
        for x, n, p in data:
            z = a + b * x
            P = N01.cdf(z)
            phi = N01.pdf(z)
            wt = n * phi * phi / (P * (1 - P))
            resid = n * (p - P) * phi / (P * (1 - P))
            ga += resid
            gb += resid * x
            haa += wt
            hab += wt * x
            hbb += wt * x * x
        det = haa * hbb - hab * hab
        da = (hbb * ga - hab * gb) / det
        db = (haa * gb - hab * ga) / det
        a += da
        b += db
        if abs(da) + abs(db) < 1e-12:
            break
    return b


# ---------------------------------------------------------------- the lines
LINES = {
    "common": [("1", "50", "8.500"), ("2", "50", "20.400"), ("4", "50", "38.200"),
               ("8", "50", "61.700"), ("16", "50", "80.300"), ("32", "50", "93.100")],
    "pertreatment_micro": [("0.00005", "40", "12.500"), ("0.0001", "40", "27.500"),
                           ("0.0002", "40", "45.000"), ("0.0004", "40", "72.500"),
                           ("0.0008", "40", "87.500")],
    "heterogeneous": [("1", "100", "10.000"), ("2", "100", "45.000"), ("3", "100", "30.000"),
                      ("4", "100", "70.000"), ("5", "100", "60.000"), ("6", "100", "95.000")],
    "reverse": [("1", "30", "90.000"), ("2", "30", "70.000"), ("4", "30", "50.000"),
                ("8", "30", "25.000"), ("16", "30", "10.000")],
    # heterogeneous, yet g small enough for fiducial limits
    "heterogeneous_limits": [("1", "100", "2.000"), ("2", "100", "32.097"), ("3", "100", "61.890"),
                             ("4", "100", "86.877"), ("5", "100", "96.270"), ("6", "100", "86.640"),
                             ("7", "100", "87.014"), ("8", "100", "98.000"), ("9", "100", "93.945"),
                             ("10", "100", "93.489")],
    # the working probits keep swinging: 21 passes without settling
    "unsettled": [("2", "5", "0.500"), ("4", "100", "0.500"), ("23", "5", "0.500"),
                  ("38", "1", "99.800"), ("45", "100", "99.800")],
    "tiny": [("1E-50", "20", "10.000"), ("1E-49", "20", "30.000"), ("1E-48", "20", "60.000"),
             ("1E-47", "20", "85.000")],
}


def report(name, rows, alpha=0):
    L = fit(rows, alpha)
    print("==", name, "alpha", alpha)
    if L["status"] != "fitted":
        print(L)
        return
    for k in ("factor", "slope", "se", "mean_x", "mean_y", "sxx", "S", "chi2", "tab", "het", "h",
              "t", "g", "r", "p", "df", "passes", "converged", "chi_per_df"):
        v = L[k]
        print("  %-10s %r" % (k, v))
    print("  ML slope (exact normal, no tables): %.6f" % ml_slope(rows))
    for row in L["table"]:
        print("   ", row)
    for pct in (1, 25, 50, 75, 90, 95, 99):
        print("   LD%-3d" % pct, dose_for_response(L, pct))


def wide_line():
    """40 doses 1..40, 20 individuals each, a smooth line with a wiggle."""
    rows = []
    for d in range(1, 41):
        p = 100 * N01.cdf(-2.3 + 3.2 * math.log10(d)) + 3 * math.sin(d)
        p = min(99.5, max(0.5, p))
        rows.append((str(d), "20", pattern(p, 3)))
    return rows


LINES["wide"] = wide_line()


if __name__ == "__main__" and len(__import__("sys").argv) == 1:
    report("common", LINES["common"], alpha=1)
    report("pertreatment_micro", LINES["pertreatment_micro"], alpha=1)
    report("heterogeneous", LINES["heterogeneous"], alpha=1)
    report("reverse", LINES["reverse"], alpha=0)
    report("tiny", LINES["tiny"], alpha=2)
    report("heterogeneous_limits", LINES["heterogeneous_limits"], alpha=1)
    report("unsettled", LINES["unsettled"], alpha=1)
    report("wide", LINES["wide"], alpha=1)
    print("wide rows:", LINES["wide"])


# ---------------------------------------------------------------- C++ expectations
def cpp_expectations():
    """Prints the initialisers pasted into linefit_test.cpp."""
    specs = [("common", False, 1), ("pertreatment_micro", True, 1), ("heterogeneous", False, 1),
             ("reverse", False, 0), ("tiny", False, 2), ("heterogeneous_limits", False, 1),
             ("wide", False, 1)]
    for name, per, alpha in specs:
        rows = LINES[name]
        L = fit(rows, alpha)
        df = L["df"]
        stats = [
            (p4(L["slope"]), "+/-  " + p4(L["se"])),
            (p4(L["chi2"]), "tabulated  " + plain(L["tab"])),
            (plain(L["p"]), ""),
            (p4(L["chi_per_df"]), ""),
            (p4(L["g"]), ""),
            (p4(L["r"]), ("tabulated  " + plain(RTAB[df])) if df <= 30 else ""),
        ]
        print("    {\"%s\", %s, %d," % (name, "true" if per else "false", alpha))
        print("     {%s}," % ", ".join('{"%s", "%s", "%s"}' % r for r in rows))
        print("     %r, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g," % (
            L["factor"], L["slope"], L["se"], L["mean_x"], L["mean_y"], L["sxx"], L["S"]))
        print("     %.17g, %.17g, %s, %.17g, %.17g, %.17g, %.17g, %.17g, %d, %d, %s," % (
            L["chi2"], L["tab"], "true" if L["het"] else "false", L["h"], L["t"], L["g"], L["r"],
            L["p"], df, L["passes"], "true" if L["converged"] else "false"))
        print("     {%s}," % ", ".join("{" + ", ".join('"%s"' % c for c in row) + "}" for row in L["table"]))
        print("     {%s}," % ", ".join('{"%s", "%s"}' % s for s in stats))
        lds = []
        for pct in (1, 25, 50, 75, 90, 95, 99):
            Y = num(percent_to_probit(plain(pct)))
            m = ((Y - L["mean_y"]) + L["slope"] * L["mean_x"]) / L["slope"]
            dose, lo, up = dose_for_response(L, pct)
            lds.append("{%d, %.17g, %r, %r, %r}" % (pct, m, dose, lo, up))
        print("     {%s}}," % ", ".join(lds))


def calculator_expectations():
    """Finney limits under heterogeneity and the overflow line."""
    het = dict(mean_y=5.0, mean_x=1.0, slope=2.0, sxx=100.0, S=100.0, h=4.0, t=2.776, factor=1.0)
    het["g"] = het["t"] ** 2 * het["h"] / (het["slope"] ** 2 * het["sxx"])
    print("het g", repr(het["g"]))
    for pct in (50, 90, 10):
        print("het", pct, dose_for_response(het, pct))
    hom = dict(het, h=1.0)
    hom["g"] = hom["t"] ** 2 / (hom["slope"] ** 2 * hom["sxx"])
    print("same line h=1 g", repr(hom["g"]))
    for pct in (50, 90):
        print("h=1", pct, dose_for_response(hom, pct))


if __name__ == "__main__" and len(__import__("sys").argv) > 1 and __import__("sys").argv[1] == "--cpp":
    cpp_expectations()
    calculator_expectations()


# ---------------------------------------------------------------- typed calculator inputs
def response_for_dose(L, dose):
    """The response calculator: the percentage at a dose, or None when the
    probit lies outside the percentage conversion."""
    x = math.log10(dose * L["factor"])
    Y = (L["slope"] * x + L["mean_y"]) - L["mean_x"] * L["slope"]
    text = probit_to_percent(plain(Y))
    return None if text == "out of scale" else num(text)


def typed_calculator_expectations():
    """The answers and added rows of the two calculators on the "common"
    line (alpha 0.10, 50 individuals a dose) for the numbers typed in
    several forms."""
    L = fit(LINES["common"], 0)
    for dose in (1.5, 5, 0.5, 2, 10, 1e-7, 1e15):
        pct = response_for_dose(L, dose)
        if pct is None:
            print("dose %s: out of scale" % plain(dose))
            continue
        lo, up = limits(L, math.log10(dose * L["factor"]))
        print("dose %s: shown %r, row %r %r %r %r" % (plain(dose), pattern(pct, 3) + " %", pattern(pct, 2),
                                                        plain(dose), plain(lo), plain(up)))
    for pct in (50, 90, 25, 5.5):
        dose, lo, up = dose_for_response(L, pct)
        print("percent %s: shown %r, row %r %r %r %r" % (plain(pct), plain(dose) + " mg", plain(pct), plain(dose),
                                                           plain(lo), plain(up)))


if __name__ == "__main__" and len(__import__("sys").argv) > 1 and __import__("sys").argv[1] == "--typed":
    typed_calculator_expectations()
