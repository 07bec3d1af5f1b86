#include "LockWaitDialog.h"

#include "InterfaceLanguage.h"
#include "ModalRun.h"
#include "WinApp.h"
#include "Wnd.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

int AfxWaitForLockWithProgress(const std::function<bool()>& tryLock)
{
    // Another instance's own append holds the lock for a moment only: that
    // is waited for without a window flashing up.
    if (WaitUpTo(std::chrono::milliseconds(100))(tryLock) == 0)
        return 0;
    QDialog dialog(AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->GetSafeHwnd() : nullptr);
    dialog.setWindowTitle(AfxTranslateQ("LockWaitDialog", "待っています"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(AfxTranslateQ("LockWaitDialog", "ほかのプログラムがフォルダをロックしています。\n"
                                                "ロックが解かれるまで待って書き込みます。"),
                                 &dialog));
    auto* busy = new QProgressBar(&dialog);
    busy->setRange(0, 0);
    layout->addWidget(busy);
    auto* cancel = new QPushButton(AfxTranslateQ("LockWaitDialog", "キャンセル"), &dialog);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    AfxApplyDialogColors(dialog);

    std::atomic<bool> given = false;
    std::atomic<bool> locked = false;
    std::thread worker([&] {
        while (!given) {
            if (tryLock()) {
                locked = true;
                QMetaObject::invokeMethod(&dialog, &QDialog::accept, Qt::QueuedConnection);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const int answer = AfxRunSystemDialog(dialog);
    if (answer != QDialog::Accepted)
        given = true;
    worker.join();
    // A lock had just as the user cancelled is still taken: the write goes on.
    return locked ? 0 : ECANCELED;
}
