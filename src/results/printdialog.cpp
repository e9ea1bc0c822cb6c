/*
 * Builds the print dialog in one of two layouts from a PrintDialogSetup and turns its choices into
 * commands on the owner window's command channel. The constructor places every control in twips,
 * sets the first state and wires the check boxes and radio buttons to handlers that enable a
 * frame's controls or swap its page icon. The copies boxes are filtered for keys and rewritten
 * through copiesCount when left. Command1_Click sends one code per copy within a single
 * PrintSession and reports a failed session; finish() then enables the owner again and hides the
 * dialog. The free orientation functions read the radio buttons of a dialog already made, falling
 * back to its first state.
 */
#include "results/printdialog.h"
#include "platform/desktop.h"

#include "platform/numbertext.h"
#include "platform/keyfilter.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "results/exportsave.h"
#include "platform/twips.h"
#include "results/resultsicons.h"
#include "shared/commandchannel.h"
#include "shared/windowregistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QTimer>
#include <cmath>
#include <optional>

namespace zem {

using namespace Qt::StringLiterals;

namespace {

// A sheet of paper with a folded corner and a few lines of print.
QPixmap pageIcon(bool landscape)
{
    // The icon is drawn on a square of 600 twips. A landscape sheet takes 92% of its width and 68%
    // of its height, a portrait sheet the reverse, and either is centred in the square.
    const int size = twipsToPixels(600);
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = landscape ? size * 0.92 : size * 0.68;
    const double h = landscape ? size * 0.68 : size * 0.92;
    const QRectF sheet((size - w) / 2, (size - h) / 2, w, h);
    // The folded corner is 16% of the square. The outline cuts that corner off the sheet's top
    // right, and the grey triangle drawn next fills it.
    const double fold = size * 0.16;
    QPolygonF outline;
    outline << sheet.topLeft() << QPointF(sheet.right() - fold, sheet.top())
            << QPointF(sheet.right(), sheet.top() + fold) << sheet.bottomRight() << sheet.bottomLeft();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawPolygon(outline);
    p.setBrush(QColor(210, 210, 210));
    p.drawPolygon(QPolygonF() << QPointF(sheet.right() - fold, sheet.top())
                              << QPointF(sheet.right() - fold, sheet.top() + fold)
                              << QPointF(sheet.right(), sheet.top() + fold));
    p.setPen(QPen(QColor(40, 70, 160), 1));
    const double margin = size * 0.1;
    // Print lines start under the fold, are inset by 10% of the square on each side, and repeat
    // every 9% until half a margin above the sheet's bottom.
    for (double y = sheet.top() + fold + margin / 2; y < sheet.bottom() - margin / 2; y += size * 0.09)
        p.drawLine(QPointF(sheet.left() + margin, y), QPointF(sheet.right() - margin, y));
    return pm;
}

QLabel* pageLabel(QWidget* parent, const QString& name, bool landscape)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setPixmap(pageIcon(landscape));
    // In the stacked layout both icons of a frame keep this spot, so they overlap and only the one
    // not hidden shows. The side-by-side layout moves each icon afterwards.
    l->setGeometry(twipsRect(3300, 480, 600, 600));
    return l;
}

// Names a widget, places it in twips and hands back the same pointer with its own type, so
// creating, naming, placing and assigning fit in one expression.
template <class T> T* placed(T* w, const QString& name, double left, double top, double width, double height)
{
    w->setObjectName(name);
    w->setGeometry(twipsRect(left, top, width, height));
    return w;
}

} // namespace

int copiesCount(const QString& text)
{
    // Text readNumber does not take, or that reads as infinity or NaN, counts no copies. Any other
    // value is rounded to the nearest whole number, halves away from zero, then held to 0..99:
    // "2.6" gives 3, "0.4" gives 0 and "-4" gives 0.
    const auto value = readNumber(text.trimmed());
    if (!value || !std::isfinite(*value))
        return 0;
    const double n = std::round(*value);
    return n < 0 ? 0 : n > 99 ? 99 : static_cast<int>(n);
}

PrintDialogSetup resultsPrintSetup()
{
    PrintDialogSetup s;
    s.name = u"print1"_s;
    s.ownerName = u"OutPut"_s;
    s.channel = u"OutPutCommand"_s;
    s.tablesCode = u"3"_s;
    s.graphCode = u"4"_s;
    s.tablesPortrait = true;
    return s;
}

PrintDialogSetup comparisonPrintSetup()
{
    PrintDialogSetup s;
    s.name = u"print2"_s;
    s.ownerName = u"Rtvout"_s;
    s.channel = u"RtvoutCommand"_s;
    s.tablesCode = u"5"_s;
    s.graphCode = u"6"_s;
    s.tablesPortrait = false;
    s.graphCopiesLabel = u"no. of copys:"_s;
    s.sideBySide = true;
    return s;
}

PrintDialog::PrintDialog(QWidget* parent)
    : PrintDialog(resultsPrintSetup(), parent)
{
}

PrintDialog::PrintDialog(const PrintDialogSetup& setup, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_setup(setup)
{
    setObjectName(setup.name);
    setWindowTitle(u"print"_s);
    if (setup.sideBySide) {
        // The two frames beside each other, the buttons under them.
        setFixedSize(twipsSize(6375, 3180));
        m_frame1 = placed(new QGroupBox(u"Tables"_s, this), u"Frame1"_s, 75, 75, 2940, 2040);
        m_frame2 = placed(new QGroupBox(u"Graphic"_s, this), u"Frame2"_s, 3300, 75, 2940, 2040);
        // Both frames are built in one loop. Each pass tells the tables frame from the graph frame
        // by the frame itself, and that choice alone decides the names, label texts and members
        // used.
        for (QGroupBox* frame : {m_frame1, m_frame2}) {
            const bool tables = frame == m_frame1;
            QCheckBox* check = placed(new QCheckBox(u"Print"_s, frame), tables ? u"Check1"_s : u"Check2"_s, 150,
                                      450, 765, 315);
            QLabel* label = tables ? placed(new QLabel(setup.tablesCopiesLabel, frame), u"Label1"_s, 1050, 480,
                                            1140, 240)
                                   : placed(new QLabel(setup.graphCopiesLabel, frame), u"Label2"_s, 1125, 480,
                                            1065, 240);
            QLineEdit* text = placed(new QLineEdit(u"1"_s, frame), tables ? u"Text1"_s : u"Text2"_s, 2250, 450,
                                     615, 315);
            QRadioButton* portrait = placed(new QRadioButton(u"Portrait"_s, frame),
                                            tables ? u"Option1"_s : u"Option4"_s, 150, 975, 1215, 315);
            QRadioButton* landscape = placed(new QRadioButton(u"Landscape"_s, frame),
                                             tables ? u"Option2"_s : u"Option3"_s, 150, 1350, 1290, 390);
            QLabel* portraitIcon = pageLabel(frame, tables ? u"Picture2"_s : u"Picture3"_s, false);
            // Each icon gets its own box shaped like its sheet (portrait taller, landscape wider),
            // and the alignment below centres the pixmap in it.
            portraitIcon->setGeometry(twipsRect(1800, 900, 765, 1065));
            QLabel* landscapeIcon = pageLabel(frame, tables ? u"Picture1"_s : u"Picture4"_s, true);
            landscapeIcon->setGeometry(twipsRect(1650, 1050, 1065, 765));
            for (QLabel* icon : {portraitIcon, landscapeIcon})
                icon->setAlignment(Qt::AlignCenter);
            if (tables) {
                // Comma expressions store this pass's widgets in the tables frame's members here,
                // or in the graph frame's members below.
                m_check1 = check, m_label1 = label, m_text1 = text, m_option1 = portrait, m_option2 = landscape;
                m_picture2 = portraitIcon, m_picture1 = landscapeIcon;
            } else {
                m_check2 = check, m_label2 = label, m_text2 = text, m_option4 = portrait, m_option3 = landscape;
                m_picture3 = portraitIcon, m_picture4 = landscapeIcon;
            }
        }
        m_command1 = placed(new QPushButton(printIcon(), u"Print"_s, this), u"Command1"_s, 825, 2250, 1365, 840);
        m_command2 = placed(new QPushButton(u"Cancel"_s, this), u"Command2"_s, 4200, 2250, 1365, 840);
    } else {
        setFixedSize(twipsSize(4560, 3520));

        m_frame1 = placed(new QGroupBox(u"Tables"_s, this), u"Frame1"_s, 120, 60, 4320, 1380);
        m_check1 = placed(new QCheckBox(u"Print"_s, m_frame1), u"Check1"_s, 180, 300, 1000, 285);
        m_label1 = placed(new QLabel(setup.tablesCopiesLabel, m_frame1), u"Label1"_s, 1250, 315, 1400, 255);
        m_text1 = placed(new QLineEdit(u"1"_s, m_frame1), u"Text1"_s, 2700, 280, 450, 315);
        m_option1 = placed(new QRadioButton(u"Portrait"_s, m_frame1), u"Option1"_s, 180, 720, 1300, 255);
        m_option2 = placed(new QRadioButton(u"Landscape"_s, m_frame1), u"Option2"_s, 180, 1020, 1300, 255);
        m_picture2 = pageLabel(m_frame1, u"Picture2"_s, false);
        m_picture1 = pageLabel(m_frame1, u"Picture1"_s, true);

        m_frame2 = placed(new QGroupBox(u"Graphic"_s, this), u"Frame2"_s, 120, 1500, 4320, 1380);
        m_check2 = placed(new QCheckBox(u"Print"_s, m_frame2), u"Check2"_s, 180, 300, 1000, 285);
        m_label2 = placed(new QLabel(setup.graphCopiesLabel, m_frame2), u"Label2"_s, 1250, 315, 1400, 255);
        m_text2 = placed(new QLineEdit(u"1"_s, m_frame2), u"Text2"_s, 2700, 280, 450, 315);
        m_option4 = placed(new QRadioButton(u"Portrait"_s, m_frame2), u"Option4"_s, 180, 720, 1300, 255);
        m_option3 = placed(new QRadioButton(u"Landscape"_s, m_frame2), u"Option3"_s, 180, 1020, 1300, 255);
        m_picture3 = pageLabel(m_frame2, u"Picture3"_s, false);
        m_picture4 = pageLabel(m_frame2, u"Picture4"_s, true);

        m_command1 = placed(new QPushButton(printIcon(), u"Print"_s, this), u"Command1"_s, 1080, 2980, 1560, 420);
        m_command2 = placed(new QPushButton(u"Cancel"_s, this), u"Command2"_s, 2820, 2980, 1320, 420);
    }

    // First state: both kinds ticked, one copy each, the tables in the
    // setup's orientation and the graph in landscape.
    m_check1->setChecked(true);
    m_check2->setChecked(true);
    // A box holds at most two characters, so whatever is typed stays within the 0..99 that
    // copiesCount allows.
    for (QLineEdit* box : {m_text1, m_text2}) {
        box->setMaxLength(2);
        box->setAlignment(Qt::AlignRight);
        // Digits and Backspace pass; every other typed character, Enter
        // and the control characters of Ctrl shortcuts included, is
        // dropped, and no text with one gets in any other way.
        installNumberKeyFilter(box, u"\b");
        // The dialog watches each box for key presses and focus changes; see eventFilter.
        box->installEventFilter(this);
    }
    (setup.tablesPortrait ? m_option1 : m_option2)->setChecked(true);
    m_option3->setChecked(true);
    (setup.tablesPortrait ? m_picture1 : m_picture2)->hide();
    m_picture3->hide();

    // Both states of a Print box run its handler, which enables or disables that frame's controls
    // to match.
    connect(m_check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(m_check2, &QCheckBox::toggled, this, [this] { Check2_Click(); });
    // Only the button being switched on calls its handler, so one change of orientation runs one
    // handler, not two.
    connect(m_option1, &QRadioButton::toggled, this, [this](bool on) { if (on) Option1_Click(); });
    connect(m_option2, &QRadioButton::toggled, this, [this](bool on) { if (on) Option2_Click(); });
    connect(m_option3, &QRadioButton::toggled, this, [this](bool on) { if (on) Option3_Click(); });
    connect(m_option4, &QRadioButton::toggled, this, [this](bool on) { if (on) Option4_Click(); });
    connect(m_command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(m_command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    installDialogKeys(this, nullptr, m_command2);
}

void PrintDialog::openFor(QWidget* results) { openFor(u"print1"_s, results); }

void PrintDialog::openFor(const QString& name, QWidget* results)
{
    // A window of another type under this name, or no results window, opens nothing.
    auto* dialog = qobject_cast<PrintDialog*>(zem::window(name));
    if (!dialog || !results)
        return;
    // Shown over the middle of the window it prints for.
    openToolWindow(dialog, results, OpenAt::OverOpenerEachTime);
}

void PrintDialog::Check1_Click()
{
    // Unticking Print greys out the frame's copies box and both of its orientation buttons. They
    // keep their values for when the box is ticked again.
    const bool on = m_check1->isChecked();
    // The casts give the braced list a single element type.
    for (QWidget* w : {static_cast<QWidget*>(m_text1), static_cast<QWidget*>(m_option1),
                       static_cast<QWidget*>(m_option2)})
        w->setEnabled(on);
}

void PrintDialog::Check2_Click()
{
    const bool on = m_check2->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_text2), static_cast<QWidget*>(m_option4),
                       static_cast<QWidget*>(m_option3)})
        w->setEnabled(on);
}

void PrintDialog::Option1_Click()
{
    // In the tables frame Picture2 is the portrait icon and Picture1 the landscape one.
    m_picture2->show();
    m_picture1->hide();
}

void PrintDialog::Option2_Click()
{
    m_picture1->show();
    m_picture2->hide();
}

void PrintDialog::Option4_Click()
{
    // In the graph frame Option4 is Portrait, shown by Picture3, and Option3 is Landscape, shown
    // by Picture4.
    m_picture3->show();
    m_picture4->hide();
}

void PrintDialog::Option3_Click()
{
    m_picture4->show();
    m_picture3->hide();
}

void PrintDialog::Command1_Click()
{
    // While printing, the cursor is the Print button's icon at 32 by 32 pixels, with its hot spot
    // at the top left corner.
    QGuiApplication::setOverrideCursor(QCursor(m_command1->icon().pixmap(32, 32), 0, 0));
    // One press, one session: without a printer every copy goes into one PDF.
    PrintSession session(this);
    // Every table copy is sent before any graph copy, each as its own command on the owner's
    // channel. A kind whose copies box counts 0 sends nothing.
    CommandChannel& channel = commandChannel(m_setup.channel);
    if (m_check1->isChecked()) {
        const int n = copiesCount(m_text1->text());
        for (int i = 0; i < n; ++i)
            channel.send(m_setup.tablesCode);
    }
    if (m_check2->isChecked()) {
        const int n = copiesCount(m_text2->text());
        for (int i = 0; i < n; ++i)
            channel.send(m_setup.graphCode);
    }
    // A session that wrote nothing, or that recorded an error, is reported after the cursor is
    // restored. When the output went to a PDF file, the error is worded as a failed save.
    const bool written = session.finish();
    QGuiApplication::restoreOverrideCursor();
    if (!written || !session.error().isEmpty())
        showMessage(this, session.toPdfFile() ? exportSaveErrorText(session.error()) : session.error());
    // Whatever the outcome, the dialog hides and its owner is enabled again.
    finish();
}

void PrintDialog::Command2_Click() { finish(); }

void PrintDialog::finish()
{
    // existingWindow does not make an owner that is gone. The owner is enabled here because it
    // stays disabled while the dialog is open.
    if (QWidget* owner = existingWindow(m_setup.ownerName))
        owner->setEnabled(true);
    hide();
}

void PrintDialog::closeEvent(QCloseEvent* event)
{
    // The dialog is never unloaded: closing it is Cancel.
    event->ignore();
    Command2_Click();
}

void PrintDialog::copiesLeft(QLineEdit* box)
{
    // Rewrites the box as the count it stands for: a box left empty reads "0", and "07" reads "7".
    box->setText(QString::number(copiesCount(box->text())));
}

bool PrintDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && (box == m_text1 || box == m_text2)) {
        switch (event->type()) {
        case QEvent::KeyPress:
            // Keys the number filter rejects are consumed here.
            if (numberKeyDropped(box, static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::FocusIn: {
            // The text is selected at once and again on the next pass of the event loop, so it
            // stays selected even after a focusing mouse press places the cursor. The QPointer and
            // the timer's context object keep a destroyed box from being touched.
            QPointer<QLineEdit> guarded(box);
            box->selectAll();
            QTimer::singleShot(0, box, [guarded] {
                if (guarded)
                    guarded->selectAll();
            });
            break;
        }
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus lost to a popup such as the context menu, or to another window, leaves the
            // text as it is. Any other way of leaving the box rewrites it.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                copiesLeft(box);
            break;
        }
        default:
            break;
        }
    }
    // Apart from the dropped keys, nothing is consumed: the base implementation passes every other
    // event on.
    return QWidget::eventFilter(watched, event);
}

namespace {
std::optional<bool> optionChecked(const char* name, const QString& dialogName = u"print1"_s)
{
    // existingWindow does not create the dialog. Before the dialog is first made no radio button
    // exists, and the caller's default stands.
    QWidget* dialog = existingWindow(dialogName);
    auto* option = dialog ? dialog->findChild<QRadioButton*>(QString::fromLatin1(name)) : nullptr;
    if (!option)
        return std::nullopt;
    return option->isChecked();
}
} // namespace

// The defaults match the constructor's first state: print1 starts with tables in portrait and the
// graph in landscape, and print2, whose setup has tablesPortrait false, starts with both in
// landscape.
bool tablesPrintPortrait() { return optionChecked("Option1").value_or(true); }
bool graphPrintPortrait() { return optionChecked("Option4").value_or(false); }
bool comparisonTablesPrintPortrait() { return optionChecked("Option1", u"print2"_s).value_or(false); }
bool comparisonGraphPrintPortrait() { return optionChecked("Option4", u"print2"_s).value_or(false); }

void registerPrintDialog()
{
    // The factory uses the parentless constructor, which takes the results setup.
    registerWindowFactory(u"print1"_s, [] { return new PrintDialog(); });
}

void registerComparisonPrintDialog()
{
    registerWindowFactory(u"print2"_s, [] { return new PrintDialog(comparisonPrintSetup()); });
}

} // namespace zem
