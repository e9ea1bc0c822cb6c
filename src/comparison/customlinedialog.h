#pragma once
// The Customize line dialog ("FormCustomLine", caption "Customize line"):
// the colour and line style of one compared line, chosen from fifteen
// palette swatches or the colour dialog and from a list of the five styles,
// with a preview line. The choice is held by the preview itself (its drawing
// colour and style); OK hands it to the relative results window through
// RtvoutCommand "8" before the dialog closes. The dialog is made afresh at
// every opening and keeps its opener disabled while it is open.

#include <QColor>
#include <QFrame>
#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;

namespace zem {

class Grid;

// The preview box: a white box showing one horizontal line in its drawing
// colour and style.
class LinePreview : public QFrame {
    Q_OBJECT
public:
    explicit LinePreview(QWidget* parent = nullptr);
    QColor drawColor() const { return m_color; }
    void setDrawColor(const QColor& color) { m_color = color; }
    int drawStyle() const { return m_style; }
    // Clears the box and draws the line in the current colour and `style`.
    void drawLine(int style);
    bool lineDrawn() const { return m_drawn; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::black;
    int m_style = 0;
    bool m_drawn = false;
};

class FormCustomLine : public QWidget {
    Q_OBJECT
public:
    explicit FormCustomLine(QWidget* parent = nullptr);
    ~FormCustomLine() override;

    Grid* styleList() const { return m_grid3; }
    LinePreview* preview() const { return m_picture2; }

    // FormCustomLineCommand "1".
    void RedrawLinePreview();
    void Picture1_Click(int index);
    void Command1_Click(); // "Customize color"
    void Command2_Click(); // OK
    void Command3_Click(); // Cancel

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void commandChanged();

    std::array<QFrame*, 15> m_swatches{};
    QFrame* m_shape1 = nullptr;
    Grid* m_grid3 = nullptr;
    LinePreview* m_picture2 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_command3 = nullptr;
    QLineEdit* m_textMsg = nullptr;
};

// The opener's steps: makes the dialog afresh, disables `opener` until the
// dialog closes, puts the style list on `lineStyle` and the preview on
// `lineColor`, has the preview drawn (FormCustomLineCommand "1"), shows the
// dialog and puts the focus into the style list.
FormCustomLine* openCustomLineDialog(QWidget* opener, int lineStyle, const QColor& lineColor);

// Registers the dialog as window "FormCustomLine".
void registerCustomLineDialog();

} // namespace zem
