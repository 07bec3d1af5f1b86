// What the dialog tests share: a temporary folder with a small database built
// from CSV, a report directory and a profile file; a document over them; and
// a script that answers the modal hook: the dialogs expected to open, in
// order, each with the steps a user takes in it, plus a record of the message
// boxes and beeps on the way.
#pragma once

#include "Controls.h"
#include "Dialog.h"
#include "GuiMessageBox.h"
#include "ModalScript.h"
#include "PedigreeDoc.h"
#include "Profile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Playing the user in a live dialog.
CButton& Button(CDialog& dlg, int id);
CEdit& Edit(CDialog& dlg, int id);
CListBox& List(CDialog& dlg, int id);
void Click(CDialog& dlg, int id);
// Selects the whole text of the box and types utf8 over it, character by character.
void Retype(CDialog& dlg, int id, const QString& utf8);
bool IsChecked(CDialog& dlg, int id);
bool IsEnabled(CDialog& dlg, int id);
// The texts of a list, Shift-JIS.
std::vector<std::string> Items(CDialog& dlg, int id);

// Builds the CSV (UTF-8, with the header line) into the six data files of dir.
void BuildDatabase(const fs::path& dir, const std::string& csvRows);
// The names of the files in dir.
std::vector<std::string> FileNames(const fs::path& dir);

// A document over <tmp>/dat with reports in <tmp>/text. Its stallions are
// deep river, deep sky, deep son (by deep river), old lord and 銀河号; its
// broodmares quiet lake and deep dawn (by deep river); its active horses
// swift arrow and the wanderer (both by deep river).
class DialogTest : public ::testing::Test {
protected:
    DialogTest();

    fs::path DataDir() const { return m_temp.Path() / "dat"; }
    fs::path TextDir() const { return m_temp.Path() / "text"; }
    fs::path ProfilePath() const { return m_temp.Path() / "ZENKORA.INI"; }

    // A fresh document over the profile, as the program starts.
    std::unique_ptr<CPedigreeDoc> OpenDocument();
    // The record offset of an exactly named horse, by the document's lookup.
    long OffsetOf(int category, const std::string& sjisName);
    // Makes the horse the chart's topic, as the view does after the name dialog.
    void ShowPedigree(int category, const std::string& sjisName);

    TempFolder m_temp;
    ModalScript m_script;  // hooks for the whole test, also for the document's start-up
    CIniProfile m_profile;
    CGuiMessageBox m_messages;
    std::unique_ptr<CPedigreeDoc> m_doc;
};
