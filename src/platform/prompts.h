#pragma once
// Every message box, input box, file dialog and colour dialog of the program
// goes through this interface. The program installs the Qt one; tests install
// a scripted one (tests/support) that answers in order and records the texts.

#include <QColor>
#include <QString>
#include <memory>
#include <optional>

class QMessageBox;
class QWidget;

namespace zem {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };
enum class Icon { None, Information, Exclamation, Critical, Question };

// The program's name: the title of a message box that names none.
inline QString programTitle() { return QStringLiteral("Zem Line"); }

struct FileDialogRequest {
    QString title;
    // Filter in the program's form: "Zem Line files (*.zem)|*.zem|Text (*.txt)|*.txt"
    QString filter;
    int filterIndex = 1;  // 1-based, as chosen on entry; updated on return
    QString fileName;     // initial name or folder; the chosen path on return
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // An empty title means the program's title.
    virtual Answer message(QWidget* parent, const QString& text, Buttons buttons = Buttons::Ok,
                           Icon icon = Icon::None, const QString& title = QString()) = 0;
    // As message(), with `defaultAnswer` (one of the buttons) the button that
    // Enter presses; message() itself makes the first button (OK or Yes) the
    // default.
    virtual Answer messageWithDefault(QWidget* parent, const QString& text, Buttons buttons, Icon icon,
                                      const QString& title, Answer defaultAnswer)
    {
        (void)defaultAnswer;
        return message(parent, text, buttons, icon, title);
    }
    // nullopt when cancelled.
    virtual std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title = QString(),
                                         const QString& defaultText = QString()) = 0;
    // false when cancelled; on true request.fileName holds the chosen path and
    // request.filterIndex the chosen filter.
    virtual bool openFile(QWidget* parent, FileDialogRequest& request) = 0;
    // Save dialogs ask no overwrite question and add no extension.
    virtual bool saveFile(QWidget* parent, FileDialogRequest& request) = 0;
    virtual std::optional<QColor> color(QWidget* parent, const QColor& initial) = 0;
    // The colour dialog with a title of its own; nullopt when cancelled.
    virtual std::optional<QColor> colorWithTitle(QWidget* parent, const QColor& initial, const QString& title)
    {
        (void)title;
        return color(parent, initial);
    }
};

// The prompts in force (the Qt dialogs unless another was installed).
Prompts& prompts();
// Installs another implementation; returns the previous one. Passing nullptr
// returns to the Qt dialogs.
std::unique_ptr<Prompts> installPrompts(std::unique_ptr<Prompts> prompts);

// The first button of a set (OK or Yes): the default of message().
Answer firstButton(Buttons buttons);
// The Qt message box the program shows, made but not run: title, text,
// icon, buttons and the default button, set explicitly whatever the
// desktop's button order (`defaultAnswer` unset: the first button).
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& text, Buttons buttons, Icon icon,
                                            const QString& title, std::optional<Answer> defaultAnswer);

// Qt name filter list from the program's "Description|*.ext|..." form.
QString qtFilterFromProgramFilter(const QString& filter);

// Short form: a message with OK and the program's title.
inline void showMessage(QWidget* parent, const QString& text, Icon icon = Icon::None,
                        const QString& title = QString())
{
    prompts().message(parent, text, Buttons::Ok, icon, title);
}

} // namespace zem
