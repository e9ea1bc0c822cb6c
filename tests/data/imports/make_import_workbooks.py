#!/usr/bin/python3
"""Writes control_rows.xlsx, the workbook of the worksheet import tests for a
line where each dose has its own control (marker, dose, total, responded):

  Sheet1:   header row, then C 1 20 1 / T 1 20 3 / c 10 20 2 / T 10 20 12,
            then a row with an empty marker (100 20 18)
  Refused:  T 1 20 3 / T 10 20 25 (more responded than total) / T 100 20 19
  Ends:     T 1 20 3 / C 1 20 1, then nothing

Run once with python3; the tests only read the file it leaves.
"""

import os
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
COLS = "ABCD"


def cell(ref, value):
    if value is None:
        return ""
    if isinstance(value, str):
        return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, escape(value))
    return '<c r="%s"><v>%s</v></c>' % (ref, value)


def sheet_xml(rows):
    out = []
    for r, row in enumerate(rows, start=1):
        cells = "".join(cell("%s%d" % (COLS[c], r), v) for c, v in enumerate(row))
        out.append('<row r="%d">%s</row>' % (r, cells))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
            '<sheetData>%s</sheetData></worksheet>' % "".join(out))


def make(path, sheets):
    ct = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>',
          '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">',
          '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>',
          '<Default Extension="xml" ContentType="application/xml"/>',
          '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>']
    wb_sheets, wb_rels, parts = [], [], []
    for i, (name, rows) in enumerate(sheets, start=1):
        ct.append('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' % i)
        wb_sheets.append('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (escape(name), i, i))
        wb_rels.append('<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet%d.xml"/>' % (i, i))
        parts.append(("xl/worksheets/sheet%d.xml" % i, sheet_xml(rows)))
    ct.append("</Types>")
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
            '</Relationships>')
    workbook = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                '<sheets>%s</sheets></workbook>' % "".join(wb_sheets))
    workbook_rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                     '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>'
                     % "".join(wb_rels))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", "".join(ct))
        z.writestr("_rels/.rels", rels)
        z.writestr("xl/workbook.xml", workbook)
        z.writestr("xl/_rels/workbook.xml.rels", workbook_rels)
        for name, data in parts:
            z.writestr(name, data)


if __name__ == "__main__":
    make(os.path.join(HERE, "control_rows.xlsx"), [
        ("Sheet1", [["Marker", "Dose", "Total", "Responded"],
                    ["C", 1, 20, 1], ["T", 1, 20, 3], ["c", 10, 20, 2], ["T", 10, 20, 12],
                    [None, 100, 20, 18]]),
        ("Refused", [["T", 1, 20, 3], ["T", 10, 20, 25], ["T", 100, 20, 19]]),
        ("Ends", [["T", 1, 20, 3], ["C", 1, 20, 1]]),
    ])
