#pragma once
// The main window: home of the current line. A row of buttons for the file
// commands, the tools and help; the treatment name; and the data area with
// the entry row (dose, one or two values, the "C" box, Accept, Edit,
// Delete), the data sheet `Grid1`, the calculation sheet `Grid2` and
// Calculate. Other windows drive it through the "MainCommand" channel and
// find its controls by their object names.

#include "linedata/datasheet.h"
#include "shared/handover.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace zem {

class FileOptions;
struct Version1Options;

// Writes the options of a version-1 file into the New Line dialog's
// controls, as opening such a file does. Returns the error's text, changing
// nothing, when a control cannot take a value.
std::optional<QString> putVersion1Options(FileOptions* dialog, const Version1Options& options);

// A tool window that writes into the current line (the information sheet,
// Change options) writes only into the line it was opened on: when that
// line is cleared or replaced while the window is open (a failed import, a
// file read into the main window), the window closes as its Cancel closes
// it, writing nothing.
void closeWithTheLine(QWidget* tool);

class Grid;
class DataEntryBox;
struct ExcelImportRun;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // --- Operations of the "MainCommand" channel -----------------------
    // "1": empties the current line (both sheets, labels, information
    // sheet, entry boxes), disables the data area until the next New Line
    // OK or open, and marks the line unchanged.
    void ClearDataSheet();
    // "2": the line becomes a new, unsaved file.
    void MarkNewFile();
    // "8": validates the entry boxes and appends one entry, or refuses it
    // with its message and sets RowRejected. Throws EntryConversionError
    // when a box it reads holds no number.
    void ValidateAndAddEntry();
    // "17": closes the window as its close box does (save-changes prompt).
    void CloseMainWindow();
    // "6": the comparison run's fit of the current line, without any
    // dialog; a refusal sets BatchStatus, and the results window is filled
    // but stays hidden (mainwindow_calculate.cpp).
    void CalculateLineSilently();

    // --- Buttons ----------------------------------------------------------
    void CommandAccept_Click();
    void CommandEdit_Click();
    void CommandDel_Click();
    void CommandNew_Click();
    void Command1_Click();               // Extrapolation & Interpolation
    void CommandControl_Click();         // Reduction %
    void CommandProbit_Click();          // probit converter
    void CommandInf_form_Click();        // information sheet
    void CommandChgangeOptions_Click();  // Change options
    void Command15_Click();              // help
    // Calculate: fits the line (refusals in message boxes) and shows the
    // results window in this window's place (mainwindow_calculate.cpp).
    void CommandCalc_Click();

    // The layout rule run on every resize.
    void ArrangeMainControls();

    // --- File commands (mainwindow_files.cpp) -----------------------------
    // Open: the save-changes step, the open dialog, then the file becomes
    // the current line; a failure is shown and leaves an empty sheet.
    void CommandOpen_Click();
    // Save: the pending-entry question, the file's own path or the save
    // dialog with the program's overwrite question, an atomic write, then
    // the interrupted command or the end of the program.
    void CommandSave_Click();
    // The comparison button: the save-changes step, then the relative
    // toxicity window in this window's place, asking at once for files.
    void CommandRelative_Click();
    // Makes the data file the current line (both layouts). Returns false
    // with the error's text when the file cannot be taken; a version-1 file
    // reports its own failures and returns true.
    bool ReadLineDataFile(const QString& path, const QString& title, QString* error);
    // Converts a version-1 file into the current line, entry by entry.
    void ReadVersion1File(const QString& path, const QString& title);
    // 1 while the line came from a file of which some entries were refused
    // on reading: its first save asks for a name instead of overwriting the
    // shortened original.
    int EntriesRefusedOnReading = 0;

    // --- Import (mainwindow_import.cpp) ----------------------------------
    // The Import button: its first phase runs New with an import pending;
    // the second (PendingAction set, MainCommand "4") asks for the file and
    // imports a text file at once or opens the Excel options dialog.
    void CommandImport_Click();
    void ResumeImport();      // "4"
    void ImportTextFile();    // the file at ImportPath, record by record
    void StartExcelImport();  // "3": one worksheet row per Timer1 tick
    void Timer1_Timer();
    bool excelImportRunning() const;
    int ImportFilterIndex = 0; // file type chosen last in the import dialog
    int ExcelRow = 0;          // worksheet row read at the next tick

    // The input data type of the line: the New Line dialog's list position,
    // 0 while that dialog does not exist.
    int inputDataType() const;

    // Marks the line changed: DataChanged and the Save button.
    void markLineChanged();

    // --- The save-changes step -------------------------------------------
    // What interrupted command asks: 1 New, 2 Open, 3 relative toxicity,
    // 0 closing the window.
    enum PendingCommand { Closing = 0, PendingNew = 1, PendingOpen = 2, PendingRelative = 3 };
    // Whether the command may go on. With unsaved changes it asks "save
    // changes"; Yes runs the save (saveCommand) and stops the command.
    virtual bool AskSaveChanges(PendingCommand command);
    // The Save button's operation; the file commands install it.
    std::function<void()> saveCommand;
    // How the program ends once the window has closed (tests replace it).
    std::function<void()> endProgram;

    // --- Fields of the window ----------------------------------------------
    int RowRejected = 0;   // 1 after the bulk routine refused an entry
    int RowsChanged = 0;   // 1 after an edit or delete, until the next Accept
    QString FileTitle;
    QString FilePath;
    int PendingAction = 0;
    int EndAfterSave = 0;
    int OldVersionFile = 0;
    QString ImportPath;
    QColor DefaultCellBackColor; // normal back colour of a data cell

signals:
    // The current line is about to be cleared or replaced (ClearDataSheet):
    // the tool windows opened on it close first (closeWithTheLine).
    void lineCleared();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildToolbar();
    void buildDataArea();
    void buildHiddenControls();
    void registerCommands();
    void Form_Load();

    EntryBoxes currentBoxes() const;
    void focusField(EntryField field);
    void appendEntry(const EntryVerdict& verdict);
    void emptyBoxes(const EntryVerdict& verdict);
    void rebuildCalcSheet();
    bool isEntryRow(int row) const;
    bool entriesInSortOrder() const;
    // Between these two, entries are appended and sorted once at the end
    // (or before a refusal's message shows the sheet): the bulk readers
    // that run without a pause take their entries this way.
    void startEntryBatch();
    void finishEntryBatch();

    bool TextDose_KeyDown(QKeyEvent* event);
    bool Text1input_KeyDown(QKeyEvent* event);
    bool Text2input_KeyDown(QKeyEvent* event);
    void EntryBox_LostFocus(DataEntryBox* box);
    void TextName_Change(const QString& text);
    void CheckCo_Click();
    void TextMsg_Change(const QString& text);

    QSize frameExtra() const;
    void keepOuterSizeWithItsFrame();
    void showTool(QWidget* tool);

    // Toolbar
    QToolButton* CommandNew = nullptr;
    QToolButton* CommandOpen = nullptr;
    QToolButton* CommandSave = nullptr;
    QToolButton* CommandImport = nullptr;
    QToolButton* CommandChgangeOptions = nullptr;
    QToolButton* CommandInf_form = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* TextName = nullptr;
    QToolButton* CommandRelative = nullptr;
    QToolButton* CommandControl = nullptr;
    QToolButton* CommandProbit = nullptr;
    QToolButton* Command1 = nullptr;
    QToolButton* Command15 = nullptr;

    // Data area
    QFrame* Picture1 = nullptr;
    QCheckBox* CheckCo = nullptr;
    DataEntryBox* TextDose = nullptr;
    DataEntryBox* Text1input = nullptr;
    DataEntryBox* Text2input = nullptr;
    QToolButton* CommandAccept = nullptr;
    QToolButton* CommandEdit = nullptr;
    QToolButton* CommandDel = nullptr;
    Grid* Grid1 = nullptr;
    Grid* Grid2 = nullptr;
    QPushButton* CommandCalc = nullptr;

    // Hidden
    QLineEdit* TextMsg = nullptr;

    // The entry rows are in sort-key order, so a new entry can go straight
    // to its place. False only after a file put its rows in another order,
    // until the next entry sorts the sheet.
    bool m_entriesInOrder = true;
    bool m_entryBatch = false;
    bool m_checkingLeave = false;
    FrameWatch m_frameWatch;

    // File commands (mainwindow_files.cpp)
    void setUpFileCommands();
    void abandonSave();

    // Import (mainwindow_import.cpp)
    void setUpImport();
    void endExcelImport();
    // Puts the rows a running worksheet import has added since the last
    // rebuild of the calculation sheet in order and rebuilds it, if there
    // are any: the commands that read the line (Save, Calculate, Accept)
    // see the whole of it.
    void catchUpImportCalcSheet();
    QTimer* importTimer() const;
    std::shared_ptr<ExcelImportRun> m_excelImport; // the workbook being imported
};

} // namespace zem
