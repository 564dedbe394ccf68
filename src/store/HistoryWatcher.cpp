#include "store/HistoryWatcher.h"

#include "store/HistoryNotifier.h"

#include <QFile>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sys/stat.h>

namespace pbz {

HistoryWatcher::HistoryWatcher(QString path, HistoryNotifier *notifier, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_notifier(notifier)
{
    m_file = fileId();
    bool opened = false;
    m_version = readVersion(&opened);
    connect(&m_timer, &QTimer::timeout, this, &HistoryWatcher::checkNow);
    if (m_notifier)
        connect(m_notifier, &HistoryNotifier::changed, this, &HistoryWatcher::catchUp);
}

HistoryWatcher::~HistoryWatcher() = default;

void HistoryWatcher::start(int intervalMs)
{
    m_timer.start(intervalMs);
}

HistoryWatcher::FileId HistoryWatcher::fileId() const
{
    struct stat info {};
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return {true, static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
}

qint64 HistoryWatcher::readVersion(bool *opened)
{
    *opened = false;
    if (!m_file.exists) {
        m_db.reset();
        return -1;
    }
    try {
        if (!m_db) {
            m_db = std::make_unique<SQLite::Database>(QFile::encodeName(m_path).toStdString(), SQLite::OPEN_READONLY);
            m_db->setBusyTimeout(50);
            *opened = true;
        }
        SQLite::Statement query(*m_db, "PRAGMA data_version");
        return query.executeStep() ? query.getColumn(0).getInt64() : -1;
    } catch (const std::exception &) {
        // Locked by a writer for a moment, or not a database (yet): looked at again at the
        // next check, on the same connection, so a commit meanwhile is still seen.
        return -1;
    }
}

bool HistoryWatcher::checkNow()
{
    bool changed = false;
    if (const FileId file = fileId(); !(file == m_file)) {
        m_file = file;
        m_db.reset();
        m_version = -1;
        changed = true;
    }
    bool opened = false;
    const qint64 version = readVersion(&opened);
    if (version >= 0) {
        // A connection's versions count from its own start: a new one only sets the mark.
        if (!opened && m_version >= 0 && version != m_version)
            changed = true;
        m_version = version;
    }
    if (changed && m_notifier) {
        HistoryChange change;
        change.external = true;
        m_notifier->announce(change);
    }
    return changed;
}

void HistoryWatcher::catchUp(const HistoryChange &change)
{
    // The write is announced already; take its version so it is not announced twice.
    if (change.external)
        return;
    if (const FileId file = fileId(); !(file == m_file)) {
        m_file = file;
        m_db.reset();
        m_version = -1;
    }
    bool opened = false;
    if (const qint64 version = readVersion(&opened); version >= 0)
        m_version = version;
}

} // namespace pbz
