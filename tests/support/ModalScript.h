// Plays the user in a test's modal runs: the dialogs expected to open, in
// order, each with what the user does in it; one answer for every message
// box; and a record of the boxes and beeps on the way. Installs the modal
// hooks for its lifetime.
#pragma once

#include "ModalRun.h"

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CDialog;
class QDialog;

class ModalScript {
public:
    // Plays the user in a live dialog and returns the answer for a dialog
    // that no handler ended.
    using Step = std::function<int(CDialog&)>;
    struct Box {
        std::string text;  // Shift-JIS
        std::string caption;
        UINT type;
    };

    // Sets up one of the system's dialogs (print, preview, file) and returns
    // QDialog::Accepted or QDialog::Rejected.
    using SystemStep = std::function<int(QDialog&)>;

    explicit ModalScript(int boxAnswer = IDOK);
    // The next dialog to open has this template.
    void Expect(UINT templateId, Step step);
    // The next system dialog to open.
    void ExpectSystem(SystemStep step);
    void AnswerBoxes(int answer) { m_boxAnswer = answer; }
    // The next right-click menu: the command chosen from it, 0 for none.
    void ExpectMenu(UINT choose) { m_menuChoices.push_back(choose); }
    bool AllOpened() const { return m_steps.empty() && m_systemSteps.empty() && m_menuChoices.empty(); }

    std::vector<UINT> opened;
    std::vector<std::string> systemDialogs;  // their class names
    std::vector<Box> boxes;
    // The items of every right-click menu shown, Shift-JIS.
    std::vector<std::vector<std::string>> menus;
    int beeps = 0;

private:
    int PlayDialog(CDialog& dlg);
    int PlaySystemDialog(QDialog& dialog);

    std::deque<std::pair<UINT, Step>> m_steps;
    std::deque<SystemStep> m_systemSteps;
    std::deque<UINT> m_menuChoices;
    int m_boxAnswer;
    CModalHookScope m_hooks;
};
