/*
 * Computes figures for a chosen group of horses in a job and shows them as three lists and two
 * charts. OnInitDialog and OnOK both go through Start, whose job hands a PopulationSummary to
 * Show; Show stores it in m_summary, builds the row objects over it and redraws the charts. The
 * horse rows refer to vectors inside m_summary, so the lists must drop their rows before it is
 * replaced. Saving and printing name the group of the summary last shown, not the radio button now
 * set. Activating a founder or an ancestor puts it in m_chosen and ends the dialog with IDOK.
 */
#include "PopulationDlg.h"

#include "Controls.h"
#include "DataExchange.h"
#include "DialogTemplate.h"
#include "HandlerGuard.h"
#include "HorseName.h"
#include "InterfaceLanguage.h"
#include "KinshipEngine.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "ReportList.h"
#include "ReportListPrint.h"
#include "ReportListSave.h"
#include "Resource.h"
#include "ShiftJis.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QSvgGenerator>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

// Shared by the dialog's title, the print heading, the SVG title and the message box of a failed
// save, so a change here shows in all four.
constexpr std::string_view kCaption = QT_TRANSLATE_NOOP("Dialog", "集団分析");
constexpr std::string_view kComputing = QT_TRANSLATE_NOOP("CPopulationDlg", "集団の計算中");
constexpr int kRounds = 1000;

// A column's place here is the index CellText receives, so the order must match the three strings
// of a row in FigureRows.
constexpr ReportColumn kFigureColumns[] = {
    {QT_TRANSLATE_NOOP("Dialog", "項目"), 64},
    {QT_TRANSLATE_NOOP("Dialog", "値"), 54, true},
    {QT_TRANSLATE_NOOP("Dialog", "説明"), 178},
};
// The first three columns must stay the same as in kAncestorColumns, because HorseRows serves both
// lists by column index.
constexpr ReportColumn kFounderColumns[] = {
    {QT_TRANSLATE_NOOP("Dialog", "名前"), 72},
    {QT_TRANSLATE_NOOP("Dialog", "区分"), 34},
    {QT_TRANSLATE_NOOP("Dialog", "寄与率 %"), 42, true},
};
constexpr ReportColumn kAncestorColumns[] = {
    {QT_TRANSLATE_NOOP("Dialog", "名前"), 50},
    {QT_TRANSLATE_NOOP("Dialog", "区分"), 30},
    {QT_TRANSLATE_NOOP("Dialog", "寄与率 %"), 38, true},
    {QT_TRANSLATE_NOOP("Dialog", "累積 %"), 30, true},
};

// The groups as the radio buttons name them, in PopulationGroup's order.
constexpr std::array<std::string_view, 4> kGroupLabels = {"種牡馬", "繁殖牝馬", "現役馬", "種牡馬と繁殖牝馬"};
// Indexed by CategoryIndex, so the order must follow the numbers that function returns.
constexpr std::array<std::string_view, 3> kCategoryNames = {
    QT_TRANSLATE_NOOP("CPopulationDlg", "種牡馬"), QT_TRANSLATE_NOOP("CPopulationDlg", "繁殖牝馬"),
    QT_TRANSLATE_NOOP("CPopulationDlg", "現役馬")};
// Turns m_nGroup, the number of the radio button counted from 0, into a group: 2 is the third
// button and gives active. The radio buttons in kControls must keep this same order.
constexpr std::array kGroups = {PopulationGroup::stallions, PopulationGroup::broodmares, PopulationGroup::active,
                                PopulationGroup::breeding};

// WS_GROUP on the first radio button opens the group and on the show button begins the next one,
// so DDX_Radio counts exactly the four buttons between. The two group boxes without text are
// frames that OnInitDialog fills with chart views.
constexpr DialogControl kControls[] = {
    {IDC_STATIC, ControlKind::groupBox, QT_TRANSLATE_NOOP("Dialog", "集団 (父母とも分かる馬)"), 0, 8, 4, 300, 26},
    {IDC_POP_STALLIONS, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "種牡馬"), WS_GROUP | WS_TABSTOP, 14, 15, 44, 10},
    {IDC_POP_BROODMARES, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "繁殖牝馬"), 0, 62, 15, 50, 10},
    {IDC_POP_ACTIVE, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "現役馬"), 0, 116, 15, 44, 10},
    {IDC_POP_BREEDING, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "種牡馬と繁殖牝馬"), 0, 164, 15, 84, 10},
    {IDC_POP_SHOW, ControlKind::defPushButton, QT_TRANSLATE_NOOP("Dialog", "表示"), WS_TABSTOP | WS_GROUP, 254, 13, 50, 14},
    {IDC_POP_STATUS, ControlKind::staticText, "", SS_LEFT, 8, 34, 300, 8},
    {IDC_POP_FIGURES, ControlKind::reportList, "", WS_BORDER | WS_TABSTOP, 8, 44, 300, 112, 0, kFigureColumns},
    {IDC_POP_FOUNDERS, ControlKind::reportList, "", WS_BORDER | WS_TABSTOP, 8, 160, 148, 126, 0, kFounderColumns},
    {IDC_POP_ANCESTORS, ControlKind::reportList, "", WS_BORDER | WS_TABSTOP, 160, 160, 148, 126, 0, kAncestorColumns},
    {IDC_POP_CUMULATIVE, ControlKind::groupBox, "", 0, 314, 4, 178, 140},
    {IDC_POP_HISTOGRAM, ControlKind::groupBox, "", 0, 314, 146, 178, 140},
    {IDC_POP_SAVE_FOUNDERS, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "創始馬を保存..."), WS_TABSTOP, 8, 292, 70, 14},
    {IDC_POP_PRINT_FOUNDERS, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "印刷..."), WS_TABSTOP, 82, 292, 40, 14},
    {IDC_POP_SAVE_ANCESTORS, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "祖先を保存..."), WS_TABSTOP, 160, 292, 70, 14},
    {IDC_POP_PRINT_ANCESTORS, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "印刷..."), WS_TABSTOP, 234, 292, 40, 14},
    {IDC_POP_SAVE_PICTURES, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "図を保存..."), WS_TABSTOP, 314, 292, 70, 14},
    {IDCANCEL, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "閉じる"), WS_TABSTOP, 436, 292, 56, 14},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_POPULATION,
    .x = 10, .y = 10, .cx = 500, .cy = 312,
    .caption = kCaption,
    .fontName = "System",
    .fontPoints = 10,
    .controls = kControls,
};

// Rounds to the given number of decimals: 12.3456 with 2 gives "12.35". The buffer holds 63
// characters, and snprintf cuts a longer number off rather than overrunning it.
std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Gives -1, 0 or 1 for less, equal or greater. A NaN on either side gives 0, since both tests
// fail.
template <class T>
int Compare(T a, T b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// The first number of the chosen ancestors whose contributions add up to share.
std::optional<std::size_t> AncestorsHolding(const PopulationSummary& summary, double share)
{
    // Adds the contributions in the order chosen. With 0.3, 0.15 and 0.1 and a share of 0.5 the
    // sums are 0.3, 0.45 and 0.55, so the answer is 3.
    double sum = 0;
    for (std::size_t i = 0; i < summary.chosen.size(); ++i) {
        sum += summary.chosen[i].contribution;
        // The small allowance lets a sum that should equal the share count as reached when
        // floating-point rounding leaves it just below.
        if (sum >= share - 1e-12)
            return i + 1;
    }
    // The chosen ancestors together may explain less than the share, and an empty list reaches
    // none; the chart title then shows a dash.
    return std::nullopt;
}

// The length is passed on because a string_view need not end in a null character.
QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The figures, one row each: what, the value, what it tells.
class CPopulationDlg::FigureRows : public IReportRows {
public:
    // Formats and translates all the texts at once, so these rows keep nothing of the summary and
    // stay valid after it is replaced, unlike HorseRows.
    explicit FigureRows(const PopulationSummary& s)
    {
        auto add = [this](std::string_view what, std::string value, std::string_view explanation) {
            m_rows.push_back({AfxTranslateSjis("CPopulationDlg", what), std::move(value), AfxTranslateSjis("CPopulationDlg", explanation)});
        };
        add(QT_TRANSLATE_NOOP("CPopulationDlg", "頭数"), std::to_string(s.horses), QT_TRANSLATE_NOOP("CPopulationDlg", "集団の馬 (父と母がともに分かる馬) の数"));
        add(QT_TRANSLATE_NOOP("CPopulationDlg", "祖先"), std::to_string(s.ancestors), QT_TRANSLATE_NOOP("CPopulationDlg", "集団の馬の父母、祖父母…に当たる馬の数"));
        add(QT_TRANSLATE_NOOP("CPopulationDlg", "創始馬"), std::to_string(s.founders.size()), QT_TRANSLATE_NOOP("CPopulationDlg", "父か母が分からず、遺伝子を血統に持ち込んだ馬の数"));
        // The summary holds coefficients as fractions: 0.0123 becomes "1.2300%".
        add(QT_TRANSLATE_NOOP("CPopulationDlg", "平均近交係数"), Fixed(100 * s.meanInbreeding, 4) + "%", QT_TRANSLATE_NOOP("CPopulationDlg", "集団の馬の近交係数 (全代) の平均"));
        add(QT_TRANSLATE_NOOP("CPopulationDlg", "平均血縁"), Fixed(100 * s.meanKinship, 4) + "%", QT_TRANSLATE_NOOP("CPopulationDlg", "集団の馬どうしの共祖係数の平均 (自身との組も含む)"));
        add(QT_TRANSLATE_NOOP("CPopulationDlg", "完全世代"), Fixed(s.meanEcg, 2), QT_TRANSLATE_NOOP("CPopulationDlg", "分かっている血統の深さを完全な世代の数に直した平均"));
        add(QT_TRANSLATE_NOOP("CPopulationDlg", "有効創始馬数"), Fixed(s.fe, 2), QT_TRANSLATE_NOOP("CPopulationDlg", "創始馬の寄与が均等だとすれば何頭分に当たるか"));
        add(QT_TRANSLATE_NOOP("CPopulationDlg", "有効祖先数"), Fixed(s.fa, 2), QT_TRANSLATE_NOOP("CPopulationDlg", "祖先の限界寄与から見た、遺伝子を握る祖先の実質の頭数"));
        // Number and share go into one cell: 50 ancestors explaining 0.8725 of the genes read "50
        // (87.25%)".
        add(QT_TRANSLATE_NOOP("CPopulationDlg", "選ばれた祖先"), std::to_string(s.chosen.size()) + " (" + Fixed(100 * s.faExplained, 2) + "%)",
            QT_TRANSLATE_NOOP("CPopulationDlg", "限界寄与を数えた祖先の数と、それで説明される遺伝子の割合"));
        add(QT_TRANSLATE_NOOP("CPopulationDlg", "創始馬ゲノム等価"), Fixed(s.fg, 2), QT_TRANSLATE_NOOP("CPopulationDlg", "失われずに残る創始馬の遺伝子が何頭分に当たるか"));
        // The size is optional in the summary, and a dash stands for a missing one.
        add(QT_TRANSLATE_NOOP("CPopulationDlg", "有効集団サイズ"), s.ne ? Fixed(*s.ne, 1) : std::string("-"), QT_TRANSLATE_NOOP("CPopulationDlg", "世代あたりの近交係数の上昇から見た集団の大きさ"));
    }

    int RowCount() const override { return static_cast<int>(m_rows.size()); }
    std::string CellText(int row, int column) const override
    {
        // Neither index is checked, so the row must be below RowCount and the column from 0 to 2.
        return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    // Head counts, percentages and sizes share one column here, so ordering the rows by value
    // would mean nothing.
    bool HasOwnOrder(int) const override { return false; }
    int CompareRows(int, int, int) const override { return 0; }

private:
    std::vector<std::array<std::string, 3>> m_rows;
};

// The founders or the ancestors chosen, in their order: 名前, 区分, 寄与率 %,
// and for the ancestors 累積 %.
class CPopulationDlg::HorseRows : public IReportRows {
public:
    // Keeps references to the database and to the vector, not copies. Both must outlive this
    // object, and the vector must not change, since m_sums is worked out just once, here.
    HorseRows(const CHorseDatabase& database, const std::vector<PopulationHorse>& horses, bool cumulative)
        : m_database(database), m_horses(horses), m_cumulative(cumulative)
    {
        double sum = 0;
        for (const PopulationHorse& horse : horses) {
            // Contributions of 0.2, 0.1 and 0.05 leave 0.2, 0.3 and 0.35 in m_sums, so CellText
            // can give the running total of a row without adding up those before it.
            sum += horse.contribution;
            m_sums.push_back(sum);
        }
    }

    HorseRef Horse(int row) const { return m_horses[static_cast<std::size_t>(row)].horse; }

    int RowCount() const override { return static_cast<int>(m_horses.size()); }
    std::string CellText(int row, int column) const override
    {
        const PopulationHorse& horse = m_horses[static_cast<std::size_t>(row)];
        switch (column) {
        case 0:
            return PedigreeName(m_database.StoredName(horse.horse));
        case 1:
            return AfxTranslateSjis("CPopulationDlg", kCategoryNames[static_cast<std::size_t>(CategoryIndex(horse.horse.category))]);
        case 2:
            return Fixed(100 * horse.contribution, 4);
        default:
            return m_cumulative ? Fixed(100 * m_sums[static_cast<std::size_t>(row)], 2) : std::string();
        }
    }
    // The columns from 2 on show numbers, which would go wrong if compared as text: "10.0000"
    // sorts before "9.0000".
    bool HasOwnOrder(int column) const override { return column >= 2; }
    // The rows stand largest first (the ancestors in the order chosen, whose
    // sums grow with it).
    int CompareRows(int column, int a, int b) const override
    {
        if (column == 2)
            return Compare(m_horses[static_cast<std::size_t>(a)].contribution,
                           m_horses[static_cast<std::size_t>(b)].contribution);
        return Compare(a, b);
    }

private:
    const CHorseDatabase& m_database;
    const std::vector<PopulationHorse>& m_horses;  // of the summary shown
    bool m_cumulative;
    std::vector<double> m_sums;
};

BEGIN_MESSAGE_MAP(CPopulationDlg, CDialog)
    ON_BN_CLICKED(IDC_POP_SHOW, OnOK)
    ON_NM_ACTIVATE(IDC_POP_FOUNDERS, OnActivateFounder)
    ON_NM_ACTIVATE(IDC_POP_ANCESTORS, OnActivateAncestor)
    ON_BN_CLICKED(IDC_POP_SAVE_FOUNDERS, OnSaveFounders)
    ON_BN_CLICKED(IDC_POP_SAVE_ANCESTORS, OnSaveAncestors)
    ON_BN_CLICKED(IDC_POP_PRINT_FOUNDERS, OnPrintFounders)
    ON_BN_CLICKED(IDC_POP_PRINT_ANCESTORS, OnPrintAncestors)
    ON_BN_CLICKED(IDC_POP_SAVE_PICTURES, OnSavePictures)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPopulationDlg::CPopulationDlg(CPedigreeDoc* pDoc, CWnd* pParent) : CDialog(kTemplate, pParent), m_pDoc(pDoc) {}

CPopulationDlg::~CPopulationDlg() = default;

// The cast is not checked at run time, so id must be one of the reportList controls in kControls.
CReportList& CPopulationDlg::List(int id) const
{
    return static_cast<CReportList&>(*GetDlgItem(id));
}

void CPopulationDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_POP_STALLIONS, m_nGroup);
}

BOOL CPopulationDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    // The pictures stand in their frames.
    for (auto [id, view] : {std::pair{IDC_POP_CUMULATIVE, &m_cumulative}, std::pair{IDC_POP_HISTOGRAM, &m_histogram}}) {
        // The frame becomes the Qt parent of both the layout and the view and deletes them with
        // itself; m_cumulative and m_histogram just point at the views.
        QWidget* frame = GetDlgItem(id)->GetSafeHwnd();
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        *view = new QChartView(frame);
        (*view)->setRenderHint(QPainter::Antialiasing);
        layout->addWidget(*view);
    }
    // No summary exists yet, so this puts empty charts with titles and axes into the views until a
    // result arrives. The job starts after this because Show draws into the same views.
    DrawPictures();
    Start(kGroups[static_cast<std::size_t>(std::clamp(m_nGroup, 0, 3))]);
    m_runner.WaitFor(kQuickAnswerMs);
    return result;
}

// Runs for the show button as well as for IDOK. It doesn't call the base class, which would close
// the dialog; the way to end with IDOK is Choose.
void CPopulationDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // DDX_Radio gives -1 when no button is set; the clamp turns that into the first group and
    // keeps the index inside kGroups.
    Start(kGroups[static_cast<std::size_t>(std::clamp(m_nGroup, 0, 3))]);
}

void CPopulationDlg::OnCancel()
{
    // The callbacks of the job use this dialog, so the job is cancelled before the dialog starts
    // to close.
    m_runner.Cancel();
    CDialog::OnCancel();
}

void CPopulationDlg::OnDestroy()
{
    // Covers the ways out that bypass OnCancel, such as Choose ending the dialog while another
    // group is being computed.
    m_runner.Cancel();
}

void CPopulationDlg::Start(PopulationGroup group)
{
    // A record file that fails is told on the window's thread; a job stopped
    // by another group or by the dialog closing hands nothing back.
    m_runner.Start<PopulationSummary>(
        [this, group](CJob& job) {
            // The same stop request goes to both long steps, the inbreeding of the database and
            // the summary of the group, so a cancel can take effect in either.
            const StopRequest stop = job.CancelledFunction();
            // The job's own shared_ptr keeps the engine alive until the summary is done, even if
            // the document lets go of it meanwhile.
            const std::shared_ptr<const CKinshipEngine> engine = m_pDoc->KinshipEngine();
            return SummarizePopulation(engine->Inbreeding(stop), {group, kRounds}, stop);
        },
        [this](PopulationSummary summary) { Show(std::move(summary)); }, {},
        [this](std::exception_ptr error) {
            // Clears the computing text, which would otherwise stand there although no job is
            // running. Lists and charts keep the last result.
            GetDlgItem(IDC_POP_STATUS)->SetWindowText("");
            AfxReportHandlerException(HandlerKind::command, std::move(error));
        });
    // Stands until Show or the error callback replaces it. The rows and charts of the former group
    // stay usable meanwhile.
    GetDlgItem(IDC_POP_STATUS)->SetWindowText(AfxTranslateSjis("CPopulationDlg", kComputing));
}

void CPopulationDlg::Show(PopulationSummary summary)
{
    CWnd* status = GetDlgItem(IDC_POP_STATUS);
    // The lists let go of the rows before they go.
    List(IDC_POP_FIGURES).SetRows(nullptr);
    List(IDC_POP_FOUNDERS).SetRows(nullptr);
    List(IDC_POP_ANCESTORS).SetRows(nullptr);
    // From here on the former contents of the summary are gone, and the old HorseRows must not be
    // read again; below they are either reset or replaced.
    m_summary = std::move(summary);
    if (m_summary->horses == 0) {
        // With no row objects, activating does nothing and the save buttons beep. The summary
        // itself stays set, with 0 horses, so DrawPictures shows empty charts.
        m_figures.reset();
        m_founders.reset();
        m_ancestors.reset();
        status->SetWindowText(AfxTranslateSjis("CPopulationDlg", "この集団には父と母がともに分かる馬がいません"));
        DrawPictures();
        return;
    }
    const CHorseDatabase& database = m_pDoc->Database();
    // The rows are built from m_summary and not from the parameter, which has been moved from and
    // ends with this call.
    m_figures = std::make_unique<FigureRows>(*m_summary);
    m_founders = std::make_unique<HorseRows>(database, m_summary->founders, false);
    m_ancestors = std::make_unique<HorseRows>(database, m_summary->chosen, true);
    List(IDC_POP_FIGURES).SetRows(m_figures.get());
    List(IDC_POP_FOUNDERS).SetRows(m_founders.get());
    List(IDC_POP_ANCESTORS).SetRows(m_ancestors.get());
    status->SetWindowText(AfxFormatSjis("CPopulationDlg", QT_TRANSLATE_NOOP("CPopulationDlg", "集団 %1 頭、創始馬 %2 頭、祖先 %3 頭"),
                                        {std::to_string(m_summary->horses), std::to_string(m_summary->founders.size()),
                                         std::to_string(m_summary->ancestors)}));
    DrawPictures();
}

void CPopulationDlg::DrawPictures()
{
    // How many ancestors hold half, and nine tenths, of the genes.
    auto* cumulative = new QChart;
    // Each chart has a single series, so a legend would add nothing to the titles.
    cumulative->legend()->hide();
    auto* line = new QLineSeries;
    std::size_t count = 0;
    if (m_summary) {
        double sum = 0;
        // The curve starts at no ancestors and 0 per cent, and the increment comes before use, so
        // the first ancestor stands at x = 1. Contributions of 0.2 and 0.1 give the points (0, 0),
        // (1, 20) and (2, 30).
        line->append(0, 0);
        for (const PopulationHorse& horse : m_summary->chosen) {
            sum += horse.contribution;
            line->append(static_cast<double>(++count), 100 * sum);
        }
    }
    // The series and both axes must belong to the chart before attachAxis can tie them together.
    // The chart takes ownership of them, so they are not deleted here.
    cumulative->addSeries(line);
    auto* x = new QValueAxis;
    x->setTitleText(AfxTranslateQ("CPopulationDlg", "祖先の数 (選ばれた順)"));
    // At least 1, so that the axis keeps a length when there are no ancestors to draw.
    x->setRange(0, static_cast<double>(std::max<std::size_t>(count, 1)));
    x->setLabelFormat("%d");
    auto* y = new QValueAxis;
    y->setTitleText(AfxTranslateQ("CPopulationDlg", "累積寄与率 %"));
    y->setRange(0, 100);
    cumulative->addAxis(x, Qt::AlignBottom);
    cumulative->addAxis(y, Qt::AlignLeft);
    line->attachAxis(x);
    line->attachAxis(y);
    // The title is put together in UTF-8 and converted once at the end, while the texts for the
    // dialog's own controls are Shift-JIS.
    std::string title = AfxTranslate("CPopulationDlg", "祖先の累積寄与");
    if (m_summary && m_summary->horses > 0) {
        const std::optional<std::size_t> half = AncestorsHolding(*m_summary, 0.5);
        const std::optional<std::size_t> most = AncestorsHolding(*m_summary, 0.9);
        // Inside this block the name hides the outer count of plotted points. It writes a dash
        // where the chosen ancestors never reach the share.
        const auto count = [](std::optional<std::size_t> n) {
            return n ? AfxTranslateQ("CPopulationDlg", "%1 頭").arg(*n).toStdString() : std::string("-");
        };
        title += AfxTranslate("CPopulationDlg", "  半分: ") + count(half) + AfxTranslate("CPopulationDlg", "、9割: ") + count(most);
    }
    cumulative->setTitle(Utf8(title));

    // F of the group in bins of 2.5 per cent (wider for a group of high F).
    auto* histogram = new QChart;
    histogram->legend()->hide();
    auto* bars = new QBarSet(AfxTranslateQ("CPopulationDlg", "頭数"));
    QStringList labels;
    if (m_summary && !m_summary->inbreeding.empty()) {
        const double highest = *std::max_element(m_summary->inbreeding.begin(), m_summary->inbreeding.end());
        // At most about ten bins, so that each keeps its label.
        double width = 2.5;
        // Doubles the width until the highest value is at most ten widths up. For a highest F of
        // 0.30, 30 / 2.5 is 12, so the width becomes 5 and 30 / 5 is 6.
        while (100 * highest / width > 10)
            width *= 2;
        // The extra bin holds the highest value when it falls on a boundary: 30 per cent at width
        // 5 gives 7 bins, the last starting at 30. A highest value of 25 per cent keeps width 2.5
        // and gives 11.
        const int bins = std::max(1, static_cast<int>(std::floor(100 * highest / width)) + 1);
        std::vector<int> counts(static_cast<std::size_t>(bins), 0);
        // Each bin includes its lower bound and excludes its upper one: at width 2.5, 2.4 per cent
        // goes to bin 0 and 2.5 to bin 1. The clamp keeps a value below 0 from indexing outside
        // counts.
        for (const double f : m_summary->inbreeding)
            ++counts[static_cast<std::size_t>(std::clamp(static_cast<int>(std::floor(100 * f / width)), 0, bins - 1))];
        for (int b = 0; b < bins; ++b) {
            *bars << counts[static_cast<std::size_t>(b)];
            // Three significant digits are enough for bounds such as 7.5 or 22.5, and whole
            // numbers appear without decimals.
            labels << QString::number(b * width, 'g', 3);
        }
    }
    auto* series = new QBarSeries;
    series->append(bars);
    // Bars as wide as their category leave no gaps, as the bins adjoin one another.
    series->setBarWidth(1.0);
    histogram->addSeries(series);
    auto* bins = new QBarCategoryAxis;
    bins->append(labels);
    bins->setTitleText(AfxTranslateQ("CPopulationDlg", "近交係数 % (区間の下限)"));
    auto* horses = new QValueAxis;
    horses->setTitleText(AfxTranslateQ("CPopulationDlg", "頭数"));
    horses->setLabelFormat("%d");
    histogram->addAxis(bins, Qt::AlignBottom);
    histogram->addAxis(horses, Qt::AlignLeft);
    series->attachAxis(bins);
    series->attachAxis(horses);
    histogram->setTitle(AfxTranslateQ("CPopulationDlg", "集団の近交係数の分布"));

    // The views own their charts and delete the ones they held.
    QChart* oldCumulative = m_cumulative->chart();
    // Fetched before setChart, which hands the former chart back to the caller. On the first call
    // these are the empty charts the views were created with.
    QChart* oldHistogram = m_histogram->chart();
    m_cumulative->setChart(cumulative);
    m_histogram->setChart(histogram);
    // Deleted only now that the views no longer show them. Without this, every redraw would leave
    // two charts behind.
    delete oldCumulative;
    delete oldHistogram;
}

void CPopulationDlg::Choose(int listId, const HorseRows& rows)
{
    // A negative row means that nothing is selected, and it must not reach HorseRows::Horse, which
    // doesn't check its index.
    const int row = List(listId).GetSelectedRow();
    if (row < 0) {
        AfxMessageBeep(MB_OK);
        return;
    }
    m_chosen = rows.Horse(row);
    EndDialog(IDOK);
}

void CPopulationDlg::OnActivateFounder()
{
    // There are no rows before the first result or after a group without horses.
    if (m_founders)
        Choose(IDC_POP_FOUNDERS, *m_founders);
}

void CPopulationDlg::OnActivateAncestor()
{
    if (m_ancestors)
        Choose(IDC_POP_ANCESTORS, *m_ancestors);
}

void CPopulationDlg::OnSaveFounders()
{
    // Also guards SaveList, which reads m_summary without a test: Show creates the row objects
    // only once the summary is set.
    if (m_founders)
        SaveList(IDC_POP_FOUNDERS, kFounderColumns, QT_TRANSLATE_NOOP("CPopulationDlg", "創始馬"));
    else
        AfxMessageBeep(MB_OK);
}

void CPopulationDlg::OnSaveAncestors()
{
    if (m_ancestors)
        SaveList(IDC_POP_ANCESTORS, kAncestorColumns, QT_TRANSLATE_NOOP("CPopulationDlg", "祖先"));
    else
        AfxMessageBeep(MB_OK);
}

// utf8List serves three ends: the list name of the export, the title in the file and the
// translated caption of the save dialog.
void CPopulationDlg::SaveList(int listId, std::span<const ReportColumn> columns, std::string_view utf8List)
{
    // The group stands where other lists name their horse: "創始馬_現役馬".
    ReportListExport what;
    what.listName = std::string(utf8List);
    // Taken from the summary and not from m_nGroup, so the export names the group whose rows it
    // holds even if another button has been set since. The enumerator is the index into
    // kGroupLabels.
    what.sjisHorse = FixedSjis(kGroupLabels[static_cast<std::size_t>(m_summary->group)]);
    // Founders of 1200 active horses get the title "創始馬  現役馬  集団 1200 頭".
    what.sjisTitle = FixedSjis(utf8List) + "  " + what.sjisHorse + FixedSjis("  集団 ") +
                     std::to_string(m_summary->horses) + FixedSjis(" 頭");
    SaveReportList(*this, List(listId), columns,
                   AfxTranslate("CPopulationDlg", utf8List) + AfxTranslate("CPopulationDlg", "の保存"), what, ReportFolderOf(*m_pDoc));
}

void CPopulationDlg::PrintList(int listId, std::span<const ReportColumn> columns, std::string_view utf8List)
{
    // Before the first result there is no group to name in the heading.
    if (!m_summary) {
        AfxMessageBeep(MB_OK);
        return;
    }
    // The group as its button names it.
    constexpr std::pair<PopulationGroup, std::string_view> kGroupTexts[] = {
        {PopulationGroup::stallions, QT_TRANSLATE_NOOP("Dialog", "種牡馬")},
        {PopulationGroup::broodmares, QT_TRANSLATE_NOOP("Dialog", "繁殖牝馬")},
        {PopulationGroup::active, QT_TRANSLATE_NOOP("Dialog", "現役馬")},
        {PopulationGroup::breeding, QT_TRANSLATE_NOOP("Dialog", "種牡馬と繁殖牝馬")}};
    // Found by comparing values, so this table does not depend on the order of the enumerators as
    // kGroupLabels does. A group missing from it would print with an empty name.
    std::string group;
    for (const auto& [which, text] : kGroupTexts)
        if (which == m_summary->group)
            group = AfxTranslateSjis("Dialog", text);
    AskAndPrintReportList(*this, List(listId), columns, {AfxTranslateSjis("Dialog", kCaption) + " " + AfxTranslateSjis("CPopulationDlg", utf8List), group, {}, {}});
}

void CPopulationDlg::OnPrintFounders()
{
    PrintList(IDC_POP_FOUNDERS, kFounderColumns, QT_TRANSLATE_NOOP("CPopulationDlg", "創始馬"));
}

void CPopulationDlg::OnPrintAncestors()
{
    PrintList(IDC_POP_ANCESTORS, kAncestorColumns, QT_TRANSLATE_NOOP("CPopulationDlg", "祖先"));
}

// Writes both charts side by side into one picture, in the format the path's ending asks for. On
// failure it returns false and sets error; on success error is left as it was.
bool CPopulationDlg::SavePictures(const std::string& utf8Path, std::string& error) const
{
    const QString path = QString::fromStdString(utf8Path);
    // Each side is raised on its own: a view of 400 by 500 gives 480 by 500. Both charts get this
    // one size, taken from the cumulative view, and the picture is twice as wide.
    const QSize one = m_cumulative->size().expandedTo(QSize(480, 320));
    const QSize whole(2 * one.width(), one.height());
    // Shared by the SVG and PNG branches, so both formats get the same layout, with the cumulative
    // chart on the left and the histogram on the right.
    auto draw = [&](QPainter& painter) {
        m_cumulative->render(&painter, QRectF(QPointF(0, 0), QSizeF(one)));
        m_histogram->render(&painter, QRectF(QPointF(one.width(), 0), QSizeF(one)));
    };
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(whole);
        // The same size as the picture, so the coordinates used in draw map one to one onto the
        // SVG.
        svg.setViewBox(QRect(QPoint(0, 0), whole));
        svg.setTitle(AfxTranslateQ("Dialog", kCaption));
        QPainter painter;
        // The generator opens its file here, so a path that cannot be written shows up before
        // anything is drawn.
        if (!painter.begin(&svg)) {
            error = "the file cannot be written";
            return false;
        }
        draw(painter);
        painter.end();
        return true;
    }
    // Paths with other endings get PNG data, whatever the ending says. The image starts out with
    // undefined pixels, hence the white fill before painting.
    QImage image(whole, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved, so that no painting is still
        // active on it.
        QPainter painter(&image);
        draw(painter);
    }
    if (!image.save(path, "PNG")) {
        error = "the file cannot be written";
        return false;
    }
    return true;
}

void CPopulationDlg::OnSavePictures()
{
    QFileDialog dialog(GetSafeHwnd(), AfxTranslateQ("CPopulationDlg", "図の保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("PNG (*.png)"), QStringLiteral("SVG (*.svg)")});
    // A name typed without a suffix gets .png, and SavePictures goes by that ending.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(AfxTranslateQ("CPopulationDlg", "集団分析.png"));
    // Front is read below only after the list of files is known not to be empty. A cancelled
    // dialog leaves without a message.
    if (AfxRunSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::string path = dialog.selectedFiles().front().toStdString();
    std::string error;
    if (!SavePictures(path, error))
        MessageBox(Utf8ToSjisLossy(path + ": " + error), AfxTranslateSjis("Dialog", kCaption), MB_OK | MB_ICONEXCLAMATION);
}
