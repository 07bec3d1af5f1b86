// CFamilyTreeDlg (template 311, "牝系図" or "父系図"): the female family of a
// broodmare or the sire line of a stallion in a tree whose nodes open as the
// user opens them, with the number of the family's horses under each node
// (and a stallion's offspring). A double click or Enter on a horse ends it
// with that horse chosen; 保存... writes the tree as indented text into the
// report folder, on a worker, after asking before it replaces a file.
#pragma once

#include "Dialog.h"
#include "Lines.h"
#include "ReportRows.h"
#include "Runner.h"

#include <exception>
#include <string>
#include <vector>

class CPedigreeDoc;
class CTreeControl;

// The nodes of a family tree for the tree control, keyed by their index in
// the tree's depth-first order.
class CFamilyTreeNodes : public ITreeNodes {
public:
    CFamilyTreeNodes(const CHorseDatabase& database, const CFamilyTree& tree);

    std::vector<TreeNode> RootNodes() const override;
    std::vector<TreeNode> ChildNodes(std::uint64_t key) const override;

private:
    TreeNode Node(std::uint32_t index) const;

    const CHorseDatabase& m_database;
    const CFamilyTree& m_tree;
};

// A horse as the report writes one: the name as a pedigree shows it, a blank
// and the display number ("%4d", nothing for 0). Shift-JIS.
std::string FamilyHorseText(const CHorseDatabase& database, HorseRef horse);
// Node index's line of the saved tree: two blanks per depth before the horse,
// up to kMaxIndentedDepth; deeper nodes keep that indentation and show their
// depth as a number in parentheses first, so the file grows linearly with the
// tree however deep a family runs.
inline constexpr std::uint32_t kMaxIndentedDepth = 20;
std::string FamilyTreeLine(const CHorseDatabase& database, const CFamilyTree& tree, std::size_t index);

class CFamilyTreeDlg : public CDialog {
public:
    CFamilyTreeDlg(CPedigreeDoc* pDoc, HorseRef root, FamilyKind kind, CWnd* pParent = nullptr);
    ~CFamilyTreeDlg() override;

    // After IDOK: the horse to make the topic.
    HorseRef m_chosen;

    const CFamilyTree& Tree() const { return m_tree; }
    // The file 保存... writes, in the report folder: FAM or SIR and the
    // root's record number, as FAM00012.TXT.
    std::string SaveFileName() const;
    // Waits up to milliseconds for a 保存 that runs; true when none runs
    // any more (its message has then been shown).
    bool FinishSave(int milliseconds) { return !m_saving.IsRunning() || m_saving.WaitFor(milliseconds); }

protected:
    BOOL OnInitDialog() override;
    // The selected horse, as a double click chooses it.
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnActivate();
    void OnSave();
    // After the saving worker: the message of its end, or of its failure.
    void OnSaved();
    CTreeControl& Nodes() const;

    CPedigreeDoc* m_pDoc;  // not owned
    HorseRef m_root;
    CFamilyTree m_tree;
    CFamilyTreeNodes m_nodes;
    std::string m_savePath;            // the file being written, as the system names it
    std::exception_ptr m_saveError;    // what stopped the writing
    bool m_saved = false;              // the file is there
    CRunner m_saving{CRunner::AtEnd::waitForWork};  // goes first: the writing reads the tree
};
