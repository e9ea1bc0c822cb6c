/*
 * Builds the fixed-size reduction-percentage window: four formula tabs, plus a Guide tab whose
 * underlined labels (GuideLink) switch to a formula tab when clicked. buildResultArea gives each
 * formula tab its entry boxes, OK button, results grid and copy and erase buttons, and keeps them
 * in m_formulas at the tab's index. wireBoxes then chains the boxes through their arrow and Enter
 * keys. OK, or Enter in the last box, hands the box texts in order to reduction::compute. A
 * refusal shows its message and refocuses the named box; a result fills the grid's empty last row
 * and adds a new one.
 */
#include "abbotwindow.h"

#include "platform/grid.h"
#include "platform/numbertext.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "tools/entrybox.h"
#include "tools/formulaframe.h"
#include "tools/rulelines.h"
#include "tools/tabcontrol.h"
#include "tools/toolpictures.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>

namespace zem::tools {

using reduction::Formula;
using T = FormulaTerm;

namespace {

QFont timesFont(double points, bool bold = false) { return classicSerifFont(points, bold); }

QFont linkFont()
{
    QFont f = classicSansFont(9.75);
    f.setUnderline(true);
    return f;
}

} // namespace

// ---------------------------------------------------------------------------
// Guide links

GuideLink::GuideLink(const QString& text, QLabel* pointerPicture, QWidget* parent)
    : QLabel(text, parent)
    , m_pointerPicture(pointerPicture)
{
    setFont(linkFont());
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(pal);
}

void GuideLink::mousePressEvent(QMouseEvent* event)
{
    // A left press marks the link as pressed and shows the Picture1 pixmap, with its hot spot, as
    // the pointer until the release.
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        setCursor(QCursor(m_pointerPicture->pixmap(), linkPointerHotSpot().x(), linkPointerHotSpot().y()));
    }
    QLabel::mousePressEvent(event);
}

void GuideLink::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // m_pressed makes a release count only after a left press that started on this link.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    // The pointer goes back to the default even when the button is released
    // off the link, which then is no click.
    unsetCursor();
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

// ---------------------------------------------------------------------------
// The window

AbbotWindow::AbbotWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , m_tab(new TabControl(this))
{
    setObjectName(QStringLiteral("Abbot"));
    setWindowTitle(QStringLiteral("Reduction %"));
    setWindowIcon(reductionWindowIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsSize(8835, 6120));
    setFont(classicSansFont());

    m_tab->setObjectName(QStringLiteral("Tab1"));
    m_tab->tabBar()->setFont(timesFont(11.25));
    m_tab->setGeometry(twipsRect(75, 0, 8715, 6015));
    // The page order gives the tab indices; the accessors and the loops here and in onTabClicked
    // take 0..3 as the four formula tabs.
    m_tab->addPage(QStringLiteral("Abbott"));
    m_tab->addPage(QStringLiteral("Henderson - Tilton"));
    m_tab->addPage(QStringLiteral("Schneider - Orelli"));
    m_tab->addPage(QStringLiteral("Sun - Shepard"));
    m_tab->addPage(QStringLiteral("Guide"));

    buildAbbottTab();
    buildHendersonTab();
    buildSchneiderTab();
    buildSunTab();
    buildGuideTab();
    // Wired only after all tabs are built, since each box's Right and Enter keys lead to the next
    // box or to the tab's OK button.
    for (int i = 0; i < 4; ++i)
        wireBoxes(i);

    // Form_Load: the Guide tab; the grids' headers were written as they were built.
    m_tab->setTab(GuideTab);
    connect(m_tab, &TabControl::tabClicked, this, &AbbotWindow::onTabClicked);
}

// Indices outside 0..3, the Guide tab's among them, give null or an empty list.
Grid* AbbotWindow::grid(int tab) const { return tab >= 0 && tab < 4 ? m_formulas[tab].grid : nullptr; }

QList<EntryBox*> AbbotWindow::boxes(int tab) const
{
    return tab >= 0 && tab < 4 ? m_formulas[tab].boxes : QList<EntryBox*>();
}

QPushButton* AbbotWindow::okButton(int tab) const { return tab >= 0 && tab < 4 ? m_formulas[tab].ok : nullptr; }
QPushButton* AbbotWindow::copyButton(int tab) const
{
    return tab >= 0 && tab < 4 ? m_formulas[tab].copy : nullptr;
}
QPushButton* AbbotWindow::eraseButton(int tab) const
{
    return tab >= 0 && tab < 4 ? m_formulas[tab].erase : nullptr;
}

QLabel* AbbotWindow::addLabel(QWidget* page, const QString& name, const QString& text, double left, double top,
                              double width, double height, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(name);
    label->setAlignment(alignment);
    m_tab->place(label, left, top, width, height);
    return label;
}

void AbbotWindow::addRules(QWidget* page, double above, double below)
{
    auto* rules = new RuleLines(page);
    // The y values are twips from the tab control's top, while the rules are drawn on the page
    // below the tab strip; subtracting the header height converts between the two. Both lines run
    // from 150 to 8550 twips with a width of 2.
    const double shift = m_tab->headerHeight();
    for (double y : {above, below})
        rules->addLine(QLineF(twipsToPixels(150), twipsToPixels(y) - shift, twipsToPixels(8550),
                              twipsToPixels(y) - shift),
                       2);
}

void AbbotWindow::buildResultArea(int tab, const QStringList& boxNames, const QStringList& headers,
                                  const QString& okName, const QString& gridName, const QString& copyName,
                                  const QString& eraseName, const QList<double>& boxLefts, double boxTop,
                                  double boxWidth, double okLeft, double okWidth, const QRectF& gridRect,
                                  const QPointF& copyPos, const QPointF& erasePos)
{
    QWidget* page = m_tab->page(tab);
    FormulaTab& f = m_formulas[tab];
    // Boxes are appended in the order of boxNames. computeTab hands their texts to
    // reduction::compute in this order, and wireBoxes chains them in it.
    for (int i = 0; i < boxNames.size(); ++i) {
        auto* box = new EntryBox(u"\b.,-", page);
        box->setObjectName(boxNames.at(i));
        m_tab->place(box, boxLefts.at(i), boxTop, boxWidth, 315);
        f.boxes << box;
    }
    f.ok = new QPushButton(QStringLiteral("OK >"), page);
    f.ok->setObjectName(okName);
    m_tab->place(f.ok, okLeft, boxTop, okWidth, 315);
    // tab is captured by value, so each OK button computes its own tab.
    connect(f.ok, &QPushButton::clicked, this, [this, tab] { computeTab(tab); });

    f.grid = new Grid(page);
    f.grid->setObjectName(gridName);
    // One column per header plus column 0. Row 0 is the fixed header row, and row 1 is the empty
    // row that the next result will fill.
    f.grid->setCols(headers.size() + 1);
    f.grid->setRows(2);
    f.grid->setFixedRows(1);
    f.grid->setFixedCols(1);
    f.grid->verticalHeader()->setDefaultSectionSize(twipsToPixels(285));
    m_tab->place(f.grid, gridRect.left(), gridRect.top(), gridRect.width(), gridRect.height());
    // Column 0 holds the running number; the others share the rest.
    const double numberWidth = 450;
    // Example for Abbott: a 6315-twip grid with three headers gives each data column (6315 - 450 -
    // 360) / 3 = 1835 twips.
    const double rest = (gridRect.width() - numberWidth - 360) / headers.size();
    f.grid->setColWidthTwips(0, numberWidth);
    for (int c = 0; c < headers.size(); ++c) {
        f.grid->setColWidthTwips(c + 1, rest);
        f.grid->setTextMatrix(0, c + 1, headers.at(c));
    }
    // Every cell of row 1, the number column included, starts empty.
    for (int c = 0; c < f.grid->cols(); ++c)
        f.grid->setTextMatrix(1, c, QString());

    f.copy = new QPushButton(page);
    f.copy->setObjectName(copyName);
    f.copy->setIcon(QIcon(copyTablePicture()));
    f.copy->setIconSize(QSize(24, 24));
    f.copy->setToolTip(QStringLiteral("Copy table"));
    m_tab->place(f.copy, copyPos.x(), copyPos.y(), 540, 465);
    connect(f.copy, &QPushButton::clicked, this, [this, tab] { copyTable(tab); });

    f.erase = new QPushButton(page);
    f.erase->setObjectName(eraseName);
    f.erase->setIcon(QIcon(eraseAllPicture()));
    f.erase->setIconSize(QSize(24, 24));
    f.erase->setToolTip(QStringLiteral("Erase all"));
    m_tab->place(f.erase, erasePos.x(), erasePos.y(), 540, 465);
    connect(f.erase, &QPushButton::clicked, this, [this, tab] { eraseAll(tab); });
}

void AbbotWindow::buildAbbottTab()
{
    QWidget* page = m_tab->page(AbbottTab);
    // Two boxes, in order: Text9 for the treated population and Text10 for the control population,
    // both after treatment.
    m_formulas[AbbottTab].formula = Formula::Abbott;
    auto* frame = new FormulaFrame(page);
    frame->setAutoFillBackground(true);
    frame->setObjectName(QStringLiteral("Frame3"));
    m_tab->place(frame, 1125, 1125, 6315, 1080);
    frame->addFormula({T::word(QStringLiteral("Corrected % = 100 *  (1")), T::minus(),
                       T::fraction({T::word(QStringLiteral("n  in t after treatment"))},
                                   {T::word(QStringLiteral("n  in co after treatment"))}),
                       T::word(QStringLiteral(")"))},
                      450, 100, 6115);
    frame->addLegend(QStringLiteral("Where :   n = insect population ,     t = treated ,     co = control  "), 780,
                     300);

    // The rules at 2265 and 3150 enclose the captions and boxes of the entry area.
    addRules(page, 2265, 3150);
    addLabel(page, QStringLiteral("Label59"), QStringLiteral("Insects population after treatment"), 1200, 2310,
             3800, 225);
    // refusalTexts finds Label43 and Label44 by name and reads their tooltips.
    QLabel* treated = addLabel(page, QStringLiteral("Label43"), QStringLiteral("treated"), 2175, 2535, 840, 225);
    QLabel* control = addLabel(page, QStringLiteral("Label44"), QStringLiteral("control"), 3150, 2535, 840, 225);
    treated->setToolTip(QStringLiteral("Population in treated plot after treatment"));
    control->setToolTip(QStringLiteral("Population in control plot after treatment"));

    buildResultArea(AbbottTab, {QStringLiteral("Text9"), QStringLiteral("Text10")},
                    {QStringLiteral("n. t. after"), QStringLiteral("n. co. after"), QStringLiteral("corrected %")},
                    QStringLiteral("Command3"), QStringLiteral("GridAbbot"), QStringLiteral("Command10"),
                    QStringLiteral("Command7"), {2175, 3150}, 2775, 840, 4125, 765, QRectF(1125, 3225, 6315, 2640),
                    QPointF(7575, 3225), QPointF(7575, 3750));
    m_formulas[AbbottTab].boxes.at(0)->setToolTip(QStringLiteral("Population in treated plot after treatment"));
    m_formulas[AbbottTab].boxes.at(1)->setToolTip(QStringLiteral("Population in control plot after treatment"));
}

void AbbotWindow::buildHendersonTab()
{
    QWidget* page = m_tab->page(HendersonTab);
    m_formulas[HendersonTab].formula = Formula::HendersonTilton;
    auto* frame = new FormulaFrame(page);
    frame->setAutoFillBackground(true);
    frame->setObjectName(QStringLiteral("Frame2"));
    m_tab->place(frame, 1050, 1125, 6315, 1155);
    frame->addFormula(
        {T::word(QStringLiteral("Corrected % = 100 *  (1")), T::minus(),
         T::fraction({T::word(QStringLiteral("n  in co before treatment *  n  in T after treatment"))},
                     {T::word(QStringLiteral("n  in Co after treatment *  n  in T before treatment"))}),
         T::word(QStringLiteral(")"))},
        470, 60, 6195);
    frame->addLegend(QStringLiteral(" Where :   n = Insect population ,     T = treated ,     Co = control  "), 850,
                     300);

    addRules(page, 2340, 3525);
    addLabel(page, QStringLiteral("Label19"), QStringLiteral("Insects population"), 1950, 2370, 3710, 225);
    addLabel(page, QStringLiteral("Label23"), QStringLiteral("before treatment"), 1950, 2610, 1790, 225);
    addLabel(page, QStringLiteral("Label24"), QStringLiteral("after treatment"), 3850, 2610, 1810, 225);
    addLabel(page, QStringLiteral("Label21"), QStringLiteral("treated"), 1950, 2895, 840, 225);
    addLabel(page, QStringLiteral("Label22"), QStringLiteral("control"), 2900, 2895, 840, 225);
    addLabel(page, QStringLiteral("Label58"), QStringLiteral("treated"), 3850, 2895, 840, 225);
    addLabel(page, QStringLiteral("Label47"), QStringLiteral("control"), 4820, 2895, 840, 225);

    // Four boxes in the order t before, co before, t after, co after, matching the grid headers
    // and the captions above them.
    buildResultArea(HendersonTab,
                    {QStringLiteral("Text4"), QStringLiteral("Text5"), QStringLiteral("Text6"), QStringLiteral("Text7")},
                    {QStringLiteral("n. t. before"), QStringLiteral("n. co. before"), QStringLiteral("n. t. after"),
                     QStringLiteral("n. co. after"), QStringLiteral("corrected %")},
                    QStringLiteral("Command2"), QStringLiteral("GridHenderson"), QStringLiteral("Command5"),
                    QStringLiteral("Command6"), {1950, 2900, 3850, 4820}, 3150, 840, 5850, 765,
                    QRectF(900, 3600, 6465, 2130), QPointF(7500, 3675), QPointF(7500, 4200));
}

void AbbotWindow::buildSchneiderTab()
{
    QWidget* page = m_tab->page(SchneiderTab);
    m_formulas[SchneiderTab].formula = Formula::SchneiderOrelli;
    auto* frame = new FormulaFrame(page);
    frame->setAutoFillBackground(true);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_tab->place(frame, 975, 1125, 6315, 1155);
    frame->addFormula({T::word(QStringLiteral("Corrected % =")),
                       T::fraction({T::word(QStringLiteral("M % in t")), T::minus(), T::word(QStringLiteral("M% in co"))},
                                   {T::word(QStringLiteral("100")), T::minus(), T::word(QStringLiteral("M% in co"))}),
                       T::word(QStringLiteral("* 100"))},
                      470, 100, 6115);
    frame->addLegend(QStringLiteral("Where :   M = Mortality,     t = treated ,     co = control  "), 850, 300);

    addRules(page, 2340, 3150);
    addLabel(page, QStringLiteral("Label25"), QStringLiteral("Mortality % in"), 2025, 2355, 1800, 225);
    // refusalTexts finds Label14 and Label15 by name and reads their captions.
    addLabel(page, QStringLiteral("Label14"), QStringLiteral("treated"), 2025, 2550, 840, 225);
    addLabel(page, QStringLiteral("Label15"), QStringLiteral("control"), 2985, 2550, 840, 225);

    buildResultArea(SchneiderTab, {QStringLiteral("Text1"), QStringLiteral("Text2")},
                    {QStringLiteral("M% in t."), QStringLiteral("M% in co."), QStringLiteral("corrected %")},
                    QStringLiteral("Command1"), QStringLiteral("GridSchneider"), QStringLiteral("Command9"),
                    QStringLiteral("Command8"), {2025, 2985}, 2775, 840, 3975, 765, QRectF(975, 3225, 6315, 2565),
                    QPointF(7350, 3225), QPointF(7350, 3750));
}

void AbbotWindow::buildSunTab()
{
    QWidget* page = m_tab->page(SunTab);
    m_formulas[SunTab].formula = Formula::SunShepard;

    addRules(page, 2205, 3075);
    addLabel(page, QStringLiteral("Label52"), QStringLiteral("Mortality % in treated plot"), 0, 2385, 2450, 225,
             Qt::AlignRight | Qt::AlignBottom);
    // refusalTexts finds Label53 by name and reads its caption.
    addLabel(page, QStringLiteral("Label53"), QStringLiteral(" Change% in control plot"), 2500, 2385, 2250, 225,
             Qt::AlignLeft | Qt::AlignBottom);

    buildResultArea(SunTab, {QStringLiteral("Text12"), QStringLiteral("Text13")},
                    {QStringLiteral("M% in t"), QStringLiteral("Change% in co"), QStringLiteral("corrected %")},
                    QStringLiteral("Command4"), QStringLiteral("GridSun"), QStringLiteral("Command12"),
                    QStringLiteral("Command11"), {1550, 2500}, 2625, 900, 3500, 840, QRectF(525, 3150, 6840, 2640),
                    QPointF(7425, 3150), QPointF(7425, 3675));

    // The formula frame is built last: opened to its full height it lies over
    // the entry area.
    m_sunFrame = new FormulaFrame(page);
    m_sunFrame->setObjectName(QStringLiteral("Frame4"));
    m_sunFrame->setAutoFillBackground(true);
    m_tab->place(m_sunFrame, 525, 1125, 7440, 1000);
    const QString change = QStringLiteral("Change % in control\nplot population");
    m_sunFrame->addFormula({T::word(QStringLiteral("Corrected % =")),
                            T::fraction({T::word(QStringLiteral("Mortality % in\ntreated plot")),
                                         T::word(QStringLiteral("+")), T::word(change)},
                                        {T::word(QStringLiteral("100")), T::word(QStringLiteral("+")), T::word(change)}),
                            T::word(QStringLiteral("* 100"))},
                           500, 150, 5250, 9);
    m_sunFrame->addFormula(
        {T::word(QStringLiteral("Change % in control plot population = (")),
         T::fraction({T::word(QStringLiteral("n in co after treatment - n in co befor treatment"))},
                     {T::word(QStringLiteral("n in co befor treatment"))}),
         T::word(QStringLiteral(") * 100"))},
        1400, 100, 7240);
    m_sunFrame->addLegend(QStringLiteral("Where :   n = insect population ,     t = treated ,     co = control  "),
                          1720, 300);

    // A child of the frame, so it moves with it; its toggled state drives showSecondSunFormula.
    m_check1 = new QPushButton(QStringLiteral("?"), m_sunFrame);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_check1->setCheckable(true);
    m_check1->setToolTip(
        QStringLiteral("Click hear to see how to calculate change % in control plot population."));
    m_check1->setGeometry(twipsRect(5550, 525, 315, 315));
    connect(m_check1, &QPushButton::toggled, this, &AbbotWindow::showSecondSunFormula);
}

void AbbotWindow::buildGuideTab()
{
    QWidget* page = m_tab->page(GuideTab);

    QLabel* intro = addLabel(page, QStringLiteral("Label26"),
                             QStringLiteral("There are 4 formulas available to calculate Reduction %. \n"
                                            "The selection of proper formula is depending on two factors:\n"
                                            "1-Trial condition (infestation or population stability and "
                                            "homogeneity).\n"
                                            "2-The data in your hand (live individuals or dead individuals).\n"
                                            "The following table will help you to use the proper formula.\n"),
                             825, 1350, 6765, 1990, Qt::AlignLeft | Qt::AlignTop);
    intro->setFont(timesFont(12));
    intro->setWordWrap(true);

    auto* rules = new RuleLines(page);
    const double shift = m_tab->headerHeight();
    // Gives the pixel value of a twips length as a double, for the line coordinates.
    auto px = [](double twips) { return double(twipsToPixels(twips)); };
    // Three horizontal rules frame the header row and the two data rows; the vertical rule at 3075
    // separates the data-kind column from the population columns.
    for (double y : {3375.0, 4050.0, 5625.0})
        rules->addLine(QLineF(px(825), px(y) - shift, px(7575), px(y) - shift));
    rules->addLine(QLineF(px(3075), px(3375) - shift, px(3075), px(5625) - shift));

    const QFont head = timesFont(11.25, true);
    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    addLabel(page, QStringLiteral("Label57"), QStringLiteral("Available data"), 975, 3450, 2000, 300, topLeft)
        ->setFont(head);
    addLabel(page, QStringLiteral("Label27"), QStringLiteral("uniform population "), 3225, 3450, 2300, 300, topLeft)
        ->setFont(head);
    addLabel(page, QStringLiteral("Label30"), QStringLiteral("non-uniform population"), 5625, 3450, 2600, 300,
             topLeft)
        ->setFont(head);
    addLabel(page, QStringLiteral("Label33"), QStringLiteral("Infestation or\nlive individuals"), 975, 4125, 2000,
             600, topLeft)
        ->setFont(head);
    addLabel(page, QStringLiteral("Label34"), QStringLiteral("Mortality or\ndead individuals"), 975, 4950, 2000,
             600, topLeft)
        ->setFont(head);

    // Kept hidden; it only holds the pointer pixmap that GuideLink shows while pressed.
    m_picture1 = new QLabel(page);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setPixmap(linkPointerPicture());
    m_tab->place(m_picture1, 150, 825, 615, 315);
    m_picture1->hide();

    struct Link {
        const char* name;
        const char* text;
        double left, top;
        int tab;
    };
    // The positions place each link in the guide's table: Abbott under uniform population for live
    // individuals, Henderson-Tilton for non-uniform and live, Schneider-Orelli for uniform and
    // dead, Sun-Shepard for non-uniform and dead.
    const Link links[] = {
        {"Label28", "Abbott", 3825, 4275, AbbottTab},
        {"Label31", "Henderson-Tilton", 5700, 4275, HendersonTab},
        {"Label29", "Schneider-Orelli", 3375, 5100, SchneiderTab},
        {"Label32", "Sun-Shepard", 5925, 5100, SunTab},
    };
    for (const Link& l : links) {
        auto* link = new GuideLink(QString::fromLatin1(l.text), m_picture1, page);
        link->setObjectName(QString::fromLatin1(l.name));
        // Links are sized to their text and moved by hand rather than through place(). twipsRect
        // with zero size only converts the corner, and the header height is subtracted as for the
        // rules.
        link->adjustSize();
        link->move(twipsRect(l.left, l.top, 0, 0).topLeft() - QPoint(0, m_tab->headerHeight()));
        const int tab = l.tab;
        connect(link, &GuideLink::clicked, this, [this, tab] { m_tab->setTab(tab); });
    }
}

void AbbotWindow::wireBoxes(int tab)
{
    FormulaTab& f = m_formulas[tab];
    // Left with the caret at the start goes to the previous box, and the first box has none. Right
    // with the caret at the end goes to the next box, or from the last box to the OK button.
    const int last = f.boxes.size() - 1;
    for (int i = 0; i <= last; ++i) {
        EntryBox* box = f.boxes.at(i);
        EntryBox* previous = i > 0 ? f.boxes.at(i - 1) : nullptr;
        QWidget* next = i < last ? static_cast<QWidget*>(f.boxes.at(i + 1)) : f.ok;
        box->onKeyDown = [box, previous, next](QKeyEvent* e) {
            if (e->key() == Qt::Key_Left && previous && box->caretAtStart()) {
                moveFocus(previous);
                return true;
            }
            if (e->key() == Qt::Key_Right && box->caretAtEnd()) {
                moveFocus(next);
                return true;
            }
            return false;
        };
        // Enter (code 13) computes the tab in the last box and moves on in any other, returning
        // false; any other character returns the negation of the box's own refusal.
        box->onKeyPress = [this, tab, next, i, last](QChar c, bool refused) {
            const ushort code = c.unicode();
            if (code == 13) {
                if (i == last)
                    computeTab(tab);
                else
                    moveFocus(next);
                return false;
            }
            return !refused;
        };
        box->onLeft = [this, box] { boxLeft(box); };
    }
}

void AbbotWindow::boxLeft(EntryBox* box)
{
    // m_inLeaveCheck stops the focus moves caused by the message and by moveFocus from checking
    // the box again; an empty box is accepted.
    if (m_inLeaveCheck || box->text().isEmpty())
        return;
    // A readable number is rewritten to its plain text; anything else brings a message and puts
    // the focus straight back into the box.
    if (const auto value = readNumber(box->text())) {
        box->setText(plainText(*value));
        return;
    }
    m_inLeaveCheck = true;
    prompts().message(this, QStringLiteral("invaled value!"));
    moveFocus(box);
    m_inLeaveCheck = false;
}

// Only the formula tabs move the focus, to their first box; a click on the Guide tab does nothing
// here.
void AbbotWindow::onTabClicked(int tab)
{
    if (tab >= 0 && tab < 4)
        moveFocus(m_formulas[tab].boxes.first());
}

reduction::RefusalTexts AbbotWindow::refusalTexts() const
{
    // The captions and tooltips are read from the labels by object name, so reduction::compute can
    // quote the window's own wording. Each named label must exist, which ties this method to the
    // build methods.
    reduction::RefusalTexts texts;
    auto label = [this](const char* name) { return findChild<QLabel*>(QString::fromLatin1(name)); };
    texts.treatedAfterTip = label("Label43")->toolTip();
    texts.controlAfterTip = label("Label44")->toolTip();
    texts.treatedCaption = label("Label14")->text();
    texts.controlCaption = label("Label15")->text();
    texts.changeCaption = label("Label53")->text();
    return texts;
}

void AbbotWindow::computeTab(int tab)
{
    if (tab < 0 || tab >= 4)
        return;
    FormulaTab& f = m_formulas[tab];
    QStringList texts;
    for (const EntryBox* box : std::as_const(f.boxes))
        texts << box->text();
    // The texts go in box order. On a refusal, outcome.focusBox names the box to return to, and
    // value() gives null for an index outside the list.
    const reduction::Outcome outcome = reduction::compute(f.formula, texts, refusalTexts());
    if (outcome.kind != reduction::Outcome::Computed) {
        prompts().message(this, outcome.message, Buttons::Ok, Icon::None, outcome.title);
        moveFocus(f.boxes.value(outcome.focusBox));
        return;
    }
    // k is the empty last row. Example: on a fresh grid with 2 rows, k = 1; row 1 gets the number
    // 1 and the result cells, and the grid grows to 3 rows, so an empty row stays last.
    const int k = f.grid->rows() - 1;
    f.grid->setTextMatrix(k, 0, QString::number(k));
    for (int c = 0; c < outcome.cells.size(); ++c)
        f.grid->setTextMatrix(k, c + 1, outcome.cells.at(c));
    f.grid->setRows(k + 2);
    f.grid->scrollToBottom();
    moveFocus(f.boxes.first());
}

void AbbotWindow::copyTable(int tab)
{
    if (tab < 0 || tab >= 4)
        return;
    Grid* grid = m_formulas[tab].grid;
    // The grid stays hidden while it is read and is shown again after the clipboard is set.
    grid->hide();
    QVector<QStringList> rows;
    // Every row is copied, the header row and the trailing empty row included; tableText turns the
    // rows into the clipboard text.
    for (int r = 0; r < grid->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->cols(); ++c)
            cells << grid->textMatrix(r, c);
        rows << cells;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(reduction::tableText(rows));
    grid->show();
}

void AbbotWindow::eraseAll(int tab)
{
    if (tab < 0 || tab >= 4)
        return;
    FormulaTab& f = m_formulas[tab];
    // Returns the grid to the state buildResultArea left: the header row plus one blank row, whose
    // cells are emptied explicitly.
    f.grid->setRows(2);
    for (int c = 0; c < f.grid->cols(); ++c)
        f.grid->setTextMatrix(1, c, QString());
    for (EntryBox* box : std::as_const(f.boxes))
        box->clear();
    moveFocus(f.boxes.first());
}

void AbbotWindow::showSecondSunFormula(bool shown)
{
    // Only the height changes: 2000 twips shows the second formula and the legend, and 1000 hides
    // them again.
    QRect r = m_sunFrame->geometry();
    r.setHeight(twipsToPixels(shown ? 2000 : 1000));
    m_sunFrame->setGeometry(r);
    // Raised so the opened frame lies over the entry area it now covers.
    m_sunFrame->raise();
}

} // namespace zem::tools
