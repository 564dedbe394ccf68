#pragma once

#include "chances/Chances.h"
#include "chances/ChancesReport.h"
#include "services/RandomSource.h"
#include "services/Services.h"
#include "stats/PrizeTiers.h"
#include "store/DrawingStore.h"
#include "tickets/TicketValue.h"
#include "services/BackgroundWork.h"

#include <QWidget>
#include <array>
#include <atomic>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QThread;

namespace pbz {

class ChartGrid;

// The Chances window: what the counts and waits of the stored history mean beside pure
// chance, in five sections (a tab each, each a table): expected against observed, the
// test against fair histories, how overdue is overdue, the prize odds with the prizes the
// user keeps, and the charts; then what a ticket is worth at the jackpot the user enters,
// after tax and shared jackpots (the Ticket Value tab, the last). The fair histories are simulated on a thread of their
// own with a progress bar and Cancel; the window and the main window stay responsive.
class ChancesWindow : public QWidget {
    Q_OBJECT
public:
    // `seed` seeds the window's generator of fair histories; `histories` is how many each
    // run simulates. The window deletes itself when closed.
    ChancesWindow(const Services &services, DrawingStore store, quint64 seed, QWidget *parent = nullptr,
                  int histories = DefaultFairHistories);
    ~ChancesWindow() override;

    // Reads the drawings, fills every section and starts the simulation. False (showing
    // nothing) when the database cannot be read; *error then says why.
    bool load(QString *error);

    // Whether the database now holds other drawings than the window was loaded with (a
    // drawing entered or imported since). False when it cannot be read.
    bool historyChanged() const;

    // The index of the Ticket Value tab, after the report's sections.
    static constexpr int ValueTab = SectionCount;

    bool isSimulating() const { return m_work->running(); }
    const ChancesReport &report() const { return m_report; }

    // Prints every section (the PDF fallback when no printer takes it).
    void print();
    // Writes the section on show as a CSV file the user names.
    void exportCsv();
    // Stops the simulation; the simulated cells then say so.
    void cancel();
    // Simulates fresh fair histories.
    void simulateAgain();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void startSimulation();
    void stopSimulation();
    void simulationProgress(int done);
    void simulationFinished(bool cancelled);
    void refresh();
    void showFairnessCharts();
    void fillTable(QTableWidget *table, const ChancesTable &data);
    void fitColumns(QTableWidget *table);
    void fitNotes(int section);
    void prizeEdited(QTableWidgetItem *item);
    QWidget *buildValuePage();
    // Takes the text of one input of the Ticket Value tab: a bad one is refused with a
    // message, and every input then shows what is in use.
    void valueInputEdited(QLineEdit *box);
    void showValueInputs();
    void refreshValue();
    TicketValueInputs valueInputs() const;

    Services m_services;
    DrawingStore m_store;
    RandomSource m_random;
    int m_histories;
    std::shared_ptr<const ChancesHistory> m_history;
    qsizetype m_rowsRead = 0; // the rows of the database when the window was loaded
    std::optional<SimulatedChances> m_simulated;
    bool m_cancelled = false;
    PrizeTable m_prizes;
    // The Ticket Value tab's inputs besides the jackpot (the prize table's): none is estimated.
    std::optional<double> m_valueCash;
    std::optional<double> m_valueSales;
    double m_valueTax = DefaultTaxRate;
    ChancesReport m_report;

    BackgroundWork *m_work = nullptr;
    std::shared_ptr<std::optional<SimulatedChances>> m_result;

    QLabel *HistoryLine = nullptr;
    QTabWidget *ChancesTabs = nullptr;
    ChartGrid *FairnessCharts = nullptr;
    ChartGrid *Charts = nullptr;
    ChartGrid *PrizeChart = nullptr;
    std::array<QTableWidget *, SectionCount> m_tables{};
    std::array<QLabel *, SectionCount> m_notes{};
    std::array<QWidget *, SectionCount> m_notePages{}; // the pages of the long tables, whose notes fitNotes sizes
    QProgressBar *SimProgress = nullptr;
    QLabel *SimStatus = nullptr;
    QPushButton *CancelSimulation = nullptr;
    QPushButton *SimulateAgain = nullptr;
    QLineEdit *ValueJackpot = nullptr;
    QLineEdit *ValueCash = nullptr;
    QLineEdit *ValueSales = nullptr;
    QLineEdit *ValueTax = nullptr;
    QLabel *ValueTitle = nullptr;
    QTableWidget *ValuePartsTable = nullptr;
    QTableWidget *ValueFiguresTable = nullptr;
    QTableWidget *ValueBreakEvenTable = nullptr;
    QLabel *ValueBreakEvenNotes = nullptr;
    QLabel *ValueAssumptionsTitle = nullptr;
    QLabel *ValueAssumptions = nullptr;
    QPushButton *PrintChances = nullptr;
    QPushButton *ExportCsv = nullptr;
    QPushButton *CloseChances = nullptr;
};

} // namespace pbz
