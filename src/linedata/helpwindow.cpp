/*
 * Builds the one help window: a browser pane that shows local HTML help pages, with Back, Home and
 * About buttons placed in twips. ShowHelpPage works out the page's path against the program folder
 * and stores it as the Home page in the shared settings. It then gets the window from the window
 * registry under its role and remembers the window that was active. Finally it navigates and
 * brings the help window to the front. When the program hides the help window, activation returns
 * to the remembered window through lockHolder. HelpBrowser shows a short notice in place of a
 * local page that is missing.
 */
#include "helpwindow.h"
#include "platform/pictures.h"

#include "platform/appfolder.h"
#include "platform/desktop.h"
#include "platform/activation.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include <QApplication>
#include <QDir>
#include <QHideEvent>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

// The key used by the factory registration, by the lookup in ShowHelpPage and as the window's
// object name.
const QString kRole = u"Help1"_s;

// The pictures of the Back and Home buttons.
QPixmap backPicture() { return backArrowPixmap(64, 3); }

// The house is drawn at 64 pixels and shown at 18 (pictureButton's icon size), so the antialiased
// lines stay smooth when scaled down.
QPixmap homePicture()
{
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(70, 45, 20), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Walls.
    p.setPen(outline);
    p.setBrush(QColor(245, 225, 170));
    p.drawRect(QRectF(14, 30, 36, 28));
    // Door and window.
    p.setBrush(QColor(150, 90, 40));
    p.drawRect(QRectF(27, 40, 11, 18));
    p.setBrush(QColor(170, 210, 245));
    p.drawRect(QRectF(40, 36, 7, 7));
    // Roof.
    QPainterPath roof;
    roof.moveTo(4, 33);
    roof.lineTo(32, 6);
    roof.lineTo(60, 33);
    // The roof's base at y 33 lies below the walls' top at y 30, so the roof, painted last, covers
    // the top edge of the walls.
    roof.closeSubpath();
    p.setBrush(QColor(200, 50, 40));
    p.drawPath(roof);
    return pm;
}

QToolButton* pictureButton(QWidget* parent, const char* name, const QString& text, const QPixmap& picture)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setIcon(QIcon(picture));
    b->setIconSize(QSize(18, 18));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return b;
}

} // namespace

QString helpAboutText()
{
    return u"Zem Line, probit analysis of quantal dose-response bioassays, written by the Zem Line authors."_s
        + u"\n\n"_s + u"Contact: zemline@example.org"_s;
}

// ---------------------------------------------------------------------------

HelpBrowser::HelpBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenExternalLinks(true);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // Only requests for an HTML page that is a local file and does not exist get the notice;
    // images and existing files go to the base class.
    if (type == QTextDocument::HtmlResource && name.isLocalFile() && !QFileInfo(name.toLocalFile()).isFile()) {
        // Both texts are HTML-escaped, so a name holding "<" or "&" shows as text and is not read
        // as markup.
        const QString file = QFileInfo(name.toLocalFile()).fileName().toHtmlEscaped();
        const QString folder = QDir::toNativeSeparators(QFileInfo(name.toLocalFile()).absolutePath()).toHtmlEscaped();
        return QVariant(u"<html><body><h2>Page not found</h2><p>The help page <b>%1</b> is not in the folder "
                        "<tt>%2</tt>.</p><p>The help pages are installed beside the program.</p></body></html>"_s
                            .arg(file, folder));
    }
    return QTextBrowser::loadResource(type, name);
}

// ---------------------------------------------------------------------------

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(kRole);
    setWindowTitle(u"Help"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    // Horizontal layout in twips: Home starts at 825 = 75 + 690 + 60, the end of Back plus a gap,
    // and About starts at 1650.
    Command1 = pictureButton(this, "Command1", u"Back"_s, backPicture());
    Command1->setToolTip(u"Back to the page shown before"_s);
    Command2 = pictureButton(this, "Command2", u"Home"_s, homePicture());
    Command2->setToolTip(u"Back to the page of the window you asked help for"_s);
    Command3 = new QPushButton(u"About"_s, this);
    Command3->setObjectName(u"Command3"_s);
    Command3->setAutoDefault(false);
    Command1->setGeometry(twipsRect(75, 30, 690, 540));
    Command2->setGeometry(twipsRect(825, 30, 690, 540));
    Command3->setGeometry(twipsRect(1650, 30, 615, 540));

    WB1 = new HelpBrowser(this);
    WB1->setObjectName(u"WB1"_s);
    // Only placed here; resizeEvent gives the pane its size.
    WB1->move(twipsPoint(75, 600));

    connect(Command1, &QToolButton::clicked, this, &HelpWindow::Command1_Click);
    connect(Command2, &QToolButton::clicked, this, &HelpWindow::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &HelpWindow::Command3_Click);

    // Never lower than 2500 twips; 11700 x 8400 each time it is created.
    setMinimumHeight(twipsToPixels(2500));
    setMinimumWidth(twipsToPixels(2400));
    resize(twipsSize(11700, 8400));
}

// The path becomes a file URL, so a missing page reaches HelpBrowser::loadResource and shows the
// notice.
void HelpWindow::navigate(const QString& path) { WB1->setSource(QUrl::fromLocalFile(path)); }

void HelpWindow::Command1_Click()
{
    // No earlier page: nothing happens.
    if (WB1->isBackwardAvailable())
        WB1->backward();
}

// Home reloads the page that ShowHelpPage stored last, even if another window asked for it.
void HelpWindow::Command2_Click() { navigate(shared().appSettings.CurrentHelpPage); }

void HelpWindow::Command3_Click() { prompts().message(this, helpAboutText(), Buttons::Ok, Icon::None, u"About"_s); }

void HelpWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    // The pane keeps a margin of 150 twips across (75 on each side) and 675 down (600 above, 75
    // below). std::max stops a negative size when the window is smaller than these margins.
    WB1->resize(std::max(0, width() - twipsToPixels(150)), std::max(0, height() - twipsToPixels(675)));
}

void HelpWindow::setAskedFrom(QWidget* window)
{
    // A null window, or a request made from the help window itself, keeps the window stored
    // before.
    if (window && window->window() != this)
        m_askedFrom = window->window();
}

void HelpWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Closed (not minimised): the window it was asked from takes the
    // keyboard again, or the window that window is waiting on.
    if (event->spontaneous() || !m_askedFrom || !m_askedFrom->isVisible() || m_askedFrom->isMinimized())
        return;
    returnActivationTo(lockHolder(m_askedFrom));
}

void ShowHelpPage(const QString& page)
{
    // Read before the help window is shown, because showing and activating it makes it the active
    // window.
    QWidget* askedFrom = QApplication::activeWindow();
    AppSettings& settings = shared().appSettings;
    // Stored in the shared settings, so the Home button returns to this page later.
    settings.CurrentHelpPage = QDir(applicationFolder()).filePath(page);
    auto* help = qobject_cast<HelpWindow*>(window(kRole));
    if (!help) {
        prompts().message(nullptr, u"An error occur at loading help"_s, Buttons::Ok);
        return;
    }
    help->setAskedFrom(askedFrom);
    help->navigate(settings.CurrentHelpPage);
    help->show();
    // show() does not restore a minimised window; showNormal() does.
    if (help->isMinimized())
        help->showNormal();
    // Brings a reused window to the front and gives it the keyboard.
    help->raise();
    help->activateWindow();
}

void registerHelpWindow()
{
    registerWindowFactory(kRole, [] { return new HelpWindow; });
}

} // namespace zem
