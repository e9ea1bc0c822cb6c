#pragma once
// A picture that works as a button: pressing the mouse on it gives it a
// single-line border, releasing removes the border, a click runs its action.

#include <QLabel>
#include <QMouseEvent>

namespace zem {

class PictureButton : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            setFrameShape(QFrame::Box);
            m_pressed = true;
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        setFrameShape(QFrame::NoFrame);
        if (m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
        m_pressed = false;
    }

private:
    bool m_pressed = false;
};

} // namespace zem
