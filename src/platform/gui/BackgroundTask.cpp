/*
 * Wraps progress-taking work as a runner job, replacing whatever ran before.
 */
#include "BackgroundTask.h"

void CBackgroundTask::Start(Work work, std::function<void(std::size_t, std::size_t)> onProgress,
                            std::function<void()> onDone)
{
    // Comes first so that old and new work never overlap.
    m_runner.CancelAndWait();
    m_runner.Start([work = std::move(work)](CJob& job) { work(job.ProgressFunction()); }, std::move(onDone),
                   std::move(onProgress));
}
