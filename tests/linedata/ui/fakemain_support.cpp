#include "fakemain_support.h"

#include "platform/grid.h"
#include "platform/twips.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace zem::test {

namespace {
// make creates a W owned by its parent, so Qt deletes it with the parent. It sets the object name
// the tests search by and converts the twips rectangle to pixels through twipsRect.
template <typename W>
W* make(QWidget* parent, const char* name, double left, double top, double width, double height)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(twipsRect(left, top, width, height));
    return w;
}
}

FakeMain::FakeMain()
{
    setObjectName(QStringLiteral("main"));
    // 11700 by 8400 twips, large enough for Picture1 at 225, 675 with its 11275 by 7000 size.
    resize(twipsSize(11700, 8400));
    commandInfForm = make<QPushButton>(this, "CommandInf_form", 3225, 0, 550, 550);
    commandChangeOptions = make<QPushButton>(this, "CommandChgangeOptions", 2625, 0, 550, 550);
    textName = make<QLineEdit>(this, "TextName", 3900, 225, 2500, 315);
    picture1 = make<QWidget>(this, "Picture1", 225, 675, 11275, 7000);
    checkCo = make<QCheckBox>(picture1, "CheckCo", 0, 0, 315, 430);
    textDose = make<QLineEdit>(picture1, "TextDose", 350, 50, 900, 350);
    text1input = make<QLineEdit>(picture1, "Text1input", 1350, 50, 900, 350);
    text2input = make<QLineEdit>(picture1, "Text2input", 2350, 50, 900, 350);
    commandAccept = make<QPushButton>(picture1, "CommandAccept", 3350, 0, 900, 430);
    commandEdit = make<QPushButton>(picture1, "CommandEdit", 4350, 0, 900, 430);
    commandDel = make<QPushButton>(picture1, "CommandDel", 5325, 0, 405, 430);
    grid1 = make<Grid>(picture1, "Grid1", 0, 450, 5725, 6500);
    grid2 = make<Grid>(picture1, "Grid2", 5925, 450, 5265, 5900);
    // CheckCo starts hidden; only a per-treatment layout shows it.
    checkCo->hide();
    // Picture1 and the three top controls start disabled, so a test can see the dialog's OK enable
    // them.
    for (QWidget* w : std::initializer_list<QWidget*>{picture1, textName, commandInfForm, commandChangeOptions})
        w->setEnabled(false);
    // Grid1 starts at 2 by 3 and Grid2 at 2 by 4, the same sizes that code "1" restores below.
    grid1->setRows(2);
    grid1->setCols(3);
    grid2->setRows(2);
    grid2->setCols(4);

    CommandChannel& channel = commandChannel(QStringLiteral("MainCommand"));
    // Clearing first drops any handlers a previous FakeMain left on this process-wide channel, so
    // each code reaches only this window's lambdas.
    channel.clear();
    // Code "1" resets the line: empty labels, both grids back to two rows, no file title and
    // DataChanged false, the state the dialog then lays out.
    channel.on(QStringLiteral("1"), [this] {
        commands << QStringLiteral("1");
        shared().lineLabels = LineLabels{};
        commandInfForm->setEnabled(false);
        commandChangeOptions->setEnabled(false);
        grid1->clear();
        grid1->setRows(2);
        grid1->setCols(3);
        grid2->clear();
        grid2->setCols(4);
        grid2->setRows(2);
        fileTitle.clear();
        shared().DataChanged = false;
    });
    channel.on(QStringLiteral("2"), [this] {
        commands << QStringLiteral("2");
        fileTitle = QStringLiteral("New file");
    });
    // Code "4" is only recorded; the pending-import test expects it to follow "1" and "2".
    channel.on(QStringLiteral("4"), [this] { commands << QStringLiteral("4"); });
}

// The handlers capture this, so they are removed before the window goes, and a later send cannot
// reach a deleted object.
FakeMain::~FakeMain() { commandChannel(QStringLiteral("MainCommand")).clear(); }

FakeMain* installFakeMain()
{
    // The factory replaces any earlier "main" entry; window() then builds it, so each test gets a
    // new FakeMain.
    registerWindowFactory(QStringLiteral("main"), [] { return new FakeMain(); });
    return static_cast<FakeMain*>(window(QStringLiteral("main")));
}

} // namespace zem::test
