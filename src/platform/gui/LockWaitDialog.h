// Waiting for a lock that another program holds without freezing the window:
// the runner tries the lock off the window's thread while a small modal window
// says what is waited for and offers a cancel.
#pragma once

#include "WholeFile.h"

// The wait for CReportFile::SetLockWait and the like. Returns 0 once the lock
// is had, ECANCELED when the user cancelled. The window runs through the modal
// hook as one of the system's dialogs: a hook's QDialog::Accepted stands for
// waiting until the lock comes free, QDialog::Rejected for the cancel.
int AfxWaitForLockWithProgress(const std::function<bool()>& tryLock);
