#pragma once

#include "services/BackgroundWork.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace pbz {

class PBForm;
struct ImportResult;

// File, "Import Drawings...": asks for drawing files (CSV or text), imports them into the
// main window's database (the same routine as "quorvane import") off the window's thread,
// and tells the result; the windows learn of new drawings through the store's notifier.
// An import that takes more than a moment shows its progress with Cancel; Cancel changes
// nothing and tells nothing. While an import runs, asking for another one (or for an
// update) brings its progress window forward instead.
void ImportDrawings_Click(PBForm &form);

// The file chooser's filter of File, "Import Drawings...".
QString importFileFilter();

// The progress window of an import: what it does, a bar and Cancel (Esc and the close box
// press it). Once the drawings are being added nothing can stop them: Cancel is disabled.
// Shown without a nested event loop, so nothing but the program's own loop runs events.
class ImportProgressWindow : public QDialog {
public:
    static constexpr int Steps = 1000;

    explicit ImportProgressWindow(QWidget *parent);

    QPushButton *cancelButton() const { return m_cancel; }
    // `done` of Steps read and checked; Steps: the drawings are being added.
    void setStep(int done);

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_status = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
};

// One import of files started from the File menu, a child of the main window: the window
// going away cancels it and waits. Deletes itself once its result is told.
class ImportRun : public QObject {
    Q_OBJECT
public:
    // An import that has run this long (by the window's clock) shows its progress.
    static constexpr qint64 MomentMs = 500;

    ImportRun(PBForm &form, QStringList files);
    ~ImportRun() override;

    void start();
    // True until the result is told (or Cancel has ended it).
    bool isRunning() const { return m_running; }
    // Shows the progress window now, if it is not shown yet, and brings it forward.
    void bringForward();

private:
    void progressed(int done, int total);
    void showProgress();
    void finished(bool cancelled);

    PBForm &m_form;
    QStringList m_files;
    BackgroundWork m_work;
    std::shared_ptr<ImportResult> m_result;
    qint64 m_startMs = 0;
    bool m_running = false;
    QTimer *m_moment = nullptr;
    QPointer<ImportProgressWindow> m_progress;
};

// The import started from the File menu that is still running, or nullptr.
ImportRun *runningImport(const PBForm &form);

// The result box of an import: the summary and at most ImportMessage::ShownLines lines
// of problems or remarks (files named without their folder; saying how many more there
// are), and the whole list with full paths as the box's details when it did not fit.
struct ImportMessage {
    static constexpr int ShownLines = 15;
    // Longest line shown in the box itself; the details keep every line whole.
    static constexpr int ShownLineLength = 100;

    QString text;
    QString details;
};
ImportMessage importMessage(const ImportResult &result);

} // namespace pbz
