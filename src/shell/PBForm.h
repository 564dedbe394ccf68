#pragma once

#include "shell/Services.h"
#include "shell/Twips.h"
#include "stats/PBMain.h"
#include "stats/RankingView.h"
#include "store/DrawingStore.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <array>

namespace pbz {

class BallShape;
class ClickableImage;
class ProgressLabel;
class SimRunControl;

// The main window: the ball row, the two ranked lists, the command buttons, the menus
// and the status bar. It owns the shared AnalysisState and the one random generator.
// Controls are public members named as the design names them (and carry those names as
// object names) so the feature controllers and tests can reach them.
class PBForm : public QMainWindow {
    Q_OBJECT
public:
    PBForm(const Services &services, DrawingStore store, QWidget *parent = nullptr);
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

    // The one rendering path of the ranking views (history, overdue, simulation).
    void RenderView(const RankingView &view);
    void FillList(QTreeWidget *list, const QVector<RankingRow> &rows);

    AnalysisState &state() { return m_state; }
    RandomSource &random() { return m_random; }
    const Services &services() const { return m_services; }
    const DrawingStore &store() const { return m_store; }
    const Twips &twips() const { return m_tw; }
    // True once the window is being closed: long-running loops must stop at once.
    bool isUnloading() const { return m_unloading; }
    // The simulator's Start, Stop and Continue.
    SimRunControl &simRunControl() { return *m_simRunControl; }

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
    QAction *mnuFPrint = nullptr;
    QAction *mnuFExit = nullptr;
    QMenu *mnuSearch = nullptr;
    QAction *mnuByDate = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHPB = nullptr;
    QAction *mnuHAbout = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void buildStatusBar();
    void SetUpRankingLists();
    void layOutStatusBar();
    void updateStatusBar();

    Twips m_tw;
    Services m_services;
    DrawingStore m_store;
    AnalysisState m_state;
    RandomSource m_random;
    bool m_loaded = false;
    bool m_unloading = false;
    SimRunControl *m_simRunControl = nullptr; // owned as a child
};

} // namespace pbz
