// Records the message boxes and beeps of a test and answers the boxes, so the
// tests see exactly what a user would have seen. Installs the modal hooks for
// its lifetime; the dialog hook is the test's own.
#pragma once

#include "ModalRun.h"
#include "ShiftJis.h"

#include <functional>
#include <string>
#include <vector>

struct RecordedBox {
    std::string text;     // UTF-8, for readable assertions
    std::string caption;  // UTF-8
    UINT type = 0;
};

class ModalRecorder {
public:
    explicit ModalRecorder(std::function<int(CDialog&)> dialogHook = {}, int boxAnswer = IDOK)
        : m_scope(ModalHooks{
              std::move(dialogHook),
              [this, boxAnswer](std::string_view text, std::string_view caption, UINT type) {
                  boxes.push_back({SjisToUtf8(text), SjisToUtf8(caption), type});
                  sjisTexts.emplace_back(text);
                  return boxAnswer;
              },
              [this](UINT) { ++beeps; },
              {},
              {}})
    {
    }

    std::vector<RecordedBox> boxes;
    std::vector<std::string> sjisTexts;  // the texts as the system holds them
    int beeps = 0;

private:
    CModalHookScope m_scope;
};
