// Computes the topic's coefficients of inbreeding off the window's thread, so
// that the window never waits for them: the status pane shows "計算中" until a
// result is handed back on the window's thread. The figure of each depth is a
// job of its own, so the 5-generation one never waits behind the 30-generation
// one.
#pragma once

#include "PedigreeDoc.h"

#include <functional>
#include <map>
#include <memory>

class CRunner;

class IInbreedingWorker {
public:
    using Result = CPedigreeDoc::TopicInbreedingResult;

    virtual ~IInbreedingWorker() = default;
    // Runs job and hands its result to done on the window's thread. A job
    // replaces the one of the same depth given before: that one's result is
    // dropped (and it is dropped unrun if it has not begun). Jobs of
    // different depths run side by side.
    virtual void Start(int generations, std::function<Result()> job, std::function<void(Result)> done) = 0;
};

// One runner per depth. Its end never waits: a job running then is dropped
// and ends on its own, holding the database it reads.
class CRunnerInbreedingWorker : public IInbreedingWorker {
public:
    CRunnerInbreedingWorker();
    ~CRunnerInbreedingWorker() override;

    void Start(int generations, std::function<Result()> job, std::function<void(Result)> done) override;

private:
    std::map<int, std::unique_ptr<CRunner>> m_runners;
};
