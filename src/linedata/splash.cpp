/*
 * Draws and runs the animated splash screen and then opens the main window. The constructor paints
 * every frame of a growing probit plot in advance. Timer1 waits 500 ms once and then hands over to
 * Timer2, which shows one frame every 100 ms. After the last frame, Timer2 gives way to Timer3 and
 * the main window is created but kept hidden. Timer3's single tick centres and shows that window
 * and closes the splash, which deletes itself on close.
 */
#include "splash.h"

#include "platform/appfolder.h"
#include "platform/placement.h"
#include "platform/twips.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace zem {

QString applicationFolderWithSeparator()
{
    QString folder = applicationFolder();
    // Either separator counts, so a folder that already ends in a backslash gets no second slash.
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder;
}

namespace {

// The curve of the picture: a probit line seen on a percentage scale.
double responseAt(double x) // x in 0..1 across the plot
{
    // The curve's midpoint is at x = 0.52, where z = 0. The factor 6.2 sets its steepness: at x =
    // 0, z is about -3.2 and the response is near 0, and at x = 1 it is near 1.
    const double z = (x - 0.52) * 6.2;
    // Half of erfc(-z/√2) is the standard normal distribution function of z, so z = 0 gives
    // exactly 0.5.
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

} // namespace

QPixmap Logo::framePicture(int index, const QSize& size, qreal devicePixelRatio)
{
    // An out-of-range index is clamped to the first or last frame rather than refused.
    index = std::clamp(index, 0, kFrames - 1);
    // The pixmap holds device pixels while the painter works in the logical units of size, so the
    // frame stays sharp on high-density screens.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    const double w = size.width();
    const double h = size.height();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Background.
    QLinearGradient back(0, 0, w, h);
    back.setColorAt(0, QColor(14, 36, 72));
    back.setColorAt(0.55, QColor(20, 72, 110));
    back.setColorAt(1, QColor(28, 112, 130));
    p.fillRect(QRectF(0, 0, w, h), back);
    // A soft light from the top right.
    QRadialGradient glow(QPointF(w * 0.85, h * 0.1), w * 0.7);
    glow.setColorAt(0, QColor(255, 255, 255, 45));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(0, 0, w, h), glow);

    // Name and subtitle.
    QFont title(u"DejaVu Sans"_s);
    title.setBold(true);
    title.setPixelSize(static_cast<int>(h * 0.17));
    p.setFont(title);
    const QRectF titleBox(w * 0.06, h * 0.05, w * 0.9, h * 0.22);
    p.setPen(QColor(0, 0, 0, 90));
    // The title is drawn twice: first a translucent black copy offset by 1.5 units as its shadow,
    // then the white text on top.
    p.drawText(titleBox.translated(1.5, 1.5), Qt::AlignLeft | Qt::AlignVCenter, u"Zem Line"_s);
    p.setPen(Qt::white);
    p.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, u"Zem Line"_s);
    QFont sub(u"DejaVu Sans"_s);
    // The subtitle never goes below 8 pixels, however small the picture is.
    sub.setPixelSize(std::max(8, static_cast<int>(h * 0.055)));
    p.setFont(sub);
    p.setPen(QColor(175, 215, 240));
    p.drawText(QRectF(w * 0.065, h * 0.25, w * 0.9, h * 0.08), Qt::AlignLeft | Qt::AlignVCenter,
               u"Probit analysis of dose-response bioassays"_s);

    // The plot panel.
    const QRectF panel(w * 0.06, h * 0.36, w * 0.88, h * 0.47);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.setBrush(QColor(255, 255, 255, 28));
    p.drawRoundedRect(panel, 6, 6);
    const QRectF plot = panel.adjusted(panel.width() * 0.08, panel.height() * 0.1, -panel.width() * 0.05,
                                       -panel.height() * 0.16);
    // Grid lines and axes.
    p.setPen(QPen(QColor(255, 255, 255, 40), 1, Qt::DotLine));
    for (int i = 1; i < 4; ++i) {
        const double y = plot.top() + plot.height() * i / 4;
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    p.setPen(QPen(QColor(220, 235, 245), 1.4));
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    for (int i = 1; i <= 4; ++i) {
        const double x = plot.left() + plot.width() * i / 5;
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3));
    }

    // Maps fractions of the plot to points, with y measured upward from the bottom edge because
    // screen y grows downward.
    auto at = [&plot](double x, double y) {
        return QPointF(plot.left() + x * plot.width(), plot.bottom() - y * plot.height());
    };

    // The fitted line grows across the frames.
    const double reach = std::min(1.0, (index + 1) / 6.0);
    QPainterPath curve;
    const int steps = 60;
    for (int i = 0; i <= steps; ++i) {
        const double x = reach * i / steps;
        const QPointF pt = at(x, responseAt(x));
        if (i == 0)
            curve.moveTo(pt);
        else
            curve.lineTo(pt);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 196, 60), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curve);

    // Observed points appear one per frame.
    const double xs[6] = {0.1, 0.27, 0.42, 0.56, 0.72, 0.9};
    const double scatter[6] = {0.02, -0.04, 0.05, -0.05, 0.04, -0.01};
    // Frame index shows that many points, up to six: frame 0 none, frame 3 the first three.
    for (int i = 0; i < 6 && i < index; ++i) {
        // Each point is the curve value plus its fixed offset, kept within 0.02 to 0.98 so no dot
        // sits on the axis or the plot's top edge.
        const QPointF pt = at(xs[i], std::clamp(responseAt(xs[i]) + scatter[i], 0.02, 0.98));
        p.setPen(QPen(QColor(255, 255, 255), 1.2));
        p.setBrush(QColor(90, 200, 255));
        p.drawEllipse(pt, 3.2, 3.2);
    }

    // The LD50 drop lines on the last frame.
    if (index == kFrames - 1) {
        // The drop lines meet at the curve's midpoint, where responseAt(0.52) is exactly 0.5.
        const QPointF mid = at(0.52, 0.5);
        QPen dash(QColor(255, 255, 255, 170), 1, Qt::DashLine);
        p.setPen(dash);
        p.drawLine(at(0, 0.5), mid);
        p.drawLine(mid, at(0.52, 0));
        QFont small(u"DejaVu Sans"_s);
        small.setPixelSize(std::max(7, static_cast<int>(h * 0.05)));
        small.setBold(true);
        p.setFont(small);
        p.setPen(Qt::white);
        p.drawText(QRectF(mid.x() + 4, mid.y() - h * 0.075, w * 0.2, h * 0.06), Qt::AlignLeft | Qt::AlignVCenter,
                   u"LD50"_s);
    }

    // Progress bar and status line.
    const QRectF bar(w * 0.06, h * 0.9, w * 0.88, std::max(3.0, h * 0.022));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 45));
    p.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    QLinearGradient fill(bar.topLeft(), bar.topRight());
    fill.setColorAt(0, QColor(255, 196, 60));
    fill.setColorAt(1, QColor(255, 150, 50));
    p.setBrush(fill);
    QRectF done = bar;
    // The filled part is (index + 1) / kFrames of the bar, so the last frame fills it completely.
    done.setWidth(bar.width() * (index + 1) / kFrames);
    p.drawRoundedRect(done, bar.height() / 2, bar.height() / 2);

    QFont status(u"DejaVu Sans"_s);
    status.setPixelSize(std::max(7, static_cast<int>(h * 0.045)));
    p.setFont(status);
    p.setPen(QColor(200, 225, 240));
    // The dots cycle from one to three with the frame: index 0 shows one, 2 shows three, and 3
    // shows one again.
    const QString state = index == kFrames - 1 ? u"Ready"_s : u"Loading"_s + QString(index % 3 + 1, u'.');
    p.drawText(QRectF(w * 0.06, h * 0.835, w * 0.5, h * 0.06), Qt::AlignLeft | Qt::AlignVCenter, state);
    p.drawText(QRectF(w * 0.44, h * 0.835, w * 0.5, h * 0.06), Qt::AlignRight | Qt::AlignVCenter,
               u"Version 2.0"_s);
    // The painter is ended before the pixmap is returned, so all drawing on it is finished.
    p.end();
    return pixmap;
}

Logo::Logo(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"Logo"_s);
    // Together with the close() in Timer3_Timer, this deletes the splash once the main window is
    // shown.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsSize(4605, 3255));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(10, 28, 56));
    setPalette(pal);
    setAutoFillBackground(true);

    Picture2 = new QLabel(this);
    Picture2->setObjectName(u"Picture2"_s);
    Picture2->setGeometry(twipsRect(75, 75, 4410, 3060));

    // Without a primary screen, the frames are drawn at ratio 1.
    const qreal ratio = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
    // Every frame is painted once here at the label's size, so showFrame only swaps pixmaps.
    for (int i = 0; i < kFrames; ++i)
        Picture1.push_back(framePicture(i, Picture2->size(), ratio));

    // The main window is looked up by name only when it is called, after the last frame.
    createMainWindow = [] { return zem::window(u"main"_s); };

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    // Timer1 gives the first frame 500 ms, Timer2 steps the frames every 100 ms, and Timer3 holds
    // the last frame for a second before the main window appears.
    Timer1->setInterval(500);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(u"Timer2"_s);
    Timer2->setInterval(100);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(u"Timer3"_s);
    Timer3->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Logo::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &Logo::Timer2_Timer);
    connect(Timer3, &QTimer::timeout, this, &Logo::Timer3_Timer);

    Form_Load();
}

void Logo::Form_Load()
{
    showFrame(0);
    shared().appSettings.ApplicationFolder = applicationFolderWithSeparator();
    // Centred on the screen.
    centreOnScreen(this);
    Timer1->start();
}

void Logo::showFrame(int index)
{
    // An index outside the painted frames is ignored, and the frame shown stays.
    if (index < 0 || index >= Picture1.size())
        return;
    Picture2->setPixmap(Picture1.at(index));
    m_frameShown = index;
    emit frameShownChanged(index);
}

void Logo::Timer1_Timer()
{
    // Timer1 stops itself on its first tick, so its pause happens only once.
    Timer2->start();
    Timer1->stop();
}

void Logo::Timer2_Timer()
{
    // Each tick shows frame m_counter and then advances it. The check below stops the stepping
    // after frame kFrames - 1.
    showFrame(m_counter);
    ++m_counter;
    if (m_counter >= kFrames) {
        Timer2->stop();
        Timer3->start();
        // Created now (its load runs at once) and kept hidden.
        if (createMainWindow)
            m_mainWindow = createMainWindow();
    }
}

void Logo::Timer3_Timer()
{
    // When no main window was obtained, nothing is shown, but the splash still closes.
    if (QWidget* main = m_mainWindow.data()) {
        // The frame the window manager adds takes its room from the
        // window's client area: its outer size is its size now.
        centreOnScreen(main, this, main->frameGeometry().size());
        main->show();
        main->raise();
        main->activateWindow();
    }
    // Stopped so that the window is shown and the splash closed only once.
    Timer3->stop();
    close();
}

} // namespace zem
