#pragma once
// A stand-in for the main window with the controls the New Line dialog
// lays out (by their object names) and a "MainCommand" channel that
// records the codes it receives. Codes "1" (clear the line) and "2" (mark
// a new file) do the little the dialog relies on.

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zem {
class Grid;
}

namespace zem::test {

class FakeMain : public QWidget {
public:
    FakeMain();
    ~FakeMain() override;

    QStringList commands; // MainCommand codes received, in order
    QString fileTitle;

    Grid* grid1 = nullptr;
    Grid* grid2 = nullptr;
    QWidget* picture1 = nullptr;
    QLineEdit* textDose = nullptr;
    QLineEdit* text1input = nullptr;
    QLineEdit* text2input = nullptr;
    QLineEdit* textName = nullptr;
    QCheckBox* checkCo = nullptr;
    QPushButton* commandAccept = nullptr;
    QPushButton* commandEdit = nullptr;
    QPushButton* commandDel = nullptr;
    QPushButton* commandInfForm = nullptr;
    QPushButton* commandChangeOptions = nullptr;
};

// Registers a fresh FakeMain as the window "main" and creates it.
FakeMain* installFakeMain();

} // namespace zem::test
