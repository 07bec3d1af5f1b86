// CDatabaseCheckDlg (template 330, "データの点検"): the check of the open
// database, its faults in a report list (file, record, kind, what is wrong)
// under a line that sums them up, "問題は見つかりませんでした" when there is none.
#pragma once

#include "DatabaseCheck.h"
#include "Dialog.h"
#include "ReportRows.h"
#include "Runner.h"

#include <memory>

class CReportList;

// The rows of a check: the files that could not be read, then the faults.
class CCheckRows : public IReportRows {
public:
    explicit CCheckRows(DatabaseCheck check) : m_check(std::move(check)) {}

    int RowCount() const override;
    std::string CellText(int row, int column) const override;
    bool HasOwnOrder(int column) const override { return column == 1; }
    int CompareRows(int column, int a, int b) const override;

    const DatabaseCheck& Check() const { return m_check; }
    // The line over the list, Shift-JIS.
    std::string Summary() const;

private:
    DatabaseCheck m_check;
};

class CDatabaseCheckDlg : public CDialog {
public:
    // Checks database off the window's thread as the dialog opens; the
    // dialog shows what was found once it is done.
    explicit CDatabaseCheckDlg(const CHorseDatabase& database, CWnd* pParent = nullptr);
    ~CDatabaseCheckDlg() override;

    // What was found; null while the check runs.
    const CCheckRows* Rows() const { return m_rows.get(); }

protected:
    BOOL OnInitDialog() override;

private:
    CReportList& Faults() const;
    void ShowCheck(DatabaseCheck check);

    const CHorseDatabase& m_database;
    std::unique_ptr<CCheckRows> m_rows;
    // Last: it reads m_database, and is waited for before the rest goes.
    CRunner m_check{CRunner::AtEnd::waitForWork};
};
