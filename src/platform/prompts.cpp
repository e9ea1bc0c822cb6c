#include "prompts.h"

#include "activation.h"
#include "desktop.h"
#include "placement.h"
#include "waiting.h"
#include "windowframe.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QStringList>
#include <QTimer>

namespace zem {

Answer firstButton(Buttons buttons)
{
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
}

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& text, Buttons buttons, Icon icon,
                                            const QString& title, std::optional<Answer> defaultAnswer)
{
    auto made = std::make_unique<QMessageBox>(parent);
    QMessageBox& box = *made;
    box.setWindowTitle(title.isEmpty() ? programTitle() : title);
    box.setText(text);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    }
    // The default is always set explicitly: left to the style, it follows
    // the desktop's button order and may well be No or Cancel.
    QMessageBox::StandardButton b = QMessageBox::NoButton;
    switch (defaultAnswer.value_or(firstButton(buttons))) {
    case Answer::Ok: b = QMessageBox::Ok; break;
    case Answer::Cancel: b = QMessageBox::Cancel; break;
    case Answer::Yes: b = QMessageBox::Yes; break;
    case Answer::No: b = QMessageBox::No; break;
    }
    if (box.button(b))
        box.setDefaultButton(b);
    // The box is at least as wide as its frame needs to show the title
    // whole (the box sizes itself to its text only).
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return made;
}

namespace {

// The window a dialog belongs to: the shown window that asked (a dialog of
// a hidden window would go to the window manager's hidden helper window and
// fall behind the program's windows). A disabled window would disable its
// dialog with it: the active window takes its place then.
QWidget* dialogOwner(QWidget* asking)
{
    QWidget* owner = visibleOwner(asking);
    if (owner && !owner->isEnabled()) {
        QWidget* active = QApplication::activeWindow();
        if (active && active->isVisible() && active->isEnabled())
            owner = active;
    }
    return owner;
}

// A prompt that has closed gives the activation, and with it the keyboard,
// back to the window it was asked from, to the control that had it there,
// once the handler that asked has finished: the handler may close that
// window (a dialog the answer ends), and the window shown in its stead takes
// the keyboard then. (The window manager would hand it to whichever window
// it likes, often the greyed window under a dialog.) A window that is
// locked by a tool window passes it on to that tool window.
class KeyboardBackAfterPrompt {
public:
    explicit KeyboardBackAfterPrompt(QWidget* owner)
        : m_owner(owner)
    {
    }
    ~KeyboardBackAfterPrompt() { returnActivationTo(m_owner); }
    KeyboardBackAfterPrompt(const KeyboardBackAfterPrompt&) = delete;
    KeyboardBackAfterPrompt& operator=(const KeyboardBackAfterPrompt&) = delete;

private:
    QPointer<QWidget> m_owner;
};

// The window that asked waits on the prompt (platform/waiting.h): a click,
// a key or the activation reaching it goes to the prompt, and it keeps its
// state and place.
std::unique_ptr<QObject> waitsOn(QWidget* owner, QWidget* prompt)
{
    return waitOn(owner, [p = QPointer<QWidget>(prompt)]() -> QWidget* { return p; });
}

// Every dialog is window-modal: it holds up the window that asked, while
// the program's other top-level windows (the help window among them) stay
// usable beside it. A dialog run with exec() and left non-modal would
// become application-modal. Each opens centred over the window it belongs
// to, as the program's own dialogs do.
class QtPrompts final : public Prompts {
public:
    Answer message(QWidget* parent, const QString& text, Buttons buttons, Icon icon, const QString& title) override
    {
        return show(parent, text, buttons, icon, title, std::nullopt);
    }

    Answer messageWithDefault(QWidget* parent, const QString& text, Buttons buttons, Icon icon, const QString& title,
                              Answer defaultAnswer) override
    {
        return show(parent, text, buttons, icon, title, defaultAnswer);
    }

    Answer show(QWidget* parent, const QString& text, Buttons buttons, Icon icon, const QString& title,
                std::optional<Answer> defaultAnswer)
    {
        QWidget* owner = dialogOwner(parent);
        const KeyboardBackAfterPrompt back(owner);
        const std::unique_ptr<QMessageBox> made = makeMessageBox(owner, text, buttons, icon, title, defaultAnswer);
        QMessageBox& box = *made;
        box.setWindowModality(Qt::WindowModal);
        // Made window-modal, the box loses its fixed border hint: given back.
        box.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
        centreOverOwnerWhenShown(&box, owner);
        const auto kept = waitsOn(owner, &box);
        box.exec();
        const auto clicked = box.standardButton(box.clickedButton());
        switch (clicked) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Ok: return Answer::Ok;
        default:
            // Escape or the close box.
            if (buttons == Buttons::Ok)
                return Answer::Ok;
            if (buttons == Buttons::YesNo)
                return Answer::No;
            return Answer::Cancel;
        }
    }

    std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                 const QString& defaultText) override
    {
        // A fixed dialog, wide enough for its title.
        QWidget* owner = dialogOwner(parent);
        const KeyboardBackAfterPrompt back(owner);
        QInputDialog dialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                     | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                     | Qt::MSWindowsFixedSizeDialogHint);
        dialog.setWindowTitle(title.isEmpty() ? programTitle() : title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(defaultText);
        (void)dialog.sizeHint(); // the dialog lays itself out on first need
        if (QLayout* layout = dialog.layout()) {
            layout->addItem(new QSpacerItem(widthForTitle(dialog.windowTitle()), 0, QSizePolicy::Minimum,
                                            QSizePolicy::Minimum));
            layout->setSizeConstraint(QLayout::SetFixedSize);
        }
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
        centreOverOwnerWhenShown(&dialog, owner);
        const auto kept = waitsOn(owner, &dialog);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

    bool openFile(QWidget* parent, FileDialogRequest& request) override { return fileDialog(parent, request, false); }
    bool saveFile(QWidget* parent, FileDialogRequest& request) override { return fileDialog(parent, request, true); }

    std::optional<QColor> color(QWidget* parent, const QColor& initial) override
    {
        return colorWithTitle(parent, initial, QString());
    }

    std::optional<QColor> colorWithTitle(QWidget* parent, const QColor& initial, const QString& title) override
    {
        QWidget* owner = dialogOwner(parent);
        const KeyboardBackAfterPrompt back(owner);
        QColorDialog dialog(initial, owner);
        if (!title.isEmpty())
            dialog.setWindowTitle(title);
        dialog.setWindowModality(Qt::WindowModal);
        centreOverOwnerWhenShown(&dialog, owner);
        const auto kept = waitsOn(owner, &dialog);
        if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
            return std::nullopt;
        return dialog.selectedColor();
    }

private:
    static bool fileDialog(QWidget* parent, FileDialogRequest& request, bool save)
    {
        QWidget* owner = dialogOwner(parent);
        const KeyboardBackAfterPrompt back(owner);
        QFileDialog dialog(owner, request.title);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // The program asks its own overwrite question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setDefaultSuffix(QString());
        dialog.setWindowModality(Qt::WindowModal);
        const QStringList filters = qtFilterFromProgramFilter(request.filter).split(QStringLiteral(";;"));
        dialog.setNameFilters(filters);
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(request.filterIndex - 1));
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        centreOverOwnerWhenShown(&dialog, owner);
        const auto kept = waitsOn(owner, &dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        request.fileName = dialog.selectedFiles().constFirst();
        request.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
        return true;
    }
};

std::unique_ptr<Prompts>& current()
{
    static std::unique_ptr<Prompts> p = std::make_unique<QtPrompts>();
    return p;
}

} // namespace

Prompts& prompts() { return *current(); }

std::unique_ptr<Prompts> installPrompts(std::unique_ptr<Prompts> p)
{
    auto previous = std::move(current());
    current() = p ? std::move(p) : std::make_unique<QtPrompts>();
    return previous;
}

QString qtFilterFromProgramFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        const QString patterns = parts.at(i + 1);
        QString spaced = patterns;
        spaced.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses of the description.
        if (!description.contains(QLatin1Char('(')))
            description += QStringLiteral(" (") + spaced + QLatin1Char(')');
        else
            description = description.left(description.lastIndexOf(QLatin1Char('('))).trimmed()
                + QStringLiteral(" (") + spaced + QLatin1Char(')');
        out << description;
    }
    if (out.isEmpty())
        out << filter;
    return out.join(QStringLiteral(";;"));
}

} // namespace zem
