#include "infosheet.h"
#include "platform/desktop.h"

#include "linedata/mainwindow.h"
#include "platform/keyfilter.h"
#include "platform/twips.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QValidator>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

bool& infoEditedFlag()
{
    static bool flag = false;
    return flag;
}

// Design size of the client area, in twips.
constexpr int kClientWidth = 6915;
constexpr int kClientHeight = 4920;

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

bool infoEdited() { return infoEditedFlag(); }
void resetInfoEditedForTesting() { infoEditedFlag() = false; }

// ---------------------------------------------------------------------------

// Takes what fits from a typed or pasted text: the characters just inserted
// before the cursor are cut to the limit, or to the length the box already
// had when that is longer.
class LimitedLineEdit::Validator : public QValidator {
public:
    Validator(int limit, QObject* parent)
        : QValidator(parent)
        , m_limit(limit)
    {
    }
    void setAllowance(qsizetype length) { m_allowance = length; }
    State validate(QString& input, int& pos) const override
    {
        const qsizetype most = std::max<qsizetype>(m_limit, m_allowance);
        if (input.size() <= most)
            return Acceptable;
        const qsizetype excess = input.size() - most;
        if (pos < excess)
            return Invalid;
        input.remove(pos - excess, excess);
        pos -= static_cast<int>(excess);
        return Acceptable;
    }

private:
    int m_limit;
    qsizetype m_allowance = 0;
};

LimitedLineEdit::LimitedLineEdit(int limit, QWidget* parent)
    : QLineEdit(parent)
    , m_limit(limit)
{
    m_validator = new Validator(limit, this);
    setValidator(m_validator);
    // The box may keep whatever it holds; only growth beyond the limit is cut.
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_validator->setAllowance(text.size()); });
}

void LimitedLineEdit::setWholeText(const QString& text)
{
    m_validator->setAllowance(std::max(text.size(), this->text().size()));
    setText(text);
}

// ---------------------------------------------------------------------------

InfoSheetWindow::InfoSheetWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"Inf_form"_s);
    setWindowTitle(u"Information sheet"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    label(this, "Label1", u"Treatment name"_s)->setGeometry(twipsRect(150, 180, 1560, 255));
    label(this, "Label2", u"Treated target"_s)->setGeometry(twipsRect(150, 630, 1560, 255));
    label(this, "Label3", u"Experiment date"_s)->setGeometry(twipsRect(150, 1080, 1560, 255));
    QLabel* more = label(this, "Label4", u"More information"_s);
    more->setWordWrap(true);
    more->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    more->setGeometry(twipsRect(150, 1530, 1520, 600));
    m_daysLabel = label(this, "Label5", u"days ago"_s);

    Text1 = new LimitedLineEdit(30, this);
    Text1->setObjectName(u"Text1"_s);
    Text2 = new LimitedLineEdit(100, this);
    Text2->setObjectName(u"Text2"_s);
    Text3 = new LimitedLineEdit(100, this);
    Text3->setObjectName(u"Text3"_s);
    Text4 = new QPlainTextEdit(this);
    Text4->setObjectName(u"Text4"_s);
    Text4->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text4->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text4->setTabChangesFocus(true);
    Text5 = new QLineEdit(this);
    Text5->setObjectName(u"Text5"_s);
    Text5->setMaxLength(2);
    Text5->setAlignment(Qt::AlignRight);
    Text5->installEventFilter(this);
    // Of the typed characters only the digits, Backspace and Enter pass.
    installNumberKeyFilter(Text5, u"\b\r");

    Command1 = button(this, "Command1", u"OK"_s);
    Command2 = button(this, "Command2", u"Cancel"_s);
    Command3 = button(this, "Command3", u"OK >>"_s);
    Command3->setToolTip(u"Write the date of so many days ago"_s);

    Text5->setGeometry(twipsRect(1725, 1050, 390, 315));

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);
    setTabOrder(Text4, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Text5);

    auto edited = [] { infoEditedFlag() = true; };
    connect(Text1, &QLineEdit::textChanged, this, edited);
    connect(Text2, &QLineEdit::textChanged, this, edited);
    connect(Text3, &QLineEdit::textChanged, this, edited);
    connect(Text4, &QPlainTextEdit::textChanged, this, [this] {
        const QString now = Text4->toPlainText();
        if (now != m_text4) {
            m_text4 = now;
            infoEditedFlag() = true;
        }
    });
    connect(Command1, &QPushButton::clicked, this, &InfoSheetWindow::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &InfoSheetWindow::Command2_Click);
    installDialogKeys(this, nullptr, Command2);
    connect(Command3, &QPushButton::clicked, this, &InfoSheetWindow::Command3_Click);

    // Opening fills the boxes; each box whose text changes counts as edited.
    // Texts from a file are taken whole, beyond the typing limits.
    const InfoSheet& info = shared().infoSheet;
    Text1->setWholeText(info.TreatmentName);
    Text2->setWholeText(info.TreatedTarget);
    Text3->setWholeText(info.ExperimentDate);
    if (Text4->toPlainText() != info.MoreInformation)
        Text4->setPlainText(info.MoreInformation);
    Text5->setText(u"0"_s);

    // A fixed border: the user does not resize the sheet by its frame. (A
    // window manager offers no maximise for a window of a fixed size
    // either; the layout follows whatever size the window has.)
    setFixedSize(twipsSize(kClientWidth, kClientHeight));
    arrange();
    // The texts belong to the line the sheet was opened on: when that line
    // is cleared or replaced (an import that fails while the sheet is open),
    // the sheet closes without storing them.
    closeWithTheLine(this);
    // Opened centred over the window it belongs to (ownerLock places it).
}

QString InfoSheetWindow::dateDaysAgo(int daysAgo)
{
    return QDate::currentDate().addDays(-daysAgo).toString(u"dd / MM / yyyy"_s);
}

void InfoSheetWindow::Command1_Click()
{
    InfoSheet& info = shared().infoSheet;
    info.TreatmentName = Text1->text();
    info.TreatedTarget = Text2->text();
    info.ExperimentDate = Text3->text();
    info.MoreInformation = Text4->toPlainText();

    if (QWidget* main = existingWindow(u"main"_s)) {
        // The main window's own handling of a changed name runs on its box.
        if (auto* name = main->findChild<QLineEdit*>(u"TextName"_s))
            if (name->text() != info.TreatmentName)
                name->setText(info.TreatmentName);
        if (infoEdited())
            if (auto* save = main->findChild<QWidget*>(u"CommandSave"_s))
                save->setEnabled(true);
    }
    if (infoEdited())
        shared().DataChanged = true;
    close();
}

void InfoSheetWindow::Command2_Click() { close(); }

void InfoSheetWindow::Command3_Click()
{
    // An empty box counts as 0 days; a pasted text that is no whole number
    // of days is taken as 0 as well.
    bool ok = false;
    int days = Text5->text().trimmed().toInt(&ok);
    if (!ok || days < 0)
        days = 0;
    Text3->setWholeText(dateDaysAgo(days));
}

bool InfoSheetWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text5) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                Command3_Click();
                return true;
            }
            if (numberKeyDropped(Text5, key))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && Text5->text().isEmpty())
                Text5->setText(u"0"_s);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void InfoSheetWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void InfoSheetWindow::arrange()
{
    // Widths and heights follow the window; at the design size every box
    // stands where it was designed. The date row is packed by the width of
    // its captions in the font in use: the days-ago box, "days ago",
    // "OK >>", then the date box up to the right edge of the boxes above.
    const double w = std::max(pixelsToTwips(width()), double(kClientWidth));
    const double h = std::max(pixelsToTwips(height()), double(kClientHeight));
    const double boxWidth = w - 1915;
    const double right = 1725 + boxWidth;
    Text1->setGeometry(twipsRect(1725, 150, boxWidth, 315));
    Text2->setGeometry(twipsRect(1725, 600, boxWidth, 315));

    const QFontMetrics fm(font());
    const double gap = 60;
    double x = 1725 + 390 + gap;
    const double labelWidth = pixelsToTwips(fm.horizontalAdvance(m_daysLabel->text()) + 2);
    m_daysLabel->setGeometry(twipsRect(x, 1080, labelWidth, 255));
    x += labelWidth + gap;
    const double buttonWidth = std::max(570.0, pixelsToTwips(fm.horizontalAdvance(Command3->text()) + 16));
    Command3->setGeometry(twipsRect(x, 1035, buttonWidth, 345));
    x = std::max(3600.0, x + buttonWidth + gap);
    Text3->setGeometry(twipsRect(x, 1050, right - x, 315));

    Text4->setGeometry(twipsRect(1725, 1500, boxWidth, h - 1590));
    Command1->setGeometry(twipsRect(300, h - 2220, 990, 615));
    Command2->setGeometry(twipsRect(300, h - 1420, 990, 615));
}

void showInfoSheet(QWidget* opener)
{
    QWidget* sheet = window(u"Inf_form"_s);
    if (!sheet)
        return;
    openToolWindow(sheet, opener);
}

void registerInfoSheetWindow()
{
    registerWindowFactory(u"Inf_form"_s, [] { return new InfoSheetWindow; });
}

} // namespace zem
