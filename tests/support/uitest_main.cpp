// Main of the window tests: a QApplication on the offscreen platform, and
// the program's desktop conventions and scripted prompts installed for the whole run so no real dialog can block.

#include "scriptedprompts.h"

#include "platform/desktop.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The program's fonts and keyboard rules, as the program sets them.
    zem::applyDesktopConventions(app);
    zem::installPrompts(std::make_unique<zem::test::ScriptedPrompts>());
    return RUN_ALL_TESTS();
}
