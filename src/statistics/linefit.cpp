/*
 * Fits a probit regression line to a sheet of dose rows, and reports why it refuses when it
 * cannot. fitLine checks the rows, scales the doses by a power of ten, and takes log doses and
 * empirical probits. It fits an unweighted line for the slope checks and the correlation, then
 * repeats weighted passes through workingProbitValues until each dose's deviation settles. It ends
 * with the heterogeneity chi-square, t, g and the display tables. CalculateLine stores the line in
 * shared state, and the prompting and silent wrappers decide how a reverse slope or a refusal
 * reaches the user or the batch status.
 */
#include "linefit.h"

#include "platform/numbertext.h"
#include "platform/prompts.h"
#include "statistics/criticalvalues.h"
#include "statistics/probittables.h"

#include <cmath>
#include <optional>

namespace zem {

namespace {

constexpr int kMaxExtraPasses = 20; // so at most 21 weighted passes
// A dose counts as settled when its absolute deviation between working and expected probit moves
// by no more than this between two passes.
constexpr double kSettled = 1e-6;
constexpr double kSmallestDose = 1e-300;

const QString kFourDecimals = QStringLiteral("0.0000");

QString lines(std::initializer_list<QString> parts)
{
    QString text;
    for (const QString& part : parts) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += part;
    }
    return text;
}

double numberOr(const QString& text, double fallback)
{
    const std::optional<double> v = readNumber(text);
    return v ? *v : fallback;
}

// A corrected percentage the fit cannot take: marked red, or (should a
// caller hand over a cell the sheet would have marked) unreadable or
// outside 0.1..99.9. An empty cell is missing treated data in the
// per-treatment layout (tested later) and a rejected value otherwise.
bool correctedRejected(const FitDoseRow& row, bool perTreatment)
{
    // A row the sheet has marked is refused whatever its text. 0.1 and 99.9 themselves are
    // accepted; 99.95 is not.
    if (row.rejected)
        return true;
    if (row.corrected.trimmed().isEmpty())
        return !perTreatment;
    const std::optional<double> p = readNumber(row.corrected);
    return !p || !(*p >= 0.1 && *p <= 99.9);
}

// The result is taken by value, so fields filled before the refusal, such as the line, lineStarted
// or missingRow, reach the caller with it.
LineFitResult refuse(LineFitResult result, LineFitStatus status, const QString& message)
{
    result.status = status;
    result.message = message;
    return result;
}

QString slopeMessage(LineFitStatus status)
{
    switch (status) {
    case LineFitStatus::IllegalSlope:
        return lines({QStringLiteral("Your data Revealed an illegal slope"), QStringLiteral("it has an infinite value"),
                      QStringLiteral("so your data can't be calculated")});
    case LineFitStatus::FlatSlope:
        return lines({QStringLiteral("Your data revealed an extreme flat slope"), QStringLiteral("it is less than 0.0001"),
                      QStringLiteral("Zem Line can't calculate it")});
    case LineFitStatus::LargeSlope:
        return lines({QStringLiteral("Your data revealed an extreme large slope"), QStringLiteral("it is more than  1000"),
                      QStringLiteral("Zem Line can't calculate it")});
    case LineFitStatus::ReverseSlopeQuestion:
        return lines({QStringLiteral("Your data revealed a reverse slope"), QStringLiteral("it is less than  0"),
                      QStringLiteral("do you want to continue ?")});
    default:
        return QString();
    }
}

// The percentage the working-probit calculator reads after rewriting its
// box (see RewriteWorkingPercentText): an empty box reads as 0.
std::optional<double> workingPercentValue(const QString& percentText)
{
    // Values above 100 are held at 100 and positive values pass through roundTo15; zero and
    // negative numbers come back as read.
    if (percentText.isEmpty())
        return 0.0;
    const std::optional<double> p = readNumber(percentText);
    if (!p)
        return std::nullopt;
    if (*p == 0)
        return 0.0;
    if (*p > 100)
        return 100.0;
    if (*p > 0)
        return roundTo15(*p);
    return p;
}

} // namespace

QString gNoteText()
{
    return QStringLiteral("Upper and lower limits will be calculated only for the data of which g is less than 0.4."
                          "   See help for more details.");
}

QString notConvergedNoteText()
{
    return QStringLiteral("The line did not converge after 21 iterations; its results are uncertain.");
}

QString LineFitResult::notes() const
{
    // Each note stands alone when the other is empty; when both are present, the g note comes
    // first.
    if (gNote.isEmpty())
        return convergenceNote;
    if (convergenceNote.isEmpty())
        return gNote;
    return gNote + QLatin1Char('\n') + convergenceNote;
}

LineFitResult fitLine(const std::vector<FitDoseRow>& rows, const LineFitOptions& options, const FittedLine& start)
{
    LineFitResult result;
    // Starting from the caller's line means that any field no later step overwrites keeps its
    // earlier value.
    result.line = start;
    result.caption = QStringLiteral("Results, ") + options.fileTitle;

    // Start: every fit begins with no weight.
    FittedLine& line = result.line;
    // fiducialLogLimits refuses a line whose SumNW is not above 0, so a line stored after an early
    // refusal yields no limits.
    line.SumNW = 0;

    const int n = static_cast<int>(rows.size());
    // Three doses leave at least one degree of freedom (n - 2) for the heterogeneity test.
    if (n < 3)
        return refuse(std::move(result), LineFitStatus::TooFewDoses,
                      lines({QStringLiteral("Your data hold fewer than three doses"),
                             QStringLiteral("so your data can't be calculated")}));

    // Rejected values.
    for (const FitDoseRow& row : rows) {
        // Every row is checked here before any row is tested for missing treated data. In the
        // per-treatment layout an empty cell passes this check and is caught by the loop below.
        if (correctedRejected(row, options.controlPerTreatment))
            return refuse(std::move(result), LineFitStatus::RejectedValues,
                          lines({QStringLiteral("Your data contain unacceptable values and can't be calculated"),
                                 QStringLiteral("Corrected response percentage more than 99.9% or less than 0.1% "
                                                "cant be calculated.")}));
    }

    // Missing treated data (per-treatment layout): a dose with controls only.
    if (options.controlPerTreatment) {
        for (int j = 0; j < n; ++j) {
            if (rows[static_cast<std::size_t>(j)].corrected.trimmed().isEmpty()) {
                // missingRow counts from 1, as the message does.
                result.missingRow = j + 1;
                return refuse(std::move(result), LineFitStatus::MissingTreated,
                              lines({QStringLiteral("Zem Line detected missing data"),
                                     QStringLiteral("line no. ") + QString::number(j + 1) +
                                         QStringLiteral(" which is labeled ") + rows[static_cast<std::size_t>(j)].dose,
                                     QStringLiteral("has only control value."),
                                     QStringLiteral("Please add treated value or remove all the replicates of "
                                                    "this point.")}));
            }
        }
    }

    // Preparation.
    result.lineStarted = true;
    // This is set before the dose checks, so a dose refusal leaves a factor of 1 in the stored
    // line.
    line.DoseScaleFactor = 1;

    std::vector<double> doses(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        const std::optional<double> dose = readNumber(rows[static_cast<std::size_t>(j)].dose);
        if (!dose)
            return refuse(std::move(result), LineFitStatus::InvalidDose,
                          lines({QStringLiteral("Your data contain a dose that is no number"),
                                 QStringLiteral("so your data can't be calculated")}));
        if (!(*dose > 0))
            return refuse(std::move(result), LineFitStatus::InvalidDose,
                          lines({QStringLiteral("Your data contain a dose of 0 or less"),
                                 QStringLiteral("it has no logarithm"),
                                 QStringLiteral("so your data can't be calculated")}));
        // Doses are at least 1E-300, so the scale factor found below stays within the range of a
        // double.
        if (*dose < kSmallestDose)
            return refuse(std::move(result), LineFitStatus::InvalidDose,
                          lines({QStringLiteral("Your data contain a dose below 1E-300"),
                                 QStringLiteral("Zem Line can't calculate it")}));
        doses[static_cast<std::size_t>(j)] = *dose;
    }

    // Dose scale factor: the smallest power of ten that brings the first
    // dose to 1 or more (the sheet is in ascending dose order). Held as a
    // double, so doses far below 1E-9 scale as well.
    {
        int power = 0;
        double factor = 1;
        // Only the first dose decides the factor. 0.002 gives 0.2 at factor 100 and 2 at factor
        // 1000, so the factor is 1000; a first dose of 1 or more keeps the factor at 1.
        while (doses[0] * factor < 1) {
            ++power;
            factor = std::pow(10.0, power);
        }
        line.DoseScaleFactor = factor;
    }

    // Per-dose pass: table texts and empirical probits.
    std::vector<double> X(static_cast<std::size_t>(n)), E(static_cast<std::size_t>(n));
    std::vector<double> xRounded(static_cast<std::size_t>(n)), weightN(static_cast<std::size_t>(n));
    result.doseTable.resize(static_cast<std::size_t>(n));
    double sumX = 0, sumE = 0, sumXX = 0, sumXE = 0;
    for (int j = 0; j < n; ++j) {
        const auto uj = static_cast<std::size_t>(j);
        const FitDoseRow& row = rows[uj];
        std::array<QString, 7>& cells = result.doseTable[uj];
        const double d = doses[uj] * line.DoseScaleFactor;
        const double x = std::log10(d);
        cells[0] = row.dose;
        // Cells 0 to 4 are filled now. Cell 5, the expected percentage, and cell 6, the expected
        // probit, wait for the weighted line.
        cells[1] = plainText(d);
        cells[2] = formatPattern(x, kFourDecimals);
        cells[3] = row.total;
        cells[4] = row.corrected;
        // The empirical probit as the converter gives it for the corrected
        // % (its box takes 7 characters), and x as the table shows it.
        const std::optional<double> percent = readNumber(row.corrected.left(kProbitBoxMaxLength));
        // A corrected text that cannot be read, or for which the converter gives nothing, counts
        // as probit 0.
        const double e = percent ? probitOfPercentValue(*percent, true).value_or(0) : 0;
        X[uj] = x;
        E[uj] = e;
        // The weighted passes use x at the four decimals the table shows, while the unweighted
        // line uses X at full precision.
        xRounded[uj] = fixedPatternValue(x, 4);
        // An unreadable total counts as 0, so that row adds no weight to the weighted sums.
        weightN[uj] = std::nearbyint(numberOr(row.total, 0)); // halves to even
        sumX += x;
        sumE += e;
        sumXX += x * x;
        sumXE += x * e;
    }

    // Unweighted line.
    const double meanX = sumX / n;
    const double meanE = sumE / n;
    line.MeanLogDose = meanX;
    line.MeanProbit = meanE;
    const double sxxPrime = sumXX - sumX * sumX / n;
    bool allDosesEqual = true;
    // Comparing the log doses exactly catches equal doses even when rounding leaves sxxPrime
    // slightly above 0.
    for (double x : X)
        allDosesEqual = allDosesEqual && x == X[0];
    if (allDosesEqual || !(sxxPrime > 0))
        return refuse(std::move(result), LineFitStatus::IllegalSlope, slopeMessage(LineFitStatus::IllegalSlope));
    // This is the least-squares slope of the empirical probits on log dose, Sxy / Sxx without
    // weights.
    const double b0 = (sumXE - sumX * sumE / n) / sxxPrime;
    line.Slope = b0;

    // Slope checks.
    if (!(std::fabs(b0) >= 0.0001))
        return refuse(std::move(result), LineFitStatus::FlatSlope, slopeMessage(LineFitStatus::FlatSlope));
    // The flat check above is written negated so that it refuses a NaN slope too. The checks run
    // in the order flat, large, then reverse.
    if (std::fabs(b0) > 1000)
        return refuse(std::move(result), LineFitStatus::LargeSlope, slopeMessage(LineFitStatus::LargeSlope));
    // A reverse slope is refused only as a question. CalculateLineWithPrompts asks the user and
    // refits with acceptReverseSlope set; CalculateLineSilently always sets it.
    if (b0 < 0 && !options.acceptReverseSlope)
        return refuse(std::move(result), LineFitStatus::ReverseSlopeQuestion,
                      slopeMessage(LineFitStatus::ReverseSlopeQuestion));

    // Correlation of the unweighted line of empirical probits.
    {
        double sxe = 0, sxx = 0, see = 0;
        for (int j = 0; j < n; ++j) {
            const auto uj = static_cast<std::size_t>(j);
            sxe += (X[uj] - meanX) * (E[uj] - meanE);
            sxx += (X[uj] - meanX) * (X[uj] - meanX);
            see += (E[uj] - meanE) * (E[uj] - meanE);
        }
        // Equal empirical probits make b0 zero, and the flat-slope check refuses such rows before
        // this point.
        result.r = sxe / std::sqrt(see * sxx);
    }

    // Weighted passes.
    auto undefinedMessage = [] {
        return lines({QStringLiteral("The weighted fit of your data has no defined slope"),
                      QStringLiteral("so your data can't be calculated")});
    };
    // deviation starts at 0, so the first pass counts as unsettled unless every dose's deviation
    // is within 1e-6 of 0.
    std::vector<double> deviation(static_cast<std::size_t>(n), 0.0);
    // The working-probit calculator rewrites its percentage box the same way
    // on every call; do it once per dose. No value: the box holds no number,
    // and the calculator gives nothing.
    std::vector<std::optional<double>> workingPercent(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
        workingPercent[static_cast<std::size_t>(j)] = workingPercentValue(rows[static_cast<std::size_t>(j)].corrected);
    double syy = 0, sxy = 0;
    int extraPasses = 0;
    bool unsettled = false;
    for (;;) {
        double sumNW = 0, sNwx = 0, sNwxx = 0, sNwy = 0, sNwyy = 0, sNwxy = 0;
        unsettled = false;
        for (int j = 0; j < n; ++j) {
            const auto uj = static_cast<std::size_t>(j);
            const double x = xRounded[uj];
            // The first pass takes its expected probits from the unweighted line; each later pass
            // takes them from the weighted line of the pass before.
            const double expected = (x - line.MeanLogDose) * line.Slope + line.MeanProbit;
            // The calculator reads Y as its plain text shows it.
            WorkingProbitValues wp;
            // Without a readable percentage, or with an expected probit that is not finite, wp
            // keeps its default values for this dose.
            if (workingPercent[uj] && std::isfinite(expected))
                wp = workingProbitValues(roundTo15(expected), *workingPercent[uj]);
            const double w = wp.weightingCoefficient;
            const double y = wp.workingProbit;
            // nw, the number of subjects times the weighting coefficient, weights every sum of
            // this pass.
            const double nw = weightN[uj] * w;
            const double dev = std::fabs(y - expected);
            // One unsettled dose is enough to ask for another pass.
            if (std::fabs(dev - deviation[uj]) > kSettled)
                unsettled = true;
            deviation[uj] = dev;
            sumNW += nw;
            sNwx += x * nw;
            sNwxx += x * nw * x;
            sNwy += y * nw;
            sNwyy += y * nw * y;
            sNwxy += x * nw * y;
        }
        ++result.passes;
        line.SumNW = sumNW;
        if (!(sumNW > 0))
            return refuse(std::move(result), LineFitStatus::UndefinedLine, undefinedMessage());
        // The weighted means and sums of squares replace the line's fields at once, so the next
        // pass's expected probits use them.
        line.MeanLogDose = sNwx / sumNW;
        line.MeanProbit = sNwy / sumNW;
        line.Sxx = sNwxx - sNwx * sNwx / sumNW;
        syy = sNwyy - sNwy * sNwy / sumNW;
        sxy = sNwxy - sNwx * sNwy / sumNW;
        // No spread of dose left among the weighted groups.
        if (!(line.Sxx > 1e-12 * sNwxx) || !(line.Sxx > 0))
            return refuse(std::move(result), LineFitStatus::UndefinedLine, undefinedMessage());
        line.Slope = sxy / line.Sxx;
        // With at most 20 extra passes the loop ends after 21 passes, and the last pass's line is
        // kept even when it is still unsettled.
        if (unsettled && extraPasses < kMaxExtraPasses) {
            ++extraPasses;
            continue;
        }
        break;
    }
    result.converged = !unsettled;
    if (!result.converged)
        result.convergenceNote = notConvergedNoteText();
    // A refusal here still returns the weighted line, and CalculateLine stores it.
    if (line.Slope == 0 || !std::isfinite(line.Slope))
        return refuse(std::move(result), LineFitStatus::UndefinedLine, undefinedMessage());

    // Final expected values.
    for (int j = 0; j < n; ++j) {
        const auto uj = static_cast<std::size_t>(j);
        // The expected values use the final line and the table's four-decimal x, as the passes
        // did.
        const double expected = (xRounded[uj] - line.MeanLogDose) * line.Slope + line.MeanProbit;
        result.doseTable[uj][6] = formatPattern(expected, kFourDecimals);
        result.doseTable[uj][5] = ProbitToPercentOf(expected);
    }

    // Heterogeneity.
    const int df = n - 2;
    result.degreesOfFreedom = df;
    const QString dfText = QString::number(df);
    // This is the weighted residual sum of squares about the line: the part of syy that the slope
    // does not explain.
    double chi2 = syy - sxy * sxy / line.Sxx;
    if (chi2 < 0) // rounding of a perfect fit
        chi2 = 0;
    result.chiSquare = chi2;
    // With at least three doses df is 1 or more, so the text is the table value up to df 30 and
    // the exact value to three decimals above it.
    const QString tabulatedText = ChiSquareCritical(dfText);
    result.tabulatedChiSquare = numberOr(tabulatedText, 0);
    // At df 3 the tabulated value is 7.8. A chi-square of 9 is then heterogeneous, and the
    // variance factor becomes 9 / 3 = 3.
    result.heterogeneous = chi2 >= result.tabulatedChiSquare;
    result.chiSquarePerDf = chi2 / df;
    line.HeterogeneityFactor = result.heterogeneous ? result.chiSquarePerDf : 1;

    // t, g and the slope's standard error.
    const double tInfinity = numberOr(TCritical(QStringLiteral("130"), options.alphaIndex), 0);
    // A df text of 130 reads the infinity row. A heterogeneous line uses t at its own df instead,
    // read from the table row at or below that df.
    const double tDf = numberOr(TCritical(dfText, options.alphaIndex), 0);
    line.TValue = result.heterogeneous ? tDf : tInfinity;
    // For example, t 1.96, h 1, slope 2 and Sxx 10 give 3.8416 / 40, about 0.096, well below the
    // 0.4 that the limits need.
    line.GValue = line.TValue * line.TValue * line.HeterogeneityFactor / (line.Slope * line.Slope * line.Sxx);
    line.SlopeSE = std::sqrt(1 / line.Sxx);

    // Probability (any df) and the statistics table.
    const double upperTail = chiSquareUpperTail(chi2, df);
    // The probability is rounded to four decimals for the table; a tail that is not finite is
    // shown as 0.
    result.probability = std::isfinite(upperTail) ? fixedPatternValue(upperTail, 4) : 0;
    auto& s = result.statistics;
    // The rows of the statistics grid are 0 slope, 1 chi-square, 2 probability, 3 chi-square per
    // df, 4 g and 5 r. The chi-square and g cells carry a flag, set when the line is heterogeneous
    // and when g exceeds 0.4.
    s[5][1].text = formatPattern(result.r, kFourDecimals);
    s[0][1].text = formatPattern(line.Slope, kFourDecimals);
    s[1][1] = {formatPattern(chi2, kFourDecimals), result.heterogeneous};
    s[2][1].text = plainText(result.probability);
    s[3][1].text = formatPattern(result.chiSquarePerDf, kFourDecimals);
    s[4][1] = {formatPattern(line.GValue, kFourDecimals), line.GValue > 0.4};
    // Column 2 carries the slope's standard error, the tabulated chi-square and, for df up to 30
    // where criticalR has entries, the tabulated r.
    s[0][2].text = QStringLiteral("+/-  ") + formatPattern(line.SlopeSE, kFourDecimals);
    s[1][2].text = QStringLiteral("tabulated  ") + tabulatedText;
    if (df <= 30)
        s[5][2].text = QStringLiteral("tabulated  ") + plainText(criticalR(df));

    // g note.
    if (line.GValue > 0.4)
        result.gNote = gNoteText();

    result.status = LineFitStatus::Fitted;
    return result;
}

LineFitResult CalculateLine(const std::vector<FitDoseRow>& rows, const LineFitOptions& options)
{
    SharedState& state = shared();
    LineFitResult result = fitLine(rows, options, state.fittedLine);
    // A refusal for too few doses leaves the shared line as it was; any later refusal stores the
    // partly filled line.
    if (result.status == LineFitStatus::TooFewDoses)
        return result; // refused before the fit began: nothing changes
    state.fittedLine = result.line;
    // The degrees of freedom change only after a full fit, and the ChiSquareUpperTail register
    // form reads them.
    if (result.fitted())
        state.DegreesOfFreedom = result.degreesOfFreedom;
    return result;
}

LineFitResult CalculateLineWithPrompts(const std::vector<FitDoseRow>& rows, const LineFitOptions& options,
                                       QWidget* parent)
{
    LineFitOptions ask = options;
    // The first run always refuses a reverse slope, so the question is asked even when the
    // caller's options accepted it.
    ask.acceptReverseSlope = false;
    LineFitResult result = CalculateLine(rows, ask);
    if (result.status == LineFitStatus::ReverseSlopeQuestion) {
        // Answering No shows no error box, because the declined status returns before the message
        // below.
        if (prompts().messageWithDefault(parent, result.message, Buttons::YesNo, Icon::None, QString(),
                                     Answer::Yes) != Answer::Yes) {
            result.status = LineFitStatus::ReverseSlopeDeclined;
            return result;
        }
        LineFitOptions accept = options;
        accept.acceptReverseSlope = true;
        // The refit overwrites the shared line that the first run stored.
        result = CalculateLine(rows, accept);
    }
    if (!result.fitted())
        prompts().message(parent, result.message, Buttons::Ok);
    return result;
}

QString silentFitMessage(LineFitStatus status, const QString& lineName)
{
    const QString head = QStringLiteral("Data in the file ") + lineName;
    switch (status) {
    case LineFitStatus::Fitted:
        return QString();
    case LineFitStatus::IllegalSlope:
        return lines({head, QStringLiteral("revealed an illegal slope"), QStringLiteral("it has an infinite value"),
                      QStringLiteral("so your data can't be calculated")});
    case LineFitStatus::FlatSlope:
        return lines({head, QStringLiteral("revealed an extreme flat slope"), QStringLiteral("it is less than 0.0001"),
                      QStringLiteral("Zem Line can't calculate it")});
    case LineFitStatus::LargeSlope:
        return lines({head, QStringLiteral("revealed an extreme large slope"), QStringLiteral("it is more than  1000"),
                      QStringLiteral("Zem Line can't calculate it")});
    default:
        // Every other status, such as refused values, bad doses or an undefined line, gets only
        // the short line with the file's name.
        return QStringLiteral("Can't calculate ") + lineName;
    }
}

LineFitResult CalculateLineSilently(const std::vector<FitDoseRow>& rows, const LineFitOptions& options)
{
    LineFitOptions silent = options;
    // No question is asked here: a reverse slope is fitted like any other.
    silent.acceptReverseSlope = true;
    LineFitResult result = CalculateLine(rows, silent);
    if (!result.fitted()) {
        BatchStatus& batch = shared().batchStatus;
        // A successful fit leaves BatchFailed and BatchMessage as they were.
        batch.BatchFailed = 1;
        batch.BatchMessage = silentFitMessage(result.status, batch.BatchLineName);
    }
    return result;
}

} // namespace zem
