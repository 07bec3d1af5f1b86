/*
 * Lets the user gather pairs of sire and dam, see their figures side by side in one picture, and
 * print or save it. The pairs in m_matings and the MK group are the input; Refresh derives the
 * figures, the list, the button states and the picture from them, so a change to either while the
 * dialog is open has to end in Refresh. The window, the printed page and the saved file are all
 * drawn by a painter over the same m_compared. Rows of the list of matings match m_matings by
 * index, which removing and 近交分析 rely on.
 */
#include "MatingCompareDlg.h"

#include "ChartExport.h"
#include "ChartFont.h"
#include "Controls.h"
#include "DataExchange.h"
#include "DeviceContext.h"
#include "HorseName.h"
#include "HorsePicker.h"
#include "InterfaceLanguage.h"
#include "KinshipEngine.h"
#include "ImageFileDialog.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "PrinterPage.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "Shortlist.h"
#include "SjisText.h"

#include <QDate>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <array>

namespace {

// 追加 carries IDOK, so Enter adds a mating instead of closing the dialog. The WS_GROUP on なし starts
// the radio group, and the position of each button after it is the value of m_nGroup, so their
// order has to match kGroups.
constexpr DialogControl kControls[] = {
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "種牡馬"), SS_LEFT, 8, 8, 26, 8},
    {IDC_COMPARE_SIRE, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 36, 6, 88, 12},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "繁殖牝馬"), SS_LEFT, 128, 8, 32, 8},
    {IDC_COMPARE_DAM, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 162, 6, 90, 12},
    {IDOK, ControlKind::defPushButton, QT_TRANSLATE_NOOP("Dialog", "追加"), WS_TABSTOP, 256, 5, 40, 14},
    {IDC_COMPARE_SIRE_NAMES, ControlKind::listBox, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT, 36,
     20, 88, 28},
    {IDC_COMPARE_DAM_NAMES, ControlKind::listBox, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT, 162,
     20, 90, 28},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "候補の種牡馬"), SS_LEFT, 8, 52, 80, 8},
    {IDC_COMPARE_SIRES, ControlKind::listBox, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT,
     8, 61, 116, 40},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "候補の繁殖牝馬"), SS_LEFT, 128, 52, 80, 8},
    {IDC_COMPARE_DAMS, ControlKind::listBox, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT,
     128, 61, 124, 40},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "比較する配合"), SS_LEFT, 256, 52, 80, 8},
    {IDC_COMPARE_MATINGS, ControlKind::listBox, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP |
     LBS_NOINTEGRALHEIGHT, 256, 61, 116, 40},
    {IDC_COMPARE_REMOVE, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "削除"), WS_TABSTOP, 376, 61, 36, 14},
    {IDC_COMPARE_PICTURE, ControlKind::groupBox, "", 0, 8, 104, 404, 188},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "MK の集団"), SS_LEFT, 8, 297, 40, 8},
    {IDC_COMPARE_MK_NONE, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "なし"), WS_GROUP | WS_TABSTOP, 50, 296, 30, 10},
    {IDC_COMPARE_MK_STALLIONS, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "種牡馬"), 0, 82, 296, 40, 10},
    {IDC_COMPARE_MK_BROODMARES, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "繁殖牝馬"), 0, 124, 296, 48, 10},
    {IDC_COMPARE_MK_ACTIVE, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "現役馬"), 0, 174, 296, 40, 10},
    {IDC_COMPARE_MK_BREEDING, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "種牡馬と繁殖牝馬"), 0, 216, 296, 80, 10},
    {IDC_COMPARE_WHY, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "近交分析"), WS_TABSTOP, 8, 310, 50, 14},
    {IDC_COMPARE_PRINT, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "印刷..."), WS_TABSTOP, 250, 310, 50, 14},
    {IDC_COMPARE_SAVE, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "保存..."), WS_TABSTOP, 304, 310, 50, 14},
    {IDCANCEL, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "閉じる"), WS_TABSTOP, 360, 310, 52, 14},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_MATING_COMPARE,
    .x = 10, .y = 10, .cx = 420, .cy = 330,
    .caption = QT_TRANSLATE_NOOP("Dialog", "配合比較"),
    .fontName = "System",
    .fontPoints = 14,
    .controls = kControls,
};

// Follows the radio buttons after なし, which has no entry: m_nGroup 1 is entry 0, stallions, and 4
// is entry 3, breeding.
constexpr std::array kGroups = {PopulationGroup::stallions, PopulationGroup::broodmares, PopulationGroup::active,
                                 PopulationGroup::breeding};

// The text spells out the limit of four, so it has to change together with kMaxMatings.
constexpr std::string_view kFull = QT_TRANSLATE_NOOP("CMatingCompareDlg", "比較できる配合は４つまでです。");
constexpr std::string_view kAlready = QT_TRANSLATE_NOOP("CMatingCompareDlg", "その配合は比較に入っています。");

// Called from the constructor alone, so the two lists stay as they were when the dialog was made,
// even if a shortlist changes while it is open.
std::vector<HorseRef> Shortlisted(CPedigreeDoc& doc, Category category)
{
    return CShortlist(doc.Profile(), category).ResolvedHorses(doc.Database());
}

}  // namespace

// A double click on a near name does the same as 追加, and one on a mating the same as 近交分析. The
// five radio buttons share a handler, which learns the choice from the data exchange.
BEGIN_MESSAGE_MAP(CMatingCompareDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_COMPARE_SIRES, OnSireChosen)
    ON_LBN_SELCHANGE(IDC_COMPARE_DAMS, OnDamChosen)
    ON_LBN_DBLCLK(IDC_COMPARE_MATINGS, OnWhy)
    ON_LBN_DBLCLK(IDC_COMPARE_SIRE_NAMES, OnOK)
    ON_LBN_DBLCLK(IDC_COMPARE_DAM_NAMES, OnOK)
    ON_BN_CLICKED(IDC_COMPARE_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_COMPARE_WHY, OnWhy)
    ON_BN_CLICKED(IDC_COMPARE_PRINT, OnPrint)
    ON_BN_CLICKED(IDC_COMPARE_SAVE, OnSave)
    ON_BN_CLICKED(IDC_COMPARE_MK_NONE, OnGroupChosen)
    ON_BN_CLICKED(IDC_COMPARE_MK_STALLIONS, OnGroupChosen)
    ON_BN_CLICKED(IDC_COMPARE_MK_BROODMARES, OnGroupChosen)
    ON_BN_CLICKED(IDC_COMPARE_MK_ACTIVE, OnGroupChosen)
    ON_BN_CLICKED(IDC_COMPARE_MK_BREEDING, OnGroupChosen)
END_MESSAGE_MAP()

CMatingCompareDlg::CMatingCompareDlg(CPedigreeDoc* pDoc, std::optional<TrialMating> first, ChartOptions options,
                                     CWnd* pParent)
    : CDialog(kTemplate, pParent),
      m_pDoc(pDoc),
      m_options(std::move(options)),
      m_sirePicker(*this, *pDoc, IDC_COMPARE_SIRE, IDC_COMPARE_SIRE_NAMES, CHorsePicker::PickRule::selectionForItsName),
      m_damPicker(*this, *pDoc, IDC_COMPARE_DAM, IDC_COMPARE_DAM_NAMES, CHorsePicker::PickRule::selectionForItsName),
      m_compared(std::make_shared<const std::vector<ComparedMating>>()),
      m_shortSires(Shortlisted(*pDoc, Category::stallion)),
      m_shortDams(Shortlisted(*pDoc, Category::broodmare))
{
    // Only stored here, since the controls do not exist yet; the Refresh in OnInitDialog shows it.
    if (first)
        m_matings.push_back(*first);
}

CMatingCompareDlg::~CMatingCompareDlg() = default;

void CMatingCompareDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    m_sirePicker.ExchangeName(pDX, m_strSire);
    m_damPicker.ExchangeName(pDX, m_strDam);
    // Stores the position of the checked button within its group: 現役馬, the fourth, gives 3.
    DDX_Radio(pDX, IDC_COMPARE_MK_NONE, m_nGroup);
}

BOOL CMatingCompareDlg::OnInitDialog()
{
    // The base OnInitDialog runs DoDataExchange, which already uses both pickers, so they are
    // attached before it.
    m_sirePicker.Attach();
    m_damPicker.Attach();
    const BOOL result = CDialog::OnInitDialog();
    const CHorseDatabase& database = m_pDoc->Database();
    auto& sires = static_cast<CListBox&>(*GetDlgItem(IDC_COMPARE_SIRES));
    // Row n has to stay m_shortSires[n], because OnSireChosen looks the horse up by row. The list
    // boxes are therefore created without a sorting style, and the same goes for the dams.
    for (const HorseRef sire : m_shortSires)
        sires.AddString(PedigreeName(database.StoredName(sire)));
    auto& dams = static_cast<CListBox&>(*GetDlgItem(IDC_COMPARE_DAMS));
    for (const HorseRef dam : m_shortDams)
        dams.AddString(PedigreeName(database.StoredName(dam)));
    QWidget* frame = GetDlgItem(IDC_COMPARE_PICTURE)->GetSafeHwnd();
    m_picture = new QLabel(frame);
    // The size set here is also the size of the image Refresh draws, so the label has to be in
    // place before Refresh is called.
    m_picture->setGeometry(frame->contentsRect().adjusted(4, 4, -4, -4));
    Refresh();
    return result;
}

void CMatingCompareDlg::OnSireChosen()
{
    const int index = static_cast<CListBox&>(*GetDlgItem(IDC_COMPARE_SIRES)).GetCurSel();
    // Choosing a row only fills in the edit; the mating is added by 追加. The stored name goes in,
    // not the PedigreeName form that the list shows, since the edit's text is what gets looked up.
    if (index >= 0)
        GetDlgItem(IDC_COMPARE_SIRE)->SetWindowText(
            std::string(m_pDoc->Database().StoredName(m_shortSires.at(static_cast<std::size_t>(index)))));
}

void CMatingCompareDlg::OnDamChosen()
{
    const int index = static_cast<CListBox&>(*GetDlgItem(IDC_COMPARE_DAMS)).GetCurSel();
    if (index >= 0)
        GetDlgItem(IDC_COMPARE_DAM)->SetWindowText(
            std::string(m_pDoc->Database().StoredName(m_shortDams.at(static_cast<std::size_t>(index)))));
}

// The base OnOK is not called, so the dialog stays open for the next pair. When no mating comes
// back, nothing is added.
void CMatingCompareDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Each name as the trial mating takes it: an exact match, or the near
    // names in its list to pick from.
    if (const std::optional<TrialMating> mating = FindMating(m_sirePicker, m_strSire, m_damPicker, m_strDam))
        Add(*mating);
}

void CMatingCompareDlg::Add(const TrialMating& mating)
{
    // Tested before the limit, so a repeated pair is reported as already there even when four are
    // held.
    if (std::find(m_matings.begin(), m_matings.end(), mating) != m_matings.end()) {
        MessageBox(AfxTranslateSjis("CMatingCompareDlg", kAlready), AfxTranslateSjis("Dialog", kTemplate.caption), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_matings.size() >= kMaxMatings) {
        MessageBox(AfxTranslateSjis("CMatingCompareDlg", kFull), AfxTranslateSjis("Dialog", kTemplate.caption), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_matings.push_back(mating);
    Refresh();
}

// The exchange has to come first, as Refresh reads the group from m_nGroup. It passes through
// DoDataExchange, so the two name fields are exchanged as well.
void CMatingCompareDlg::OnGroupChosen()
{
    UpdateData(TRUE);
    Refresh();
}

void CMatingCompareDlg::OnRemove()
{
    const int index = static_cast<CListBox&>(*GetDlgItem(IDC_COMPARE_MATINGS)).GetCurSel();
    if (index < 0) {
        AfxMessageBeep(0);
        return;
    }
    // Refresh then refills the list and the selection is lost, so another 削除 beeps until a row is
    // chosen again.
    m_matings.erase(m_matings.begin() + index);
    Refresh();
}

void CMatingCompareDlg::OnWhy()
{
    const int index = static_cast<CListBox&>(*GetDlgItem(IDC_COMPARE_MATINGS)).GetCurSel();
    if (index < 0) {
        AfxMessageBeep(0);
        return;
    }
    // Set before the dialog ends, for the caller to read after DoModal. This is the one place here
    // that ends the dialog with IDOK, so that result means m_mating holds the chosen pair.
    m_mating = m_matings.at(static_cast<std::size_t>(index));
    EndDialog(IDOK);
}

// Rebuilds everything shown from m_matings and m_nGroup. Besides the handlers, the end of the
// background job calls it, so it has to work at any moment while the dialog is open.
void CMatingCompareDlg::Refresh()
{
    std::vector<std::pair<HorseRef, HorseRef>> pairs;
    for (const TrialMating& mating : m_matings)
        pairs.emplace_back(mating.sire, mating.dam);
    // With the book's kept F, when it is there, F 全代 takes two passes.
    if (!m_engine)
        m_engine = m_pDoc->KinshipEngine();
    // The engine is fetched once and kept, so the background job and later calls share it. IfReady
    // gives null until the book's F has been found.
    std::vector<ComparedMating> compared = CompareMatings(m_engine->Graph(), pairs, m_engine->IfReady());
    if (m_nGroup > 0 && !compared.empty()) {
        // The book's F is kept with the database, begun at its opening; while
        // it is still being found the figures show without MK, and again with
        // it once the worker has it.
        if (const CBookInbreeding* book = m_engine->IfReady()) {
            const PopulationGroup group = kGroups.at(static_cast<std::size_t>(m_nGroup - 1));
            const CPopulationPedigree pedigree = CPopulationPedigree::Build(*book, group);
            SetMeanKinship(compared, CGroupKinship(pedigree));
        } else if (!m_bookRunner.IsRunning()) {
            // The job holds the engine by shared pointer and does not touch the dialog. Choosing
            // another group while it runs starts no second job; the Refresh at its end uses
            // whichever group is selected by then.
            m_bookRunner.Start(
                [engine = m_engine](CJob& job) {
                    try {
                        engine->Inbreeding(job.CancelledFunction());
                    } catch (const std::exception&) {
                        // Stopped, or a file that fails: MK stays away.
                    }
                },
                [this] {
                    // A failed or stopped job leaves IfReady null. Calling Refresh regardless
                    // could start the job again, and so on without end.
                    if (m_engine->IfReady())
                        Refresh();
                });
        }
    }
    // A new vector replaces the old one instead of changing it, so whoever shares the old one
    // keeps its figures unaltered. A plain reference taken from Compared() should not be kept
    // across this line.
    m_compared = std::make_shared<const std::vector<ComparedMating>>(std::move(compared));

    auto& list = static_cast<CListBox&>(*GetDlgItem(IDC_COMPARE_MATINGS));
    list.ResetContent();
    // A mating without names still gets a row, a blank one, so that rows and m_matings keep the
    // same indexes.
    for (const ComparedMating& mating : *m_compared)
        list.AddString(mating.pedigree.names.empty() ? std::string() : mating.pedigree.names[0]);
    for (const int id : {IDC_COMPARE_PRINT, IDC_COMPARE_SAVE})
        GetDlgItem(id)->EnableWindow(!m_matings.empty());

    if (m_picture == nullptr)
        return;
    QImage image(m_picture->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // With no matings the picture stays white. The inner block ends the drawing on the image
    // before it is turned into a pixmap.
    if (!m_matings.empty()) {
        CDC dc(&image);
        const CComparisonPainter painter = Painter();
        painter.MapOnto(&dc, CRect(0, 0, image.width(), image.height()));
        painter.Draw(&dc);
    }
    m_picture->setPixmap(QPixmap::fromImage(image));
}

// Made afresh for each use, so it takes the m_compared of the latest Refresh.
CComparisonPainter CMatingCompareDlg::Painter() const
{
    return CComparisonPainter(*m_pDoc, m_compared, m_options);
}

std::string CMatingCompareDlg::Title() const
{
    // The date is digits and slashes only, which are the same bytes in UTF-8 and Shift-JIS, so it
    // can be appended to the Shift-JIS text directly.
    return AfxTranslateSjis("CMatingCompareDlg", "配合比較  ") + QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")).toStdString();
}

// Expects a printer already set up and shows no dialog; OnPrint does both before calling it.
void CMatingCompareDlg::PrintPage(QPrinter& printer) const
{
    CDC dc(&printer);
    RequirePrinterPage(dc, printer);
    DrawChartPage(&dc, CRect(0, 0, printer.width(), printer.height()), Painter(), Title(), {});
}

void CMatingCompareDlg::OnPrint()
{
    if (m_matings.empty()) {
        AfxMessageBeep(0);
        return;
    }
    // The orientation and names are set before the dialog opens, so it starts from them. The
    // dialog works on this same printer object, and so the user's choices reach PrintPage.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(SjisToQString(AfxTranslateSjis("Dialog", kTemplate.caption)));
    printer.setCreator(QStringLiteral("ZENKORA"));
    QPrintDialog dialog(&printer, GetSafeHwnd());
    if (AfxRunSystemDialog(dialog) != QDialog::Accepted)
        return;
    PrintPage(printer);
}

void CMatingCompareDlg::OnSave()
{
    if (m_matings.empty()) {
        AfxMessageBeep(0);
        return;
    }
    // The translated caption serves both as the proposed file name and as the title given to
    // SaveChart.
    const std::string name = AfxTranslateSjis("Dialog", kTemplate.caption);
    const std::optional<ChosenImageFile> file = ChooseImageFile(GetSafeHwnd(), name);
    if (!file)
        return;
    // Wide enough that four panels read as the window shows one.
    const QSize size = file->format == ChartFormat::pdf
                           ? DefaultChartSize(ChartFormat::pdf)
                           : QSize(480 * static_cast<int>(m_matings.size()), 720);
    // PNG and SVG widen by 480 for each mating: one gives 480 x 720, three give 1440 x 720. The
    // check for an empty list above keeps the width from being 0. The size of a PDF does not
    // depend on the number of matings.
    SaveChart(Painter(), file->format, file->path.toStdString(), size, SjisToQString(name));
}
