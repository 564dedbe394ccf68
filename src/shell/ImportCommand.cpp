/*
 * Imports drawing files on a background thread and tells the user how it went. The menu command
 * starts an ImportRun, which hands the reading to BackgroundWork and shares one ImportResult with
 * it. Progress comes back as steps that open and move the progress window; its Cancel button goes
 * to the work as a request. When the work ends, the run closes that window, arranges its own
 * deletion and turns the result into a message.
 */
#include "shell/ImportCommand.h"

#include "shell/PBForm.h"
#include "store/DrawingImport.h"
#include "update/ui/UpdateResultsDialog.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace pbz {

namespace {

constexpr int ProgressSteps = ImportProgressWindow::Steps;

// A problem or remark as the box shows it: the file by its name only, the line cut to
// ImportMessage::ShownLineLength (then *cut is set).
QString shortLine(const ImportProblem &problem, bool *cut)
{
    // A copy with the folder taken off the file name lets text() word the line just as it does for
    // the details.
    const QString line = ImportProblem{QFileInfo(problem.file).fileName(), problem.line, problem.reason}.text();
    if (line.size() <= ImportMessage::ShownLineLength)
        return line;
    *cut = true;
    // 97 characters and three dots make 100. The flag is only ever set here, so a later short line
    // does not undo an earlier cut.
    return line.left(ImportMessage::ShownLineLength - 3) + QStringLiteral("...");
}

} // namespace

ImportMessage importMessage(const ImportResult &result)
{
    // Every problem and every conflict with a stored drawing; the problems past the
    // reader's limit only counted.
    const QVector<ImportProblem> items = result.problems + result.conflicts;
    // Counts the problems that were not kept too: 20 kept problems, 2 conflicts and 5 more make
    // 27.
    const int listed = static_cast<int>(items.size()) + result.moreProblems;

    ImportMessage message;
    message.text = result.summary();
    if (listed == 0)
        return message;
    bool cut = listed > ImportMessage::ShownLines;
    // When the list is too long, the last of the 15 lines is given up for the count: of 27, 14 are
    // shown and 13 announced. The loop indexes items, so the reader must have kept at least 14
    // entries before it starts merely counting.
    const int shown = cut ? ImportMessage::ShownLines - 1 : static_cast<int>(items.size());
    QStringList visible, all;
    for (int i = 0; i < shown; ++i)
        visible << shortLine(items[i], &cut);
    if (cut)
        visible << QStringLiteral("... and %1 more (Show Details... lists them all)").arg(listed - shown);
    for (int i = 0; i < items.size(); ++i) {
        all << items[i].text();
        // The count of unkept problems belongs right after the last kept problem, before the
        // conflicts that follow in the same list.
        if (i + 1 == result.problems.size() && result.moreProblems > 0)
            all << QStringLiteral("... and %1 more problems").arg(result.moreProblems);
    }
    message.text += QStringLiteral("\n\n") + visible.join(u'\n');
    // A single shortened line is enough to bring the details, since the box then no longer holds
    // the whole text.
    if (cut)
        message.details = all.join(u'\n');
    return message;
}

ImportProgressWindow::ImportProgressWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportProgress"));
    setWindowTitle(QStringLiteral("Import Drawings - %1").arg(programTitle()));
    m_status = new QLabel(QStringLiteral("Importing drawings..."), this);
    m_status->setObjectName(QStringLiteral("ImportStatus"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ImportBar"));
    m_bar->setAccessibleName(QStringLiteral("Import progress"));
    m_bar->setRange(0, Steps);
    m_bar->setValue(0);
    m_bar->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(QStringLiteral("ImportCancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_cancel->setFocus();
    // This changes only what the user sees; ImportRun connects the same click to the work.
    // Disabling the button keeps a second click from sending the request again.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_status->setText(QStringLiteral("Cancelling..."));
        m_cancel->setEnabled(false);
    });
}

void ImportProgressWindow::setStep(int done)
{
    m_bar->setValue(std::min(done, Steps));
    // From this step on the writing has begun, so Cancel is switched off, and with it Esc and the
    // close box, which go through the button.
    if (done >= Steps) {
        m_status->setText(QStringLiteral("Adding the drawings..."));
        m_cancel->setEnabled(false);
    }
}

// QDialog::reject() is deliberately not called: it would hide the window while the import goes on.
void ImportProgressWindow::reject()
{
    if (m_cancel->isEnabled())
        m_cancel->click();
}

void ImportProgressWindow::closeEvent(QCloseEvent *event)
{
    event->ignore(); // the import's end closes the window
    reject();
}

QString importFileFilter()
{
    return QStringLiteral("Drawing files (*.csv *.txt);;CSV files (*.csv);;Text files (*.txt);;All files (*)");
}

ImportRun::ImportRun(PBForm &form, QStringList files)
    : QObject(&form)
    , m_form(form)
    , m_files(std::move(files))
    , m_result(std::make_shared<ImportResult>())
    , m_moment(new QTimer(this))
{
    // The timer opens the progress window even when the reading sends no progress; progressed()
    // makes the same test by the window's clock.
    m_moment->setSingleShot(true);
    m_moment->setInterval(static_cast<int>(MomentMs));
    connect(m_moment, &QTimer::timeout, this, &ImportRun::showProgress);
    connect(&m_work, &BackgroundWork::progress, this, &ImportRun::progressed);
    connect(&m_work, &BackgroundWork::finished, this, &ImportRun::finished);
}

ImportRun::~ImportRun()
{
    // The work stops first, before the members it reports to go away. The progress window needs
    // its own delete because its parent is the main window, not this run.
    m_work.stop();
    delete m_progress;
}

void ImportRun::start()
{
    const Services &services = m_form.services();
    m_startMs = services.clock->monotonicMs();
    m_running = true;
    // The reading reports in steps short of the end; the end is reported once the
    // window's thread has let the writing begin (Cancel can no longer stop it then).
    m_work.start(
        [result = m_result, store = m_form.store(), files = m_files,
         today = services.clock->today()](const WorkControl &control) {
            *result = importDrawings(store, files, today, [&control](qint64 done, qint64 total) {
                // This branch also takes a total of 0, so the division below never divides by
                // zero. When proceed() refuses, false stops the import before it writes.
                if (done >= total) { // read and checked: the backup and the append come next
                    if (!control.proceed())
                        return false;
                    control.progress(ProgressSteps, ProgressSteps);
                    return true;
                }
                // 50 of 200 gives step 250. Anything short of the end stays at 999 or below,
                // because 1000 tells the window that the writing has begun.
                control.progress(static_cast<int>(std::min<qint64>(done * ProgressSteps / total, ProgressSteps - 1)),
                                 ProgressSteps);
                return !control.cancelled();
            });
        },
        QThread::NormalPriority);
    m_moment->start();
}

void ImportRun::bringForward()
{
    showProgress();
    // showProgress() opens nothing once the run has ended.
    if (!m_progress)
        return;
    m_progress->raise();
    m_progress->activateWindow();
}

void ImportRun::progressed(int done, int)
{
    if (!m_progress && m_form.services().clock->monotonicMs() - m_startMs >= MomentMs)
        showProgress();
    if (m_progress)
        m_progress->setStep(done);
}

// While the progress window is shown every other window waits (application modal).
void ImportRun::showProgress()
{
    // A run that has ended must not open a window, as nothing would be left to close it.
    if (m_progress || !m_running)
        return;
    m_moment->stop();
    m_progress = new ImportProgressWindow(&m_form);
    connect(m_progress->cancelButton(), &QPushButton::clicked, &m_work, &BackgroundWork::cancel);
    m_progress->setWindowModality(Qt::ApplicationModal);
    m_progress->show();
}

void ImportRun::finished(bool)
{
    // Cleared before the result is told: the object lives on until its deferred deletion, but
    // runningImport() must no longer count it.
    m_running = false;
    m_moment->stop();
    delete m_progress;
    deleteLater();
    // Whether Cancel came in time is the import's to say: pressed while the drawings were
    // being added, it stopped nothing and the result is told.
    const ImportResult result = *m_result;
    if (result.cancelled)
        return;
    const Services &services = m_form.services();
    const ImportMessage message = importMessage(result);
    const MessageBoxes::Icon icon = result.ok ? MessageBoxes::Icon::None : MessageBoxes::Icon::Warning;
    if (message.details.isEmpty())
        services.messages->tell(&m_form, message.text, icon);
    else
        services.messages->tellWithDetails(&m_form, message.text, message.details, icon);
}

ImportRun *runningImport(const PBForm &form)
{
    // Finished runs can still be children for a while, hence the test of each one.
    for (ImportRun *run : form.findChildren<ImportRun *>(Qt::FindDirectChildrenOnly))
        if (run->isRunning())
            return run;
    return nullptr;
}

void ImportDrawings_Click(PBForm &form)
{
    if (ImportRun *running = runningImport(form)) {
        running->bringForward();
        return;
    }
    if (auto *update = form.findChild<UpdateResultsDialog *>(); update && update->isRunning()) {
        update->raise();
        update->activateWindow();
        return;
    }
    const QStringList files =
        form.services().files->openFiles(&form, QStringLiteral("Import Drawings"), importFileFilter());
    // An empty list means the chooser was cancelled. Otherwise the new run belongs to the form and
    // deletes itself at its end.
    if (files.isEmpty())
        return;
    (new ImportRun(form, files))->start();
}

} // namespace pbz
