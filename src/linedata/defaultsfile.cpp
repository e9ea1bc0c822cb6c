/*
 * Turns the twelve line options into one field-syntax statement and back, checks that values read
 * back fit the New Line dialog, and moves that text to and from the defaults file. Reading goes
 * readDefaultsFile, readWholeFile with its size cap, then parseDefaultsFile, which decodes the
 * bytes, reads the fields and checks them. A failure at any stage ends as Failed with that stage's
 * text. Writing builds the whole content in memory and hands it to writeFileAtomically in one
 * piece.
 */
#include "defaultsfile.h"

#include "linedata/readerlimits.h"
#include "platform/appfolder.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFileInfo>

namespace zem {

QString defaultsFilePath() { return QDir(applicationFolder()).filePath(QStringLiteral("zeDef")); }

void writeLineOptions(FieldWriter& writer, const LineOptions& o)
{
    using W = FieldWriter;
    // The item order here must match readLineOptions field by field; changing it on one side only
    // shifts every later field, and a text landing where an integer is read fails as "Type
    // mismatch".
    writer.statement({W::integerItem(o.InputDataType), W::integerItem(o.UnitsMode), W::textItem(o.Unit1),
                      W::textItem(o.Unit2), W::integerItem(o.FactorChoice), W::textItem(o.FactorType),
                      W::textItem(o.Abbreviation), W::textItem(o.CustomUnit),
                      W::integerItem(o.ControlEachTreatment), W::textItem(o.Alpha),
                      W::integerItem(o.ReplicatesWeighting), W::integerItem(o.AlwaysUseLastState)});
}

bool readLineOptions(FieldReader& r, LineOptions& out)
{
    // The fields go into a local copy, so `out` keeps its old value when any read fails. The &&
    // chain stops at the first failing read, which leaves reader.error() holding that read's
    // reason.
    LineOptions o;
    const bool ok = r.readInt16(o.InputDataType) && r.readInt16(o.UnitsMode) && r.readText(o.Unit1)
        && r.readText(o.Unit2) && r.readInt16(o.FactorChoice) && r.readText(o.FactorType)
        && r.readText(o.Abbreviation) && r.readText(o.CustomUnit) && r.readInt16(o.ControlEachTreatment)
        && r.readText(o.Alpha) && r.readInt16(o.ReplicatesWeighting) && r.readInt16(o.AlwaysUseLastState);
    if (ok)
        out = o;
    return ok;
}

QString lineOptionsProblem(const LineOptions& o)
{
    // The checks stop at the first problem, so only one message comes back; for example,
    // InputDataType 3 gives "Invalid property value: input data type 3" even when the alpha is
    // also wrong.
    if (o.InputDataType < 0 || o.InputDataType > 2)
        return QStringLiteral("Invalid property value: input data type %1").arg(o.InputDataType);
    if (o.UnitsMode < 0 || o.UnitsMode > 1)
        return QStringLiteral("Invalid property value: tab %1").arg(o.UnitsMode);
    for (const int check : {o.ControlEachTreatment, o.ReplicatesWeighting, o.AlwaysUseLastState})
        if (check < 0 || check > 2)
            return QStringLiteral("Invalid property value: check box value %1").arg(check);
    // Alpha is compared as exact text, matching the three items of the dialog's fixed alpha list;
    // "0.1" or "0.050" is refused.
    if (o.Alpha != QLatin1String("0.10") && o.Alpha != QLatin1String("0.05") && o.Alpha != QLatin1String("0.01"))
        return QStringLiteral("Invalid property value: alpha \"%1\"").arg(o.Alpha);
    return QString();
}

QByteArray defaultsFileContent(const LineOptions& options)
{
    FieldWriter w;
    writeLineOptions(w, options);
    return w.utf8();
}

DefaultsRead parseDefaultsFile(const QByteArray& bytes)
{
    DefaultsRead result;
    // Failed is set first so that each early return below reports failure; only a read that passes
    // every check switches the status to Loaded.
    result.status = DefaultsRead::Failed;
    FieldReader reader(decodeFileText(bytes));
    LineOptions options;
    if (!readLineOptions(reader, options)) {
        result.error = reader.error();
        return result;
    }
    const QString problem = lineOptionsProblem(options);
    if (!problem.isEmpty()) {
        result.error = problem;
        return result;
    }
    result.status = DefaultsRead::Loaded;
    result.options = options;
    return result;
}

DefaultsRead readDefaultsFile(const QString& path)
{
    DefaultsRead result;
    // A missing file is reported as NoFile, not as an error; LoadDefaults returns silently in that
    // case.
    if (!QFileInfo::exists(path)) {
        result.status = DefaultsRead::NoFile;
        return result;
    }
    QString error;
    const auto bytes = readWholeFile(path, MaxDefaultsFileBytes,
                                     QStringLiteral("The file is too large to be a defaults file."), error);
    if (!bytes) {
        result.status = DefaultsRead::Failed;
        result.error = error;
        return result;
    }
    // The path and size checks are done; what is left depends on the bytes alone, so the check
    // goes through the same code as bytes given directly.
    return parseDefaultsFile(*bytes);
}

std::optional<QString> writeDefaultsFile(const QString& path, const LineOptions& options)
{
    return writeFileAtomically(path, defaultsFileContent(options));
}

QString loadDefaultsErrorMessage()
{
    return QStringLiteral("An error occurred when loading default\nplease check your option and reset your default");
}

QString saveDefaultsErrorMessage(const QString& error)
{
    return QStringLiteral("An error occurred when saving default\n") + error;
}

} // namespace zem
