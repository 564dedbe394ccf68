#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

namespace SQLite {
class Database;
}

namespace pbz {

class HistoryNotifier;
struct HistoryChange;

// Notices a change that another program (the command line, a second window) made to the
// drawing database, the way an editor notices that its file changed on disk: a connection
// kept open reads SQLite's data_version, which moves when any other connection commits,
// and the file's identity shows a database created, replaced or removed. What it sees it
// announces through the notifier as an external change. Writes the notifier already
// announced are not reported again. A check when nothing changed is one stat() and one
// pragma.
class HistoryWatcher : public QObject {
    Q_OBJECT
public:
    HistoryWatcher(QString path, HistoryNotifier *notifier, QObject *parent = nullptr);
    ~HistoryWatcher() override;

    // Checks on a timer of this period from now on.
    void start(int intervalMs = 500);

    // Checks the file at once; true (and announced) when it changed since the last look.
    bool checkNow();

private:
    struct FileId {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        friend bool operator==(const FileId &, const FileId &) = default;
    };
    FileId fileId() const;
    // The connection's data_version, opening the connection when the file exists (then
    // *opened is set); -1 when it cannot be read.
    qint64 readVersion(bool *opened);
    void catchUp(const HistoryChange &change);

    QString m_path;
    HistoryNotifier *m_notifier;
    QTimer m_timer;
    std::unique_ptr<SQLite::Database> m_db;
    FileId m_file;
    qint64 m_version = -1;
};

} // namespace pbz
