#pragma once
// The start-up splash window ("Logo"): a borderless picture that plays seven
// frames (frame 0 at once, a 0.5 s pause, then one frame every 0.1 s),
// creates the main window while it is still up, and 1 s after the last frame
// centres the main window on the screen, shows it and closes itself.

#include <QPixmap>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

namespace zem {

class Logo : public QWidget {
    Q_OBJECT
public:
    explicit Logo(QWidget* parent = nullptr);

    static constexpr int kFrames = 7;
    // The picture of one frame at a size in pixels.
    static QPixmap framePicture(int index, const QSize& size, qreal devicePixelRatio = 1.0);

    // The number of the frame the picture box shows.
    int frameShown() const { return m_frameShown; }
    // The frame counter (0 to 7).
    int counter() const { return m_counter; }

    // How the main window is made (the "main" window of the registry
    // unless replaced); it is created hidden after the last frame.
    std::function<QWidget*()> createMainWindow;

    QLabel* Picture2 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;

signals:
    void frameShownChanged(int frame);

private:
    void Form_Load();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void showFrame(int index);

    QVector<QPixmap> Picture1; // the seven frames
    int m_counter = 0;
    int m_frameShown = -1;
    QPointer<QWidget> m_mainWindow;
};

// The program folder with its separator at the end, as the windows join
// page and file names to it.
QString applicationFolderWithSeparator();

} // namespace zem
