// CDatabaseCheckDlg (template 330, "データの点検"): the check of the open
// database, its faults in a report list (file, record, kind, horse, what is
// wrong, in Japanese) under a line that sums them up, "問題は見つかりませんでした"
// when there is none. A double click on a horse's fault ends it with that
// horse chosen; 保存... writes the list as CSV or a workbook.
#pragma once

#include "DatabaseCheck.h"
#include "Dialog.h"
#include "ReportRows.h"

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
    // Checks database at once; the dialog shows what was found.
    // reportFolder: where 保存... opens (the system's form); the current
    // folder when empty.
    explicit CDatabaseCheckDlg(const CHorseDatabase& database, CWnd* pParent = nullptr,
                               std::string reportFolder = {});
    ~CDatabaseCheckDlg() override;

    const CCheckRows& Rows() const { return *m_rows; }
    CReportList& Faults() const;

    // After IDOK from a double click: the horse to make the topic.
    std::optional<HorseRef> m_chosen;

protected:
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnActivate();
    void OnSave();

    std::string m_reportFolder;
    std::unique_ptr<CCheckRows> m_rows;
};
