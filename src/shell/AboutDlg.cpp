/*
 * Runs the about box on CDialog's own behaviour, adding just the template it is built from.
 */
#include "AboutDlg.h"

#include "AboutBoxTemplate.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CDialog(kAboutBoxTemplate) {}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}
