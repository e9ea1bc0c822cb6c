#!/usr/bin/env python3
"""Reference values of the comparison of the three saved lines LineA, LineB
and LineC in tests/data/comparison, computed from the documented rules with the separate
probit fit of tests/tools/probitfit_reference.py (no code of the program is
used). It also writes the three data files.

Run: python3 tests/comparison/comparison_reference.py
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import probitfit_reference as ref  # noqa: E402

DATA = os.path.join(HERE, "..", "data", "comparison")

# name: (doses, totals, responded)
LINES = {
    "LineA": ([1, 2, 4, 8, 16], [20] * 5, [2, 5, 9, 14, 18]),
    "LineB": ([0.5, 1, 2, 4, 8], [20] * 5, [1, 4, 8, 13, 17]),
    "LineC": ([10, 20, 40, 80], [20] * 4, [3, 7, 12, 17]),
}


def pct(r, n):
    return ref.pattern(100.0 * r / n, 3)


def key(dose, marker):
    return ref.pattern(dose ** 0.01, 11) + marker


def q(s):
    return '"' + s + '"'


def write_current(name, data_type):
    doses, totals, resp = LINES[name]
    rows = []
    for d, n, r in zip(doses, totals, resp):
        dt = ref.plain(d)
        if data_type == 1:
            rows.append([ "T", dt, str(n), str(r), pct(r, n), key(d, "T")])
        else:
            rows.append(["T", dt, str(r), str(n - r), str(n), pct(r, n), key(d, "T")])
    cols = len(rows[0])
    text = '2,"","","","",""\r\n'
    text += '%d,0,"mg","",1,"Dose","LD","",0,"0.05",1,0\r\n' % data_type
    text += "%d,%d\r\n" % (len(rows) + 2, cols)
    cells = [q(c) for row in rows for c in row] + [q(name), q("Insects"), q(""), q("")]
    text += ",".join(cells) + "\r\n"
    with open(os.path.join(DATA, name + ".zem"), "w", newline="") as f:
        f.write(text)


def write_version1(name):
    doses, totals, resp = LINES[name]
    lines = ["1,0,0,0,0,0"]
    last_row, last_col = 5, 2 * len(doses) - 1
    lines.append('0,"mg",0,"",1,0.05,"x",%d,%d,"","Dose","LD","",0,"0.05","","",1,0,0,"",""'
                 % (last_row, last_col))
    block = [[""] * (last_col + 1) for _ in range(last_row + 1)]
    for i, (d, n, r) in enumerate(zip(doses, totals, resp)):
        block[0][2 * i] = ref.plain(d)
        block[5][2 * i] = str(r)
        block[5][2 * i + 1] = str(n - r)
    for row in block:
        lines.append(",".join(q(c) for c in row))
    lines.append("0,1")
    lines.append('"",""')
    lines.append('"LineC","Insects","",""')
    with open(os.path.join(DATA, name + ".zem"), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def dose_text(v):
    """The table's dose text: three decimals from 0.01 up."""
    assert v >= 0.01
    return ref.pattern(v, 3)


def general(text):
    return ref.plain(float(text))


def main():
    os.makedirs(DATA, exist_ok=True)
    write_current("LineA", 1)
    write_current("LineB", 0)
    write_version1("LineC")
    results = []
    for name, (doses, totals, resp) in LINES.items():
        rows = [(ref.plain(d), str(n), pct(r, n)) for d, n, r in zip(doses, totals, resp)]
        L = ref.fit(rows, alpha=1)
        Y = ref.num(ref.percent_to_probit("50"))
        m = ((Y - L["mean_y"]) + L["slope"] * L["mean_x"]) / L["slope"]
        ld = dose_text(10 ** m / L["factor"])
        lo = up = None
        if L["g"] < 0.4:
            b, g, h, t = L["slope"], L["g"], L["h"], L["t"]
            d = m - L["mean_x"]
            s = math.sqrt(h * (d * d / L["sxx"] + (1 - g) / L["S"]))
            w = (t / ((1 - g) * b)) * s
            c = (g / (1 - g)) * d + m
            up, lo = c + w, c - w
            lo = general(dose_text(10 ** lo / L["factor"]))
            up = general(dose_text(10 ** up / L["factor"]))
        logs = []
        for p in (20, 80):
            Yp = ref.num(ref.percent_to_probit(str(p)))
            logs.append(((Yp - L["mean_y"]) + L["slope"] * L["mean_x"]) / L["slope"])
        results.append(dict(name=name, ld=float(ld), ldtext=ld, lo=lo, up=up, slope=ref.pattern(L["slope"], 3),
                            se=ref.pattern(L["se"], 3), factor=L["factor"], logs=logs, g=L["g"]))
    results.sort(key=lambda r: r["ld"])
    common = max(r["factor"] for r in results)
    first, last = results[0]["ld"], results[-1]["ld"]
    print("common factor", common)
    lo_all = min(l - math.log10(r["factor"]) + math.log10(common) for r in results for l in r["logs"])
    hi_all = max(l - math.log10(r["factor"]) + math.log10(common) for r in results for l in r["logs"])
    print("graph log range %.12f %.12f" % (lo_all, hi_all))
    for k, r in enumerate(results, 1):
        marks = []
        for i, o in enumerate(results, 1):
            if k < i:
                marks.append("*" if float(r["up"]) >= float(o["lo"]) else "")
            else:
                marks.append("*" if float(r["lo"]) <= float(o["up"]) else "")
        index = ref.pattern(first / r["ld"] * 100, 3)
        rr = ref.pattern(r["ld"] / last, 3)
        print('{"%d", "%s", "%s", "%s", "%s", %s, "%s", "%s", "%s", "%s"},  // g %.4f ld %s' % (
            k, r["name"], general(r["ldtext"]), r["lo"], r["up"], ", ".join('"%s"' % x for x in marks),
            index, rr, r["slope"], r["se"], r["g"], r["ldtext"]))


main()
