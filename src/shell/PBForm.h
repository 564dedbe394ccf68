#pragma once

#include "commands/MainWindowHost.h"
#include "services/Services.h"
#include "stats/PBMain.h"
#include "stats/RankingView.h"
#include "store/DrawingStore.h"
#include "widgets/Twips.h"

#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <array>

namespace pbz {

class HistoryFollower;
class HistoryWatcher;

class BallShape;
class LoadedWindows;
class ClickableImage;
class PickControl;
class ProgressLabel;
class frmEnterResults;
class frmSearchResults;
class ViewGame;
class SimRunControl;
struct AnalysisWindow;

// The main window: the ball row, the two ranked lists, the command buttons, the menus
// and the status bar. It owns the shared AnalysisState and the one random generator.
// Its controls are private and carry the names the design gives them as object names;
// the feature controllers reach the window through MainWindowHost, and the command-state
// table is applied in one place (applyCommandEvent).
class PBForm : public QMainWindow, public MainWindowHost {
    Q_OBJECT
public:
    // `windows` is the program's list of loaded windows; the window registers itself and
    // every window it loads there, and closes them all when it closes.
    PBForm(const Services &services, DrawingStore store, LoadedWindows &windows, QWidget *parent = nullptr);
    ~PBForm() override;

    // The main window's load: clears the simulator flags, sets the initial command
    // states and the list columns, seeds the generator, shows the window and gives
    // the focus to History.
    void Form_Load();

    // Load History / Show History.
    void History_Click();
    // Fills the history view into the window and enables the commands that need it.
    void ShowHistoryView();
    // Exit: closes everything and ends the program at once.
    void Exit_Click();
    // Overdue: the overdue ranking; enables History.
    void Overdue_Click();

    // Drawing entry and look-up. The two dialogs open modeless, one instance each: shown
    // again, a dialog comes to the front with its contents kept. A click on a list row
    // remembers its Last Date; a double click anywhere on either list shows that drawing.
    void EnterResults_Click();
    void mnuByDate_Click();
    void ListView_ItemClick(QTreeWidgetItem *item);
    void ListView_DblClick();
    frmEnterResults *enterResultsWindow() const;
    frmSearchResults *searchResultsWindow() const;
    ViewGame *viewGameWindow() const;

    // File, Print Winning Number Summary: asks, and on Yes prints.
    void mnuFPrint_Click();
    // Prints the summary of the last history view on the default printer.
    void PrintNumberSummary();
    // A window of the Analysis menu (AnalysisWindows.h), one of each: asked for again, it
    // comes to the front. They need the drawing database (created first when missing, as
    // Load History does).
    void openAnalysisWindow(const AnalysisWindow &window);
    // The open analysis window of that class, or nullptr.
    template <class W> W *analysisWindow() const
    {
        for (const QPointer<QWidget> &w : m_analysisWindows)
            if (auto *found = qobject_cast<W *>(w.data()))
                return found;
        return nullptr;
    }

    // Help, About and the banner picture.
    void mnuHPB_Click();
    void mnuHAbout_Click();
    void Image1_Click();

    const DrawingStore &store() const { return m_store; }
    // Notices what other programs write to the database (checked on a timer and whenever a
    // window of the program is activated).
    HistoryWatcher &historyWatcher() const { return *m_watcher; }
    const Twips &twips() const { return m_tw; }
    // Quick Pick, Super Pick and the ball reveal.
    PickControl *picks() const { return m_picks; }
    // The simulator's Start, Stop and Continue.
    SimRunControl &simRunControl() { return *m_simRunControl; }

    // MainWindowHost
    AnalysisState &state() override { return m_state; }
    RandomSource &random() override { return m_random; }
    const Services &services() const override { return m_services; }
    bool isUnloading() const override { return m_unloading; }
    QWidget *messageParent() override { return this; }
    void showView(const RankingView &view) override;
    void showPickTitles(const QString &title, const QString &listTitle) override;
    void hideBallRow() override;
    void showBall(int position, const QString &numberText) override;
    void addListRow(BallList list, const RankingRow &row) override;
    // Keeps the pick in the drawing database (a failure is told); My Picks lists it at once.
    void keepPick(PickKind kind, const std::array<int, 5> &whites, int powerBall) override;
    QString progressText() const override;
    void setProgressText(const QString &text) override;
    CommandStates commandStates() const override;
    void applyCommandEvent(CommandEvent event, const CommandContext &context = {}) override;
    void pressCommand(Command command) override;
    void pauseSimulation() override;
    void resumeSimulation() override;

signals:
    // The main window was closed (close box, Exit): the program must end.
    void programEnded();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void buildStatusBar();
    void connectCommands();
    void SetUpRankingLists();
    void layOutStatusBar();
    void updateStatusBar();
    void fillList(QTreeWidget *list, const QVector<RankingRow> &rows);
    // Fits a list's columns to its texts within its width (the designed widths where there is room).
    void fitColumns(QTreeWidget *list);
    QPushButton *commandButton(Command command) const;
    // The stored drawings changed: the next Load History scans again, and Show History is
    // enabled for it (after the pick, when one is being revealed).
    void historyChanged();
    void setCommandEnabled(Command command, bool enabled);

    Twips m_tw;
    Services m_services;
    DrawingStore m_store;
    LoadedWindows &m_windows;
    AnalysisState m_state;
    RandomSource m_random;
    bool m_loaded = false;
    bool m_unloading = false;
    HistoryWatcher *m_watcher = nullptr;      // owned as a child
    HistoryFollower *m_follower = nullptr;    // owned as a child
    bool m_pickRunning = false;               // between PickStarted and PickEnded
    PickControl *m_picks = nullptr;           // owned as a child
    SimRunControl *m_simRunControl = nullptr; // owned as a child
    QPointer<frmEnterResults> m_frmEnterResults;
    QPointer<frmSearchResults> m_frmSearchResults;
    QPointer<ViewGame> m_ViewGame;
    QHash<QString, QPointer<QWidget>> m_analysisWindows; // by AnalysisWindow::name
    QString m_pickNote;                                  // why the last pick was not kept, for the journal

    // Controls.
    ClickableImage *Image1 = nullptr;
    QLabel *Label7 = nullptr;
    std::array<BallShape *, 6> Shape1{};
    std::array<QLabel *, 6> Label1{};
    QLabel *Label2 = nullptr;
    QLabel *Label8 = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QTreeWidget *ListView2 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Quit = nullptr;
    QPushButton *Continue = nullptr;
    QGroupBox *Frame2 = nullptr;
    QPushButton *QuickPick = nullptr;
    QPushButton *SuperPick = nullptr;
    QPushButton *History = nullptr;
    QPushButton *Overdue = nullptr;
    QPushButton *Command2 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QPushButton *EnterResults = nullptr;
    ProgressLabel *Games = nullptr;
    std::array<QLabel *, 3> StatusBar1Panels{};

    QMenu *mnuFile = nullptr;
    QAction *mnuFImport = nullptr;
    QAction *mnuFPrint = nullptr;
    QAction *mnuFExit = nullptr;
    QMenu *mnuSearch = nullptr;
    QAction *mnuByDate = nullptr;
    QMenu *mnuAnalysis = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHPB = nullptr;
    QAction *mnuHAbout = nullptr;
};

} // namespace pbz
