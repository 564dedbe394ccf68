/*
 * Builds the main window and connects its buttons, menus and lists to the pick, simulation,
 * history and import code. The figures of a history scan live in m_state; the views are built from
 * there and written into the ball row and the two lists. Which commands are enabled, renamed or
 * focused is decided by commandChange() and carried out in applyCommandEvent(), apart from the
 * starting states set at construction and load. Another program's writes arrive through the
 * watcher and the follower and mark the figures stale. Form_Load() must run after construction and
 * before use, since it sets up the lists and seeds the generator.
 */
#include "shell/PBForm.h"

#include "entry/ui/ViewGame.h"
#include "entry/ui/frmEnterResults.h"
#include "entry/ui/frmSearchResults.h"
#include "picks/ui/PickControl.h"
#include "platform/DatabaseGuard.h"
#include "platform/SystemSummaryPrinter.h"
#include "platform/WebLinks.h"
#include "services/TextFormat.h"
#include "shell/AnalysisWindows.h"
#include "shell/ImportCommand.h"
#include "shell/UpdateResultsCommand.h"
#include "shell/frmTrelb_About.h"
#include "sim/ui/SimRunControl.h"
#include "stats/NumberSummary.h"
#include "stats/OverdueView.h"
#include "store/DrawingHistory.h"
#include "store/HistoryFollower.h"
#include "store/HistoryWatcher.h"
#include "store/PickStore.h"
#include "store/SaveTarget.h"
#include "tickets/ui/MyPicksWindow.h"
#include "wheels/ui/WheelWindow.h"
#include "widgets/BallShape.h"
#include "widgets/ClickableImage.h"
#include "widgets/ControlFactory.h"
#include "widgets/ListColumns.h"
#include "widgets/ListDoubleClickFilter.h"
#include "widgets/LoadedWindows.h"
#include "widgets/ProgressLabel.h"
#include "widgets/ReadableColour.h"
#include "widgets/WindowPlacement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QWindow>
#include <chrono>

namespace pbz {

namespace {

// How often the database file is looked at for another program's writes.
constexpr int HistoryCheckMs = 500;

// Hands the widget back with its own type, so that making, naming and storing it fit in one
// expression.
template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The client area the controls are laid out in, in twips.
// Where a list's header item keeps the designed width of its column.
constexpr int DesignedWidthRole = Qt::UserRole + 1;

// A twip is 1/1440 inch: at 96 dots per inch 15 twips make a pixel, so the client area is 577 by
// 420 pixels.
constexpr int ClientWidth = 8655;
constexpr int ClientHeight = 6300;
constexpr int StatusBarHeight = 315;
constexpr int Panel1Width = 3300;
constexpr int Panel3Width = 3300;

} // namespace

PBForm::PBForm(const Services &services, DrawingStore store, LoadedWindows &windows, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_store(std::move(store))
    , m_windows(windows)
{
    setObjectName(QStringLiteral("PBForm"));
    scorePicksOnAppend(m_store);
    m_watcher = new HistoryWatcher(m_store.path(), m_store.notifier(), this);
    m_follower = new HistoryFollower(m_store, this);
    // Connected before the watcher starts, so that the first report already finds its receiver.
    connect(m_follower, &HistoryFollower::historyChanged, this, &PBForm::historyChanged);
    // Another program's write is seen within a second, and at once when the user comes
    // back to one of the program's windows.
    m_watcher->start(HistoryCheckMs);
    connect(qApp, &QGuiApplication::focusWindowChanged, m_watcher, [this](QWindow *window) {
        // The signal also comes with a null window, when the focus leaves the program; there is no
        // reason to look at the file then.
        if (window)
            m_watcher->checkNow();
    });
    // Must be set before the build functions below, which convert their twips to pixels with it.
    m_tw = Twips{static_cast<double>(logicalDpiX())};
    setWindowTitle(QStringLiteral("PowerBall"));
    setWindowIcon(QIcon(QStringLiteral(":/images/icon.png")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    buildControls();
    buildMenus();
    buildStatusBar();
    // Taken after the controls, the menu bar and the status bar exist, because the size hint is
    // made up of them.
    setFixedSize(sizeHint());
    // Both controllers must exist before connectCommands(), which connects buttons to their slots.
    m_picks = new PickControl(*this, this);
    m_simRunControl = new SimRunControl(*this, this);
    connectCommands();
}

PBForm::~PBForm() = default;

void PBForm::buildControls()
{
    const Twips &tw = m_tw;
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(tw(ClientWidth), tw(ClientHeight));
    setCentralWidget(client);

    Image1 = makeBanner(client, tw.rect(180, 360, 1800, 390));

    Label7 = named(new QLabel(QStringLiteral("Top PowerBall Numbers Picked"), client), "Label7");
    Label7->setGeometry(tw.rect(2460, 360, 5475, 375));
    Label7->setFont(designFont("Arial", 14.25, true));
    Label7->setAlignment(Qt::AlignCenter);

    static constexpr int ballLeft[6] = {2880, 3660, 4440, 5220, 6000, 7020};
    static constexpr int labelLeft[6] = {3000, 3780, 4560, 5340, 6120, 7140};
    // The shapes are made before the labels, because later siblings lie on top: the digits must
    // cover the ball. Each label starts 120 twips to the right of its ball's left edge.
    for (int k = 0; k < 6; ++k)
        Shape1[k] = makeBallShape(client, k, tw.rect(ballLeft[k], 1140, 735, 675));
    for (int k = 0; k < 6; ++k) {
        const bool power = k == 5;
        Label1[k] = new QLabel(client);
        Label1[k]->setObjectName(QStringLiteral("Label1_%1").arg(k));
        Label1[k]->setGeometry(tw.rect(labelLeft[k], 1260, 495, 435));
        Label1[k]->setFont(designFont("MS Sans Serif", 18, true));
        Label1[k]->setAlignment(Qt::AlignCenter);
        // Lets the ball behind the label show around the digits.
        Label1[k]->setAttribute(Qt::WA_TranslucentBackground);
        // Navy on the window colour, white on red (large text); a dark palette lightens the navy.
        keepReadable(Label1[k], QPalette::WindowText, power ? QColor(Qt::white) : QColor(BallNumberNavy),
                     power ? QColor(PowerballRed) : QColor(), power ? LargeTextContrast : TextContrast);
        Label1[k]->setAccessibleDescription(power ? QStringLiteral("Powerball")
                                                  : QStringLiteral("White ball %1").arg(k + 1));
    }
    Label2 = named(new QLabel(QStringLiteral("PB"), client), "Label2");
    Label2->setGeometry(tw.rect(7200, 1860, 435, 375));
    Label2->setFont(designFont("Verdana", 14.25));
    Label2->setAlignment(Qt::AlignCenter);
    // Red, darkened or lightened as far as the window colour needs for the text to be read.
    keepReadable(Label2, QPalette::WindowText, QColor(PowerballRed), QColor());

    Label8 = named(new QLabel(QStringLiteral("Click Load History to get started"), client), "Label8");
    Label8->setGeometry(tw.rect(2820, 2400, 4695, 375));
    Label8->setFont(designFont("Arial", 12, true));
    Label8->setAlignment(Qt::AlignCenter);

    // Makes both lists alike; columns and their widths come later, in SetUpRankingLists().
    auto makeList = [&](const char *name, QRect geometry) {
        auto *list = named(new QTreeWidget(client), name);
        list->setGeometry(geometry);
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setAllColumnsShowFocus(true);
        list->setToolTip(QStringLiteral("DoubleClick a number for more details"));
        list->setFont(designFont("MS Sans Serif", 8.25));
        list->header()->setSectionsMovable(false);
        return list;
    };
    ListView1 = makeList("ListView1", tw.rect(2160, 2940, 2955, 1815));
    ListView1->setAccessibleName(QStringLiteral("White balls"));
    ListView2 = makeList("ListView2", tw.rect(5400, 2940, 3015, 1815));
    ListView2->setAccessibleName(QStringLiteral("Powerballs"));

    auto makeFrame = [&](const char *name, const char *caption, QRect geometry) {
        auto *frame = named(new QGroupBox(QString::fromLatin1(caption), client), name);
        frame->setGeometry(geometry);
        frame->setFont(designFont("Arial", 9));
        return frame;
    };
    // Return and Enter press a button while it has the focus.
    auto makeButton = [&](const char *name, const char *caption, QRect geometry, const QFont &f, const char *tip) {
        QPushButton *button = makeCommandButton(client, name, QString::fromLatin1(caption), geometry);
        button->setFont(f);
        if (tip)
            button->setToolTip(QString::fromLatin1(tip));
        return button;
    };
    const QFont tahoma = designFont("Tahoma", 8.25);
    const QFont sansSerif = designFont("MS Sans Serif", 8.25);

    Frame1 = makeFrame("Frame1", "PB Simulator", tw.rect(360, 1080, 1395, 2115));
    Command1 = makeButton("Command1", "Start", tw.rect(480, 1440, 1095, 375), tahoma, "Start New Drawing Simulations");
    Quit = makeButton("Quit", "Stop", tw.rect(480, 2040, 1095, 375), tahoma, "Stop PowerBall Drawing Simulations");
    Continue = makeButton("Continue", "Continue", tw.rect(480, 2640, 1095, 375), tahoma, "Pick up where you left off");
    Frame2 = makeFrame("Frame2", "Generate Pick", tw.rect(360, 3480, 1395, 1515));
    QuickPick = makeButton("QuickPick", "Quick Pick", tw.rect(480, 3900, 1095, 375), tahoma, "Generate a QuickPick");
    SuperPick = makeButton("SuperPick", "Super Picks", tw.rect(480, 4500, 1095, 375), tahoma, "Generate a SuperPick");
    History = makeButton("History", "Load History", tw.rect(3000, 4920, 1215, 375), sansSerif, "Load Previous Winners");
    Overdue = makeButton("Overdue", "Overdue", tw.rect(4560, 4920, 1215, 375), sansSerif,
                         "View Numbers that haven't been picked in a while");
    Command2 = makeButton("Command2", "Exit", tw.rect(6120, 4920, 1215, 375), sansSerif, nullptr);
    Frame3 = makeFrame("Frame3", "Add New Data", tw.rect(360, 5340, 1455, 855));
    EnterResults = makeButton("EnterResults", "Enter Results", tw.rect(480, 5640, 1215, 375), tahoma,
                              "Enter new drawing results into the database");

    // The frames only group the buttons to the eye; the buttons lie over them.
    for (QPushButton *b : {Command1, Quit, Continue, QuickPick, SuperPick, EnterResults})
        b->raise();

    Games = named(new ProgressLabel(client), "Games");
    // Reaches to the window's right edge: a run near its limit with a pick underneath
    // ("Simulations: 2,100,000,000 (Paused)") is wider than the designed 3075.
    Games->setGeometry(tw.rect(4020, 5700, ClientWidth - 4020 - 120, 255));
    Games->setFont(designFont("Arial", 9.75, true));
    Games->setText(QStringLiteral("History Games:"));
}

// Every menu and item has an access letter (Alt+F, then X); the captions are otherwise
// the designed ones.
void PBForm::buildMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFImport = mnuFile->addAction(QStringLiteral("&Import Drawings..."));
    mnuFImport->setObjectName(QStringLiteral("mnuFImport"));
    QAction *mnuFUpdate = mnuFile->addAction(QStringLiteral("&Update Results..."));
    mnuFUpdate->setObjectName(QStringLiteral("mnuFUpdate"));
    connect(mnuFUpdate, &QAction::triggered, this, [this] { UpdateResults_Click(*this); });
    mnuFPrint = mnuFile->addAction(QStringLiteral("&Print Winning Number Summary"));
    mnuFPrint->setObjectName(QStringLiteral("mnuFPrint"));
    mnuFPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuFExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuFExit->setObjectName(QStringLiteral("mnuFExit"));
    // Ctrl+X as designed; Ctrl+Q, the desktop's usual quit key, as well.
    mnuFExit->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)});

    mnuSearch = menuBar()->addMenu(QStringLiteral("&Search"));
    mnuSearch->setObjectName(QStringLiteral("mnuSearch"));
    mnuByDate = mnuSearch->addAction(QStringLiteral("&Get results for a specific date"));
    mnuByDate->setObjectName(QStringLiteral("mnuByDate"));
    mnuByDate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

    mnuAnalysis = menuBar()->addMenu(QStringLiteral("&Analysis"));
    mnuAnalysis->setObjectName(QStringLiteral("mnuAnalysis"));
    for (const AnalysisWindow &window : analysisWindows()) {
        QAction *item = mnuAnalysis->addAction(window.caption);
        item->setObjectName(window.name);
        // The row is captured by reference, which the lasting table of analysisWindows() allows; a
        // copied table would leave the items pointing at nothing.
        connect(item, &QAction::triggered, this, [this, &window] { openAnalysisWindow(window); });
    }

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHPB = mnuHelp->addAction(QStringLiteral("Powerball Zentrope &Help"));
    mnuHPB->setObjectName(QStringLiteral("mnuHPB"));
    mnuHPB->setShortcut(QKeySequence(Qt::Key_F1));
    mnuHAbout = mnuHelp->addAction(QStringLiteral("&About the Powerball Zentrope"));
    mnuHAbout->setObjectName(QStringLiteral("mnuHAbout"));
    mnuHAbout->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
}

void PBForm::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(m_tw(StatusBarHeight));
    // The three panels sit side by side with no gaps, as one widget across the bar.
    auto *panels = new QWidget(bar);
    auto *row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    static const char *const texts[3] = {"First Game in History:", "", "Last Game in History:"};
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QLabel(QString::fromLatin1(texts[i]), panels);
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        StatusBar1Panels[i] = panel;
        row->addWidget(panel);
    }
    // The stretch takes up the space the panels leave, so they stay together at the left.
    row->addStretch(1);
    bar->addWidget(panels, 1);
    // Installed only after the loop has filled StatusBar1Panels, because eventFilter() reaches
    // through the middle panel on a resize.
    panels->installEventFilter(this);
    StatusBar1Panels[0]->setFixedWidth(m_tw(Panel1Width));
    StatusBar1Panels[2]->setFixedWidth(m_tw(Panel3Width));
    layOutStatusBar();
}

bool PBForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == StatusBar1Panels[1]->parentWidget())
        layOutStatusBar();
    // The resize is only watched, not consumed: the base class decides whether the event goes on
    // to the widget.
    return QMainWindow::eventFilter(watched, event);
}

void PBForm::layOutStatusBar()
{
    // The middle panel takes what is left, 40 twips short of the bar's right end.
    const int barWidth = StatusBar1Panels[1]->parentWidget()->width();
    // In twips, a bar as wide as the client area leaves 8655 - 3300 - 3300 - 40 = 2015 for the
    // middle panel. Before the bar has its real width the result can be negative, hence the floor
    // of 0 below.
    const int width = barWidth - (StatusBar1Panels[0]->width() + StatusBar1Panels[2]->width()) - m_tw(40);
    StatusBar1Panels[1]->setFixedWidth(qMax(0, width));
}

void PBForm::SetUpRankingLists()
{
    const double w = 2955; // the width of ListView1 sizes the columns of both lists
    struct Column {
        const char *caption;
        double divisor;
        Qt::Alignment align;
    };
    // Each width is 2955 divided by the divisor: about 799, 778 and 1055 twips here, together some
    // 2632, so the columns do not fill the list's whole width.
    const Column white[3] = {
        {"Number", 3.7, Qt::AlignLeft}, {"Won", 3.8, Qt::AlignHCenter}, {"Last Date", 2.8, Qt::AlignLeft}};
    const Column power[3] = {
        {"Powerball", 3.3, Qt::AlignLeft}, {"Won", 4.3, Qt::AlignHCenter}, {"Last Date", 2.7, Qt::AlignLeft}};
    auto setUp = [&](QTreeWidget *list, const Column(&columns)[3]) {
        list->setColumnCount(3);
        QStringList captions;
        for (const Column &c : columns)
            captions << QString::fromLatin1(c.caption);
        list->setHeaderLabels(captions);
        for (int i = 0; i < 3; ++i) {
            list->setColumnWidth(i, m_tw(w / columns[i].divisor));
            // Keeps the designed width in pixels, read back as the list took it. fitColumns()
            // changes the columns later and needs this figure to start from.
            list->headerItem()->setData(i, DesignedWidthRole, list->columnWidth(i));
            list->headerItem()->setTextAlignment(i, columns[i].align | Qt::AlignVCenter);
        }
    };
    // The lists are set up before they are fitted, since the fitting reads the widths stored in
    // the headers.
    setUp(ListView1, white);
    setUp(ListView2, power);
    fitColumns(ListView1);
    fitColumns(ListView2);
}

void PBForm::Form_Load()
{
    // A second call only shows the window: the generator is not seeded again and the lists and
    // commands keep their state.
    if (m_loaded) {
        show();
        return;
    }
    m_loaded = true;
    m_windows.add(this);
    m_state.SimStopRequested = false;
    m_state.SimLimitReached = false;
    const CommandChange load = commandChange(CommandEvent::MainWindowLoad);
    for (Command command : load.disables)
        setCommandEnabled(command, false);
    SetUpRankingLists();
    layOutStatusBar();
    // A given seed makes the run repeatable; otherwise the ticks of the system clock serve.
    // Seeding happens before the window is shown, so no command of the user can draw from the
    // generator earlier.
    const quint64 seed = m_services.randomSeed.value_or(
        static_cast<quint64>(std::chrono::system_clock::now().time_since_epoch().count()));
    m_random.reseed(seed);

    centreOnScreen(this);
    show();
    activateWindow();
    // The load event must name a command to focus, and one that is a button: the optional is read
    // without a test, and commandButton() gives null for the print item.
    commandButton(*load.focus)->setFocus();
}

void PBForm::History_Click()
{
    // A scan is made only when the state calls for one; otherwise the figures already in m_state
    // are shown again at the bottom, without reading the database.
    if (needsScan(m_state)) {
        if (!ensureDatabase(m_store, *m_services.messages, this))
            return;
        // When the reading fails, the scan is skipped and result keeps the ok it was made with.
        // That must be false, because the code after the test takes the history as present.
        ScanResult result;
        const std::optional<DrawingHistory> history = DrawingHistory::read(m_store, &result.error);
        // The scan draws from the window's one generator, so each scan also moves the random
        // sequence that later picks and windows see.
        if (history)
            result = ScanHistory(m_state, *history, m_services.clock->today(), m_random);
        if (!result.ok) {
            m_services.messages->tell(this, result.error, MessageBoxes::Icon::Warning);
            return;
        }
        // What the lists now show: a later write that leaves the drawings as they are (a
        // pick kept, a table added) is no change of the history.
        m_follower->setComputedOn(*history);
        updateStatusBar();
        // A database made before picks were kept gets their table now; one that cannot be
        // written still shows its history, and keeping a pick says why it failed.
        PickStore(m_store).prepare(nullptr);
        ShowHistoryView();
        // Told after the lists are filled, so that the user already sees the figures the warning
        // is about.
        if (result.skipped > 0) {
            m_services.messages->tell(
                this,
                QStringLiteral("%1. The first one is %2.").arg(rowsLeftOutText(result.skipped), result.firstSkipped),
                MessageBoxes::Icon::Warning);
        }
        return;
    }
    ShowHistoryView();
}

void PBForm::updateStatusBar()
{
    StatusBar1Panels[0]->setText(QStringLiteral("First Game in History: ") + statusBarDateText(m_state.FirstGameDate) +
                                 QLatin1Char(' '));
    StatusBar1Panels[2]->setText(QStringLiteral("Last Game in History: ") + statusBarDateText(m_state.LastGameDate) +
                                 QLatin1Char(' '));
    // Runs again so that the middle panel matches the bar's present width.
    layOutStatusBar();
}

void PBForm::ShowHistoryView()
{
    Games->setText(historyGamesCaption(m_state));
    showView(buildHistoryView(m_state));
    setWindowTitle(historyWindowCaption(m_state));
    // The simulation's state goes along because the commands to enable depend on the context as
    // well as on the event.
    applyCommandEvent(CommandEvent::HistoryShown, {.simActive = m_state.SimActive, .saved = {}});
    // The flags change only once the view is up. From here on historyChanged() asks the follower
    // whether the shown figures are old, instead of taking each change as making them stale.
    m_state.HistoryStale = false;
    m_state.HistoryLoaded = true;
}

// Sets texts and rows but shows no hidden widget: a ball row taken away by hideBallRow() has to be
// brought back by showBall(). Position 5 of the row is the Powerball, 0 to 4 are the white balls.
void PBForm::showView(const RankingView &view)
{
    Label7->setText(view.title);
    Label8->setText(view.listTitle);
    for (int k = 0; k < 6; ++k)
        Label1[k]->setText(view.ballRow[k]);
    fillList(ListView1, view.whiteRows);
    fillList(ListView2, view.powerRows);
}

void PBForm::fillList(QTreeWidget *list, const QVector<RankingRow> &rows)
{
    list->clear();
    // The items are gathered first and added in one call, so the list takes in one change rather
    // than one per row. It owns them from then on, and clear() deletes them.
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const RankingRow &row : rows) {
        auto *item = new QTreeWidgetItem(QStringList{row.number, row.won, row.lastDate});
        item->setTextAlignment(1, Qt::AlignHCenter | Qt::AlignVCenter);
        items.push_back(item);
    }
    list->addTopLevelItems(items);
    // Fitted after the rows are in, so that the widths can take their text into account.
    fitColumns(list);
}

void PBForm::fitColumns(QTreeWidget *list)
{
    // The widths come from the header's stored values, not from the present columns; otherwise
    // each fitting would build on the one before and the columns would drift.
    QVector<int> designed;
    for (int i = 0; i < list->columnCount(); ++i)
        designed << list->headerItem()->data(i, DesignedWidthRole).toInt();
    fitListColumns(list, designed);
}

void PBForm::Overdue_Click()
{
    applyCommandEvent(CommandEvent::OverdueShown);
    // The view is made from m_state alone, so it shows the figures of the last scan.
    showView(buildOverdueView(m_state));
}

void PBForm::mnuFPrint_Click()
{
    if (m_services.messages->ask(this, QStringLiteral("Do you want to print a Winning Number Summary?")))
        PrintNumberSummary();
}

void PBForm::PrintNumberSummary()
{
    printOrOfferPdf(m_services, this, buildNumberSummary(m_state), databaseFiles(m_store.path()));
}

void PBForm::mnuHPB_Click()
{
    openHelpPage(m_services, this);
}

void PBForm::mnuHAbout_Click()
{
    // Registered with the other windows so that closing the program closes it too.
    m_windows.add(frmTrelb_About::showAbout(windowIcon(), this));
}

void PBForm::Image1_Click()
{
    openLotteryHomePage(m_services, this);
}

void PBForm::Exit_Click()
{
    // Set first, so that a history change reported while the windows close no longer touches the
    // commands.
    m_unloading = true;
    m_windows.closeAll(this);
    close();
}

void PBForm::closeEvent(QCloseEvent *event)
{
    // The close box comes here without passing through Exit_Click(), so both steps are repeated.
    // After Exit_Click() they run a second time, which must stay harmless.
    m_unloading = true;
    m_windows.closeAll(this);
    event->accept();
    // Sent last, when the other windows have been told to close and the event is accepted.
    emit programEnded();
}

void PBForm::connectCommands()
{
    connect(History, &QPushButton::clicked, this, &PBForm::History_Click);
    connect(Overdue, &QPushButton::clicked, this, &PBForm::Overdue_Click);
    connect(Command2, &QPushButton::clicked, this, &PBForm::Exit_Click);
    connect(Image1, &ClickableImage::clicked, this, &PBForm::Image1_Click);
    connect(QuickPick, &QPushButton::clicked, m_picks, &PickControl::QuickPick_Click);
    connect(SuperPick, &QPushButton::clicked, m_picks, &PickControl::SuperPick_Click);
    connect(Command1, &QPushButton::clicked, m_simRunControl, &SimRunControl::Command1_Click);
    connect(Quit, &QPushButton::clicked, m_simRunControl, &SimRunControl::Quit_Click);
    connect(Continue, &QPushButton::clicked, m_simRunControl, &SimRunControl::Continue_Click);
    connect(EnterResults, &QPushButton::clicked, this, &PBForm::EnterResults_Click);

    connect(mnuFImport, &QAction::triggered, this, [this] { ImportDrawings_Click(*this); });
    connect(mnuFPrint, &QAction::triggered, this, &PBForm::mnuFPrint_Click);
    connect(mnuFExit, &QAction::triggered, this, &PBForm::Exit_Click);
    connect(mnuByDate, &QAction::triggered, this, &PBForm::mnuByDate_Click);
    connect(mnuHPB, &QAction::triggered, this, &PBForm::mnuHPB_Click);
    connect(mnuHAbout, &QAction::triggered, this, &PBForm::mnuHAbout_Click);

    // SuperPick is the window's cancel button: Esc presses it while it is enabled.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, SuperPick, &QPushButton::click);

    // One filter serves both lists. A click stores the row's date through ListView_ItemClick(),
    // and the double click then opens the drawing of that stored date.
    auto *doubleClicks = new ListDoubleClickFilter(this);
    for (QTreeWidget *list : {ListView1, ListView2}) {
        connect(list, &QTreeWidget::itemClicked, this, &PBForm::ListView_ItemClick);
        doubleClicks->watch(list);
    }
    connect(doubleClicks, &ListDoubleClickFilter::doubleClicked, this, &PBForm::ListView_DblClick);

    // Sets the states the window starts with, before Form_Load() applies its own changes. The loop
    // casts 0 to CommandCount - 1 to Command, so the enumerators must be numbered without gaps.
    const CommandStates design = designCommandStates();
    for (int i = 0; i < CommandCount; ++i)
        setCommandEnabled(static_cast<Command>(i), design.enabled[i]);
}

void PBForm::EnterResults_Click()
{
    // While a window is open it is raised rather than made again, which keeps what the user has
    // typed and holds the number of entry windows at one.
    if (m_frmEnterResults) {
        bringToFront(m_frmEnterResults);
        return;
    }
    m_frmEnterResults = new frmEnterResults(m_services, m_store, m_state, this);
    // The form's banner is connected from here, with the form itself as the parent for what the
    // link may have to say.
    connectHomePageBanner(m_frmEnterResults->Image1, m_services, m_frmEnterResults);
    // Registered before loading, so that the window is already known to closeAll() when it
    // appears.
    m_windows.add(m_frmEnterResults);
    m_frmEnterResults->Form_Load();
}

void PBForm::mnuByDate_Click()
{
    if (m_frmSearchResults) {
        bringToFront(m_frmSearchResults);
        return;
    }
    m_frmSearchResults = new frmSearchResults(m_services, m_store, this);
    m_windows.add(m_frmSearchResults);
    m_frmSearchResults->Form_Load();
}

void PBForm::openAnalysisWindow(const AnalysisWindow &window)
{
    // The subscript makes an empty entry the first time a window is asked for. The entry is a
    // QPointer, so it turns null by itself when the window is destroyed.
    QPointer<QWidget> &open = m_analysisWindows[window.name];
    if (open) {
        // The empty function is tested first, because calling an empty std::function throws.
        if (!window.stillCurrent || window.stillCurrent(open)) {
            bringToFront(open);
            return;
        }
        open->close();
        // Cleared by hand: close() need not destroy the window at once, and if the new one cannot
        // be made, the entry must not lead back to the closed one.
        open = nullptr;
    }
    // Checked only when a window has to be made, so one that is already open comes forward even if
    // the database has gone missing.
    if (!ensureDatabase(m_store, *m_services.messages, this))
        return;
    QWidget *made = window.open(AnalysisContext{m_services, m_store, m_random, this, m_pickNote});
    // The maker has given the reason, and the entry stays null, so asking again makes a fresh
    // attempt.
    if (!made)
        return;
    open = made;
    m_windows.add(made);
}

void PBForm::ListView_ItemClick(QTreeWidgetItem *item)
{
    // Column 2 is the "Last Date" cell. The text is kept as displayed, so it can also be "Never".
    m_state.SelectedGameDate = item->text(2);
}

void PBForm::ListView_DblClick()
{
    ViewGame::showGame(m_ViewGame, this, m_services, m_store, m_state.SelectedGameDate);
    // The pointer is tested because showGame() may come back without a window.
    if (m_ViewGame)
        m_windows.add(m_ViewGame);
}

// Has three outcomes: the pick is kept; it is refused, with the reason in refusal; or the writing
// fails, with the reason in error and refusal empty. Only the failure opens a message box, and it
// returns early, so the note of an earlier pick stays as it was.
void PBForm::keepPick(PickKind kind, const std::array<int, 5> &whites, int powerBall)
{
    QString error;
    QString refusal;
    const bool kept = PickStore(m_store).keep(kind, whites, powerBall, m_state.currentGame, m_services.clock->now(),
                                              nullptr, &error, &refusal);
    if (!kept && refusal.isEmpty()) {
        m_services.messages->tell(this, error, MessageBoxes::Icon::Warning);
        return;
    }
    // A pick of other rules than its drawing's is not kept; the journal says why. A kept
    // pick reaches the journal through the store's notifier; a refusal wrote nothing.
    m_pickNote = refusal;
    // The journal is looked up afresh because it may not be open; m_pickNote keeps the text, and
    // openAnalysisWindow() passes it on when the journal is opened later.
    if (auto *picks = analysisWindow<MyPicksWindow>()) {
        picks->setPickNote(m_pickNote);
        if (!kept)
            picks->reload();
    }
}

frmEnterResults *PBForm::enterResultsWindow() const
{
    return m_frmEnterResults.data();
}

frmSearchResults *PBForm::searchResultsWindow() const
{
    return m_frmSearchResults.data();
}

ViewGame *PBForm::viewGameWindow() const
{
    return m_ViewGame.data();
}

// Clears the way for a pick: the old rows go and the titles change, after which rows come in one
// at a time through addListRow().
void PBForm::showPickTitles(const QString &title, const QString &listTitle)
{
    ListView1->clear();
    ListView2->clear();
    Label7->setText(title);
    Label8->setText(listTitle);
}

// Hides the "PB" caption along with the balls, since it stands under the sixth one. Whoever calls
// this has to show each position again, because a later view only changes the texts.
void PBForm::hideBallRow()
{
    for (int k = 0; k < 6; ++k) {
        Label1[k]->hide();
        Shape1[k]->hide();
    }
    Label2->hide();
}

// Takes positions 0 to 5 and does not check the range. The text is set before the label is shown,
// so the previous number does not flash up; position 5 brings the "PB" caption back as well.
void PBForm::showBall(int position, const QString &numberText)
{
    Label1[position]->setText(numberText);
    Label1[position]->show();
    Shape1[position]->show();
    if (position == 5)
        Label2->show();
}

void PBForm::addListRow(BallList list, const RankingRow &row)
{
    auto *item = new QTreeWidgetItem(QStringList{row.number, row.won, row.lastDate});
    item->setTextAlignment(1, Qt::AlignHCenter | Qt::AlignVCenter);
    QTreeWidget *target = list == BallList::Power ? ListView2 : ListView1;
    target->addTopLevelItem(item);
    // Fitted after each row, because a pick's rows arrive singly and each may need more room than
    // those before it.
    fitColumns(target);
}

QString PBForm::progressText() const
{
    return Games->text();
}

void PBForm::setProgressText(const QString &text)
{
    Games->setText(text);
}

QPushButton *PBForm::commandButton(Command command) const
{
    // In the order of Command; mnuFPrint is a menu item, not a button.
    const std::array<QPushButton *, CommandCount> buttons{Command1,  Quit,    Continue, QuickPick,
                                                          SuperPick, History, Overdue,  nullptr};
    // The command's value is the index, so a new command needs its button at the matching place in
    // the array. The entry for mnuFPrint is null; callers that can meet it must branch first, as
    // setCommandEnabled(), commandStates() and pressCommand() do.
    return buttons[static_cast<int>(command)];
}

void PBForm::setCommandEnabled(Command command, bool enabled)
{
    if (command == Command::mnuFPrint)
        mnuFPrint->setEnabled(enabled);
    else
        commandButton(command)->setEnabled(enabled);
}

CommandStates PBForm::commandStates() const
{
    CommandStates states;
    for (int i = 0; i < CommandCount; ++i) {
        const auto command = static_cast<Command>(i);
        states.enabled[i] =
            command == Command::mnuFPrint ? mnuFPrint->isEnabled() : commandButton(command)->isEnabled();
    }
    return states;
}

void PBForm::historyChanged()
{
    // Once figures are loaded, a write that leaves them current is ignored. Before the first load
    // there is nothing to compare with, so each report counts as a change.
    if (m_state.HistoryLoaded && !m_follower->computedIsOld())
        return;
    m_state.HistoryStale = true;
    // During a pick or while closing only the flag is set: the pick has the commands in its own
    // arrangement, and changing them midway would upset it.
    if (!m_pickRunning && !m_unloading)
        applyCommandEvent(CommandEvent::HistoryChanged);
}

void PBForm::applyCommandEvent(CommandEvent event, const CommandContext &context)
{
    // The flag is kept here, where the events pass through, so that historyChanged() can tell
    // whether a pick is under way. A pick must therefore report its end as well as its start.
    if (event == CommandEvent::PickStarted)
        m_pickRunning = true;
    else if (event == CommandEvent::PickEnded)
        m_pickRunning = false;
    const CommandChange change = commandChange(event, context);
    // Enabling comes before disabling, so a command named in both lists ends up disabled.
    for (Command command : change.enables)
        setCommandEnabled(command, true);
    for (Command command : change.disables)
        setCommandEnabled(command, false);
    if (change.renamed)
        commandButton(*change.renamed)->setText(change.caption);
    // The focus moves last, because a button that is still disabled cannot take it.
    if (change.focus)
        commandButton(*change.focus)->setFocus();
}

// Goes through the real button or menu item, so a disabled command does nothing, just as when the
// user tries it.
void PBForm::pressCommand(Command command)
{
    if (command == Command::mnuFPrint)
        mnuFPrint->trigger();
    else
        commandButton(command)->click();
}

void PBForm::pauseSimulation()
{
    m_simRunControl->pause();
}

void PBForm::resumeSimulation()
{
    m_simRunControl->resume();
}

} // namespace pbz
