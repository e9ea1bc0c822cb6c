/*
 * A tool dialog for choosing a line's colour and style: fifteen palette swatches, a list of style
 * samples, and a preview of the current choice. Clicking a swatch frames it and colours the
 * preview, the colour button sets a colour from the prompt, and moving the style row redraws the
 * preview. openCustomLineDialog replaces any earlier dialog, seeds the row and colour, and then
 * sends "1" on the dialog's command channel. The constructor's handler turns that into a TextMsg
 * change that redraws the preview. OK sends "8" on RtvoutCommand; closing or destruction
 * re-enables the Rtvout window.
 */
#include "comparison/customlinedialog.h"
#include "platform/desktop.h"

#include "comparison/linelook.h"
#include "comparison/palette.h"
#include "platform/grid.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "shared/commandchannel.h"
#include "shared/windowregistry.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

// Cleared in the constructor and the destructor, so no handler outlives the dialog that registered
// it.
const QString kChannel = u"FormCustomLineCommand"_s;

// Swatch i stands in row i / 3, column i % 3.
constexpr double kSwatchLefts[3] = {75, 825, 1575};
// Fifteen swatches in 3 columns and 5 rows: swatch 7 stands at (825, 1125).
constexpr double kSwatchTops[5] = {75, 600, 1125, 1650, 2175};
constexpr double kSwatchWidth = 615;
constexpr double kSwatchHeight = 465;

// A sample of a line style as the style list shows it: a white box of
// 1800 x 465 twips with a line from (50, 250) to (1700, 250).
QPixmap styleSample(int style, const QColor& color)
{
    // The sample is drawn once into a pixmap, so the list shows a fixed picture per style.
    QPixmap pm(twipsSize(1800, 465));
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(linePen(color, style));
    const int y = twipsToPixels(250);
    p.drawLine(twipsToPixels(50), y, twipsToPixels(1700), y);
    return pm;
}

// A swatch: a box filled with its colour that reports clicks.
class Swatch : public QFrame {
public:
    Swatch(QWidget* parent, const QColor& color, std::function<void()> clicked)
        : QFrame(parent)
        , m_clicked(std::move(clicked))
    {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        // With auto-fill on, the Window colour set in the palette is what fills the box.
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, color);
        setPalette(pal);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Fires only when the left button is released inside the box, so dragging off a swatch
        // cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

// The line whose look is being customised: the legend's current row + 1 in
// the relative results window.
int legendLine()
{
    QWidget* results = existingWindow(u"Rtvout"_s);
    const Grid* legend = results ? results->findChild<Grid*>(u"Grid3"_s) : nullptr;
    return legend ? legend->row() + 1 : 1;
}

} // namespace

// ---------------------------------------------------------------------------
// The preview

LinePreview::LinePreview(QWidget* parent)
    : QFrame(parent)
{
    // The white background is painted even before any line has been drawn.
    setObjectName(u"Picture2"_s);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void LinePreview::drawLine(int style)
{
    // Nothing is drawn until this first call, since m_drawn starts false.
    m_style = style;
    m_drawn = true;
    update();
}

void LinePreview::paintEvent(QPaintEvent* event)
{
    // The frame and background are painted first, and the line goes over them at 200 twips down.
    QFrame::paintEvent(event);
    if (!m_drawn)
        return;
    QPainter p(this);
    p.setPen(linePen(m_color, m_style));
    const int y = twipsToPixels(200);
    p.drawLine(twipsToPixels(50), y, twipsToPixels(1700), y);
}

// ---------------------------------------------------------------------------
// The dialog

FormCustomLine::FormCustomLine(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(u"FormCustomLine"_s);
    setWindowTitle(u"Customize line"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsSize(4245, 4365));

    for (int i = 0; i < 15; ++i) {
        // Each swatch's lambda captures its own index, which Picture1_Click uses both for placing
        // the frame and for the colour.
        auto* swatch = new Swatch(this, PaletteColor(i), [this, i] { Picture1_Click(i); });
        swatch->setObjectName(u"Picture1_%1"_s.arg(i));
        swatch->setGeometry(twipsRect(kSwatchLefts[i % 3], kSwatchTops[i / 3], kSwatchWidth, kSwatchHeight));
        m_swatches[static_cast<std::size_t>(i)] = swatch;
    }
    m_shape1 = new QFrame(this);
    m_shape1->setObjectName(u"Shape1"_s);
    m_shape1->setFrameShape(QFrame::Box);
    m_shape1->setLineWidth(2);
    // Mouse-transparent so clicks pass through to the swatch beneath. It is 75 twips larger than a
    // swatch in each direction and stays hidden until a swatch is chosen.
    m_shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shape1->resize(twipsSize(690, 540));
    m_shape1->hide();

    // The style list: one row per style, each showing a sample line in the
    // default text colour.
    m_grid3 = new Grid(this);
    m_grid3->setObjectName(u"Grid3"_s);
    m_grid3->setGeometry(twipsRect(2325, 75, 1800, 2565));
    m_grid3->setCols(1);
    m_grid3->setRows(kLineStyleCount);
    m_grid3->setColWidthTwips(0, 1750);
    m_grid3->setColAlignment(0, Qt::AlignCenter);
    m_grid3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid3->setShowGrid(false);
    const QColor textColor = palette().color(QPalette::WindowText);
    for (int i = 0; i < kLineStyleCount; ++i) {
        m_grid3->setRowHeightTwips(i, 500);
        // The cell text is cleared so only the sample picture shows.
        m_grid3->setTextMatrix(i, 0, QString());
        m_grid3->setCellPicture(i, 0, styleSample(i, textColor));
    }
    m_grid3->setRow(0);
    m_grid3->setCol(0);
    // Any change of the current row redraws the preview in the newly selected style.
    connect(m_grid3, &QTableWidget::currentCellChanged, this, [this] { RedrawLinePreview(); });

    m_picture2 = new LinePreview(this);
    m_picture2->setGeometry(twipsRect(2325, 2850, 1800, 500));

    m_command1 = new QPushButton(u"Customize color"_s, this);
    m_command1->setObjectName(u"Command1"_s);
    m_command1->setGeometry(twipsRect(75, 2850, 2190, 540));
    m_command2 = new QPushButton(u"OK"_s, this);
    m_command2->setObjectName(u"Command2"_s);
    m_command2->setGeometry(twipsRect(500, 3600, 1400, 600));
    m_command3 = new QPushButton(u"Cancel"_s, this);
    m_command3->setObjectName(u"Command3"_s);
    m_command3->setGeometry(twipsRect(2345, 3600, 1400, 600));
    connect(m_command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(m_command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(m_command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    installDialogKeys(this, m_command2, m_command3);

    // The command channel.
    m_textMsg = new QLineEdit(this);
    m_textMsg->setObjectName(u"TextMsg"_s);
    m_textMsg->hide();
    connect(m_textMsg, &QLineEdit::textChanged, this, [this] { commandChanged(); });
    CommandChannel& channel = commandChannel(kChannel);
    // Any handler from an earlier dialog is dropped before this one registers. The QPointer makes
    // a message arriving after deletion do nothing.
    channel.clear();
    QPointer<FormCustomLine> self(this);
    channel.on(u"1"_s, [self] {
        if (self)
            self->m_textMsg->setText(u"1"_s);
    });
}

FormCustomLine::~FormCustomLine()
{
    // The channel is cleared here as well as in the constructor.
    commandChannel(kChannel).clear();
    // However the dialog goes, the relative results window is usable again.
    if (QWidget* results = existingWindow(u"Rtvout"_s))
        results->setEnabled(true);
}

void FormCustomLine::commandChanged()
{
    // The text is cleared after acting on it, so the next "1" changes it again and fires
    // textChanged. The clear itself re-enters with empty text, which does nothing.
    if (m_textMsg->text() == u"1"_s)
        RedrawLinePreview();
    if (!m_textMsg->text().isEmpty())
        m_textMsg->clear();
}

void FormCustomLine::RedrawLinePreview()
{
    // The row may be -1 or past the end; it is held within the style range.
    m_picture2->drawLine(std::clamp(m_grid3->row(), 0, kLineStyleCount - 1));
}

void FormCustomLine::Picture1_Click(int index)
{
    // The frame stands 40 twips left of and above the swatch.
    m_shape1->move(twipsPoint(kSwatchLefts[index % 3] - 40, kSwatchTops[index / 3] - 40));
    m_shape1->show();
    m_shape1->raise();
    m_picture2->setDrawColor(PaletteColor(index));
    RedrawLinePreview();
}

void FormCustomLine::Command1_Click()
{
    // The colour dialog starts on the line's stored colour, not on what was
    // picked so far here.
    const std::optional<QColor> chosen =
        prompts().colorWithTitle(this, storedLineColor(legendLine()), u"Change line color"_s);
    // A cancelled prompt or an invalid colour leaves the current choice as it is.
    if (!chosen || !chosen->isValid())
        return;
    m_picture2->setDrawColor(*chosen);
    // The colour no longer matches a swatch, so the frame is hidden.
    m_shape1->hide();
    RedrawLinePreview();
}

void FormCustomLine::Command2_Click()
{
    // The relative results window reads the preview before the dialog goes.
    commandChannel(u"RtvoutCommand"_s).send(u"8"_s);
    close();
}

void FormCustomLine::Command3_Click() { close(); }

void FormCustomLine::closeEvent(QCloseEvent* event)
{
    // With WA_DeleteOnClose, closing also destroys the dialog, so the destructor re-enables the
    // window a second time.
    if (QWidget* results = existingWindow(u"Rtvout"_s))
        results->setEnabled(true);
    QWidget::closeEvent(event);
}

FormCustomLine* openCustomLineDialog(QWidget* opener, int lineStyle, const QColor& lineColor)
{
    // A dialog left from an earlier opening is replaced by a fresh one.
    if (QWidget* old = existingWindow(u"FormCustomLine"_s))
        delete old;
    // Null if the registered factory does not yield a FormCustomLine; the caller then gets nothing
    // opened.
    auto* dialog = qobject_cast<FormCustomLine*>(window(u"FormCustomLine"_s));
    if (!dialog)
        return nullptr;
    // The style and colour are set before the "1" message, so the redraw it triggers shows both.
    dialog->styleList()->setRow(std::clamp(lineStyle, 0, kLineStyleCount - 1));
    dialog->preview()->setDrawColor(lineColor);
    commandChannel(kChannel).send(u"1"_s);
    openToolWindow(dialog, opener, OpenAt::OverOpenerEachTime);
    // Focus goes to the style list so the keyboard moves through the styles at once.
    dialog->styleList()->setFocus();
    return dialog;
}

void registerCustomLineDialog()
{
    // The factory creates a dialog with no parent; openCustomLineDialog positions it over its
    // opener.
    registerWindowFactory(u"FormCustomLine"_s, [] { return new FormCustomLine(); });
}

} // namespace zem
