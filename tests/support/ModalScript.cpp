/*
 * The dialog, system dialog and menu hooks record what opened, then take the front entry of their
 * own queue. An empty queue is a test failure plus a cancelling answer, so the run still returns.
 * As the queues are separate, the order between the three kinds is not checked.
 */
#include "ModalScript.h"

#include "Dialog.h"

#include <gtest/gtest.h>

#include <QDialog>

// The lambdas use the queues, so m_hooks comes last: built after them and removed before them.
ModalScript::ModalScript(int boxAnswer)
    : m_boxAnswer(boxAnswer),
      m_hooks(ModalHooks{
          .dialog = [this](CDialog& dlg) { return PlayDialog(dlg); },
          .messageBox =
              [this](std::string_view text, std::string_view caption, UINT type) {
                  boxes.push_back({std::string(text), std::string(caption), type});
                  return m_boxAnswer;
              },
          .beep = [this](UINT) { ++beeps; },
          .systemDialog = [this](QDialog& dialog) { return PlaySystemDialog(dialog); },
          .popupMenu =
              [this](std::span<const PopupMenuItem> items) {
                  std::vector<std::string>& texts = menus.emplace_back();
                  for (const PopupMenuItem& item : items)
                      texts.emplace_back(item.sjisText);
                  if (m_menuChoices.empty()) {
                      ADD_FAILURE() << "unexpected right-click menu";
                      return UINT{0};
                  }
                  const UINT choice = m_menuChoices.front();
                  m_menuChoices.pop_front();
                  return choice;
              },
      })
{
}

void ModalScript::Expect(UINT templateId, Step step)
{
    m_steps.emplace_back(templateId, std::move(step));
}

void ModalScript::ExpectSystem(SystemStep step)
{
    m_systemSteps.push_back(std::move(step));
}

int ModalScript::PlaySystemDialog(QDialog& dialog)
{
    systemDialogs.push_back(dialog.metaObject()->className());
    if (m_systemSteps.empty()) {
        ADD_FAILURE() << "unexpected system dialog " << dialog.metaObject()->className();
        return QDialog::Rejected;
    }
    // Taken off the queue before it runs, so that a dialog opened from inside the step meets the
    // next entry.
    SystemStep step = std::move(m_systemSteps.front());
    m_systemSteps.pop_front();
    return step(dialog);
}

int ModalScript::PlayDialog(CDialog& dlg)
{
    opened.push_back(dlg.GetTemplateId());
    if (m_steps.empty()) {
        ADD_FAILURE() << "unexpected dialog " << dlg.GetTemplateId();
        return IDCANCEL;
    }
    auto [id, step] = std::move(m_steps.front());
    m_steps.pop_front();
    EXPECT_EQ(dlg.GetTemplateId(), id) << "a dialog other than the expected one opened";
    // A step written for another template is not played, but it is used up all the same.
    return dlg.GetTemplateId() == id ? step(dlg) : IDCANCEL;
}
