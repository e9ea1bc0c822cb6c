#pragma once
// The Reduction % window: corrected mortality by the Abbott,
// Henderson-Tilton, Schneider-Orelli and Sun-Shepard formulas, each on its
// own tab with entry boxes, a numbered result table, Copy table and Erase
// all; a Guide tab links to the four formulas.

#include "tools/reduction.h"

#include <QLabel>
#include <QWidget>

class QPushButton;

namespace zem {
class Grid;
}

namespace zem::tools {

class EntryBox;
class FormulaFrame;
class TabControl;

// A Guide link: the custom pointer shows from the press to the click.
class GuideLink : public QLabel {
    Q_OBJECT
public:
    GuideLink(const QString& text, QLabel* pointerPicture, QWidget* parent);
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_pointerPicture;
    bool m_pressed = false;
};

class AbbotWindow : public QWidget {
    Q_OBJECT
public:
    enum TabIndex { AbbottTab = 0, HendersonTab = 1, SchneiderTab = 2, SunTab = 3, GuideTab = 4 };

    explicit AbbotWindow(QWidget* parent = nullptr);

    TabControl* tabControl() const { return m_tab; }
    Grid* grid(int tab) const;
    QList<EntryBox*> boxes(int tab) const;
    QPushButton* okButton(int tab) const;
    QPushButton* copyButton(int tab) const;
    QPushButton* eraseButton(int tab) const;

    // The handlers, one per formula tab.
    void computeTab(int tab);  // "OK >"
    void copyTable(int tab);   // Copy table
    void eraseAll(int tab);    // Erase all
    void showSecondSunFormula(bool shown); // Check1

private:
    struct FormulaTab {
        reduction::Formula formula;
        Grid* grid = nullptr;
        QList<EntryBox*> boxes;
        QPushButton* ok = nullptr;
        QPushButton* copy = nullptr;
        QPushButton* erase = nullptr;
    };

    void buildAbbottTab();
    void buildHendersonTab();
    void buildSchneiderTab();
    void buildSunTab();
    void buildGuideTab();
    void buildResultArea(int tab, const QStringList& boxNames, const QStringList& headers, const QString& okName,
                         const QString& gridName, const QString& copyName, const QString& eraseName,
                         const QList<double>& boxLefts, double boxTop, double boxWidth, double okLeft,
                         double okWidth, const QRectF& gridRect, const QPointF& copyPos, const QPointF& erasePos);
    QLabel* addLabel(QWidget* page, const QString& name, const QString& text, double left, double top,
                     double width, double height, Qt::Alignment alignment = Qt::AlignHCenter | Qt::AlignBottom);
    void addRules(QWidget* page, double above, double below);
    void wireBoxes(int tab);
    void boxLeft(EntryBox* box);
    void onTabClicked(int tab);
    reduction::RefusalTexts refusalTexts() const;

    TabControl* m_tab;
    FormulaTab m_formulas[4];
    FormulaFrame* m_sunFrame = nullptr;
    QPushButton* m_check1 = nullptr;
    QLabel* m_picture1 = nullptr;
    bool m_inLeaveCheck = false;
};

} // namespace zem::tools
