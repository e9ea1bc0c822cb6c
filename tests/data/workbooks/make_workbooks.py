#!/usr/bin/python3
"""Writes the small workbook fixtures of the workbook reader's tests.

The three files hold the same cells:

  Sheet1: A1 "Dose", B1 "Total", C1 "Responded"
          A2 1,    B2 20,    C2 3
          A3 2.5,  B3 20,    C3 "12" followed by a line break
          A4 10,   B4 empty, C4 15
          A5 0.1,  B5 -3.25, C5 1234567890123, D5 TRUE
          A6 "C",  B6 1E-06, C6 " spaced text "
          D10 "last"
  Data 2: B3 "x", C3 7, D3 7

goesbad.ods holds an import that fails part way: Sheet1 has 200 good rows
of "Total and Responded" (dose, total, responded; doses 1, 10 and 100 in
turn), then a row whose dose is the text "ten".

Run once with Debian's python3 (the .xls needs python3-xlwt); the tests only
read the files this script leaves.
"""

import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def write_zip(path, parts, stored_first=None):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        if stored_first:
            name, data = stored_first
            z.writestr(zipfile.ZipInfo(name), data, compress_type=zipfile.ZIP_STORED)
        for name, data in parts:
            z.writestr(name, data)


def make_xlsx(path):
    content_types = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
</Types>"""
    rels = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""
    # The sheets are listed in the other order than their part numbers, so
    # the reader must follow the relationships.
    workbook = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Sheet1" sheetId="1" r:id="rId7"/><sheet name="Data 2" sheetId="2" r:id="rId3"/></sheets>
</workbook>"""
    workbook_rels = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>"""
    shared = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="7" uniqueCount="7">
<si><t>Dose</t></si>
<si><r><rPr><b/></rPr><t>Tot</t></r><r><t>al</t></r><rPh sb="0" eb="1"><t>PHONETIC</t></rPh></si>
<si><t>Responded</t></si>
<si><t xml:space="preserve">12
</t></si>
<si><t>C</t></si>
<si><t xml:space="preserve"> spaced text </t></si>
<si><t>x</t></si>
</sst>"""
    # Sheet1 (part sheet2.xml): row 6 and its cells carry no reference, so
    # their places follow from the ones before.
    sheet1 = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<dimension ref="A1:D10"/>
<sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>
<row r="2"><c r="A2"><v>1</v></c><c r="B2"><v>20</v></c><c r="C2" s="1"><v>3</v></c></row>
<row r="3"><c r="A3"><v>2.5</v></c><c r="B3"><v>20</v></c><c r="C3" t="s"><v>3</v></c></row>
<row r="4"><c r="A4"><v>10</v></c><c r="B4" s="2"/><c r="C4"><f>A4+5</f><v>15</v></c></row>
<row r="5"><c r="A5"><v>0.10000000000000001</v></c><c r="B5"><v>-3.25</v></c><c r="C5"><v>1234567890123</v></c><c r="D5" t="b"><v>1</v></c></row>
<row><c t="s"><v>4</v></c><c><v>9.9999999999999995E-7</v></c><c t="inlineStr"><is><t xml:space="preserve"> spaced text </t></is></c></row>
<row r="10"><c r="D10" t="str"><f>"la"&amp;"st"</f><v>last</v></c></row>
</sheetData>
</worksheet>"""
    sheet2 = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<sheetData>
<row r="3"><c r="B3" t="s"><v>6</v></c><c r="C3"><v>7</v></c><c r="D3"><v>7</v></c></row>
</sheetData>
</worksheet>"""
    write_zip(path, [
        ("[Content_Types].xml", content_types),
        ("_rels/.rels", rels),
        ("xl/workbook.xml", workbook),
        ("xl/_rels/workbook.xml.rels", workbook_rels),
        ("xl/sharedStrings.xml", shared),
        ("xl/worksheets/sheet1.xml", sheet2),
        ("xl/worksheets/sheet2.xml", sheet1),
    ])


def make_ods(path):
    manifest = """<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
</manifest:manifest>"""
    f = 'office:value-type="float" office:value="%s"'
    content = """<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" office:version="1.2">
<office:body><office:spreadsheet>
<table:calculation-settings table:automatic-find-labels="false"/>
<table:table table:name="Sheet1">
<table:table-column table:number-columns-repeated="4"/>
<table:table-header-rows>
<table:table-row>
<table:table-cell office:value-type="string" calcext:value-type="string"><office:annotation><dc:creator>someone</dc:creator><text:p>a comment</text:p></office:annotation><text:p>Dose</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p><text:span>Tot</text:span>al</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>Responded</text:p></table:table-cell>
<table:table-cell/>
</table:table-row>
</table:table-header-rows>
<table:table-row><table:table-cell %(one)s><text:p>1.00</text:p></table:table-cell><table:table-cell %(twenty)s><text:p>20</text:p></table:table-cell><table:table-cell %(three)s><text:p>3</text:p></table:table-cell><table:table-cell/></table:table-row>
<table:table-row><table:table-cell %(twofive)s><text:p>2.5</text:p></table:table-cell><table:table-cell %(twenty)s><text:p>20</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>12</text:p><text:p/></table:table-cell><table:table-cell/></table:table-row>
<table:table-row><table:table-cell %(ten)s><text:p>10</text:p></table:table-cell><table:table-cell/><table:table-cell table:formula="of:=[.A4]+5" %(fifteen)s><text:p>15</text:p></table:table-cell><table:table-cell/></table:table-row>
<table:table-row><table:table-cell office:value-type="percentage" office:value="0.1"><text:p>10%%</text:p></table:table-cell><table:table-cell office:value-type="currency" office:currency="EUR" office:value="-3.25"><text:p>-3.25 EUR</text:p></table:table-cell><table:table-cell %(big)s><text:p>1.23457E+12</text:p></table:table-cell><table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>C</text:p></table:table-cell><table:table-cell %(tiny)s><text:p>0</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p><text:s/>spaced<text:s text:c="1"/>text<text:s/></text:p></table:table-cell><table:table-cell/></table:table-row>
<table:table-row table:number-rows-repeated="3"><table:table-cell table:number-columns-repeated="4"/></table:table-row>
<table:table-row><table:covered-table-cell table:number-columns-repeated="3"/><table:table-cell office:value-type="string"><text:p>last</text:p></table:table-cell></table:table-row>
<table:table-row table:number-rows-repeated="1048566"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>
</table:table>
<table:table table:name="Data 2">
<table:table-row table:number-rows-repeated="2"><table:table-cell/></table:table-row>
<table:table-row><table:table-cell/><table:table-cell office:value-type="string"><text:p>x</text:p></table:table-cell><table:table-cell table:number-columns-repeated="2" %(seven)s><text:p>7</text:p></table:table-cell></table:table-row>
</table:table>
<table:named-expressions/>
</office:spreadsheet></office:body>
</office:document-content>""" % {
        "one": f % "1", "twenty": f % "20", "three": f % "3", "twofive": f % "2.5",
        "ten": f % "10", "fifteen": f % "15", "big": f % "1234567890123",
        "tiny": f % "1E-06", "seven": f % "7"}
    write_zip(path, [
        ("META-INF/manifest.xml", manifest),
        ("content.xml", content),
    ], stored_first=("mimetype", "application/vnd.oasis.opendocument.spreadsheet"))


def make_goes_bad_ods(path, good_rows=200):
    manifest = """<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
</manifest:manifest>"""

    def number(value):
        return ('<table:table-cell office:value-type="float" office:value="%s"><text:p>%s</text:p>'
                '</table:table-cell>' % (value, value))

    groups = [(1, 20, 2), (10, 20, 10), (100, 20, 18)]
    rows = []
    for i in range(good_rows):
        dose, total, responded = groups[i % len(groups)]
        rows.append("<table:table-row>%s%s%s</table:table-row>" % (number(dose), number(total), number(responded)))
    rows.append('<table:table-row><table:table-cell office:value-type="string"><text:p>ten</text:p>'
                '</table:table-cell>%s%s</table:table-row>' % (number(20), number(5)))
    content = """<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">
<office:body><office:spreadsheet>
<table:table table:name="Sheet1">
""" + "\n".join(rows) + """
</table:table>
</office:spreadsheet></office:body>
</office:document-content>"""
    write_zip(path, [
        ("META-INF/manifest.xml", manifest),
        ("content.xml", content),
    ], stored_first=("mimetype", "application/vnd.oasis.opendocument.spreadsheet"))


def make_xls(path):
    import xlwt
    book = xlwt.Workbook()
    s = book.add_sheet("Sheet1")
    rows = [
        ["Dose", "Total", "Responded"],
        [1, 20, 3],
        [2.5, 20, "12\n"],
        [10, None, 15],
        [0.1, -3.25, 1234567890123, True],
        ["C", 1e-06, " spaced text "],
    ]
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value is not None:
                s.write(r, c, value)
    s.write(9, 3, "last")
    d = book.add_sheet("Data 2")
    d.write(2, 1, "x")
    d.write(2, 2, 7)
    d.write(2, 3, 7)
    book.save(path)


def make_damaged_xls(path, sample):
    """sample.xls with a few bytes changed at random: a file that makes
    libfreexl itself crash (the reader runs it in a process of its own)."""
    import random
    random.seed(11)
    original = open(sample, "rb").read()
    for i in range(468):
        b = bytearray(original)
        for _ in range(random.randint(1, 8)):
            b[random.randrange(len(b))] = random.randrange(256)
    open(path, "wb").write(bytes(b))


if __name__ == "__main__":
    make_xlsx(os.path.join(HERE, "sample.xlsx"))
    make_ods(os.path.join(HERE, "sample.ods"))
    make_xls(os.path.join(HERE, "sample.xls"))
    make_damaged_xls(os.path.join(HERE, "damaged.xls"), os.path.join(HERE, "sample.xls"))
    make_goes_bad_ods(os.path.join(HERE, "goesbad.ods"))
