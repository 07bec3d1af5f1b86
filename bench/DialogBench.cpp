// The list boxes a user waits for on the full-size database, in the real
// dialogs on the offscreen platform: the horse-name dialog's OK on a kanji
// name that is not in the file, which lists every name of the other group
// (18,000 in the broodmares' file), and the offspring list of the most
// popular sire (2,992 in all three files). Each figure is the dialog from
// its creation to its first paint and its widgets' deletion, list included; BM_HorseNameDialog/
// latin_not_found, a name with no candidates, is the floor of the dialog.
// BM_MatingPlanDialog is the planner's dialog opened on the most popular
// sire, its 32,762 rows ranked, filled and painted, beside BM_MatingPlanRanking,
// the ranking alone, so that the difference is what the list adds.
// BM_ItemPerRowList is the naive way beside them: the same names as items of
// a list widget, one item object per row, set up as the dialogs' lists are,
// filled and painted once.
#include "Controls.h"
#include "Dialog.h"
#include "FullSizeDatabase.h"
#include "GuiMessageBox.h"
#include "HorseNameDlg.h"
#include "HorsePicker.h"
#include "ListBox.h"
#include "MatingPlanDlg.h"
#include "ReportList.h"
#include "ModalRun.h"
#include "OffspringListDlg.h"
#include "PedigreeDoc.h"
#include "Profile.h"
#include "ProfileKeys.h"
#include "ProgramResources.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "SjisText.h"
#include "WinApp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QPixmap>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

class Program {
public:
    Program() : m_database(GenerateFullSizeDatabase(kFullSizeSeed))
    {
        WriteFullSizeDatabaseUnlessCurrent(m_database, ZENKORA_FULL_DAT);
        const std::filesystem::path folder = m_folder.path().toStdString();
        std::filesystem::create_directories(folder / "text");
        m_profile = std::make_unique<CIniProfile>(folder / "ZENKORA.INI");
        m_profile->WriteString(kEnvironSection, kDataDirKey, ZENKORA_FULL_DAT);
        m_profile->WriteString(kEnvironSection, kTextDirKey, (folder / "text").string());
        m_profile->WriteInt(kEnvironSection, kJrModeKey, 7);
        m_doc = std::make_unique<CPedigreeDoc>(*m_profile, m_messages);
        const std::uint32_t sire = m_doc->FindHorse(Category::stallion, m_database.mostPopularSire).match;
        if (sire == 0)
            throw std::runtime_error("the most popular sire is not found by its name");
        m_sire = static_cast<long>(HorseRef{Category::stallion, sire}.Offset());
    }

    CPedigreeDoc& Doc() { return *m_doc; }
    const FullSizeDatabase& Database() const { return m_database; }
    long Sire() const { return m_sire; }

private:
    FullSizeDatabase m_database;
    QTemporaryDir m_folder;
    std::unique_ptr<CIniProfile> m_profile;
    CGuiMessageBox m_messages;
    std::unique_ptr<CPedigreeDoc> m_doc;
    long m_sire = 0;
};

Program& TheProgram()
{
    static Program program;
    return program;
}

// The widgets of a closed dialog go when the event loop next runs, as the
// program's loop does after every dialog.
void DeleteClosedWidgets()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The dialog run as the user meets it: shown, painted once, then cancelled.
int PaintAndCancel(CDialog& dlg, int listId, std::size_t& listed)
{
    QWidget* widget = dlg.GetSafeHwnd();
    QPixmap pixmap = widget->grab();
    benchmark::DoNotOptimize(pixmap);
    listed = static_cast<std::size_t>(static_cast<CListBox*>(dlg.GetDlgItem(listId))->GetCount());
    return IDCANCEL;
}

void HorseNameDialog(benchmark::State& state, int category, const std::string& sjisName)
{
    Program& program = TheProgram();
    std::size_t listed = 0;
    ModalHooks hooks;
    hooks.dialog = [&](CDialog& dlg) {
        static_cast<CButton*>(dlg.GetDlgItem(category == 1 ? IDC_BROODMARE : IDC_ACTIVE))->Click();
        static_cast<CEdit*>(dlg.GetDlgItem(IDC_HORSE_NAME))->TypeText(QString::fromStdString(SjisToUtf8(sjisName)));
        static_cast<CButton*>(dlg.GetDlgItem(IDOK))->Click();
        return PaintAndCancel(dlg, IDC_CANDIDATES, listed);
    };
    CModalHookScope scope(hooks);
    for (auto _ : state) {
        CHorseNameDlg dlg(&program.Doc());
        dlg.DoModal();
        DeleteClosedWidgets();
    }
    state.counters["listed"] = static_cast<double>(listed);
}

void BM_OffspringListDialog(benchmark::State& state)
{
    Program& program = TheProgram();
    program.Doc().ClearHistory();
    program.Doc().BuildPedigree(HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(program.Sire())), CPedigreeDoc::kChartGenerations);
    std::size_t listed = 0;
    ModalHooks hooks;
    hooks.dialog = [&](CDialog& dlg) { return PaintAndCancel(dlg, IDC_OFFSPRING, listed); };
    CModalHookScope scope(hooks);
    for (auto _ : state) {
        COffspringListDlg dlg(&program.Doc());
        dlg.DoModal();
        DeleteClosedWidgets();
    }
    state.counters["listed"] = static_cast<double>(listed);
}

void BM_MatingPlanDialog(benchmark::State& state)
{
    Program& program = TheProgram();
    program.Doc().ClearHistory();
    program.Doc().BuildPedigree(HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(program.Sire())), CPedigreeDoc::kChartGenerations);
    std::size_t listed = 0;
    ModalHooks hooks;
    hooks.dialog = [&](CDialog& d) {
        auto& dlg = static_cast<CMatingPlanDlg&>(d);
        while (!dlg.Plan())
            QCoreApplication::processEvents();
        QPixmap pixmap = dlg.GetSafeHwnd()->grab();
        benchmark::DoNotOptimize(pixmap);
        listed = static_cast<std::size_t>(dlg.List().GetRowCount());
        return IDCANCEL;
    };
    CModalHookScope scope(hooks);
    for (auto _ : state) {
        CMatingPlanDlg dlg(&program.Doc());
        dlg.DoModal();
        DeleteClosedWidgets();
    }
    state.counters["listed"] = static_cast<double>(listed);
}

void BM_MatingPlanRanking(benchmark::State& state)
{
    Program& program = TheProgram();
    const HorseRef sire = HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(program.Sire()));
    for (auto _ : state) {
        const CParentGraph graph(program.Doc().Database());
        const CMatingPlan plan(graph, sire);
        benchmark::DoNotOptimize(plan.Ranking(CMatingPlan::Order::allGenerations));
    }
}

// The names as a list widget takes them, one item per row: the horse-name
// dialog's one column or the offspring list's columns, in the dialog's font.
void ItemPerRowList(benchmark::State& state, bool columns)
{
    Program& program = TheProgram();
    CItemList names;
    if (columns) {
        program.Doc().ClearHistory();
        program.Doc().BuildPedigree(HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(program.Sire())), CPedigreeDoc::kChartGenerations);
        for (const CPedigreeDoc::OffspringLine& line : program.Doc().FindOffspring())
            names.AddItem(line.Text(), 0);
    } else {
        const std::string notFound = program.Database().lastOfKanjiGroup + *Utf8ToSjis("未");
        CHorsePicker::Lookup(program.Doc(), Category::broodmare, notFound, names);
    }
    const QFont font = CDialog::TemplateFont("System", columns ? 10 : 14);
    for (auto _ : state) {
        QListWidget list;
        list.setFont(font);
        list.resize(columns ? 236 : 176, columns ? 210 : 258);
        if (columns) {
            list.setFlow(QListView::TopToBottom);
            list.setWrapping(true);
            list.setResizeMode(QListView::Adjust);
        } else {
            list.setUniformItemSizes(true);
        }
        for (const CItemList::Item& name : names.Items()) {
            auto* item = new QListWidgetItem(SjisToQString(name.text));
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<quint32>(name.data)));
            list.addItem(item);
        }
        QPixmap pixmap = list.grab();
        benchmark::DoNotOptimize(pixmap);
    }
    state.counters["listed"] = static_cast<double>(names.Items().size());
}

void Register()
{
    const FullSizeDatabase& database = TheProgram().Database();
    // 未 is in no generated name.
    const std::string notFound = database.lastOfKanjiGroup + *Utf8ToSjis("未");
    benchmark::RegisterBenchmark("BM_HorseNameDialog/kanji_not_found", HorseNameDialog, 1, notFound)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HorseNameDialog/latin_not_found", HorseNameDialog, 2, std::string("zzz"))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OffspringListDialog/all_files", BM_OffspringListDialog)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_MatingPlanDialog/stallion_all_broodmares", BM_MatingPlanDialog)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_MatingPlanRanking/stallion_all_broodmares", BM_MatingPlanRanking)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ItemPerRowList/kanji_not_found", ItemPerRowList, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ItemPerRowList/offspring", ItemPerRowList, true)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication qtApp(argc, argv);
    CProgramResources resources;
    CWinApp app(resources);
    benchmark::Initialize(&argc, argv);
    try {
        Register();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_dialogs: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
