/*
 * Shows one horse's female family or sire line in a tree control, then either hands back the horse
 * picked or writes the tree as text. The constructor builds the whole tree and nothing here
 * changes it afterwards. The control gets its rows through the node adapter, which holds only
 * references to the tree and the database, and the saving worker reads that same tree line by
 * line. A node is known by its index, 0 being the root. A save runs from OnSave through the worker
 * to OnSaved, which reads the result members that the completion callbacks have set.
 */
#include "FamilyTreeDlg.h"

#include "DialogResizer.h"
#include "GuiMessageBox.h"
#include "HandlerGuard.h"
#include "HorseName.h"
#include "InterfaceLanguage.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "ReportFile.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "TreeControl.h"
#include "WinPath.h"

#include <QHeaderView>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>
#include <utility>

namespace {

// The columns after the name and the count: a female family names each
// horse's sire, a sire line counts each stallion's offspring.
constexpr ReportColumn kFamilyColumns[] = {
    {QT_TRANSLATE_NOOP("Dialog", "馬名"), 150},
    {QT_TRANSLATE_NOOP("Dialog", "頭数"), 30, true},
    {QT_TRANSLATE_NOOP("Dialog", "区分"), 36},
    {QT_TRANSLATE_NOOP("Dialog", "父"), 100},
};
constexpr ReportColumn kSireLineColumns[] = {
    {QT_TRANSLATE_NOOP("Dialog", "馬名"), 150},
    {QT_TRANSLATE_NOOP("Dialog", "頭数"), 30, true},
    {QT_TRANSLATE_NOOP("Dialog", "産駒"), 30, true},
    {QT_TRANSLATE_NOOP("Dialog", "区分"), 36},
};

// The span only points at the column array, so that array must outlive the control; both callers
// pass arrays of static storage.
constexpr DialogControl ControlsWith(std::span<const ReportColumn> columns)
{
    return {.id = IDC_FAMILY_NODES, .kind = ControlKind::tree, .style = WS_BORDER | WS_TABSTOP | WS_VSCROLL,
            .x = 6, .y = 6, .cx = 338, .cy = 180, .columns = columns};
}

constexpr DialogControl kFamilyControls[] = {
    ControlsWith(kFamilyColumns),
    {IDC_SAVE_TREE, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "保存(&S)..."), WS_TABSTOP, 6, 192, 50, 14},
    {IDOK, ControlKind::defPushButton, "OK", WS_TABSTOP, 250, 192, 44, 14},
    {IDCANCEL, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "閉じる"), WS_TABSTOP, 300, 192, 44, 14},
};
// Entries 1 to 3 of kFamilyControls are the save, OK and close buttons, taken by position, so
// reordering that array changes this one too.
constexpr DialogControl kSireLineControls[] = {
    ControlsWith(kSireLineColumns),
    kFamilyControls[1],
    kFamilyControls[2],
    kFamilyControls[3],
};

// Both kinds share the dialog id and this caption; OnInitDialog replaces the caption with a title
// that names the kind and the root.
constexpr DialogTemplate TemplateWith(std::span<const DialogControl> controls)
{
    return {
        .id = IDD_FAMILY_TREE,
        .x = 30, .y = 20, .cx = 350, .cy = 212,
        .caption = QT_TRANSLATE_NOOP("Dialog", "牝系図"),
        .fontName = "system",
        .fontPoints = 10,
        .controls = controls,
    };
}
constexpr DialogTemplate kFamilyTemplate = TemplateWith(kFamilyControls);
constexpr DialogTemplate kSireLineTemplate = TemplateWith(kSireLineControls);

// The empty text at the end serves a value that is none of the three enumerators.
std::string CategoryText(Category category)
{
    switch (category) {
    case Category::stallion: return AfxTranslateSjis("CFamilyTreeDlg", "種牡馬");
    case Category::broodmare: return AfxTranslateSjis("CFamilyTreeDlg", "繁殖牝馬");
    case Category::active: return AfxTranslateSjis("CFamilyTreeDlg", "現役馬");
    }
    return {};
}

CFamilyTree BuildTree(const CHorseDatabase& database, HorseRef root, FamilyKind kind)
{
    return kind == FamilyKind::sireLine ? SireLineTree(database, root) : FemaleFamily(database, root);
}

}  // namespace

std::string FamilyHorseText(const CHorseDatabase& database, HorseRef horse)
{
    const HorseRecord record = database.Record(horse);
    return PedigreeName(record.name) + ' ' + CPedigreeDoc::NumberText(record.displayNumber);
}

std::string FamilyTreeLine(const CHorseDatabase& database, const CFamilyTree& tree, std::size_t index)
{
    const FamilyNode& node = tree.nodes[index];
    // At depth 3 the line starts with 6 blanks; at depth 25 it starts with 40 blanks and then
    // "(25) ", because min stops the indentation at 20 levels.
    std::string line(2 * static_cast<std::size_t>(std::min(node.depth, kMaxIndentedDepth)), ' ');
    if (node.depth > kMaxIndentedDepth)
        line += "(" + std::to_string(node.depth) + ") ";
    return line + FamilyHorseText(database, node.horse);
}

CFamilyTreeNodes::CFamilyTreeNodes(const CHorseDatabase& database, const CFamilyTree& tree)
    : m_database(database), m_tree(tree)
{
}

// The index must lie within m_tree.nodes and is not checked here: RootNodes rules out an empty
// tree first, and ChildNodes passes on what ChildrenOf yields.
TreeNode CFamilyTreeNodes::Node(std::uint32_t index) const
{
    const FamilyNode& node = m_tree.nodes[index];
    TreeNode shown;
    shown.key = index;
    shown.text = FamilyHorseText(m_database, node.horse);
    // FamilyHorseText puts a blank after the name even when no display number follows, so trailing
    // blanks are cut for the cell. The saved lines keep them.
    while (!shown.text.empty() && shown.text.back() == ' ')
        shown.text.pop_back();
    // A leaf has no count: nothing stands under it.
    if (node.repeated)
        shown.countText = AfxTranslateSjis("CFamilyTreeDlg", "重複");
    else if (node.descendants > 0)
        shown.countText = AfxFormatSjis("CFamilyTreeDlg", QT_TRANSLATE_NOOP("CFamilyTreeDlg", "%1頭"), {std::to_string(node.descendants)});
    // These cells fill the columns after name and count, in order: offspring and category for a
    // sire line, category and sire for a female family. They must stay in step with
    // kSireLineColumns and kFamilyColumns.
    if (m_tree.kind == FamilyKind::sireLine) {
        shown.moreCells.push_back(node.repeated ? std::string() : std::to_string(node.offspring));
        shown.moreCells.push_back(CategoryText(node.horse.category));
    } else {
        shown.moreCells.push_back(CategoryText(node.horse.category));
        const HorseRef sire = m_database.Parents(node.horse).first;
        shown.moreCells.push_back(sire.IsUnknown() ? std::string() : PedigreeName(m_database.StoredName(sire)));
    }
    // The flag comes from the stored count, so no child rows are built just to learn whether there
    // are any.
    shown.hasChildren = node.descendants > 0;
    return shown;
}

std::vector<TreeNode> CFamilyTreeNodes::RootNodes() const
{
    if (m_tree.nodes.empty())
        return {};
    return {Node(0)};
}

std::vector<TreeNode> CFamilyTreeNodes::ChildNodes(std::uint64_t key) const
{
    std::vector<TreeNode> children;
    // The key is compared at its full 64 bits before it is narrowed. Narrowed first, a key of
    // 4294967296 would become 0 and return the root's children.
    if (key >= m_tree.nodes.size())
        return children;
    for (std::uint32_t child : m_tree.ChildrenOf(static_cast<std::uint32_t>(key)))
        children.push_back(Node(child));
    return children;
}

BEGIN_MESSAGE_MAP(CFamilyTreeDlg, CDialog)
    ON_NM_ACTIVATE(IDC_FAMILY_NODES, OnActivate)
    ON_BN_CLICKED(IDC_SAVE_TREE, OnSave)
END_MESSAGE_MAP()

CFamilyTreeDlg::CFamilyTreeDlg(CPedigreeDoc* pDoc, HorseRef root, FamilyKind kind, CWnd* pParent)
    : CDialog(kind == FamilyKind::sireLine ? kSireLineTemplate : kFamilyTemplate, pParent),
      m_pDoc(pDoc),
      m_root(root),
      m_tree(BuildTree(pDoc->Database(), root, kind)),
      m_nodes(pDoc->Database(), m_tree)
{
}

CFamilyTreeDlg::~CFamilyTreeDlg() = default;

CTreeControl& CFamilyTreeDlg::Nodes() const
{
    return static_cast<CTreeControl&>(*GetDlgItem(IDC_FAMILY_NODES));
}

std::string CFamilyTreeDlg::SaveFileName() const
{
    char name[16];
    // The 16-bit unsigned cast keeps the number within 0 to 65535, so five digits suffice and no
    // sign appears. Three letters, five digits and ".TXT" make 12 characters, which fit the buffer
    // with their terminator.
    std::snprintf(name, sizeof name, "%s%05d.TXT", m_tree.kind == FamilyKind::sireLine ? "SIR" : "FAM",
                  static_cast<int>(static_cast<std::uint16_t>(m_pDoc->Database().Number(m_root))));
    return name;
}

BOOL CFamilyTreeDlg::OnInitDialog()
{
    const std::string_view title = m_tree.kind == FamilyKind::sireLine ? QT_TRANSLATE_NOOP("CFamilyTreeDlg", "父系図 ")
                                                                        : QT_TRANSLATE_NOOP("CFamilyTreeDlg", "牝系図 ");
    SetWindowText(AfxTranslateSjis("CFamilyTreeDlg", title) + PedigreeName(m_pDoc->Database().StoredName(m_root)));
    // The nodes must be set before Expand and SelectNode below, which name the root by its key 0.
    Nodes().SetNodes(&m_nodes);
    // The name column grows with the names opened, however deep, and the
    // window with the user's wish.
    if (QTreeView* view = Nodes().View()) {
        view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        view->header()->setStretchLastSection(true);
    }
    auto* resizer = new CDialogResizer(*this);
    // The tree takes up all the growth. The save button keeps to the left edge and only moves
    // down, while OK and close follow the lower right corner.
    resizer->Add(IDC_FAMILY_NODES, CDialogResizer::growX | CDialogResizer::growY);
    resizer->Add(IDC_SAVE_TREE, CDialogResizer::moveY);
    resizer->Add(IDOK, CDialogResizer::moveX | CDialogResizer::moveY);
    resizer->Add(IDCANCEL, CDialogResizer::moveX | CDialogResizer::moveY);
    // The root's own generation shows at once.
    Nodes().Expand(0);
    Nodes().SelectNode(0);
    return CDialog::OnInitDialog();
}

void CFamilyTreeDlg::OnActivate()
{
    const std::optional<std::uint64_t> key = Nodes().GetSelectedKey();
    // With nothing selected the dialog simply stays open; OnOK adds a beep for that case before it
    // comes here.
    if (!key || *key >= m_tree.nodes.size())
        return;
    // The horse is stored before the dialog ends, because the caller reads m_chosen once DoModal
    // has returned IDOK.
    m_chosen = m_tree.nodes[*key].horse;
    EndDialog(IDOK);
}

void CFamilyTreeDlg::OnOK()
{
    if (!Nodes().GetSelectedKey()) {
        AfxMessageBeep(MB_OK);
        return;
    }
    OnActivate();
}

void CFamilyTreeDlg::OnSave()
{
    // One save at a time: m_savePath, m_saved and m_saveError belong to the running one, and a
    // second start would overwrite them.
    if (m_saving.IsRunning()) {
        AfxMessageBeep(MB_OK);
        return;
    }
    const std::string path = m_pDoc->TextDir() + "\\" + SaveFileName();
    // Two forms of the path are in use: the worker's CReportFile takes the Windows form, while the
    // existence check and the messages use the mapped one.
    m_savePath = MapWindowsPath(path).string();
    // The file is named by the record number alone, so another database's
    // tree, or a file of the user's, may stand there.
    std::error_code ec;
    // With an error code, a failed check counts as "does not exist" instead of throwing; the
    // question is then skipped and the writing goes ahead.
    if (std::filesystem::exists(m_savePath, ec)) {
        const std::string question = Utf8ToSjisLossy(m_savePath) + AfxTranslateSjis("CFamilyTreeDlg", " は既に存在します。\n上書きしますか?");
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    m_saved = false;
    m_saveError = nullptr;
    const CHorseDatabase& database = m_pDoc->Database();
    // Closing the dialog stops the writing; the file is then left as it was.
    m_saving.Start<bool>(
        [this, &database, path](CJob& job) {
            CReportFile file(path, CReportFile::Mode::replace);
            const std::size_t count = m_tree.nodes.size();
            for (std::size_t i = 0; i < count; ++i) {
                // The first line and then each 4096th report progress and ask whether to go on: a
                // tree of 10000 nodes asks at 0, 4096 and 8192. A refusal returns before Commit.
                if (i % 4096 == 0 && !job.Progress(i, count))
                    return false;
                file.WriteLine(FamilyTreeLine(database, m_tree, i));
            }
            file.Commit();
            return true;
        },
        [this](bool saved) {
            m_saved = saved;
            OnSaved();
        },
        {},
        [this](std::exception_ptr error) {
            m_saveError = std::move(error);
            OnSaved();
        });
    // A tree of ordinary size is written before the user could notice.
    m_saving.WaitFor(kQuickAnswerMs);
}

void CFamilyTreeDlg::OnSaved()
{
    if (m_saveError) {
        // The exchange empties m_saveError as it hands the exception over, so the same failure is
        // not reported twice.
        AfxReportHandlerException(HandlerKind::command, std::exchange(m_saveError, nullptr));
        return;
    }
    // A save that was stopped ends without an error and without a file, so it gets no message.
    if (!m_saved)
        return;
    const std::string_view what = m_tree.kind == FamilyKind::sireLine
                                      ? QT_TRANSLATE_NOOP("CFamilyTreeDlg", "%1 の父系図を %2 に保存しました。")
                                      : QT_TRANSLATE_NOOP("CFamilyTreeDlg", "%1 の牝系図を %2 に保存しました。");
    AfxMessageBox(AfxFormatSjis("CFamilyTreeDlg", what,
                                {PedigreeName(m_pDoc->Database().StoredName(m_root)), Utf8ToSjisLossy(m_savePath)}),
                  MB_OK);
}
