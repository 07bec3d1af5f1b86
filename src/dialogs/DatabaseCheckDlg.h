// CDatabaseCheckDlg (template 330, "データの点検"): the check of the open
// database, its faults in a report list (file, record, kind, horse, what is
// wrong, in Japanese) under a line that sums them up, "問題は見つかりませんでした"
// when there is none. The check runs off the window's thread: the line reads
// "計算中" until it ends, and closing the dialog stops it. A double click on a horse's fault ends it with that
// horse chosen; 保存... writes the list as CSV or a workbook.
#pragma once

#include "DatabaseCheck.h"
#include "Dialog.h"
#include "ReportRows.h"
#include "Runner.h"

#include <memory>
#include <optional>
#include <string>

class CReportList;

// The rows of a check: the files that could not be read, then the faults.
class CCheckRows : public IReportRows {
public:
    CCheckRows(const CHorseDatabase& database, DatabaseCheck check)
        : m_database(database), m_chainEnds(database), m_check(std::move(check))
    {
    }
    enum Column { file, record, kind, horse, detail };

    int RowCount() const override;
    std::string CellText(int row, int column) const override;
    bool HasOwnOrder(int column) const override { return column == 1; }
    int CompareRows(int column, int a, int b) const override;

    const DatabaseCheck& Check() const { return m_check; }
    // The line over the list, Shift-JIS.
    std::string Summary() const;
    // The horse a row's fault is of: a record of a record file that is a horse.
    std::optional<HorseRef> HorseOf(int row) const;

private:
    const CHorseDatabase& m_database;
    ChainEnds m_chainEnds;
    DatabaseCheck m_check;
};

class CDatabaseCheckDlg : public CDialog {
public:
    // Checks database once the dialog opens; the dialog shows what was found.
    // reportFolder: where 保存... opens (the system's form); the current
    // folder when empty.
    explicit CDatabaseCheckDlg(const CHorseDatabase& database, CWnd* pParent = nullptr,
                               std::string reportFolder = {});
    ~CDatabaseCheckDlg() override;

    // How long the opening waits for the check before it shows "計算中"
    // (a check that ends sooner shows at once); before DoModal.
    void SetWaitBeforeShowing(int milliseconds) { m_waitBeforeShowingMs = milliseconds; }
    // Waits up to milliseconds for the check; true once its faults are shown.
    bool WaitForCheck(int milliseconds);

    // The rows found, or none while the check runs.
    const CCheckRows* Rows() const { return m_rows.get(); }
    CReportList& Faults() const;

    // After IDOK from a double click: the horse to make the topic.
    std::optional<HorseRef> m_chosen;

protected:
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnActivate();
    void OnSave();
    void OnDestroy();
    void ShowCheck(DatabaseCheck check);

    const CHorseDatabase& m_database;
    std::string m_reportFolder;
    std::unique_ptr<CCheckRows> m_rows;
    int m_waitBeforeShowingMs;
    // Declared last: it stops and waits for the check, which reads m_database,
    // before anything else of the dialog goes.
    CRunner m_check{CRunner::AtEnd::waitForWork};
};
