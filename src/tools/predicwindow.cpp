/*
 * Builds the fixed-size extrapolation and interpolation window from twip geometry, as two
 * side-by-side panels: a line through two points, and a line through one point with a slope. Each
 * panel has input boxes, a hidden intercept label and two prediction boxes with buttons. Boxes and
 * buttons are kept in arrays indexed by their number, and wireBoxes installs key, change and leave
 * handlers once every widget exists. Any change to a line box reruns that panel's rule: the rule
 * clears the predictions and, when all inputs hold text, computes the line and enables the
 * prediction boxes. Predictions read the intercept back from the hidden label and fill the
 * opposite box. When focus leaves a box, its text is normalised and range-checked, while
 * m_inLeaveCheck stops nested leave checks during a message or refocus.
 */
#include "predicwindow.h"

#include "platform/numbertext.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "tools/entrybox.h"
#include "tools/extrapolation.h"
#include "tools/toolpictures.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace zem::tools {

namespace ex = zem::extrapolation;

PredicWindow::PredicWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("predicform"));
    setWindowTitle(QStringLiteral("Extrapolation & Interpolation"));
    setWindowIcon(extrapolationWindowIcon());
    // The window deletes itself when closed, so pointers to it or to its child widgets must not be
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsSize(9000, 4905));
    setFont(classicSansFont());

    // Two points.
    QGroupBox* frame1 = addFrame(this, QStringLiteral("Frame1"), QStringLiteral("Two points"), 75, 75, 4365, 4515);
    QGroupBox* frame5 = addFrame(frame1, QStringLiteral("Frame5"), QStringLiteral("Input data"), 225, 300, 3915, 1515);
    addLabel(frame5, QStringLiteral("Label3"), QStringLiteral("Dose"), 1200, 150, 840, 390);
    addLabel(frame5, QStringLiteral("Label4"), QStringLiteral("Response %"), 2550, 150, 840, 465);
    addLabel(frame5, QStringLiteral("Label1"), QStringLiteral("1st   Point"), 150, 600, 765, 240)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    addBox(frame5, 1, 1200, 600, 840, 285);
    addBox(frame5, 2, 2550, 600, 840, 285);
    addLabel(frame5, QStringLiteral("Label2"), QStringLiteral("2nd  Point"), 150, 1050, 765, 240)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    addBox(frame5, 3, 1200, 1050, 840, 285);
    addBox(frame5, 4, 2550, 1050, 840, 285);
    addLabel(frame1, QStringLiteral("Label5"), QStringLiteral("Slope is"), 675, 2220, 690, 315)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Shows the two-point slope in bold; it is cleared whenever no line can be shown.
    m_label6 = addLabel(frame1, QStringLiteral("Label6"), QString(), 1350, 2175, 2115, 315);
    m_label6->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont valueFont = m_label6->font();
    valueFont.setBold(true);
    m_label6->setFont(valueFont);
    // Hidden; the line is computed from each change to the boxes rather than from this button.
    addButton(frame1, 1, QStringLiteral("OK"), 3600, 1875, 615, 390)->hide();
    // Hidden store for the two-point intercept as text; the two prediction methods of this panel
    // parse it back from here.
    m_label9 = addLabel(frame1, QStringLiteral("Label9"), QStringLiteral("Label9"), 3600, 2325, 465, 240);
    m_label9->hide();
    QGroupBox* frame3 = addFrame(frame1, QStringLiteral("Frame3"), QString(), 75, 2925, 1440, 1440);
    addLabel(frame3, QStringLiteral("Label7"), QStringLiteral("Dose"), 300, 225, 840, 390);
    addBox(frame3, 5, 75, 900, 1290, 390);
    addButton(frame1, 2, QStringLiteral("Predict  >>"), 1650, 3075, 1065, 465);
    addButton(frame1, 3, QStringLiteral("Predict  <<"), 1650, 3750, 1065, 465);
    QGroupBox* frame4 = addFrame(frame1, QStringLiteral("Frame4"), QString(), 2850, 2925, 1440, 1440);
    addLabel(frame4, QStringLiteral("Label8"), QStringLiteral("Response %"), 375, 225, 840, 465);
    addBox(frame4, 6, 75, 900, 1290, 390);

    // One point and a slope.
    QGroupBox* frame2 =
        addFrame(this, QStringLiteral("Frame2"), QStringLiteral("One point && slop"), 4575, 75, 4390, 4515);
    QGroupBox* frame6 = addFrame(frame2, QStringLiteral("Frame6"), QStringLiteral("Input data"), 150, 300, 3990, 1515);
    addLabel(frame6, QStringLiteral("Label12"), QStringLiteral("Dose"), 1350, 150, 840, 390);
    addLabel(frame6, QStringLiteral("Label10"), QStringLiteral("Response %"), 2625, 150, 840, 465);
    addLabel(frame6, QStringLiteral("Label13"), QStringLiteral("Point on the line"), 75, 600, 1290, 240)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    addBox(frame6, 7, 1350, 600, 840, 285);
    addBox(frame6, 8, 2625, 600, 840, 285);
    addLabel(frame6, QStringLiteral("Label11"), QStringLiteral("Slope"), 75, 1125, 465, 240)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    addBox(frame6, 9, 1350, 1050, 840, 285);
    addButton(frame2, 4, QStringLiteral("OK"), 3225, 1875, 840, 390)->hide();
    m_label16 = addLabel(frame2, QStringLiteral("Label16"), QStringLiteral("Label16"), 3375, 2400, 690, 240);
    m_label16->hide();
    QGroupBox* frame8 = addFrame(frame2, QStringLiteral("Frame8"), QString(), 75, 2925, 1440, 1440);
    addLabel(frame8, QStringLiteral("Label15"), QStringLiteral("Dose"), 300, 225, 840, 390);
    addBox(frame8, 11, 75, 900, 1215, 390);
    addButton(frame2, 6, QStringLiteral("Predict  >>"), 1650, 3075, 1065, 465);
    addButton(frame2, 5, QStringLiteral("Predict  <<"), 1650, 3750, 1065, 465);
    QGroupBox* frame7 = addFrame(frame2, QStringLiteral("Frame7"), QString(), 2850, 2925, 1440, 1440);
    addLabel(frame7, QStringLiteral("Label14"), QStringLiteral("Response %"), 300, 225, 840, 465);
    addBox(frame7, 10, 75, 900, 1290, 390);

    // Prediction boxes stay disabled until a line is computed; their buttons stay disabled until
    // the box they read from holds text.
    for (int n : {5, 6, 10, 11})
        m_boxes[n]->setEnabled(false);
    for (int n : {2, 3, 5, 6})
        m_commands[n]->setEnabled(false);
    // The hidden OK buttons never take focus and are left out of the tab order below.
    m_commands[1]->setFocusPolicy(Qt::NoFocus);
    m_commands[4]->setFocusPolicy(Qt::NoFocus);

    // Each setTabOrder links one widget to the next, so this list gives the tab order: left panel
    // first, then right, each prediction box followed by its button.
    const QList<QWidget*> order = {m_boxes[1], m_boxes[2], m_boxes[3], m_boxes[4], m_boxes[5],
                                   m_commands[2], m_boxes[6], m_commands[3], m_boxes[7], m_boxes[8],
                                   m_boxes[9], m_boxes[11], m_commands[6], m_boxes[10], m_commands[5]};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // On the one-point side, button 6 predicts a response and button 5 predicts a dose, the
    // reverse of the left panel's numbering.
    connect(m_commands[2], &QPushButton::clicked, this, &PredicWindow::predictTwoPointResponse);
    connect(m_commands[3], &QPushButton::clicked, this, &PredicWindow::predictTwoPointDose);
    connect(m_commands[6], &QPushButton::clicked, this, &PredicWindow::predictOnePointResponse);
    connect(m_commands[5], &QPushButton::clicked, this, &PredicWindow::predictOnePointDose);
    // Must run after every box and button exists, because the handlers capture pointers from the
    // arrays.
    wireBoxes();
}

// Index 0 is never filled; numbers outside 1..11 give nullptr.
EntryBox* PredicWindow::box(int number) const { return number >= 1 && number <= 11 ? m_boxes[number] : nullptr; }

QPushButton* PredicWindow::command(int number) const
{
    return number >= 1 && number <= 6 ? m_commands[number] : nullptr;
}

QGroupBox* PredicWindow::addFrame(QWidget* container, const QString& name, const QString& title, double left,
                                  double top, double width, double height)
{
    auto* frame = new QGroupBox(title, container);
    frame->setObjectName(name);
    frame->setGeometry(twipsRect(left, top, width, height));
    return frame;
}

QLabel* PredicWindow::addLabel(QWidget* container, const QString& name, const QString& text, double left,
                               double top, double width, double height)
{
    auto* label = new QLabel(text, container);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Column titles may take two lines; row titles keep to one.
    label->setWordWrap(height >= 390);
    label->setGeometry(twipsRect(left, top, width, height));
    return label;
}

EntryBox* PredicWindow::addBox(QWidget* container, int number, double left, double top, double width,
                               double height)
{
    // The digits, "." and Backspace, and Enter, which acts but never
    // reaches the text; a paste, a drop or an input method brings in the
    // same characters or nothing, without a message.
    auto* box = new EntryBox(u".\b\r", container);
    box->setObjectName(QStringLiteral("Text%1").arg(number));
    box->setGeometry(twipsRect(left, top, width, height));
    // Stored under the same number that appears in its object name, which is how the other methods
    // reach it.
    m_boxes[number] = box;
    return box;
}

QPushButton* PredicWindow::addButton(QWidget* container, int number, const QString& text, double left, double top,
                                     double width, double height)
{
    auto* button = new QPushButton(text, container);
    button->setObjectName(QStringLiteral("Command%1").arg(number));
    button->setGeometry(twipsRect(left, top, width, height));
    // Stored under its number, matching the CommandN object name.
    m_commands[number] = button;
    return button;
}

void PredicWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Initial focus is set only on the first show, not on later reshows.
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_boxes[1]->setFocus(Qt::OtherFocusReason);
    }
}

// ---------------------------------------------------------------------------
// Boxes

bool PredicWindow::answerRefusedKey(bool refused)
{
    // Returns false to drop a key the box refused, after showing the message; accepted keys pass.
    if (!refused)
        return true;
    prompts().message(this, QStringLiteral("only numbers"));
    return false;
}

bool PredicWindow::normalise(EntryBox* box)
{
    // An empty box counts as valid and is left as it is.
    if (box->text().isEmpty())
        return true;
    if (const auto value = readNumber(box->text())) {
        // A parsed number is rewritten in plain form; if that form is empty, the box is treated as
        // holding no number.
        const QString text = plainText(*value);
        if (!text.isEmpty()) {
            box->setText(text); // runs the box's change handling when the text changes
            return true;
        }
    }
    // The flag is set while the message shows and focus returns, so the onLeft handlers that fire
    // as focus moves return at once instead of checking again.
    m_inLeaveCheck = true;
    prompts().message(this, QStringLiteral("invaled value!"));
    moveFocus(box);
    m_inLeaveCheck = false;
    return false;
}

void PredicWindow::checkPointResponse(EntryBox* box, const QString& which)
{
    // The check runs on the raw text and does nothing unless it reports the value out of range.
    if (!ex::pointResponseOutOfRange(box->text()))
        return;
    m_inLeaveCheck = true;
    prompts().message(this, which + QStringLiteral(" point give an invaled value\nZem line can't calculate it"));
    moveFocus(box);
    m_inLeaveCheck = false;
}

void PredicWindow::wireBoxes()
{
    // The handlers capture this pointer into m_boxes by value, so they see whichever box sits in
    // each slot when they run.
    EntryBox* const* b = m_boxes;
    auto key = [](QKeyEvent* e, Qt::Key k) { return e->key() == k; };
    auto enter = [](QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; };

    // Boxes 1 to 4 form a grid with 1 and 2 above 3 and 4. Right leaves only with the caret at the
    // end, so editing inside the text still works, and returning true consumes the key.
    b[1]->onKeyDown = [=](QKeyEvent* e) {
        if ((key(e, Qt::Key_Right) && b[1]->caretAtEnd()) || enter(e)) {
            moveFocus(b[2]);
            return true;
        }
        if (key(e, Qt::Key_Down)) {
            moveFocus(b[3]);
            return true;
        }
        return false;
    };
    b[2]->onKeyDown = [=](QKeyEvent* e) {
        if (key(e, Qt::Key_Left) && b[2]->caretAtStart()) {
            moveFocus(b[1]);
            return true;
        }
        if (key(e, Qt::Key_Down)) {
            moveFocus(b[4]);
            return true;
        }
        // Enter in the first row's right box moves to the start of the second row.
        if (enter(e)) {
            moveFocus(b[3]);
            return true;
        }
        return false;
    };
    b[3]->onKeyDown = [=](QKeyEvent* e) {
        if ((key(e, Qt::Key_Right) && b[3]->caretAtEnd()) || enter(e)) {
            moveFocus(b[4]);
            return true;
        }
        if (key(e, Qt::Key_Up)) {
            moveFocus(b[1]);
            return true;
        }
        return false;
    };
    b[4]->onKeyDown = [=](QKeyEvent* e) {
        // Left leaves box 4 wherever the caret is.
        if (key(e, Qt::Key_Left)) {
            moveFocus(b[3]);
            return true;
        }
        if (key(e, Qt::Key_Up)) {
            moveFocus(b[2]);
            return true;
        }
        return false;
    };
    // On the one-point side, 7 and 8 share a row, and box 9 lies below and is reached by Down from
    // either.
    b[7]->onKeyDown = [=](QKeyEvent* e) {
        if ((key(e, Qt::Key_Right) && b[7]->caretAtEnd()) || enter(e)) {
            moveFocus(b[8]);
            return true;
        }
        if (key(e, Qt::Key_Down)) {
            moveFocus(b[9]);
            return true;
        }
        return false;
    };
    b[8]->onKeyDown = [=](QKeyEvent* e) {
        if (key(e, Qt::Key_Left) && b[8]->caretAtStart()) {
            moveFocus(b[7]);
            return true;
        }
        if (key(e, Qt::Key_Down) || enter(e)) {
            moveFocus(b[9]);
            return true;
        }
        return false;
    };
    b[9]->onKeyDown = [=](QKeyEvent* e) {
        if (key(e, Qt::Key_Up)) {
            moveFocus(b[7]);
            return true;
        }
        return false;
    };

    // The line boxes: the key filter, the rules on every change, and the
    // number check on leaving.
    for (int n : {1, 2, 3, 4, 7, 8, 9}) {
        EntryBox* box = b[n];
        // A refused key is dropped with a message, and Enter is dropped from the text; key
        // navigation is handled by onKeyDown.
        box->onKeyPress = [this](QChar c, bool refused) { return answerRefusedKey(refused) && c.unicode() != 13; };
        const bool twoPoint = n <= 4;
        // Runs on every text change, including the rewrite done by normalise.
        connect(box, &QLineEdit::textChanged, this, [this, twoPoint] {
            if (twoPoint)
                twoPointRule();
            else
                onePointRule();
        });
        box->onLeft = [this, box, n] {
            if (m_inLeaveCheck)
                return;
            if (!normalise(box))
                return;
            // Boxes 2 and 8 hold the first point's response and box 4 the second point's; only
            // these get the range check.
            if (n == 2 || n == 8)
                checkPointResponse(box, QStringLiteral("1st"));
            else if (n == 4)
                checkPointResponse(box, QStringLiteral("2nd"));
        };
    }

    // The prediction boxes: Enter predicts while the box's button is
    // enabled; any other accepted key empties the opposite box first.
    struct Prediction {
        int box, opposite, command;
        void (PredicWindow::*predict)();
    };
    const Prediction predictions[] = {
        {5, 6, 2, &PredicWindow::predictTwoPointResponse},
        {6, 5, 3, &PredicWindow::predictTwoPointDose},
        {11, 10, 6, &PredicWindow::predictOnePointResponse},
        {10, 11, 5, &PredicWindow::predictOnePointDose},
    };
    for (const Prediction& p : predictions) {
        EntryBox* box = b[p.box];
        EntryBox* opposite = b[p.opposite];
        QPushButton* button = m_commands[p.command];
        const auto predict = p.predict;
        // Enter with the button enabled predicts and is swallowed. Any other accepted key first
        // empties the opposite box so a stale result is not left beside new input, and Enter is
        // never inserted.
        box->onKeyPress = [this, opposite, button, predict](QChar c, bool refused) {
            if (c.unicode() == 13 && button->isEnabled()) {
                (this->*predict)();
                return false;
            }
            if (!answerRefusedKey(refused))
                return false;
            opposite->clear();
            return c.unicode() != 13;
        };
        // The button is enabled exactly while its box holds text.
        connect(box, &QLineEdit::textChanged, button, [button](const QString& text) { button->setEnabled(!text.isEmpty()); });
        // Prediction boxes are only normalised, with no range check.
        box->onLeft = [this, box] {
            if (!m_inLeaveCheck)
                normalise(box);
        };
    }
}

// ---------------------------------------------------------------------------
// The two lines

void PredicWindow::twoPointRule()
{
    // Clearing a box that held text emits textChanged, which also disables that box's button.
    m_boxes[5]->clear();
    m_boxes[6]->clear();
    for (int n = 1; n <= 4; ++n) {
        // Any empty input disables both prediction boxes and blanks the slope.
        if (m_boxes[n]->text().isEmpty()) {
            m_boxes[5]->setEnabled(false);
            m_boxes[6]->setEnabled(false);
            m_label6->clear();
            return;
        }
    }
    computeTwoPointLine();
}

void PredicWindow::onePointRule()
{
    m_boxes[10]->clear();
    m_boxes[11]->clear();
    for (int n = 7; n <= 9; ++n) {
        if (m_boxes[n]->text().isEmpty()) {
            m_boxes[10]->setEnabled(false);
            m_boxes[11]->setEnabled(false);
            // Unlike the two-point rule, the intercept label is left as it was.
            return;
        }
    }
    computeOnePointLine();
}

void PredicWindow::computeTwoPointLine()
{
    const ex::Line line =
        ex::twoPointLine(m_boxes[1]->text(), m_boxes[2]->text(), m_boxes[3]->text(), m_boxes[4]->text());
    switch (line.status) {
    case ex::Status::IllegalSlope:
        // The stored slope, the intercept and the prediction boxes' enabled state all stay as they
        // were.
        prompts().message(this, ex::illegalSlopeMessage());
        return;
    case ex::Status::Ok:
        // The slope is kept as a number, while the intercept is kept only as text in the hidden
        // label and parsed again for each prediction.
        m_twoPointSlope = line.slope;
        m_label6->setText(ex::figureText(line.slope));
        m_label9->setText(plainText(line.intercept));
        m_boxes[5]->setEnabled(true);
        m_boxes[6]->setEnabled(true);
        return;
    default:
        // No line from these texts: the old one stays, its slope is not shown.
        m_label6->clear();
        return;
    }
}

void PredicWindow::computeOnePointLine()
{
    const ex::Line line = ex::onePointLine(m_boxes[7]->text(), m_boxes[8]->text(), m_boxes[9]->text());
    // Any status other than Ok leaves the labels and boxes unchanged, without a message.
    if (line.status != ex::Status::Ok)
        return;
    m_label16->setText(plainText(line.intercept));
    m_boxes[10]->setEnabled(true);
    m_boxes[11]->setEnabled(true);
}

namespace {

// Shows a prediction in its target box, or says why there is none.
void showPrediction(QWidget* window, const ex::Prediction& p, EntryBox* target, EntryBox* source)
{
    // OutOfScale shows a message and returns focus to the source box; other failing statuses
    // silently change nothing.
    switch (p.status) {
    case ex::Status::Ok:
        target->setText(p.text);
        break;
    case ex::Status::OutOfScale:
        prompts().message(window, ex::outOfScaleMessage());
        moveFocus(source);
        break;
    default:
        break;
    }
}

} // namespace

void PredicWindow::predictTwoPointResponse()
{
    // Without a number in the intercept label, nothing happens.
    const auto a = readNumber(m_label9->text());
    if (!a)
        return;
    showPrediction(this, ex::responseForDose(m_boxes[5]->text(), *a, m_twoPointSlope), m_boxes[6], m_boxes[5]);
}

void PredicWindow::predictTwoPointDose()
{
    const auto a = readNumber(m_label9->text());
    if (!a)
        return;
    showPrediction(this, ex::doseForResponse(m_boxes[6]->text(), *a, m_twoPointSlope), m_boxes[5], m_boxes[6]);
}

void PredicWindow::predictOnePointResponse()
{
    const auto a = readNumber(m_label16->text());
    // The one-point slope is read fresh from box 9 rather than being stored when the line is
    // computed.
    const auto b = readNumber(m_boxes[9]->text());
    if (!a || !b)
        return;
    showPrediction(this, ex::responseForDose(m_boxes[11]->text(), *a, *b), m_boxes[10], m_boxes[11]);
}

void PredicWindow::predictOnePointDose()
{
    const auto a = readNumber(m_label16->text());
    const auto b = readNumber(m_boxes[9]->text());
    if (!a || !b)
        return;
    // Reads the response from box 10 and writes the dose into box 11.
    showPrediction(this, ex::doseForResponse(m_boxes[10]->text(), *a, *b), m_boxes[11], m_boxes[10]);
}

} // namespace zem::tools
