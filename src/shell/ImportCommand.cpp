#include "shell/ImportCommand.h"

#include "shell/PBForm.h"
#include "store/DrawingImport.h"
#include "update/ui/UpdateResultsDialog.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace pbz {

namespace {

constexpr int ProgressSteps = 1000;

// A problem or remark as the box shows it: the file by its name only, the line cut to
// ImportMessage::ShownLineLength (then *cut is set).
QString shortLine(const ImportProblem &problem, bool *cut)
{
    const QString line = ImportProblem{QFileInfo(problem.file).fileName(), problem.line, problem.reason}.text();
    if (line.size() <= ImportMessage::ShownLineLength)
        return line;
    *cut = true;
    return line.left(ImportMessage::ShownLineLength - 3) + QStringLiteral("...");
}

} // namespace

ImportMessage importMessage(const ImportResult &result)
{
    // Every problem and every conflict with a stored drawing; the problems past the
    // reader's limit only counted.
    const QVector<ImportProblem> items = result.problems + result.conflicts;
    const int listed = static_cast<int>(items.size()) + result.moreProblems;

    ImportMessage message;
    message.text = result.summary();
    if (listed == 0)
        return message;
    bool cut = listed > ImportMessage::ShownLines;
    const int shown = cut ? ImportMessage::ShownLines - 1 : static_cast<int>(items.size());
    QStringList visible, all;
    for (int i = 0; i < shown; ++i)
        visible << shortLine(items[i], &cut);
    if (cut)
        visible << QStringLiteral("... and %1 more (Show Details... lists them all)").arg(listed - shown);
    for (int i = 0; i < items.size(); ++i) {
        all << items[i].text();
        if (i + 1 == result.problems.size() && result.moreProblems > 0)
            all << QStringLiteral("... and %1 more problems").arg(result.moreProblems);
    }
    message.text += QStringLiteral("\n\n") + visible.join(u'\n');
    if (cut)
        message.details = all.join(u'\n');
    return message;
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
    m_moment->setSingleShot(true);
    m_moment->setInterval(static_cast<int>(MomentMs));
    connect(m_moment, &QTimer::timeout, this, &ImportRun::showProgress);
    connect(&m_work, &BackgroundWork::progress, this, &ImportRun::progressed);
    connect(&m_work, &BackgroundWork::finished, this, &ImportRun::finished);
}

ImportRun::~ImportRun()
{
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
                if (done >= total) { // read and checked: the backup and the append come next
                    if (!control.proceed())
                        return false;
                    control.progress(ProgressSteps, ProgressSteps);
                    return true;
                }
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
    if (!m_progress)
        return;
    m_progress->raise();
    m_progress->activateWindow();
}

void ImportRun::progressed(int done, int total)
{
    if (!m_progress && m_form.services().clock->monotonicMs() - m_startMs >= MomentMs)
        showProgress();
    if (!m_progress)
        return;
    m_progress->setValue(done);
    if (done == total) {
        m_progress->setLabelText(QStringLiteral("Adding the drawings..."));
        m_cancel->setEnabled(false);
    }
}

// The progress window: while it is shown every other window waits (application modal).
void ImportRun::showProgress()
{
    if (m_progress || !m_running)
        return;
    m_moment->stop();
    m_progress = new QProgressDialog(&m_form);
    m_progress->setObjectName(QStringLiteral("ImportProgress"));
    m_progress->setWindowTitle(QStringLiteral("Import Drawings - %1").arg(programTitle()));
    m_progress->setLabelText(QStringLiteral("Importing drawings..."));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), m_progress);
    m_cancel->setObjectName(QStringLiteral("ImportCancel"));
    m_progress->setCancelButton(m_cancel);
    m_progress->setRange(0, ProgressSteps);
    m_progress->setMinimumWidth(m_progress->fontMetrics().averageCharWidth() * 50);
    m_progress->setWindowModality(Qt::ApplicationModal);
    m_progress->setMinimumDuration(0);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    connect(m_progress, &QProgressDialog::canceled, &m_work, &BackgroundWork::cancel);
    m_progress->setValue(0);
    m_progress->show();
}

void ImportRun::finished(bool)
{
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
    if (files.isEmpty())
        return;
    (new ImportRun(form, files))->start();
}

} // namespace pbz
