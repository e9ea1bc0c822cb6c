/*
 * The New Line dialog: a single window, owned by the window registry, whose controls hold the
 * twelve line options. Its OK applies them to the shared line labels and lays out the main
 * window's data sheet and calculation sheet; its Cancel puts the controls back. Opening records a
 * snapshot of the options (m_openedWith), which Cancel restores and every hide drops. Commands
 * come both from the buttons and through the "FileOptionsCommand" channel ("1" OK, "2" Cancel, "3"
 * load defaults). OK drives the main window with MainCommand "1", "2" and, for a pending import,
 * "4". Unit choices steer the factor option buttons, which flash red for a second through Timer1.
 */
#include "fileoptions.h"
#include "platform/desktop.h"

#include "linedata/defaultsfile.h"
#include "linedata/helpwindow.h"
#include "platform/grid.h"
#include "platform/prompts.h"
#include "platform/controls.h"
#include "platform/twips.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVariant>

namespace zem {

namespace {

// The property name under which onTab stores a control's twips rectangle. placeTabChildren reads
// it back and skips children that do not have it.
const char* const kTwipsRect = "zemTwipsRect";
// The same text serves as the object name and as the window registry's key.
const char* const kRole = "FileOptions";

QString channelName() { return QStringLiteral("FileOptionsCommand"); }

// A control placed in twips inside the tab control (positions count from
// the tab control's own corner, tab strip included).
template <typename W>
W* onTab(QWidget* page, const char* name, double left, double top, double width, double height)
{
    // onTab only records the rectangle and does not move the control; placeTabChildren positions
    // it later, once the page's offset inside the tab control is known.
    auto* w = new W(page);
    w->setObjectName(QString::fromLatin1(name));
    w->setProperty(kTwipsRect, QRect(int(left), int(top), int(width), int(height)));
    return w;
}

// Sets a combo's text as typing it would (its text handler runs when the
// text changes).
void setComboText(QComboBox* combo, const QString& text)
{
    // For a fixed list, findText returns -1 when the text is not an item, so the combo is left
    // with no selection.
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(combo->findText(text));
}

// Selects a list item and shows its text, also when the item was already
// the current one but its text had been typed over.
void selectFirstItem(QComboBox* combo)
{
    // Used to refill an emptied Combo5 or Combo6 on focus-out, and by OK to reset the unused
    // custom tab.
    combo->setCurrentIndex(0);
    combo->setEditText(combo->itemText(0));
}

template <typename W>
W* mainChild(QWidget* main, const char* name)
{
    // A null main window gives a null child, so every caller must allow for null; setEnabledIf and
    // moveLeftTwips already do.
    return main ? main->findChild<W*>(QString::fromLatin1(name)) : nullptr;
}

void setEnabledIf(QWidget* w, bool on)
{
    if (w)
        w->setEnabled(on);
}

void moveLeftTwips(QWidget* w, double left)
{
    if (w)
        w->move(twipsToPixels(left), w->y());
}

// The data sheet's layout for an input data type.
struct SheetLayout {
    // The data sheet's column count, including column 0 and a last column that layOutMainWindow
    // sets to width 0. Type 0: 7 columns, factor in 1, four headers in 2..5, hidden column 6.
    int columns = 0;
    // Type 2 has no total column, so it keeps whatever TotalColumn the shared layout already held.
    int totalColumn = -1; // -1: left as it was
    int responseColumn = 0;
    QStringList headers;  // from column 2 on
    QString tip1;
    QString tip2;
    bool secondBox = true;
    // Left edges, in twips, of the Accept, Edit and Del buttons. Type 2 moves each one 1000 twips
    // further left, with the second entry box hidden.
    double lefts[3] = {3350, 4350, 5325};
};

// An unknown type gives nullopt; layOutMainWindow then leaves the data sheet, the entry boxes and
// the buttons as they were.
std::optional<SheetLayout> sheetLayoutFor(int inputDataType)
{
    const QString response = QStringLiteral("Response\n%");
    SheetLayout l;
    switch (inputDataType) {
    case 0:
        l.columns = 7;
        l.totalColumn = 4;
        l.responseColumn = 5;
        l.headers = {QStringLiteral("Responded"), QStringLiteral("Non responded"), QStringLiteral("Total"), response};
        l.tip1 = QStringLiteral("Responded");
        l.tip2 = QStringLiteral("Non responded");
        return l;
    case 1:
        l.columns = 6;
        l.totalColumn = 2;
        l.responseColumn = 4;
        l.headers = {QStringLiteral("Total"), QStringLiteral("Responded"), response};
        l.tip1 = QStringLiteral("Total number");
        l.tip2 = QStringLiteral("Responded");
        return l;
    case 2:
        l.columns = 4;
        l.responseColumn = 2;
        l.headers = {response};
        l.tip1 = QStringLiteral("Response %");
        l.secondBox = false;
        l.lefts[0] = 2350;
        l.lefts[1] = 3350;
        l.lefts[2] = 4325;
        return l;
    default:
        return std::nullopt;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

FileOptions::FileOptions(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QString::fromLatin1(kRole));
    setWindowTitle(QStringLiteral("New Line"));
    setFixedSize(twipsSize(3705, 5700));
    // The small dialog font the layout in twips is made for.
    QFont small = font();
    small.setPointSizeF(8.25);
    setFont(small);
    // The controls must exist before registerCommands, because its handlers call methods that use
    // them.
    buildControls();
    registerCommands();
}

// The channel is cleared so that handlers capturing `this` are not left behind after the dialog is
// destroyed.
FileOptions::~FileOptions() { commandChannel(channelName()).clear(); }

FileOptions* FileOptions::instance()
{
    const QString role = QString::fromLatin1(kRole);
    // When the registry has no window for the role, a factory that makes a FileOptions is
    // registered and the lookup is tried again. qobject_cast yields null if the registry returns
    // some other kind of widget.
    QWidget* w = zem::window(role);
    if (!w) {
        registerWindowFactory(role, [] { return new FileOptions(); });
        w = zem::window(role);
    }
    return qobject_cast<FileOptions*>(w);
}

void FileOptions::buildControls()
{
    // Input data type
    Frame1 = placed<QGroupBox>(this, "Frame1", 75, 30, 3555, 1245);
    Frame1->setTitle(QStringLiteral("Input data type"));
    ComboDataType = placed<QComboBox>(Frame1, "ComboDataType", 150, 300, 3255, 330);
    fillCombo(ComboDataType,
              {QStringLiteral("Responded and Non responded"), QStringLiteral("Total and Responded"),
               QStringLiteral("Response percentage")},
              false);
    ComboDataType->setCurrentIndex(0);
    Check2 = placed<QCheckBox>(Frame1, "Check2", 180, 780, 3000, 315);
    Check2->setText(QStringLiteral("Replicates weighting"));
    // Replicates weighting starts ticked; ComboDataType_Click only enables or disables it and
    // never changes its value.
    Check2->setChecked(true);

    // The factor, its unit and abbreviation
    Tab1 = placed<QTabWidget>(this, "Tab1", 75, 1350, 3540, 1890);
    // The pages are created without a parent; addTab reparents them into Tab1.
    auto* adjust = new QWidget();
    adjust->setObjectName(QStringLiteral("TabAdjustUnits"));
    auto* custom = new QWidget();
    custom->setObjectName(QStringLiteral("TabCustomizeUnits"));
    Tab1->addTab(adjust, QStringLiteral("Adjust units"));
    Tab1->addTab(custom, QStringLiteral("Customize units"));

    ComboUnit1 = onTab<QComboBox>(adjust, "ComboUnit1", 450, 450, 1215, 330);
    fillCombo(ComboUnit1,
              {QStringLiteral("pg"), QStringLiteral("ng"), QStringLiteral("ug"), QStringLiteral("mg"),
               QStringLiteral("gm"), QStringLiteral("uL"), QStringLiteral("ml"), QStringLiteral("L"),
               QStringLiteral("%"), QStringLiteral("ppt"), QStringLiteral("ppm"), QStringLiteral("ppb"),
               QStringLiteral("sec"), QStringLiteral("min"), QStringLiteral("hour"), QStringLiteral("day"),
               QStringLiteral("week")},
              true);
    // Shown sorted, as a sorted list shows them.
    ComboUnit2 = onTab<QComboBox>(adjust, "ComboUnit2", 450, 900, 1215, 330);
    fillCombo(ComboUnit2,
              {QStringLiteral("gm"), QStringLiteral("L"), QStringLiteral("mg"), QStringLiteral("ml"),
               QStringLiteral("ng"), QStringLiteral("pg"), QStringLiteral("ug"), QStringLiteral("uL")},
              true);
    // Both unit boxes start empty with nothing selected. Their change handlers are connected
    // further down, so no unit rule runs during construction.
    for (QComboBox* c : {ComboUnit1, ComboUnit2}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    Label4 = onTab<QLabel>(adjust, "Label4", 90, 735, 345, 255);
    Label4->setText(QStringLiteral("per"));
    Line1 = onTab<QFrame>(adjust, "Line1", 450, 825, 1215, 30);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    LabelUnits = onTab<QLabel>(adjust, "LabelUnits", 450, 1275, 1440, 540);
    LabelUnits->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelUnits->setWordWrap(true);
    QFont unitsFont = LabelUnits->font();
    unitsFont.setBold(true);
    LabelUnits->setFont(unitsFont);
    Option1 = onTab<QRadioButton>(adjust, "Option1", 2100, 450, 1200, 330);
    Option1->setText(QStringLiteral("Dose"));
    Option2 = onTab<QRadioButton>(adjust, "Option2", 2100, 900, 1200, 330);
    Option2->setText(QStringLiteral("Con."));
    Option3 = onTab<QRadioButton>(adjust, "Option3", 2100, 1350, 1200, 330);
    Option3->setText(QStringLiteral("Time"));
    Option1->setChecked(true);

    Label1 = onTab<QLabel>(custom, "Label1", 120, 480, 1320, 255);
    Label1->setText(QStringLiteral("Factor type:"));
    Combo5 = onTab<QComboBox>(custom, "Combo5", 1440, 435, 1875, 330);
    fillCombo(Combo5,
              {QStringLiteral("Dose"), QStringLiteral("Con."), QStringLiteral("Time"), QStringLiteral("Temp.")},
              true);
    Label2 = onTab<QLabel>(custom, "Label2", 120, 870, 1320, 255);
    Label2->setText(QStringLiteral("Abbreviation :"));
    Combo6 = onTab<QComboBox>(custom, "Combo6", 1440, 825, 1875, 330);
    fillCombo(Combo6,
              {QStringLiteral("LD"), QStringLiteral("LC"), QStringLiteral("LT"), QStringLiteral("RD"),
               QStringLiteral("RC"), QStringLiteral("RT")},
              true);
    Label3 = onTab<QLabel>(custom, "Label3", 120, 1260, 1320, 255);
    Label3->setText(QStringLiteral("Unit :"));
    Text5 = onTab<QLineEdit>(custom, "Text5", 1440, 1215, 1875, 330);
    Check3 = onTab<QCheckBox>(custom, "Check3", 120, 1575, 3390, 285);
    Check3->setText(QStringLiteral("Control associates each treatment"));
    // The filter re-places each page's children whenever the page moves, resizes or is shown (see
    // eventFilter); this first call gives them an initial position.
    for (QWidget* page : {adjust, custom}) {
        page->installEventFilter(this);
        placeTabChildren(page);
    }

    // Probability of t
    Label5 = placed<QLabel>(this, "Label5", 225, 3375, 675, 285);
    Label5->setText(QStringLiteral("Alpha"));
    Combo7 = placed<QComboBox>(this, "Combo7", 900, 3345, 1095, 330);
    fillCombo(Combo7, {QStringLiteral("0.10"), QStringLiteral("0.05"), QStringLiteral("0.01")}, false);
    // Index 1 is "0.05", the starting alpha.
    Combo7->setCurrentIndex(1);
    for (QWidget* w : std::initializer_list<QWidget*>{Label5, Combo7})
        w->setToolTip(QStringLiteral("Probability of T value"));

    // Defaults
    Command3 = placed<QPushButton>(this, "Command3", 75, 3840, 1440, 405);
    Command3->setText(QStringLiteral("Save as default"));
    Command3->setToolTip(QStringLiteral("Save current state as default"));
    Command5 = placed<QPushButton>(this, "Command5", 1575, 3840, 1245, 405);
    Command5->setText(QStringLiteral("Load default"));
    Command4 = placed<QPushButton>(this, "Command4", 2880, 3840, 750, 405);
    Command4->setText(QStringLiteral("Help"));
    Check4 = placed<QCheckBox>(this, "Check4", 150, 4350, 3480, 315);
    Check4->setText(QStringLiteral("Always use last state as default"));

    // Separator above the closing buttons
    auto* rule = placed<QFrame>(this, "LineButtons", 75, 4800, 3555, 30);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    Command1 = placed<QPushButton>(this, "Command1", 375, 5010, 1335, 450);
    Command1->setText(QStringLiteral("OK"));
    Command2 = placed<QPushButton>(this, "Command2", 1995, 5010, 1335, 450);
    Command2->setText(QStringLiteral("Cancel"));

    // The command box and the flash timer
    Text1 = placed<QLineEdit>(this, "Text1", 0, 0, 300, 300);
    Text1->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 1000 ms is how long a factor caption stays red.
    Timer1->setInterval(1000);

    setTabOrder(ComboDataType, Check2);
    setTabOrder(Check2, Tab1);
    setTabOrder(Tab1, ComboUnit1);
    setTabOrder(ComboUnit1, ComboUnit2);
    setTabOrder(ComboUnit2, Option1);
    setTabOrder(Option1, Combo5);
    setTabOrder(Combo5, Combo6);
    setTabOrder(Combo6, Text5);
    setTabOrder(Text5, Check3);
    setTabOrder(Check3, Combo7);
    setTabOrder(Combo7, Command3);
    setTabOrder(Command3, Command5);
    setTabOrder(Command5, Command4);
    setTabOrder(Command4, Check4);
    setTabOrder(Check4, Command1);
    setTabOrder(Command1, Command2);

    // Behaviour
    connect(ComboDataType, &QComboBox::currentIndexChanged, this, [this] { ComboDataType_Click(); });
    // editTextChanged fires for typing and also for setEditText. As a result, setOptions, OK's
    // resets and the unit rules themselves all trigger these handlers; restoreControls blocks
    // signals to avoid that.
    connect(ComboUnit1, &QComboBox::editTextChanged, this, [this] { ComboUnit1_Change(); });
    connect(ComboUnit2, &QComboBox::editTextChanged, this, [this] { ComboUnit2_Change(); });
    // clicked fires only for a user's click and not for setChecked, which is why selectOption
    // calls flashOption itself.
    for (int choice = 1; choice <= 3; ++choice)
        connect(optionButton(choice), &QRadioButton::clicked, this, [this, choice] { flashOption(choice); });
    for (QComboBox* c : {Combo5, Combo6}) {
        // The filter catches focus leaving Combo5, Combo6 or their line edits, and refills a box
        // left empty (see eventFilter).
        c->installEventFilter(this);
        if (c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    }
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // No default button is given here, unlike the Excel options dialog, which passes its OK
    // button.
    installDialogKeys(this, nullptr, Command2);
    connect(Command3, &QPushButton::clicked, this, [this] { SaveDefaults(); });
    connect(Command5, &QPushButton::clicked, this, [this] { LoadDefaults(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& code) {
        if (code.isEmpty())
            return;
        commandChannel(channelName()).send(code);
        Text1->clear();
    });
}

void FileOptions::registerCommands()
{
    CommandChannel& channel = commandChannel(channelName());
    // Clearing first drops any handlers already bound to this channel, so each code runs one
    // handler only.
    channel.clear();
    channel.on(QStringLiteral("1"), [this] { Command1_Click(); });
    channel.on(QStringLiteral("2"), [this] { Command2_Click(); });
    channel.on(QStringLiteral("3"), [this] { LoadDefaults(); });
}

// The tab pages sit below the tab strip; their controls keep the places the
// layout gives relative to the whole tab control.
void FileOptions::placeTabChildren(QWidget* page)
{
    // The page's origin inside Tab1, below the tab strip. Subtracting it turns the tab-relative
    // rectangle into page coordinates; for example, at 15 twips per pixel, a control at 450 twips
    // (30 px) on a page at x 2 ends up at x 28.
    const QPoint offset = page->mapTo(Tab1, QPoint(0, 0));
    for (QWidget* child : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QVariant v = child->property(kTwipsRect);
        if (!v.isValid())
            continue;
        const QRect r = v.toRect();
        child->setGeometry(twipsRect(r.left(), r.top(), r.width(), r.height()).translated(-offset));
    }
}

// ---------------------------------------------------------------------------
// Reading and writing the options

int FileOptions::checkValue(const QCheckBox* box)
{
    // These values match the 0..2 range that lineOptionsProblem allows for check boxes.
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void FileOptions::setCheckValue(QCheckBox* box, int value)
{
    // Tristate is switched on only to show value 2. For 0 and 1 the state is set first and
    // tristate then switched off, so the user's clicks cycle only between ticked and unticked.
    if (value == 2) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    box->setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
    box->setTristate(false);
}

QRadioButton* FileOptions::optionButton(int choice) const
{
    switch (choice) {
    case 1:
        return Option1;
    case 2:
        return Option2;
    case 3:
        return Option3;
    default:
        return nullptr;
    }
}

int FileOptions::factorChoice() const
{
    for (int choice = 1; choice <= 3; ++choice)
        if (optionButton(choice)->isChecked())
            return choice;
    // 0 when no option is checked, which restoreControls leaves when the snapshot's FactorChoice
    // is outside 1..3.
    return 0;
}

LineOptions FileOptions::options() const
{
    LineOptions o;
    o.InputDataType = ComboDataType->currentIndex();
    o.UnitsMode = Tab1->currentIndex();
    o.Unit1 = ComboUnit1->currentText();
    o.Unit2 = ComboUnit2->currentText();
    o.FactorChoice = factorChoice();
    o.FactorType = Combo5->currentText();
    o.Abbreviation = Combo6->currentText();
    o.CustomUnit = Text5->text();
    o.ControlEachTreatment = checkValue(Check3);
    o.Alpha = Combo7->currentText();
    o.ReplicatesWeighting = checkValue(Check2);
    o.AlwaysUseLastState = checkValue(Check4);
    return o;
}

bool FileOptions::setOptions(const LineOptions& o)
{
    // Any invalid value refuses the whole set and nothing changes. FactorChoice is not checked
    // there; a value outside 1..3 is simply skipped below.
    if (!lineOptionsProblem(o).isEmpty())
        return false;
    // Signals are live here, so the data-type and unit handlers run as if the user had made these
    // choices. The units are set before the factor option, so the saved choice wins over the
    // option the unit rules pick.
    ComboDataType->setCurrentIndex(o.InputDataType);
    Tab1->setCurrentIndex(o.UnitsMode);
    setComboText(ComboUnit1, o.Unit1);
    setComboText(ComboUnit2, o.Unit2);
    if (o.FactorChoice >= 1 && o.FactorChoice <= 3)
        selectOption(o.FactorChoice);
    setComboText(Combo5, o.FactorType);
    setComboText(Combo6, o.Abbreviation);
    Text5->setText(o.CustomUnit);
    setCheckValue(Check3, o.ControlEachTreatment);
    setComboText(Combo7, o.Alpha);
    setCheckValue(Check2, o.ReplicatesWeighting);
    setCheckValue(Check4, o.AlwaysUseLastState);
    return true;
}

void FileOptions::restoreControls(const LineOptions& o)
{
    {
        // Signals are blocked so that the unit rules and flashes cannot override the snapshot's
        // values. Check2's enabling, the units label and the option buttons are therefore set by
        // hand below.
        const QSignalBlocker b1(ComboDataType), b2(Tab1), b3(ComboUnit1), b4(ComboUnit2), b5(Combo5),
            b6(Combo6), b7(Text5), b8(Combo7);
        ComboDataType->setCurrentIndex(o.InputDataType);
        Tab1->setCurrentIndex(o.UnitsMode);
        setComboText(ComboUnit1, o.Unit1);
        setComboText(ComboUnit2, o.Unit2);
        setComboText(Combo5, o.FactorType);
        setComboText(Combo6, o.Abbreviation);
        Text5->setText(o.CustomUnit);
        setComboText(Combo7, o.Alpha);
        setCheckValue(Check3, o.ControlEachTreatment);
        setCheckValue(Check2, o.ReplicatesWeighting);
        setCheckValue(Check4, o.AlwaysUseLastState);
    }
    Check2->setEnabled(o.InputDataType != 2);
    // The label and the option buttons as they were, without the unit rules.
    const QString u1 = o.Unit1, u2 = o.Unit2;
    LabelUnits->setText(u1.isEmpty() ? QString() : u2.isEmpty() ? u1 : u1 + QStringLiteral(" / ") + u2);
    // Auto-exclusive is turned off so that all three buttons can be unchecked when FactorChoice is
    // 0; an exclusive button refuses to uncheck itself.
    for (int choice = 1; choice <= 3; ++choice)
        optionButton(choice)->setAutoExclusive(false);
    for (int choice = 1; choice <= 3; ++choice)
        optionButton(choice)->setChecked(choice == o.FactorChoice);
    for (int choice = 1; choice <= 3; ++choice)
        optionButton(choice)->setAutoExclusive(true);
    // Stops any flash left running from before the restore.
    flashReset();
}

// ---------------------------------------------------------------------------
// Control behaviour

void FileOptions::ComboDataType_Click()
{
    // "Replicates weighting" means nothing for response percentages; its
    // value is kept.
    Check2->setEnabled(ComboDataType->currentIndex() != 2);
}

void FileOptions::ComboUnit1_Change()
{
    // Concentration units empty the second unit and pick Con.; time units, or any text starting
    // with "sec" or "min", empty it and pick Time. Anything else picks Dose, or Con. when a second
    // unit is set. Emptying ComboUnit2 runs UpdateUnitsLabel through its own signal, so in those
    // cases it runs twice.
    const QString u = ComboUnit1->currentText();
    if (u == QLatin1String("ppb") || u == QLatin1String("ppm") || u == QLatin1String("ppt")
        || u == QLatin1String("%")) {
        ComboUnit2->setEditText(QString());
        selectOption(2);
    } else if (u == QLatin1String("week") || u == QLatin1String("day") || u == QLatin1String("hour")
               || u.startsWith(QLatin1String("sec")) || u.startsWith(QLatin1String("min"))) {
        ComboUnit2->setEditText(QString());
        selectOption(3);
    } else {
        selectOption(ComboUnit2->currentText().isEmpty() ? 1 : 2);
    }
    UpdateUnitsLabel();
}

void FileOptions::ComboUnit2_Change() { UpdateUnitsLabel(); }

void FileOptions::UpdateUnitsLabel()
{
    // Worked example: "mg" and "L" show "mg / L" and pick Con.; "day" alone shows "day" and keeps
    // the current option; an empty first unit shows nothing and picks Dose.
    LabelUnits->clear();
    const QString u1 = ComboUnit1->currentText();
    const QString u2 = ComboUnit2->currentText();
    if (u1.isEmpty()) {
        selectOption(1);
        return;
    }
    if (u2.isEmpty()) {
        LabelUnits->setText(u1);
    } else {
        LabelUnits->setText(u1 + QStringLiteral(" / ") + u2);
        selectOption(2);
    }
}

void FileOptions::selectOption(int choice)
{
    // A choice outside 1..3 does nothing.
    if (QRadioButton* b = optionButton(choice)) {
        b->setChecked(true);
        flashOption(choice);
    }
}

void FileOptions::flashReset()
{
    for (int choice = 1; choice <= 3; ++choice)
        optionButton(choice)->setPalette(QPalette());
    Timer1->stop();
}

// The chosen factor's caption turns red for a second.
void FileOptions::flashOption(int choice)
{
    // Resetting first keeps only one caption red at a time and restarts the timer at a full
    // second.
    flashReset();
    QRadioButton* b = optionButton(choice);
    QPalette red = b->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    red.setColor(QPalette::ButtonText, QColor(255, 0, 0));
    b->setPalette(red);
    // The timer repeats, but Timer1_Timer calls flashReset, which stops it, so each flash ends
    // after one tick.
    Timer1->start();
}

void FileOptions::Timer1_Timer() { flashReset(); }

// ---------------------------------------------------------------------------
// OK and Cancel

void FileOptions::Command1_Click()
{
    // isVisible tells a click in the open dialog apart from a "1" arriving on the channel while
    // the dialog is hidden. The unit question, the missing-unit clean-up and the default saving
    // happen only for the click.
    const bool interactive = isVisible();
    const bool customUnits = Tab1->currentIndex() != 0;

    // The labels the options give the line.
    QString factorName;
    QString factorUnit;
    QString abbreviation;
    std::optional<bool> controlPerTreatment;
    // On the Adjust tab, the name comes from the option's caption and the abbreviation follows the
    // choice: Con. gives "Con.", "LC" and no control per treatment; only Time sets that mode.
    if (!customUnits) {
        const int choice = factorChoice();
        if (choice >= 1) {
            factorName = optionButton(choice)->text();
            abbreviation = choice == 1 ? QStringLiteral("LD") : choice == 2 ? QStringLiteral("LC") : QStringLiteral("LT");
            controlPerTreatment = choice == 3;
        }
        factorUnit = LabelUnits->text();
    } else {
        factorName = Combo5->currentText();
        factorUnit = Text5->text();
        abbreviation = Combo6->currentText();
        // Only a fully ticked Check3 (value 1) counts; a partial tick (value 2) means no control
        // per treatment.
        controlPerTreatment = checkValue(Check3) == 1;
    }

    // A missing unit is asked about before anything changes: No leaves the
    // dialog open and the current line as it is.
    const bool missingUnit = interactive && factorUnit.isEmpty();
    if (missingUnit) {
        const Answer a = prompts().messageWithDefault(
            this, QStringLiteral("You didn't set the ") + factorName + QStringLiteral(" unit\ndo you want to continue?"),
            Buttons::YesNo, Icon::None, QStringLiteral("Miss units"), Answer::Yes);
        // Any answer other than Yes returns before MainCommand "1" is sent, so nothing in the main
        // window or the shared state has changed.
        if (a != Answer::Yes) {
            if (customUnits)
                Text5->setFocus();
            else
                ComboUnit1->setFocus();
            return;
        }
    }

    CommandChannel& mainCommand = commandChannel(QStringLiteral("MainCommand"));
    // "1" is sent before the shared labels change, and "2" only after the main window's layout is
    // redone further down.
    mainCommand.send(QStringLiteral("1"));

    SharedState& s = shared();
    // The tab not in use goes back to its first state. On the custom tab, emptying ComboUnit1 runs
    // the unit rules, which clear LabelUnits; factorUnit was read beforehand.
    if (!customUnits) {
        selectFirstItem(Combo5);
        selectFirstItem(Combo6);
        Text5->clear();
        setCheckValue(Check3, 0);
    } else {
        selectOption(1);
        ComboUnit1->setEditText(QString());
        ComboUnit2->setEditText(QString());
    }
    // With no factor option chosen the name, abbreviation and control mode
    // stay as the clear left them.
    if (controlPerTreatment) {
        s.lineLabels.FactorName = factorName;
        s.lineLabels.LineAbbreviation = abbreviation;
        s.dataSheetLayout.ControlPerTreatmentMode = *controlPerTreatment;
    }
    // The unit is replaced in every case, even with an empty text.
    s.lineLabels.FactorUnit = factorUnit;

    QWidget* main = zem::window(QStringLiteral("main"));
    if (auto* checkCo = mainChild<QCheckBox>(main, "CheckCo")) {
        // CheckCo is shown only in control-per-treatment mode.
        checkCo->setVisible(s.dataSheetLayout.ControlPerTreatmentMode);
        // A new line starts with a treated entry.
        checkCo->setChecked(false);
    }

    if (interactive) {
        if (missingUnit) {
            // The second unit goes; the factor stays the one the line was
            // labelled with.
            const int choice = factorChoice();
            ComboUnit2->setEditText(QString());
            if (factorChoice() != choice && optionButton(choice))
                optionButton(choice)->setChecked(true);
        }
        // Only a fully ticked Check4 saves. The save comes after the resets above, so the file
        // holds the unused tab in its first state.
        if (checkValue(Check4) == 1)
            SaveDefaults();
    }

    // The layout reads the labels and the control mode just stored in the shared state.
    layOutMainWindow();

    auto* grid1 = mainChild<Grid>(main, "Grid1");
    setEnabledIf(mainChild<QWidget>(main, "Picture1"), true);
    // Cell (1, 2) exists only with at least two rows and three columns.
    if (grid1 && grid1->rows() > 1 && grid1->cols() > 2)
        grid1->setCurrentCell(1, 2);
    mainCommand.send(QStringLiteral("2"));

    setEnabledIf(mainChild<QWidget>(main, "CommandInf_form"), true);
    setEnabledIf(mainChild<QWidget>(main, "CommandChgangeOptions"), true);
    setEnabledIf(mainChild<QWidget>(main, "TextName"), true);
    setEnabledIf(main, true);
    // The options now belong to the line, so a later Cancel has nothing to restore.
    m_openedWith.reset();
    hide();

    if (main && main->isVisible()) {
        if (auto* dose = mainChild<QWidget>(main, "TextDose"))
            dose->setFocus();
    }

    // An import that waited for the New Line dialog continues with "4" once the line is set up.
    // Cancel clears this flag instead of sending anything.
    if (s.importState.ImportPending) {
        s.importState.ImportPending = false;
        mainCommand.send(QStringLiteral("4"));
    }
}

void FileOptions::layOutMainWindow()
{
    SharedState& s = shared();
    QWidget* main = zem::window(QStringLiteral("main"));
    auto* grid1 = mainChild<Grid>(main, "Grid1");
    auto* grid2 = mainChild<Grid>(main, "Grid2");
    auto* text1input = mainChild<QWidget>(main, "Text1input");
    auto* text2input = mainChild<QWidget>(main, "Text2input");

    // The data sheet by the input data type.
    if (const auto layout = sheetLayoutFor(ComboDataType->currentIndex())) {
        if (text2input)
            text2input->setVisible(layout->secondBox);
        if (text1input)
            text1input->setToolTip(layout->tip1);
        if (text2input)
            text2input->setToolTip(layout->tip2);
        if (grid1) {
            // The column count is set before the headers, so the headers land in the new columns.
            grid1->setCols(layout->columns);
            for (int i = 0; i < layout->headers.size(); ++i)
                grid1->setTextMatrix(0, 2 + i, layout->headers.at(i));
        }
        // Type 2 leaves TotalColumn as it was; ResponseColumn is set for every known type.
        if (layout->totalColumn >= 0)
            s.dataSheetLayout.TotalColumn = layout->totalColumn;
        s.dataSheetLayout.ResponseColumn = layout->responseColumn;
        moveLeftTwips(mainChild<QWidget>(main, "CommandAccept"), layout->lefts[0]);
        moveLeftTwips(mainChild<QWidget>(main, "CommandEdit"), layout->lefts[1]);
        moveLeftTwips(mainChild<QWidget>(main, "CommandDel"), layout->lefts[2]);
    }

    // The calculation sheet's header by the control mode.
    if (grid2) {
        // Control-per-treatment mode adds a "Control response %" column, giving 5 columns instead
        // of 4.
        if (s.dataSheetLayout.ControlPerTreatmentMode) {
            grid2->setCols(5);
            grid2->setTextMatrix(0, 1, QStringLiteral("Total"));
            grid2->setTextMatrix(0, 2, QStringLiteral("Treated response\n%"));
            grid2->setTextMatrix(0, 3, QStringLiteral("Control response\n%"));
            grid2->setTextMatrix(0, 4, QStringLiteral("Corrected\nResponse\n%"));
        } else {
            grid2->setCols(4);
            grid2->setTextMatrix(0, 1, QStringLiteral("Total"));
            grid2->setTextMatrix(0, 2, QStringLiteral("Response\n%"));
            grid2->setTextMatrix(0, 3, QStringLiteral("Corrected\nResponse\n%"));
        }
        // Row heights are given in twips: 600 leaves room for the three-line "Corrected Response
        // %" header, and Grid1's two-line headers get 500.
        grid2->setRowHeightTwips(0, 600);
    }

    // The factor header, alignments and widths.
    const QString factorHeader =
        s.lineLabels.FactorName + QStringLiteral("\n(") + s.lineLabels.FactorUnit + QStringLiteral(")");
    for (Grid* g : {grid1, grid2}) {
        if (g)
            g->setWordWrap(true);
    }
    if (grid1) {
        grid1->setRowHeightTwips(0, 500);
        grid1->setTextMatrix(0, 1, factorHeader);
    }
    if (grid2)
        grid2->setTextMatrix(0, 0, factorHeader);
    for (Grid* g : {grid1, grid2}) {
        if (!g)
            continue;
        // Every column is first made 1000 twips wide. Grid1's last column is then hidden at width
        // 0, and its column 0 narrowed to 300.
        for (int c = 0; c < g->cols(); ++c) {
            g->setCellAlignment(0, c, Qt::AlignHCenter | Qt::AlignTop);
            g->setColWidthTwips(c, 1000);
        }
    }
    if (grid1 && grid1->cols() > 0) {
        grid1->setColWidthTwips(grid1->cols() - 1, 0);
        grid1->setColWidthTwips(0, 300);
    }
}

void FileOptions::Command2_Click()
{
    // The current line keeps its options: the controls go back to what they
    // held when the dialog was opened.
    if (m_openedWith) {
        // restoreControls blocks signals, so the unit rules do not rewrite the restored values.
        restoreControls(*m_openedWith);
        m_openedWith.reset();
    }
    setEnabledIf(zem::window(QStringLiteral("main")), true);
    // A waiting import is dropped, so no MainCommand "4" follows.
    shared().importState.ImportPending = false;
    hide();
}

// ---------------------------------------------------------------------------
// Defaults and help

void FileOptions::SaveDefaults()
{
    // The controls are read at the time of the save, including edits not yet applied with OK.
    // writeDefaultsFile returns an error text only on failure.
    if (const auto error = writeDefaultsFile(defaultsFilePath(), options()))
        prompts().message(this, saveDefaultsErrorMessage(*error), Buttons::Ok, Icon::Exclamation);
}

void FileOptions::LoadDefaults()
{
    // A Loaded result has already passed lineOptionsProblem in parseDefaultsFile, so setOptions
    // accepts it.
    const DefaultsRead read = readDefaultsFile(defaultsFilePath());
    switch (read.status) {
    case DefaultsRead::NoFile:
        return;
    case DefaultsRead::Failed:
        prompts().message(this, loadDefaultsErrorMessage(), Buttons::Ok);
        return;
    case DefaultsRead::Loaded:
        setOptions(read.options);
        return;
    }
}

void FileOptions::Command4_Click() { ShowHelpPage(QStringLiteral("Hnew.htm")); }

// ---------------------------------------------------------------------------
// Opening, activation and closing

void FileOptions::openForNewLine(QWidget* mainWindow)
{
    // The snapshot is taken only when the dialog is hidden and holds none, so opening it again
    // while open keeps the first snapshot. The "3" that follows loads the defaults into the
    // controls after the snapshot, so Cancel returns to the options from before the defaults.
    if (!isVisible() && !m_openedWith)
        m_openedWith = options();
    commandChannel(channelName()).send(QStringLiteral("3"));
    openToolWindow(this, mainWindow, OpenAt::ScreenCentre);
}

void FileOptions::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Takes a snapshot only when none is held, for example when the dialog was shown without
    // openForNewLine.
    if (!m_openedWith)
        m_openedWith = options();
    // Once shown, the pages have their final offsets inside Tab1, so their children are placed
    // again.
    for (int i = 0; i < Tab1->count(); ++i)
        placeTabChildren(Tab1->widget(i));
    Command1->setFocus();
}

void FileOptions::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Every hide drops the snapshot; Cancel restores it before hiding, and OK drops it anyway.
    m_openedWith.reset();
}

void FileOptions::closeEvent(QCloseEvent* event)
{
    // The close box cancels.
    if (isVisible())
        Command2_Click();
    // Only a visible dialog runs Cancel. The event is accepted in every case; with no
    // WA_DeleteOnClose set, this hides the window instead of destroying it.
    event->accept();
}

bool FileOptions::event(QEvent* e)
{
    if (e->type() == QEvent::WindowDeactivate) {
        // Coming back later from another window of the program (not from a
        // message box, not from another program) puts the focus on OK. A
        // popup (a list dropped from one of the boxes) is no other window,
        // even when it takes the activation just as it closes.
        QWidget* next = QApplication::activeWindow();
        // The flag is set only when another window of this program that is not a dialog, not a
        // popup and not inside this dialog becomes active.
        m_focusOkOnActivate = next && next != this && !qobject_cast<QDialog*>(next)
            && next->windowType() != Qt::Popup && !isAncestorOf(next);
    } else if (e->type() == QEvent::WindowActivate) {
        if (m_focusOkOnActivate)
            Command1->setFocus();
        // The flag is used once per activation and then cleared.
        m_focusOkOnActivate = false;
    }
    return QWidget::event(e);
}

bool FileOptions::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show) {
        // Only Tab1's own pages are handled, so events from other watched objects are passed on
        // without placing anything.
        if (auto* page = qobject_cast<QWidget*>(watched); page && page->parentWidget()
            && Tab1->indexOf(page) >= 0)
            placeTabChildren(page);
    }
    if (e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Focus lost to a dropped list or to a window switch is not treated as leaving the box.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            for (QComboBox* c : {Combo5, Combo6}) {
                if (watched != c && watched != c->lineEdit())
                    continue;
                QWidget* now = QApplication::focusWidget();
                const bool stillInside = now && (now == c || c->isAncestorOf(now));
                // A box that loses focus while empty is refilled with its first item; for example,
                // an emptied Combo5 goes back to "Dose".
                if (!stillInside && c->currentText().isEmpty())
                    selectFirstItem(c);
            }
        }
    }
    return QWidget::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------

void showNewLineDialog(QWidget* mainWindow)
{
    // instance() yields null when the registry returns another kind of widget; nothing is opened
    // then.
    if (FileOptions* dialog = FileOptions::instance())
        dialog->openForNewLine(mainWindow);
}

} // namespace zem
