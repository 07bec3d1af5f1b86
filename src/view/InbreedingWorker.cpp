#include "InbreedingWorker.h"

#include "Runner.h"

CRunnerInbreedingWorker::CRunnerInbreedingWorker() = default;

CRunnerInbreedingWorker::~CRunnerInbreedingWorker() = default;

void CRunnerInbreedingWorker::Start(int generations, std::function<Result()> job, std::function<void(Result)> done)
{
    std::unique_ptr<CRunner>& runner = m_runners[generations];
    if (!runner)
        runner = std::make_unique<CRunner>(CRunner::AtEnd::dropWork);
    // Out of memory for a giant ancestry: no result, and the pane keeps
    // "計算中" rather than the worker taking the program down.
    runner->Start<Result>([job = std::move(job)](CJob&) { return job(); }, std::move(done), {},
                          [](std::exception_ptr) {});
}
