#include "linedata/fieldsyntax.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace zem;

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

TEST(FieldSyntax, WritesStatementsAndSingleItems)
{
    FieldWriter w;
    w.statement({FieldWriter::integerItem(2), FieldWriter::textItem(QString()), FieldWriter::integerItem(-7)});
    w.item(FieldWriter::textItem(s("T")));
    w.item(FieldWriter::textItem(s("a \"b\", c")));
    w.statement({FieldWriter::textItem(s("line 1\nline 2\r\nline 3"))});
    EXPECT_EQ(w.text(), s("2,\"\",-7\r\n\"T\",\"a \"\"b\"\", c\",\"line 1\r\nline 2\r\nline 3\"\r\n"));
}

TEST(FieldSyntax, ReadsFieldsWhateverTheLineEnds)
{
    // Quoted commas, doubled quotes, a line break inside a text, unquoted
    // numbers, blanks before a field, LF / CR / CR LF line ends, characters
    // after a closing quote (dropped), no line end after the last field.
    FieldReader r(s(" 2,\"a,b\",\"say \"\"hi\"\"\"\n  \"x\r\ny\" ,\r3\r\n\"q\"junk,\"\",last"));
    QStringList got;
    while (auto f = r.next())
        got << *f;
    EXPECT_EQ(got, (QStringList{s("2"), s("a,b"), s("say \"hi\""), s("x\ny"), s("3"), s("q"), QString(), s("last")}));
}

TEST(FieldSyntax, TypedReadsAndErrors)
{
    FieldReader r(s("\"2\",32767,-32768,32768,abc,1.5"));
    int v = 0;
    ASSERT_TRUE(r.readInt16(v));
    EXPECT_EQ(v, 2); // a quoted number reads like an unquoted one
    ASSERT_TRUE(r.readInt16(v));
    EXPECT_EQ(v, 32767);
    ASSERT_TRUE(r.readInt16(v));
    EXPECT_EQ(v, -32768);
    EXPECT_EQ(r.countRemaining(100), 3);
    EXPECT_EQ(r.countRemaining(2), 2);
    EXPECT_FALSE(r.readInt16(v)); // beyond 16 bits
    EXPECT_FALSE(r.readInt16(v)); // no number
    EXPECT_FALSE(r.readInt16(v)); // not whole
    QString t;
    EXPECT_FALSE(r.readText(t));
    EXPECT_EQ(r.error(), fileEndsEarlyError());
}

TEST(FieldSyntax, DecodesUtf8OrWindows1252)
{
    EXPECT_EQ(decodeFileText(QByteArray("\xEF\xBB\xBF\"caf\xC3\xA9\"")), s("\"caf\u00E9\""));
    EXPECT_EQ(decodeFileText(QByteArray("caf\xE9 \x80 \x93x\x94")), s("caf\u00E9 \u20AC \u201Cx\u201D"));
}

} // namespace
